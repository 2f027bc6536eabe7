/*
 * Keeps one contract's loan_dus and loan_duc rows in two memory buffers and adds instalments to
 * them until a save. start() or clear() decides which rows are there; addInstalment() then appends
 * one schedule row and its calendar rows together, and the totals and the next number are read
 * from the same buffers. lockedChecks() must be asked while the added rows still count as new,
 * because it picks them by that mark.
 */
#include "contracts/schedule_extension.h"

#include "contracts/calendar.h"
#include "contracts/contract_rows.h"
#include "contracts/keys.h"
#include "data/database.h"
#include "data/table.h"

namespace contracts {

using common::Decimal;

std::optional<EntryFailure> checkExtensionHeader(const QString& rid, const QString& firstname, const QString& farmer,
                                                 const QString& rentno) {
  // Each text is trimmed before the test, so a field holding only blanks counts as not filled in.
  if (rid.trimmed().isEmpty())
    return EntryFailure{QStringLiteral("txtRid"), QStringLiteral("รหัสไม่ได้ป้อน กรุณาป้อนรหัส")};
  if (firstname.trimmed().isEmpty())
    return EntryFailure{QStringLiteral("txtFirstname"), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ")};
  if (farmer.trimmed().isEmpty())
    return EntryFailure{QStringLiteral("txtFarmer"),
                        QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย")};
  if (rentno.trimmed().isEmpty())
    return EntryFailure{QStringLiteral("txtRentno"), QStringLiteral("เลขสัญญาไม่ได้ป้อน กรุณาป้อนเลขสัญญา")};
  return std::nullopt;
}

ScheduleExtension::ScheduleExtension(data::Database& db, const common::Session& session)
    : m_db(db), m_session(session), m_dus(db, QStringLiteral("loan_dus")), m_duc(db, QStringLiteral("loan_duc")) {
  // Loads both buffers with no rows, so they can be read before the first start().
  clear();
}

void ScheduleExtension::start(const data::Record& contract) {
  m_contract = contract;
  // One trimmed key filters both tables, so the two buffers show the same contract.
  const QString key = contract.text(QStringLiteral("mindex")).trimmed();
  m_dus.load(QStringLiteral("mindex = ?"), {key});
  m_duc.load(QStringLiteral("mindex = ?"), {key});
}

void ScheduleExtension::clear() {
  m_contract.reset();
  m_dus.load(data::TableBuffer::NoRows);
  m_duc.load(data::TableBuffer::NoRows);
}

qint64 ScheduleExtension::nextInstalmentNumber() const {
  return started() ? highestItem(m_dus, m_contract->text(QStringLiteral("mindex"))) + 1 : 1;
}

Decimal ScheduleExtension::scheduleTotal() const {
  Decimal total;
  for (int i = 0; i < m_dus.size(); ++i)
    if (!m_dus.isDeleted(i))
      total += m_dus.row(i).decimal(QStringLiteral("payrec"));
  return total;
}

bool ScheduleExtension::hasPendingRows() const { return m_dus.hasChanges() || m_duc.hasChanges(); }

std::optional<EntryFailure> ScheduleExtension::addInstalment(qint64 number, const QDate& due, const Decimal& amount) {
  if (!started())
    return EntryFailure{QStringLiteral("Grid1"), QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาเลือกสัญญาก่อน")};
  if (number < 1)
    return EntryFailure{QStringLiteral("txtitem"), QStringLiteral("งวดไม่ได้ป้อน กรุณาป้อนงวด")};
  for (int i = 0; i < m_dus.size(); ++i)
    if (!m_dus.isDeleted(i) && m_dus.row(i).integer(QStringLiteral("item")) == number)
      return EntryFailure{QStringLiteral("txtitem"), QStringLiteral("งวดที่ %1 มีแล้ว กรุณาตรวจสอบ").arg(number)};
  if (!due.isValid())
    return EntryFailure{QStringLiteral("txtDuedate"), QStringLiteral("วันที่ครบกำหนดชำระไม่ได้ป้อน กรุณาป้อนวันที่")};
  const QDate loanDate = m_contract->date(QStringLiteral("loandate"));
  if (number == 1 && !loanDate.isValid())
    return EntryFailure{QStringLiteral("txtLoandate"),
                        QStringLiteral("สัญญานี้ไม่มีวันที่รับเงินกู้ กรุณาตรวจสอบ")};
  ContractHeader header = ContractHeader::of(*m_contract);
  // Cleared on the local header only, and before both row builders below read it.
  header.code.clear();
  // The calendar rows are worked out before either buffer changes; the two appends then follow
  // with nothing left to refuse.
  const QList<data::Record> calendarRows =
      instalmentCalendarRows(header, number, due, amount, loanDate, highestItem(m_duc, header.mindex));
  m_dus.append(currentInstalmentRow(header, number, due, amount, stampNow(m_session)));
  for (const data::Record& r : calendarRows)
    m_duc.append(r);
  return std::nullopt;
}

QList<data::LockedCheck> ScheduleExtension::lockedChecks() const {
  if (!started())
    return {};
  const QString key = m_contract->text(QStringLiteral("mindex")).trimmed();
  QList<data::LockedCheck> checks;
  for (int i = 0; i < m_dus.size(); ++i) {
    // Only rows added here and still kept are checked. A stored row would find itself in the table
    // and block the save.
    if (!m_dus.isNew(i) || m_dus.isDeleted(i))
      continue;
    const qint64 item = m_dus.row(i).integer(QStringLiteral("item"));
    checks << data::LockedCheck{
        QStringLiteral("loan_dus"), key,
        [this, key, item] {
          // Counts in the table when the check runs, not now, so rows stored since start() are
          // seen. key and item are captured by value because this loop is over by then; the object
          // itself must outlive the checks.
          return data::Table(m_db, QStringLiteral("loan_dus")).count(QStringLiteral("mindex = ? AND item = ?"), {key, item}) > 0;
        },
        QStringLiteral("งวดที่ %1 มีแล้ว กรุณาตรวจสอบ").arg(item), QStringLiteral("txtitem")};
  }
  return checks;
}

void ScheduleExtension::discard() {
  m_dus.revertAll();
  m_duc.revertAll();
}

void ScheduleExtension::prepareSave(data::Record& contract, const QString& remarks) {
  const Stamp stamp = stampNow(m_session);
  contract.setValue(QStringLiteral("remarks"), remarks);
  contract.setValue(QStringLiteral("date_e"), QDateTime(stamp.when.date(), QTime(0, 0)));
  contract.setValue(QStringLiteral("cuserid"), stamp.userId);
  contract.setValue(QStringLiteral("cname"), stamp.userName);
  // Comes with the stamping so that due dates typed into the calendar reach the save with matching
  // keys.
  keepCalendarKeys();
}

void ScheduleExtension::keepCalendarKeys() {
  for (int i = 0; i < m_duc.size(); ++i) {
    // Rows nobody changed are passed over, so their stored mindex1 stays as it is.
    if (m_duc.isDeleted(i) || !m_duc.isChanged(i))
      continue;
    const data::Record& r = m_duc.row(i);
    m_duc.setValue(i, QStringLiteral("mindex1"),
                   dateOrderedKey(r.text(QStringLiteral("mindex")), r.date(QStringLiteral("duedate"))));
  }
}

} // namespace contracts
