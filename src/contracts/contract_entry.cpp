/*
 * Holds the child rows of one contract being entered in table buffers and takes them through to
 * the save. The add methods test a new row against both the pending and the stored rows before
 * appending it, and check() tests the whole record. prepareSave() must run before the buffers are
 * saved, since it completes the contract row and copies its final keys to the children;
 * writeDirect() comes after it and uses the same stamp. The list queries at the end read stored
 * rows and touch no buffer.
 */
#include "contracts/contract_entry.h"

#include "codes/lookups.h"
#include "contracts/calendar.h"
#include "contracts/keys.h"
#include "data/database.h"
#include "data/table.h"

namespace contracts {

using common::Decimal;

namespace {

// Shared by the early check while rows are added and the check under the write lock, so the clerk
// reads the same words at either point.
const QString ContractNumberTaken = QStringLiteral("เลขที่สัญญานี้มีแล้ว กรุณาตรวจสอบ");

// Whether another clerk stored this contract number meanwhile; once he has,
// the rows found stored are his.
std::optional<EntryFailure> numberTakenMeanwhile(data::Database& db, const data::Record& contract) {
  // A blank contract number is not looked up, so rows can be added before it is typed; check()
  // insists on it at the save.
  const QString rentno = contract.text(QStringLiteral("rentno")).trimmed();
  if (!rentno.isEmpty() && contractNumberTaken(db, contract.text(QStringLiteral("pv_code")).trimmed(), rentno))
    return EntryFailure{QStringLiteral("txtRentno"), ContractNumberTaken};
  return std::nullopt;
}

// Why a new row numbered `number` may not join the schedule, if it may not;
// `used` says whether the number was found among the rows. The contract's
// own number is named first, and read after the rows were: a row that
// another clerk stored with this contract number is then always found with
// his contract, so the refusal names the contract number.
std::optional<EntryFailure> rowNumberRefused(data::Database& db, const data::Record& contract, bool used,
                                             const QString& control, qint64 number) {
  if (auto taken = numberTakenMeanwhile(db, contract))
    return taken;
  if (used)
    return EntryFailure{control, QStringLiteral("งวดที่ %1 มีแล้ว กรุณาตรวจสอบ").arg(number)};
  return std::nullopt;
}

// Rows marked for deletion stay in the buffer until the save, so they have to be skipped here or a
// removed amount would still count. An empty buffer gives zero.
Decimal sumOf(const data::TableBuffer& buffer, const QString& field) {
  Decimal total;
  for (int i = 0; i < buffer.size(); ++i)
    if (!buffer.isDeleted(i))
      total += buffer.row(i).decimal(field);
  return total;
}

} // namespace

// The database and the session are kept by reference, so both must outlive this object.
ContractEntry::ContractEntry(data::Database& db, const common::Session& session)
    : m_db(db), m_session(session), m_dus(db, QStringLiteral("loan_dus")), m_due(db, QStringLiteral("loan_due")),
      m_iss(db, QStringLiteral("loan_iss")), m_set(db, QStringLiteral("loan_set")),
      m_duc(db, QStringLiteral("loan_duc")), m_cus(db, QStringLiteral("loan_cus")) {
  startRecord();
}

// Loading with a condition that matches nothing empties a buffer. The stamp is left as it is,
// because prepareSave() sets it again before it is used.
void ContractEntry::startRecord() {
  for (data::TableBuffer* b : {&m_dus, &m_due, &m_iss, &m_set, &m_duc, &m_cus})
    b->load(data::TableBuffer::NoRows);
}

// The old member is dropped before the ID is tested. After a failed search hasMember() is
// therefore false, and check() cannot accept the member of an earlier search.
std::optional<data::Record> ContractEntry::findMember(const QString& farmer) {
  m_cus.load(data::TableBuffer::NoRows);
  const QString id = farmer.trimmed();
  if (id.size() != 13)
    return std::nullopt;
  // The first in stored order is the member; the save writes changed rows only.
  m_cus.load(QStringLiteral("farmer = ?"), {id});
  if (m_cus.size() == 0)
    return std::nullopt;
  return m_cus.row(0);
}

// The personal fields keep their names, while the land fields are read from numbered columns and
// returned without the number: selector "2" copies lmoo2 to lmoo and rai2 to rai.
QVariantMap ContractEntry::memberFields(const data::Record& member, const QString& plotSelector) {
  QVariantMap fields;
  for (const char* f : {"farmer", "sex", "firstname", "lastname", "address", "no", "moo", "tbone", "aphur", "jwat", "postal"})
    fields.insert(QString::fromLatin1(f), member.value(QString::fromLatin1(f)));
  // Only the first character counts, so a selector may carry more text after its digit. An empty
  // one falls to plot 1.
  const QString first = plotSelector.trimmed().left(1);
  const QString plot = first == QStringLiteral("2") || first == QStringLiteral("3") ? first : QStringLiteral("1");
  for (const char* f : {"lmoo", "ltbone", "lamphur", "ltype", "titleno", "group", "plang", "rai", "ngan", "wa"})
    fields.insert(QString::fromLatin1(f), member.value(QString::fromLatin1(f) + plot));
  return fields;
}

// Serves instalments and disbursements alike, because the buffer's schema names the table to count
// in. Two stored rows and one new pending row propose 4. This counts rows and does not look for
// the highest number, so the result is a proposal; numberUsed() decides when the row is added.
qint64 ContractEntry::nextNumber(const data::TableBuffer& pending, const QString& mindex) const {
  const QString key = mindex.trimmed();
  qint64 rows = data::Table(m_db, pending.schema()).count(QStringLiteral("mindex = ?"), {key});
  // Only new rows are added to the count, since a buffer row that came from the table is already
  // in the stored count.
  for (int i = 0; i < pending.size(); ++i)
    if (pending.isNew(i) && !pending.isDeleted(i) && pending.row(i).text(QStringLiteral("mindex")) == key)
      ++rows;
  return rows + 1;
}

qint64 ContractEntry::nextInstalmentNumber(const QString& mindex) const { return nextNumber(m_dus, mindex); }
qint64 ContractEntry::nextDisbursementNumber(const QString& mindex) const { return nextNumber(m_iss, mindex); }

// Pending rows are compared by item alone, because the buffer belongs to the one contract in
// progress and its rows may still carry a key from before the contract number was changed. Stored
// rows belong to many contracts and need the key as well.
bool ContractEntry::numberUsed(const data::TableBuffer& pending, const QString& mindex, qint64 number) const {
  const QString key = mindex.trimmed();
  for (int i = 0; i < pending.size(); ++i)
    if (!pending.isDeleted(i) && pending.row(i).integer(QStringLiteral("item")) == number)
      return true;
  return data::Table(m_db, pending.schema()).count(QStringLiteral("mindex = ? AND item = ?"), {key, number}) > 0;
}

Decimal ContractEntry::instalmentTotal() const { return sumOf(m_dus, QStringLiteral("payrec")); }
Decimal ContractEntry::disbursementTotal() const { return sumOf(m_iss, QStringLiteral("paid")); }

// At least one live row is required besides the matching sum; otherwise a principal of zero with
// no instalments would count as complete.
bool ContractEntry::instalmentsComplete(const Decimal& principal) const {
  bool any = false;
  for (int i = 0; i < m_dus.size() && !any; ++i)
    any = !m_dus.isDeleted(i);
  return any && instalmentTotal() == principal;
}

// The namespace is spelled out because the plain name would find this method itself and not the
// free function.
Stamp ContractEntry::stampNow() const { return contracts::stampNow(m_session); }

// Every refusal comes before the first append, so a refused instalment leaves the three buffers as
// they were.
std::optional<EntryFailure> ContractEntry::addInstalment(const data::Record& contract, qint64 number,
                                                         const QDate& due, const Decimal& amount) {
  const ContractHeader header = ContractHeader::of(contract);
  // Read before rowNumberRefused() looks up the contract number; the order of these two reads is
  // what lets the refusal name the right cause.
  const bool used = numberUsed(m_dus, header.mindex, number);
  if (auto refused = rowNumberRefused(m_db, contract, used, QStringLiteral("txtItem"), number))
    return refused;
  if (!due.isValid())
    return EntryFailure{QStringLiteral("txtDuedate"), QStringLiteral("วันที่ครบกำหนดชำระไม่ได้ป้อน กรุณาป้อนวันที่")};
  const QDate loanDate = contract.date(QStringLiteral("loandate"));
  if (number == 1 && !loanDate.isValid())
    return EntryFailure{QStringLiteral("txtLoandate"), QStringLiteral("วันที่รับเงินกู้ไม่ได้ป้อน กรุณาป้อนวันที่")};
  // Reaching the principal exactly is allowed: with 60,000 of 100,000 pending, 40,000 is accepted
  // and 40,000.01 refused.
  if (instalmentTotal() + amount > header.principle)
    return EntryFailure{QStringLiteral("txtPayrec"), QStringLiteral("เงินงวดชำระมากกว่าเงินกู้ กรุณาตรวจสอบ")};
  // Taken once, so the loan_dus and loan_due rows of one instalment carry the same time and user.
  const Stamp stamp = stampNow();
  m_dus.append(currentInstalmentRow(header, number, due, amount, stamp));
  m_due.append(contractualInstalmentRow(header, number, due, amount, stamp));
  // No highest item is passed, so the items follow from the number alone: instalment 1 takes 1 to
  // 3, instalment 2 takes 4 and 5. Different numbers from 1 up never share an item, which makes
  // the refusal of used numbers above protect the calendar too.
  for (const data::Record& r : instalmentCalendarRows(header, number, due, amount, loanDate))
    m_duc.append(r);
  return std::nullopt;
}

// Follows the same order as addInstalment(), but fills one buffer only: a disbursement brings no
// calendar rows and does not need the contract's loan date.
std::optional<EntryFailure> ContractEntry::addDisbursement(const data::Record& contract, qint64 number,
                                                           const QDate& paid, const Decimal& amount) {
  const ContractHeader header = ContractHeader::of(contract);
  const bool used = numberUsed(m_iss, header.mindex, number);
  if (auto refused = rowNumberRefused(m_db, contract, used, QStringLiteral("txtItem1"), number))
    return refused;
  if (!paid.isValid())
    return EntryFailure{QStringLiteral("txtLoandate1"), QStringLiteral("วันที่จ่ายเงินกู้ไม่ได้ป้อน กรุณาป้อนวันที่")};
  if (disbursementTotal() + amount > header.principle)
    return EntryFailure{QStringLiteral("txtPaid"), QStringLiteral("เงินที่จ่ายมากกว่าเงินกู้ กรุณาตรวจสอบ")};
  m_iss.append(disbursementRow(header, number, paid, amount, stampNow()));
  return std::nullopt;
}

// Reads the contract row and the pending buffers and changes nothing. Whether the contract number
// is free is not asked here; lockedChecks() covers that at the save.
std::optional<EntryFailure> ContractEntry::check(const data::Record& contract, bool projectChosen) const {
  const auto text = [&contract](const char* f) { return contract.text(QString::fromLatin1(f)).trimmed(); };
  const QDate rentdate = contract.date(QStringLiteral("rentdate"));
  const QDate loandate = contract.date(QStringLiteral("loandate"));
  const Decimal principal = contract.decimal(QStringLiteral("principle"));
  if (text("rid").isEmpty())
    return EntryFailure{QStringLiteral("txtRid"), QStringLiteral("เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน")};
  if (!contract.date(QStringLiteral("mdate")).isValid())
    return EntryFailure{QStringLiteral("txtMdate"), QStringLiteral("วันที่ไม่ได้ป้อน กรุณาป้อนวันที่")};
  if (!rentdate.isValid())
    return EntryFailure{QStringLiteral("txtRentdate"), QStringLiteral("วันที่สัญญาไม่ได้ป้อน กรุณาป้อนวันที่")};
  if (!loandate.isValid())
    return EntryFailure{QStringLiteral("txtLoandate"), QStringLiteral("วันที่รับเงินกู้ไม่ได้ป้อน กรุณาป้อนวันที่")};
  // The same day for both is accepted.
  if (rentdate > loandate)
    return EntryFailure{QStringLiteral("txtRentdate"),
                        QStringLiteral("วันที่ทำสัญญา มากกว่า วันที่จ่ายเงิน กรุณาป้อนวันที่")};
  if (!projectChosen)
    return EntryFailure{QStringLiteral("cboprojcode"), QStringLiteral("รหัสโครงการไม่ได้ป้อน กรุณาป้อนรหัส")};
  if (text("projcode").isEmpty())
    return EntryFailure{QStringLiteral("txtProjcode"), QStringLiteral("รหัสโครงการไม่ได้ป้อน กรุณาป้อนรหัส")};
  if (text("rentno").isEmpty())
    return EntryFailure{QStringLiteral("txtRentno"), QStringLiteral("เลขที่สัญญาไม่ได้ป้อน กรุณาป้อน")};
  // The ID may have been edited after the member was found. Comparing it with the found row keeps
  // prepareSave() from stamping a member other than the one the contract names.
  if (!hasMember() || m_cus.row(0).text(QStringLiteral("farmer")) != text("farmer"))
    return EntryFailure{QStringLiteral("txtFarmer"),
                        QStringLiteral("ไม่มีประวัติในระบบ กรุณาตรวจสอบเลขบัตรให้ถูกต้อง")};
  // The two totals have different rules. On a principal of 100,000, disbursements of 70,000 pass
  // because the rest may still be unpaid, while instalments of 70,000 are refused because the
  // schedule must repay the whole loan.
  if (disbursementTotal() > principal)
    return EntryFailure{QStringLiteral("txtPrinciple"), QStringLiteral("เงินที่จ่ายมากกว่าเงินกู้ กรุณาตรวจสอบ")};
  if (!instalmentsComplete(principal))
    return EntryFailure{QStringLiteral("txtPrinciple"),
                        QStringLiteral("ผลรวมงวดชำระไม่เท่ากับจำนวนเงินให้กู้ กรุณาตรวจสอบ")};
  return std::nullopt;
}

// The check runs after this method has returned, so the office and number are captured by value;
// references to these locals would dangle. It also captures this object, which must still exist
// when the check runs.
QList<data::LockedCheck> ContractEntry::lockedChecks(const data::Record& contract) const {
  const QString office = contract.text(QStringLiteral("pv_code")).trimmed();
  const QString rentno = contract.text(QStringLiteral("rentno")).trimmed();
  return {{QStringLiteral("loan_rec"), prefixedContractNumber(office, rentno),
           [this, office, rentno] { return contractNumberTaken(m_db, office, rentno); },
           ContractNumberTaken, QStringLiteral("txtRentno")}};
}

// The order matters: the contract row gets its keys first, the header is then read from it, and
// the child rows and the opening balance are made from the finished result.
void ContractEntry::prepareSave(data::Record& contract) {
  // Kept in the member so that writeDirect() puts the same time and user on the invoice line as
  // the contract row carries.
  m_stamp = stampNow();
  const QString office = contract.text(QStringLiteral("pv_code")).trimmed();
  const QString rentno = contract.text(QStringLiteral("rentno")).trimmed();
  const Decimal principal = contract.decimal(QStringLiteral("principle"));
  // Built anew on each call, because the office, project or number may have changed since the
  // first pending row was added with the older key.
  contract.setValue(QStringLiteral("mindex"), contractKey(office, contract.text(QStringLiteral("projcode")), rentno));
  contract.setValue(QStringLiteral("prentno"), prefixedContractNumber(office, rentno));
  contract.setValue(QStringLiteral("name"), contract.text(QStringLiteral("firstname")).trimmed() + QStringLiteral("  ") +
                                                contract.text(QStringLiteral("lastname")).trimmed());
  contract.setValue(QStringLiteral("editdate"), m_stamp.when.date());
  contract.setValue(QStringLiteral("dcapital"), QVariant::fromValue(principal));
  contract.setValue(QStringLiteral("trnf_flag"), false);
  contract.setValue(QStringLiteral("finish_flag"), false);
  contract.setValue(QStringLiteral("stu"), qint64(0));
  contract.setValue(QStringLiteral("date_e"), m_stamp.when);
  contract.setValue(QStringLiteral("cuserid"), m_stamp.userId);
  contract.setValue(QStringLiteral("cname"), m_stamp.userName);

  // Taken only now, after mindex and prentno are set; read any earlier, it would spread outdated
  // keys to the child rows.
  const ContractHeader header = ContractHeader::of(contract);
  // The opening balance is not in this list because it is made below from the completed contract
  // row, and the member row has no header to receive.
  for (data::TableBuffer* b : {&m_dus, &m_due, &m_iss, &m_duc})
    for (int i = 0; i < b->size(); ++i) {
      // The row is copied, changed and put back whole, so its own values such as item, date and
      // amount stay beside the new header.
      data::Record r = b->row(i);
      applyHeader(r, header);
      b->setRecord(i, r);
    }

  // Emptied before the append, so a second attempt after a failed save stores one opening-balance
  // row and not two.
  m_set.load(data::TableBuffer::NoRows);
  m_set.append(openingBalanceRow(contract, m_stamp));

  if (hasMember()) {
    // Returns the row to its state as read by findMember() before the new values go in, so a
    // repeated attempt starts from the stored member and not from the values of the failed one.
    m_cus.revert(0);
    m_cus.setValue(0, QStringLiteral("rentno"), rentno);
    m_cus.setValue(0, QStringLiteral("principle"), QVariant::fromValue(principal));
    m_cus.setValue(0, QStringLiteral("balance"), QVariant::fromValue(principal));
  }
}

// The pointers lead to this object's own buffers and to the caller's contract buffer, so the list
// is usable only while both exist.
QList<data::TableBuffer*> ContractEntry::savedBuffers(data::TableBuffer& contracts) {
  return {&contracts, &m_dus, &m_due, &m_iss, &m_set, &m_duc, &m_cus};
}

// Needs the contract row and the stamp as prepareSave() left them. These rows pass through no
// buffer and are inserted at once, so only the surrounding transaction can take them back if a
// later step fails.
void ContractEntry::writeDirect(const data::Record& contract) {
  data::Table dates(m_db, QStringLiteral("loan_date"));
  for (const data::Record& r : calculationDateRows(contract))
    dates.insert(r);
  data::Table(m_db, QStringLiteral("loan_adv")).insert(firstInvoiceLine(contract, m_stamp));
}

// The project name is bound as a value, while the column and the ordering are put into the SQL
// text. Contracts with the same number keep their stored order through _rowno.
data::ResultTable ContractEntry::contractsOfProject(const QString& projname) const {
  return data::query(m_db,
                     QStringLiteral("SELECT rentno, projname, %1, mdate FROM loan_rec WHERE projname = ? ORDER BY %2, _rowno")
                         .arg(data::quoted(QStringLiteral("plan")), codes::codePointOrder(m_db, QStringLiteral("rentno"))),
                     {projname.trimmed()});
}

// Qualified for the same reason as in stampNow(): the member's name hides the free function, which
// other callers can use without a contract in progress.
data::ResultTable ContractEntry::scheduleOfProject(const QString& table, const QString& projname) const {
  return contracts::scheduleOfProject(m_db, table, projname);
}

data::ResultTable scheduleOfProject(data::Database& db, const QString& table, const QString& projname) {
  // A table name cannot be bound as a parameter and goes into the SQL text, so only the three
  // known names are let through and anything else throws before a query is built.
  const bool disbursements = table == QStringLiteral("loan_iss");
  if (!disbursements && table != QStringLiteral("loan_dus") && table != QStringLiteral("loan_due"))
    throw std::invalid_argument("not a schedule table");
  // Both lists keep the date third and the amount fourth, whatever the columns are called, so a
  // caller can read either by position.
  const QString columns = disbursements ? QStringLiteral("rentno, projname, loandate, paid")
                                        : QStringLiteral("rentno, projname, duedate, payrec");
  return data::query(db,
                     QStringLiteral("SELECT %1 FROM %2 WHERE projname = ? ORDER BY %3, _rowno")
                         .arg(columns, table, codes::codePointOrder(db, QStringLiteral("rentno"))),
                     {projname.trimmed()});
}

} // namespace contracts
