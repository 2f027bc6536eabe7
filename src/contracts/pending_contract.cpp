/*
 * Holds the child rows of one contract in five buffers while its entry is completed. start() fills
 * them with the rows stored under the contract key, the add methods validate and append, and
 * check() and prepareSave() make the contract and the new rows ready for storing. The buffers from
 * savedBuffers() are then stored, and writeDirect() adds the calculation dates afterwards.
 * m_mindex ties the buffers to the contract and, when empty, means that none is started.
 */
#include "contracts/pending_contract.h"

#include "common/messages.h"
#include "contracts/calendar.h"
#include "data/database.h"
#include "data/table.h"

namespace contracts {

using common::Decimal;

namespace {

// Rows marked for deletion stay in the buffer until the save, so they have to be skipped here. An
// empty buffer sums to zero.
Decimal sumOf(const data::TableBuffer& buffer, const QString& field) {
  Decimal total;
  for (int i = 0; i < buffer.size(); ++i)
    if (!buffer.isDeleted(i))
      total += buffer.row(i).decimal(field);
  return total;
}

bool hasLiveRow(const data::TableBuffer& buffer) {
  for (int i = 0; i < buffer.size(); ++i)
    if (!buffer.isDeleted(i))
      return true;
  return false;
}

// Both dates must be missing; either one alone makes the contract count as completed. This has to
// agree with the PendingContracts filter, or the picking list and the save would disagree about
// the same row.
bool pending(const data::Record& contract) {
  return !contract.date(QStringLiteral("rentdate")).isValid() && !contract.date(QStringLiteral("loandate")).isValid();
}

// For failures found during the save itself: the general save-failed text comes first, then the
// reason.
EntryFailure saveFailed(const QString& control, const QString& reason) {
  return {control, common::messages::SaveFailed + QStringLiteral(" ") + reason};
}

} // namespace

PendingContract::PendingContract(data::Database& db, const common::Session& session)
    : m_db(db), m_session(session), m_dus(db, QStringLiteral("loan_dus")), m_due(db, QStringLiteral("loan_due")),
      m_iss(db, QStringLiteral("loan_iss")), m_set(db, QStringLiteral("loan_set")),
      m_duc(db, QStringLiteral("loan_duc")) {
  // Loads the buffers without rows, so a new object is in the same state as after an explicit
  // discard.
  discard();
}

// The trimmed key is both the load filter and the mark that a contract is started. A blank key
// leaves started() false, so both add methods refuse.
void PendingContract::start(const data::Record& contract) {
  m_mindex = contract.text(QStringLiteral("mindex")).trimmed();
  for (data::TableBuffer* b : {&m_dus, &m_due, &m_iss, &m_set, &m_duc})
    b->load(QStringLiteral("mindex = ?"), {m_mindex});
}

void PendingContract::discard() {
  m_mindex.clear();
  for (data::TableBuffer* b : {&m_dus, &m_due, &m_iss, &m_set, &m_duc})
    b->load(data::TableBuffer::NoRows);
}

// Counts over stored and newly added rows together: with items 1 and 2 stored and 3 just added,
// the proposal is 4.
qint64 PendingContract::nextInstalmentNumber() const { return highestItem(m_dus, m_mindex) + 1; }
qint64 PendingContract::nextDisbursementNumber() const { return highestItem(m_iss, m_mindex) + 1; }

Decimal PendingContract::instalmentTotal() const { return sumOf(m_dus, QStringLiteral("payrec")); }
Decimal PendingContract::disbursementTotal() const { return sumOf(m_iss, QStringLiteral("paid")); }

// The row test is needed because two empty grids would agree at zero. Instalments of 30,000 and
// 20,000 agree with a single disbursement of 50,000.
bool PendingContract::totalsAgree() const { return hasLiveRow(m_dus) && instalmentTotal() == disbursementTotal(); }

bool PendingContract::numberUsed(const data::TableBuffer& rows, qint64 number) const {
  for (int i = 0; i < rows.size(); ++i)
    if (!rows.isDeleted(i) && rows.row(i).integer(QStringLiteral("item")) == number)
      return true;
  return false;
}

// Every refusal comes before the first append, and each names the control to correct. One
// instalment goes into three buffers, which must stay in step, so they are filled together at the
// end.
std::optional<EntryFailure> PendingContract::addInstalment(const data::Record& contract, qint64 number,
                                                           const QDate& due, const Decimal& amount) {
  if (!started())
    return EntryFailure{QStringLiteral("Grid1"), QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาเลือกสัญญาก่อน")};
  if (number < 1)
    return EntryFailure{QStringLiteral("txtItem"), QStringLiteral("งวดไม่ได้ป้อน กรุณาป้อนงวด")};
  if (numberUsed(m_dus, number))
    return EntryFailure{QStringLiteral("txtItem"), QStringLiteral("งวดที่ %1 มีแล้ว กรุณาตรวจสอบ").arg(number)};
  if (!due.isValid())
    return EntryFailure{QStringLiteral("txtDuedate"), QStringLiteral("วันที่ครบกำหนดชำระไม่ได้ป้อน กรุณาป้อนวันที่")};
  const QDate loanDate = contract.date(QStringLiteral("loandate"));
  // Only the first instalment insists on the loan date; for later ones loanDate may be invalid
  // when it is handed to graceCalendarRows().
  if (number == 1 && !loanDate.isValid())
    return EntryFailure{QStringLiteral("txtLoandate"), QStringLiteral("วันที่รับเงินกู้ไม่ได้ป้อน กรุณาป้อนวันที่")};
  const ContractHeader header = ContractHeader::of(contract);
  // One stamp for both schedule rows, so their times are identical.
  const Stamp stamp = stampNow(m_session);
  // Worked out before anything is appended, so an exception here leaves all the buffers as they
  // were.
  const QList<data::Record> calendarRows =
      graceCalendarRows(header, number, due, amount, loanDate, contract.integer(QStringLiteral("unp_year")),
                        highestItem(m_duc, m_mindex));
  m_dus.append(currentInstalmentRow(header, number, due, amount, stamp));
  m_due.append(contractualInstalmentRow(header, number, due, amount, stamp));
  for (const data::Record& r : calendarRows)
    m_duc.append(r);
  return std::nullopt;
}

// Follows the same order of checks as addInstalment() but fills a single buffer. The total it
// changes is the one totalsAgree() compares with the instalments.
std::optional<EntryFailure> PendingContract::addDisbursement(const data::Record& contract, qint64 number,
                                                             const QDate& paid, const Decimal& amount) {
  if (!started())
    return EntryFailure{QStringLiteral("Grid1"), QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาเลือกสัญญาก่อน")};
  if (number < 1)
    return EntryFailure{QStringLiteral("txtItem1"), QStringLiteral("งวดไม่ได้ป้อน กรุณาป้อนงวด")};
  if (numberUsed(m_iss, number))
    return EntryFailure{QStringLiteral("txtItem1"), QStringLiteral("งวดที่ %1 มีแล้ว กรุณาตรวจสอบ").arg(number)};
  if (!paid.isValid())
    return EntryFailure{QStringLiteral("txtLoandate1"), QStringLiteral("วันที่จ่ายเงินกู้ไม่ได้ป้อน กรุณาป้อนวันที่")};
  ContractHeader header = ContractHeader::of(contract);
  // Disbursement rows carry a blank category code. prepareSave() has to blank it too, because it
  // applies the header to these rows again.
  header.code.clear();
  m_iss.append(disbursementRow(header, number, paid, amount, stampNow(m_session)));
  return std::nullopt;
}

// Stops at the first failure, so the user is led to one control at a time. The totals come last
// and cover stored rows as well as new ones.
std::optional<EntryFailure> PendingContract::check(const data::Record& contract) const {
  const QString rid = contract.text(QStringLiteral("rid")).trimmed();
  if (rid.isEmpty())
    return EntryFailure{QStringLiteral("txtRid"), QStringLiteral("เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน")};
  if (!contract.date(QStringLiteral("mdate")).isValid())
    return EntryFailure{QStringLiteral("txtMdate"), QStringLiteral("วันที่ไม่ได้ป้อน กรุณาป้อนวันที่")};
  if (contract.text(QStringLiteral("rentno")).trimmed().isEmpty())
    return EntryFailure{QStringLiteral("txtRentno"), QStringLiteral("เลขที่สัญญาไม่ได้ป้อน กรุณาป้อน")};
  if (!totalsAgree())
    return EntryFailure{QStringLiteral("txtPayrec"),
                        QStringLiteral("ผลรวมงวดชำระไม่เท่ากับผลรวมเงินต้น กรุณาตรวจสอบ")};
  return std::nullopt;
}

// Each condition returns true when the save must be refused. The lambdas hold this object's
// pointer and a copy of rid, so the object must outlive the returned list.
QList<data::LockedCheck> PendingContract::lockedChecks(const data::Record& contract) const {
  const QString rid = contract.text(QStringLiteral("rid")).trimmed();
  // Reads the row each time a check runs, not when the list is built; a value fetched here would
  // miss a change made before the lock is taken.
  const auto stored = [this, rid] { return data::Table(m_db, QStringLiteral("loan_rec")).first(QStringLiteral("rid = ?"), {rid}); };
  const EntryFailure gone = saveFailed(QStringLiteral("txtRid"), QStringLiteral("ไม่พบสัญญาเลขที่บันทึกนี้ในทะเบียนสัญญา"));
  const EntryFailure done = saveFailed(QStringLiteral("txtRentdate"), QStringLiteral("สัญญานี้ผู้อื่นบันทึกวันที่สัญญาแล้ว"));
  return {{QStringLiteral("loan_rec"), rid, [stored] { return !stored(); }, gone.message, gone.control},
          {QStringLiteral("loan_rec"), rid, [stored] { const auto row = stored(); return row && !pending(*row); },
           done.message, done.control}};
}

void PendingContract::prepareSave(data::Record& contract) {
  // Taken once, so the contract and an opening-balance row made in this call show the same time
  // and user.
  m_stamp = stampNow(m_session);
  contract.setValue(QStringLiteral("ref_year"), m_session.mref_year.trimmed());
  contract.setValue(QStringLiteral("trnf_flag"), false);
  contract.setValue(QStringLiteral("editdate"), m_stamp.when.date());
  contract.setValue(QStringLiteral("date_e"), m_stamp.when);
  contract.setValue(QStringLiteral("cuserid"), m_stamp.userId);
  contract.setValue(QStringLiteral("cname"), m_stamp.userName);

  // Read from the contract as it stands now, so rows added before a correction to a header field
  // receive the corrected value and rebuilt keys.
  const ContractHeader header = ContractHeader::of(contract);
  ContractHeader withoutCode = header;
  withoutCode.code.clear();
  for (data::TableBuffer* b : {&m_dus, &m_due, &m_iss, &m_duc})
    for (int i = 0; i < b->size(); ++i) {
      // Rows of an earlier completion are stored as they were.
      if (!b->isNew(i))
        continue;
      // The change is made on a copy and put back through setRecord(). Item, date, amount and the
      // stamp from the time of adding are left alone.
      data::Record r = b->row(i);
      applyHeader(r, b == &m_iss ? withoutCode : header);
      b->setRecord(i, r);
    }
  // Keeps one opening-balance row for each contract: a stored row, or one appended before a failed
  // save, prevents a second.
  if (!hasLiveRow(m_set))
    m_set.append(openingBalanceRow(contract, m_stamp));
}

QList<data::TableBuffer*> PendingContract::savedBuffers(data::TableBuffer& contracts) {
  // The pointers refer to this object's own members, so the list is valid only while the object
  // lives.
  return {&contracts, &m_dus, &m_due, &m_iss, &m_set, &m_duc};
}

void PendingContract::writeDirect(const data::Record& contract) {
  // A contract saved with both dates still empty gets no calculation dates yet; they are written
  // by the later save that fills in a date.
  if (pending(contract))
    return;
  data::Table dates(m_db, QStringLiteral("loan_date"));
  // Prevents a second set of three rows when a contract that already has them is saved again.
  if (dates.count(QStringLiteral("mindex = ?"), {contract.text(QStringLiteral("mindex")).trimmed()}) > 0)
    return;
  for (const data::Record& r : calculationDateRows(contract))
    dates.insert(r);
}

} // namespace contracts
