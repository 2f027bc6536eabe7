#pragma once

#include "common/decimal.h"
#include "common/session.h"
#include "contracts/contract_entry.h"
#include "contracts/contract_rows.h"
#include "data/buffer.h"

#include <optional>

namespace data {
class Database;
}

namespace contracts {

// The filter of an office's pending contracts, with the office code as its
// one parameter: the loan_rec rows that the transfer of an approved loan
// request created and that have neither a contract date nor a loan date
// yet. A row saved with both dates still empty stays pending.
inline const QString PendingContracts = QStringLiteral("pv_code = ? AND rentdate IS NULL AND loandate IS NULL");

// The completion of one pending contract on the request contract screen:
// the instalments keyed with the request's grace years (loan_dus, loan_due
// and their loan_duc rows), the disbursements (loan_iss) and the
// opening-balance row (loan_set), all pending in memory until the save,
// which completes the pending loan_rec row in place. Numbers and totals
// continue the rows an earlier completion of the same contract stored.
// Amounts are baht, compared exactly.
class PendingContract {
public:
  PendingContract(data::Database& db, const common::Session& session);
  PendingContract(const PendingContract&) = delete;
  PendingContract& operator=(const PendingContract&) = delete;

  // Begins completing the pending row: reads the rows its contract key
  // already has in the five child tables. Whatever was pending is dropped.
  void start(const data::Record& contract);
  // Drops the contract and every pending row: nothing of them is stored.
  void discard();
  [[nodiscard]] bool started() const { return !m_mindex.isEmpty(); }

  // The contract's rows, stored and pending, as the grids show them.
  [[nodiscard]] data::TableBuffer& instalments() { return m_dus; }
  [[nodiscard]] data::TableBuffer& disbursements() { return m_iss; }
  [[nodiscard]] const data::TableBuffer& contractualSchedule() const { return m_due; }
  [[nodiscard]] const data::TableBuffer& calendar() const { return m_duc; }

  // The proposed number of the next instalment or disbursement: one above
  // the contract's highest.
  [[nodiscard]] qint64 nextInstalmentNumber() const;
  [[nodiscard]] qint64 nextDisbursementNumber() const;

  // The sums of payrec over the contract's instalments and of paid over
  // its disbursements, rows marked for deletion left out.
  [[nodiscard]] common::Decimal instalmentTotal() const;
  [[nodiscard]] common::Decimal disbursementTotal() const;
  // Whether there is an instalment and the two totals are equal: the
  // condition on which the save is offered and accepted.
  [[nodiscard]] bool totalsAgree() const;

  // Adds instalment `number` of the contract (the pending row with the
  // typed loan date): its loan_dus and loan_due rows and the calendar rows
  // of graceCalendarRows() with the row's unp_year, placed after the
  // contract's highest calendar item. Refuses, adding nothing, a number
  // below 1 or already used, a missing due date, and a first instalment
  // without the loan date.
  std::optional<EntryFailure> addInstalment(const data::Record& contract, qint64 number, const QDate& due,
                                            const common::Decimal& amount);
  // Adds disbursement `number` (one loan_iss row without the category
  // code). Refuses a number below 1 or already used and a missing date.
  std::optional<EntryFailure> addDisbursement(const data::Record& contract, qint64 number, const QDate& paid,
                                              const common::Decimal& amount);

  // The save's checks, in order, the first failure: record number, record
  // date and contract number present; the totals agreeing.
  [[nodiscard]] std::optional<EntryFailure> check(const data::Record& contract) const;
  // The checks the save makes under the write lock: the row still stored
  // under its record number and still pending (another clerk may have
  // completed it since the pick).
  [[nodiscard]] QList<data::LockedCheck> lockedChecks(const data::Record& contract) const;

  // Completes the contract row for the save (the pending row holding the
  // typed contract date, loan date and remarks): ref_year the session's
  // budget year, trnf_flag false, editdate, date_e, cuserid and cname
  // stamped now; every other field keeps the pending row's value. Gives
  // the pending child rows the contract's header and makes its
  // opening-balance row unless it has one. Safe to repeat after a failed
  // save.
  void prepareSave(data::Record& contract);

  // The buffers a save stores, in order: the screen's contract buffer,
  // loan_dus, loan_due, loan_iss, loan_set, loan_duc.
  [[nodiscard]] QList<data::TableBuffer*> savedBuffers(data::TableBuffer& contracts);

  // Inside the save's transaction, after the buffers: the three
  // calculation-date rows of a contract that is no longer pending and has
  // none yet. Throws data::DataError; the save then stores nothing.
  void writeDirect(const data::Record& contract);

private:
  [[nodiscard]] bool numberUsed(const data::TableBuffer& rows, qint64 number) const;

  data::Database& m_db;
  const common::Session& m_session;
  QString m_mindex;
  data::TableBuffer m_dus;
  data::TableBuffer m_due;
  data::TableBuffer m_iss;
  data::TableBuffer m_set;
  data::TableBuffer m_duc;
  Stamp m_stamp;
};

} // namespace contracts
