/*
 * Carries the work shared by the bank-import screens, from the receipt date to the stored
 * receipts. transfer() stages a run in m_run and turns Save and Cancel on; save() stores that run,
 * cancel() drops it, and both then turn the buttons off and call receiptsEnded() for the derived
 * screen. Whether m_run holds a value decides whether closing the window asks first. The free
 * functions below turn records and refused lines into tables for the row window.
 */
#include "bank/screens/bank_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "platform/codepage.h"
#include "ui/fields/field_builders.h"
#include "ui/progress_display.h"
#include "ui/row_window.h"
#include "ui/status_line.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

namespace bank {

namespace msg = common::messages;

BankScreen::BankScreen(ui::ScreenContext& context, const QString& name, const QString& title, QWidget* parent)
    : ExchangeScreen(context, name, title, parent) {}

// Call this once from the derived constructor, before its buttons. The derived screen's fields
// must include Text1 and Text2, because transfer() writes its counts there.
void BankScreen::setBankFields(QList<ui::FieldSpec> more) {
  QList<ui::FieldSpec> specs{ui::unbound("txtPv_code", "สำนักงาน", ui::FieldKind::Text, true, 6),
                             ui::beside(ui::unbound("txtProvince", "", ui::FieldKind::Text, true, 50)),
                             ui::unbound("txtMdate", "วันที่รับเงินจากธนาคาร และวันที่ออกใบเสร็จ", ui::FieldKind::Date, true)};
  specs << more;
  setFields(specs);
  fields().setValue(QStringLiteral("txtPv_code"), m_context.session.gcode);
  fields().setValue(QStringLiteral("txtProvince"), m_context.session.mcompany);
  // Takes the read-only fields out of the tab order, those passed in `more` included, so the
  // cursor goes only to fields that can be typed in.
  for (const ui::FieldSpec& s : std::as_const(specs))
    if (s.alwaysReadOnly)
      fields().control(s.control)->setFocusPolicy(Qt::NoFocus);
  addButtonHeading(QStringLiteral("ใช้ข้อมูล ประมวลวัน  Wexas_d    ควรประมวลวันให้เสร็จก่อนทำรายการ"));
  // Goes through run() so that a ledger that can't be read does not keep the screen from being
  // built. An invalid date is not refused here; receiptDate() does that once a step needs it.
  run([this] { fields().setValue(QStringLiteral("txtMdate"), dayLedger().receiptDate); });
}

void BankScreen::addSaveAndCancel() {
  addButton(QStringLiteral("cmdAdd"), QStringLiteral("บันทึกการเพิ่ม"), [this] { save(); });
  addButton(QStringLiteral("cmdCancel"), QStringLiteral("ยกเลิก"), [this] { cancel(); });
  // The buttons are switched by name here and in transfer(), save() and cancel(), so the names
  // must stay the same in all four.
  enable({QStringLiteral("cmdAdd"), QStringLiteral("cmdCancel")}, false);
}

// Reads the ledger anew at each call and keeps nothing. A step therefore uses the date the ledger
// holds at that moment, even if txtMdate still shows an earlier one.
DayLedger BankScreen::dayLedger() const {
  return readDayLedger(QDir(m_context.root).filePath(m_context.session.ramdrv));
}

QDate BankScreen::receiptDate() const {
  const QDate date = dayLedger().receiptDate;
  // Throwing, rather than returning an invalid date, lets callers put this call first in a step
  // and so stop everything after it.
  if (!date.isValid())
    throw data::DataError(data::DataError::Kind::Failed, noProcessingRowMessage());
  return date;
}

QString BankScreen::typedPath(const QString& control) const {
  QString typed = fields().value(control).toString().trimmed();
  // Done first, because the file name is later cut off at '/', and a backslash is not a separator
  // on each platform.
  typed.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // An empty field has to stay empty; joined to the root it would give the root folder itself.
  if (typed.isEmpty())
    return typed;
  // A drive of the office's old machines ("C:\qd296048.dat") stands for the installation's root.
  if (typed.size() > 2 && typed[0].isLetter() && typed[0].unicode() < 128 && typed[1] == QLatin1Char(':'))
    return QDir(m_context.root).filePath(QFileInfo(typed.mid(2)).fileName());
  // A relative path is the installation's, as the hint ".\upload\…" shows it.
  return QDir::isAbsolutePath(typed) ? typed : QDir::cleanPath(QDir(m_context.root).filePath(typed));
}

// Built at the first call and kept until the program ends, so callers may hold the reference. The
// column1 caption states the 84 positions that recordList() cuts; change both together.
const QHash<QString, QString>& bankListNames() {
  // Where the screen's form names none of these fields: what they hold, as
  // the bank file and the invoice lines give it.
  static const QHash<QString, QString> names{
      {QStringLiteral("column1"), QStringLiteral("ตำแหน่ง 1-84")},
      {QStringLiteral("column2"), QStringLiteral("ตำแหน่ง 85-104")},
      {QStringLiteral("column3"), QStringLiteral("ตำแหน่ง 105-124")},
      {QStringLiteral("column4"), QStringLiteral("ตำแหน่ง 125-144")},
      {QStringLiteral("column5"), QStringLiteral("ตำแหน่ง 145 ถึงท้ายบรรทัด")},
      {QStringLiteral("line"), QStringLiteral("บรรทัดที่")},
      {QStringLiteral("reason"), QStringLiteral("สาเหตุ")},
      {QStringLiteral("table"), QStringLiteral("ตาราง")},
      {QStringLiteral("key"), QStringLiteral("รหัสรายการ")},
      {QStringLiteral("pindex"), QStringLiteral("ใบแจ้งหนี้")},
      {QStringLiteral("mindex"), QStringLiteral("รหัสสัญญา")},
      {QStringLiteral("ref_id"), QStringLiteral("เลขที่ใบแจ้งหนี้")},
      {QStringLiteral("rentno"), QStringLiteral("สัญญาเลขที่")},
      {QStringLiteral("name"), QStringLiteral("ชื่อผู้ชำระ")},
      {QStringLiteral("mpay"), QStringLiteral("จำนวนเงินที่ชำระ")},
      {QStringLiteral("r_pay"), QStringLiteral("จำนวนเงินที่ชำระ")},
      {QStringLiteral("dcapital"), QStringLiteral("เงินต้นคงเหลือ")},
      {QStringLiteral("dinterest"), QStringLiteral("ดอกเบี้ย")},
      {QStringLiteral("pint_0"), QStringLiteral("ดอกเบี้ยค้างชำระ")},
      {QStringLiteral("date"), QStringLiteral("วันที่ใบเสร็จล่าสุด")}};
  return names;
}

void BankScreen::showRows(const QString& title, const data::ResultTable& rows) {
  ui::showScreenRows(m_context.rows, *this, title, rows, &fields(), bankListNames());
}

// Everything is built in a local run first, so a failure while staging or listing leaves m_run and
// the buttons as they were.
bool BankScreen::transfer(const QString& stamp, const QString& digest) {
  return run([&] {
    ReceiptRun staged = stageReceipts(m_context.db, dayLedger(),
                                      {m_context.session.gcode, m_context.session.stampUserId(),
                                       m_context.session.stampName(), stamp, digest, QDate::currentDate()});
    showRows(QStringLiteral("ใบแจ้งหนี้ที่ชำระวันที่ ") + common::datethai(staged.date), staged.selection);
    if (!staged.leftOut.isEmpty())
      showRows(QStringLiteral("รายการที่ไม่ได้ออกใบเสร็จรับเงิน"), leftOutList(staged.leftOut));
    // Text1 shows the invoice lines selected, Text2 the receipts made from them; the two differ
    // when lines are left out.
    fields().setValue(QStringLiteral("Text1"), qint64(staged.selection.rows.size()));
    fields().setValue(QStringLiteral("Text2"), qint64(staged.receipts.size()));
    // Must come after the counts are read, since the move empties `staged`. From here on, closing
    // the window asks first.
    m_run = std::move(staged);
    enable({QStringLiteral("cmdAdd"), QStringLiteral("cmdCancel")}, true);
  });
}

void BankScreen::save() {
  // The button is off without a staged run, but *m_run below is undefined on an empty optional, so
  // the guard stays.
  if (!m_run)
    return;
  try {
    // Declared inside the try block so that the progress display is gone before the handler shows
    // its message.
    ui::ProgressDisplay shown(this);
    shown.progress().step(1, 1, QStringLiteral("บันทึกใบเสร็จรับเงิน"));
    saveReceipts(m_context.db, *m_run, shown.progress());
  } catch (const data::DataError& e) {
    // Everything stays staged, so Save can be pressed again.
    m_context.prompter.stop(msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle);
    return;
  }
  // The count is read from m_run, so this line has to stay ahead of the reset.
  ui::tellStatus(this, QStringLiteral("บันทึกใบเสร็จรับเงินแล้ว %1 ใบ").arg(m_run->receipts.size()));
  m_run.reset();
  enable({QStringLiteral("cmdAdd"), QStringLiteral("cmdCancel")}, false);
  receiptsEnded();
}

// Drops the run without asking and without touching the database; the question belongs to closing
// the window.
void BankScreen::cancel() {
  m_run.reset();
  enable({QStringLiteral("cmdAdd"), QStringLiteral("cmdCancel")}, false);
  receiptsEnded();
}

void BankScreen::closeEvent(QCloseEvent* event) {
  // With nothing staged the window closes without a question. If the user declines, the event is
  // ignored and the run stays staged.
  if (m_run && !ui::confirmDropping(m_context.prompter, msg::ExitWork)) {
    event->ignore();
    return;
  }
  m_run.reset();
  event->accept();
}

// Cuts the raw bytes before decoding. Code page 874 uses one byte a character, so 84 bytes are
// positions 1 to 84; a shorter record is taken whole.
data::ResultTable recordList(const QList<QByteArray>& records) {
  data::ResultTable table;
  table.columns = {QStringLiteral("column1")};
  for (const QByteArray& r : records)
    table.rows << QVariantList{platform::fromCp874(r.left(84))};
  return table;
}

// The values of a row follow the order of the column names, here and in leftOutList(); a column
// added to one list needs its value at the same place.
data::ResultTable refusedList(const QList<RefusedRecord>& refused) {
  data::ResultTable table;
  table.columns = {QStringLiteral("line"), QStringLiteral("column1"), QStringLiteral("reason")};
  for (const RefusedRecord& r : refused)
    table.rows << QVariantList{r.line, r.text, r.reason};
  return table;
}

data::ResultTable leftOutList(const QList<LeftOutLine>& lines) {
  data::ResultTable table;
  table.columns = {QStringLiteral("pindex"), QStringLiteral("mindex"), QStringLiteral("reason")};
  for (const LeftOutLine& l : lines)
    table.rows << QVariantList{l.pindex, l.mindex, l.reason};
  return table;
}

} // namespace bank
