#pragma once

#include "common/decimal.h"
#include "common/session.h"
#include "contracts/contract_entry.h"
#include "data/buffer.h"

#include <optional>

namespace data {
class Database;
}

namespace contracts {

// The save's checks of the extension screen's header, in order, the first
// failure: record number, first name, national ID and contract number not
// blank.
[[nodiscard]] std::optional<EntryFailure> checkExtensionHeader(const QString& rid, const QString& firstname,
                                                               const QString& farmer, const QString& rentno);

// The extension of one contract's repayment period: its current schedule
// (loan_dus) and calculation calendar (loan_duc) as stored, with the
// instalments added after them pending in memory until the save. The new
// rows carry the contract's own record number, record date, keys and
// rates; the contractual schedule loan_due is never touched. Also serves a
// read-only display of a contract's two schedules. Amounts are baht.
class ScheduleExtension {
public:
  ScheduleExtension(data::Database& db, const common::Session& session);
  ScheduleExtension(const ScheduleExtension&) = delete;
  ScheduleExtension& operator=(const ScheduleExtension&) = delete;

  // Shows a contract (a loan_rec row): reads its stored loan_dus and
  // loan_duc rows in stored order. Whatever was pending is dropped.
  void start(const data::Record& contract);
  // No contract and no rows.
  void clear();
  [[nodiscard]] bool started() const { return m_contract.has_value(); }
  // The contract shown; only while started().
  [[nodiscard]] const data::Record& contract() const { return *m_contract; }

  [[nodiscard]] data::TableBuffer& instalments() { return m_dus; }
  [[nodiscard]] data::TableBuffer& calendar() { return m_duc; }

  // One above the contract's highest instalment number, stored or pending
  // (1 for a contract without instalments).
  [[nodiscard]] qint64 nextInstalmentNumber() const;
  // The sum of payrec over the contract's instalments, stored and pending,
  // rows marked for deletion left out.
  [[nodiscard]] common::Decimal scheduleTotal() const;
  // Whether a row was added or a cell changed since the last start or save.
  [[nodiscard]] bool hasPendingRows() const;

  // Appends instalment `number` due on `due` for `amount` baht: one
  // loan_dus row stamped now (no category code, no label) and its loan_duc
  // rows (see instalmentCalendarRows), placed after the contract's highest
  // calendar item so that no item repeats, also on a contract completed
  // with grace years or extended before. Refuses, adding nothing, when no
  // contract is shown, a number below 1 or already used, a missing due
  // date, and a first instalment of a contract without a loan date.
  std::optional<EntryFailure> addInstalment(qint64 number, const QDate& due, const common::Decimal& amount);

  // The checks the save makes under the write lock: no instalment added
  // here has a number another clerk stored for the contract meanwhile.
  [[nodiscard]] QList<data::LockedCheck> lockedChecks() const;

  // Takes back every pending row and changed cell.
  void discard();

  // Stamps the contract row for the save: remarks, date_e the machine date
  // without a time of day, cuserid and cname of the session's user; and
  // keepCalendarKeys().
  void prepareSave(data::Record& contract, const QString& remarks);
  // Keeps mindex1 of changed calendar rows in step with their due dates, as
  // a save of typed cells needs whether the contract is stamped or not.
  void keepCalendarKeys();

private:
  data::Database& m_db;
  const common::Session& m_session;
  std::optional<data::Record> m_contract;
  data::TableBuffer m_dus;
  data::TableBuffer m_duc;
};

} // namespace contracts
