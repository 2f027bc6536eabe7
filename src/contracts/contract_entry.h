#pragma once

#include "common/decimal.h"
#include "common/session.h"
#include "contracts/contract_rows.h"
#include "data/buffer.h"
#include "data/result.h"

#include <QVariantMap>

#include <optional>

namespace data {
class Database;
}

namespace contracts {

// The stored instalments (table loan_dus or loan_due) or disbursements
// (loan_iss) of the contracts of a project name, by contract number in
// code-point order: contract number, project name, due or payment date and
// amount, as the schedule side lists show them. Throws
// std::invalid_argument for any other table.
[[nodiscard]] data::ResultTable scheduleOfProject(data::Database& db, const QString& table, const QString& projname);

// A refused step of the contract entry: the message (stop icon, title
// "การตรวจสอบ") and the control that gets the cursor.
struct EntryFailure {
  QString control;
  QString message;
};

// The record in progress on the contract entry screen, apart from the
// contract row itself (which lives in the screen's own loan_rec buffer):
// its pending instalments (loan_dus, loan_due and their loan_duc rows),
// disbursements (loan_iss), opening-balance row (loan_set), the member row
// it stamps (loan_cus), and the rows written directly at save (loan_date,
// loan_adv). Nothing reaches the database before the save; the running
// totals are always summed from the pending rows. Amounts are baht and are
// compared exactly.
class ContractEntry {
public:
  ContractEntry(data::Database& db, const common::Session& session);
  ContractEntry(const ContractEntry&) = delete;
  ContractEntry& operator=(const ContractEntry&) = delete;

  // Drops every pending row and the member found: the next record starts empty.
  void startRecord();

  // The pending rows, as the screen's grids show them.
  [[nodiscard]] data::TableBuffer& instalments() { return m_dus; }
  [[nodiscard]] data::TableBuffer& disbursements() { return m_iss; }
  [[nodiscard]] const data::TableBuffer& contractualSchedule() const { return m_due; }
  [[nodiscard]] const data::TableBuffer& calendar() const { return m_duc; }

  // The member whose national ID is exactly the 13 digits given (the ID
  // box's value), as the contract copies it; nothing for a shorter,
  // longer or unknown ID. The row found is the one the save stamps, read
  // now so that a change by another user before the save is asked about.
  std::optional<data::Record> findMember(const QString& farmer);
  [[nodiscard]] bool hasMember() const { return m_cus.size() > 0; }

  // The contract fields copied from a member: names, address, and the land
  // plot the selector names (first character "2" plot 2, "3" plot 3,
  // anything else plot 1), keyed by loan_rec field name.
  [[nodiscard]] static QVariantMap memberFields(const data::Record& member, const QString& plotSelector);

  // The proposed number of the next instalment or disbursement of the
  // contract key: its stored rows plus its pending rows, plus one.
  [[nodiscard]] qint64 nextInstalmentNumber(const QString& mindex) const;
  [[nodiscard]] qint64 nextDisbursementNumber(const QString& mindex) const;

  // The sums of payrec of the pending instalments and of paid of the
  // pending disbursements (rows marked for deletion left out).
  [[nodiscard]] common::Decimal instalmentTotal() const;
  [[nodiscard]] common::Decimal disbursementTotal() const;
  // Whether the pending instalments exist and add up exactly to the principal.
  [[nodiscard]] bool instalmentsComplete(const common::Decimal& principal) const;

  // Adds instalment `number` of the contract (a loan_rec row holding the
  // screen's header): one loan_dus and one loan_due row and its loan_duc
  // rows (see instalmentCalendarRows). Refuses, adding nothing, a number
  // already pending or stored for the contract, a missing due date, a first
  // instalment without the contract's loan date, and an amount that would
  // lift the total above the principal.
  std::optional<EntryFailure> addInstalment(const data::Record& contract, qint64 number, const QDate& due,
                                            const common::Decimal& amount);
  // Adds disbursement `number`: one loan_iss row. Refuses a number already
  // used, a missing date and an amount that would lift the total above the
  // principal.
  std::optional<EntryFailure> addDisbursement(const data::Record& contract, qint64 number, const QDate& paid,
                                              const common::Decimal& amount);

  // The save's checks of the contract row, in order, the first failure:
  // record number, record date, contract date, loan date, contract date not
  // after the loan date, project chosen, project code, contract number, a
  // member found by the full national ID, disbursements not above and
  // instalments equal to the principal.
  [[nodiscard]] std::optional<EntryFailure> check(const data::Record& contract, bool projectChosen) const;
  // The checks the save makes under the write lock: the contract number not
  // yet stored in the office (so no two contracts share a number or a key).
  [[nodiscard]] QList<data::LockedCheck> lockedChecks(const data::Record& contract) const;

  // Fills the derived fields of the contract row for the save: keys built
  // again from the office, project and contract number, name, editdate,
  // dcapital (the principal), flags false, stu 0 and the stamp
  // (date_e, cuserid, cname). Then gives every pending child row the
  // contract's final header, makes the opening-balance row and stamps the
  // member row (rentno, principle and balance replaced). Safe to repeat
  // when a save failed and is tried again.
  void prepareSave(data::Record& contract);

  // The buffers a save stores, in order: the screen's contract buffer,
  // loan_dus, loan_due, loan_iss, loan_set, loan_duc, loan_cus.
  [[nodiscard]] QList<data::TableBuffer*> savedBuffers(data::TableBuffer& contracts);

  // Inside the save's transaction, after the buffers: appends the three
  // calculation-date rows and the first invoice line of the contract row
  // prepareSave() completed. Throws data::DataError; the save then stores
  // nothing.
  void writeDirect(const data::Record& contract);

  // Side lists of the screen, stored rows only: the contracts of a project
  // name by contract number; the instalments (loan_dus or loan_due) or
  // disbursements of a project name's contracts by contract number.
  [[nodiscard]] data::ResultTable contractsOfProject(const QString& projname) const;
  [[nodiscard]] data::ResultTable scheduleOfProject(const QString& table, const QString& projname) const;

private:
  [[nodiscard]] qint64 nextNumber(const data::TableBuffer& pending, const QString& mindex) const;
  [[nodiscard]] bool numberUsed(const data::TableBuffer& pending, const QString& mindex, qint64 number) const;
  [[nodiscard]] Stamp stampNow() const;

  data::Database& m_db;
  const common::Session& m_session;
  data::TableBuffer m_dus;
  data::TableBuffer m_due;
  data::TableBuffer m_iss;
  data::TableBuffer m_set;
  data::TableBuffer m_duc;
  data::TableBuffer m_cus;
  Stamp m_stamp;
};

} // namespace contracts
