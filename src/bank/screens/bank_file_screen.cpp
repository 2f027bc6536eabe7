#include "bank/screens/bank_file_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "platform/codepage.h"
#include "platform/file_error.h"
#include "ui/fields/field_builders.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace bank {

namespace msg = common::messages;

BankFileScreen::BankFileScreen(ui::ScreenContext& context, PaymentEditor editor, QWidget* parent)
    : ExchangeScreen(context, QStringLiteral("f_rec_upload1"),
                     QStringLiteral("upload ข้อมูลจาก ธกส   จังหวัด") + context.session.tprovince.trimmed() +
                         QStringLiteral("  วันที่เครื่อง ") + common::datethai(QDate::currentDate()),
                     parent),
      m_editor(std::move(editor)) {
  setFields({ui::unbound("txtPv_code", "สำนักงาน", ui::FieldKind::Text, true, 6),
             ui::beside(ui::unbound("txtProvince", "", ui::FieldKind::Text, true, 50)),
             ui::unbound("txtMdate", "วันที่รับเงินจากธนาคาร และวันที่ออกใบเสร็จ", ui::FieldKind::Date, true),
             ui::unbound("Text3", "วันที่เครื่อง", ui::FieldKind::Date, true),
             ui::unbound("txtF_up", "ชื่อ file จากธนาคาร", ui::FieldKind::Text, false, 60),
             ui::unbound("txtCname", "ผู้บันทึก", ui::FieldKind::Text, true, 40),
             ui::unbound("Text1", "จำนวนรายที่โอน", ui::FieldKind::Integer, true, 8),
             ui::beside(ui::unbound("Text2", "", ui::FieldKind::Integer, true, 8))});
  fields().setValue(QStringLiteral("txtPv_code"), context.session.gcode);
  fields().setValue(QStringLiteral("txtProvince"), context.session.mcompany);
  fields().setValue(QStringLiteral("txtCname"), context.session.PcName);
  fields().setValue(QStringLiteral("Text3"), QDate::currentDate());
  for (const char* name : {"txtPv_code", "txtProvince", "txtMdate", "Text3", "txtCname", "Text1", "Text2"})
    fields().control(QLatin1String(name))->setFocusPolicy(Qt::NoFocus);
  fields().control(QStringLiteral("txtF_up"))
      ->setToolTip(QStringLiteral(".\\upload\\ชื่อ file  จาก ธนาคาร  เช่น .\\upload\\qd296048.dat"));

  addButtonHeading(QStringLiteral("ใช้ข้อมูล ประมวลวัน  Wexas_d    ควรประมวลวันให้เสร็จก่อนทำรายการ"));
  addButton(QStringLiteral("cmdCheck"),
            QStringLiteral("check  file  จาก ธนาคาร ว่าเป็นของ จังหวัด") + context.session.tprovince.trimmed() +
                QStringLiteral(" หรือไม่"),
            [this] { check(); });
  addButton(QStringLiteral("cmdUpload"), QStringLiteral("โอนข้อมูล เข้าใบแจ้งหนี้"), [this] { upload(); });
  addButton(QStringLiteral("cmdTranfer"), QStringLiteral("โอนข้อมูล เข้าใบเสร็จรับเงิน"), [this] { transfer(); });
  addButton(QStringLiteral("cmdAdd"), QStringLiteral("บันทึกการเพิ่ม"), [this] { save(); });
  addButton(QStringLiteral("cmdCancel"), QStringLiteral("ยกเลิก"), [this] { cancel(); });
  addExitButton();
  enable({QStringLiteral("cmdUpload"), QStringLiteral("cmdTranfer"), QStringLiteral("cmdAdd"),
          QStringLiteral("cmdCancel")},
         false);
  run([this] { showReceiptDate(); });
}

QString BankFileScreen::dataFolder() const { return QDir(m_context.root).filePath(m_context.session.ramdrv); }

DayLedger BankFileScreen::dayLedger() const { return readDayLedger(dataFolder()); }

void BankFileScreen::showReceiptDate() { fields().setValue(QStringLiteral("txtMdate"), dayLedger().receiptDate); }

QString BankFileScreen::path() const {
  const QString typed = fields().value(QStringLiteral("txtF_up")).toString().trimmed();
  // A relative path is the installation's, as the hint ".\upload\…" shows it.
  const QString local = QDir::fromNativeSeparators(typed);
  return local.isEmpty() || QDir::isAbsolutePath(local) ? local : QDir(m_context.root).filePath(local);
}

void BankFileScreen::showRows(const QString& title, const data::ResultTable& rows) {
  if (m_context.rows)
    m_context.rows->show(title, rows);
}

void BankFileScreen::check() {
  run([this] {
    const QString typed = fields().value(QStringLiteral("txtF_up")).toString();
    const BankFile file = readBankFile(path());
    writeLines(m_context.root, file);
    writePayments(m_context.root, {});
    showRows(QStringLiteral("H"), recordList(recordsOfType(file, 'H')));
    if (importedBefore(m_context.db, fileStamp(typed), file.digest)) {
      m_context.prompter.ask({QStringLiteral("ข้อมูลที่โอนเคยโอนแล้ว โอนอีกไม่ได้"), QStringLiteral("กรุณาตรวจสอบด้วย"),
                              common::Icon::Stop, common::Buttons::Ok});
      fields().control(QStringLiteral("txtF_up"))->setFocus();
      return;
    }
    m_path = typed;
    m_digest = file.digest;
    if (auto* edit = qobject_cast<QLineEdit*>(fields().control(QStringLiteral("txtF_up"))))
      edit->setReadOnly(true);
    enable({QStringLiteral("cmdCheck")}, false);
    enable({QStringLiteral("cmdUpload")}, true);
  });
}

void BankFileScreen::upload() {
  run([this] {
    const DayLedger ledger = dayLedger();
    if (!ledger.receiptDate.isValid())
      throw data::DataError(data::DataError::Kind::Failed, noProcessingRowMessage());
    const BankFile file = readBankFile(path());
    if (file.digest != m_digest)
      throw platform::FileError(QStringLiteral("file %1 เปลี่ยนไปหลังการตรวจสอบ กรุณาเปิดหน้าจอใหม่").arg(m_path.trimmed()));
    writeLines(m_context.root, file);
    showRows(QStringLiteral("D"), recordList(recordsOfType(file, 'D')));
    ParsedPayments parsed = parsePayments(file, m_context.session.gcode);
    if (!parsed.refused.isEmpty())
      showRows(QStringLiteral("รายการที่อ่านไม่ได้ ไม่ได้โอน"), refusedList(parsed.refused));
    writePayments(m_context.root, parsed.payments);
    if (m_editor)
      m_editor(this, parsed.payments);
    writePayments(m_context.root, parsed.payments);
    const QList<Payment> sums = sumByKey(parsed.payments);
    const Posting posting = postPayments(m_context.db, sums);
    fields().setValue(QStringLiteral("Text1"), qint64(sums.size()));
    fields().setValue(QStringLiteral("Text2"), qint64(posting.passedOver));
    enable({QStringLiteral("cmdUpload")}, false);
    enable({QStringLiteral("cmdTranfer")}, true);
  });
}

void BankFileScreen::transfer() {
  run([this] {
    ReceiptRun staged = stageReceipts(
        m_context.db, dayLedger(),
        {m_context.session.gcode, m_context.session.stampUserId(), m_context.session.stampName(), fileStamp(m_path),
         m_digest, QDate::currentDate()});
    showRows(QStringLiteral("ใบแจ้งหนี้ที่ชำระวันที่ ") + common::datethai(staged.date), staged.selection);
    if (!staged.leftOut.isEmpty())
      showRows(QStringLiteral("รายการที่ไม่ได้ออกใบเสร็จรับเงิน"), leftOutList(staged.leftOut));
    fields().setValue(QStringLiteral("Text1"), qint64(staged.selection.rows.size()));
    fields().setValue(QStringLiteral("Text2"), qint64(staged.receipts.size()));
    m_run = std::move(staged);
    enable({QStringLiteral("cmdTranfer")}, false);
    enable({QStringLiteral("cmdAdd"), QStringLiteral("cmdCancel")}, true);
  });
}

void BankFileScreen::save() {
  if (!m_run)
    return;
  try {
    saveReceipts(m_context.db, *m_run);
  } catch (const data::DataError& e) {
    // Everything stays staged, so Save can be pressed again.
    m_context.prompter.stop(msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle);
    return;
  }
  m_run.reset();
  enable({QStringLiteral("cmdAdd"), QStringLiteral("cmdCancel")}, false);
}

void BankFileScreen::cancel() {
  m_run.reset();
  enable({QStringLiteral("cmdAdd"), QStringLiteral("cmdCancel")}, false);
}

void BankFileScreen::closeEvent(QCloseEvent* event) {
  if (m_run && !m_context.prompter.confirm(msg::ExitWork, msg::WarningTitle)) {
    event->ignore();
    return;
  }
  m_run.reset();
  event->accept();
}

data::ResultTable recordList(const QList<QByteArray>& records) {
  data::ResultTable table;
  table.columns = {QStringLiteral("column1")};
  for (const QByteArray& r : records)
    table.rows << QVariantList{platform::fromCp874(r.left(84))};
  return table;
}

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

void editPaymentsInWindow(QWidget* parent, QList<Payment>& payments) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("p_up"));
  dialog.setWindowTitle(QStringLiteral("p_up"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QTableWidget(int(payments.size()), 4, &dialog);
  grid->setHorizontalHeaderLabels({QStringLiteral("mdate"), QStringLiteral("name"), QStringLiteral("pindex"),
                                   QStringLiteral("mpay")});
  for (int i = 0; i < payments.size(); ++i) {
    const Payment& p = payments[i];
    grid->setItem(i, 0, new QTableWidgetItem(p.date.toString(QStringLiteral("dd/MM/yyyy"))));
    grid->setItem(i, 1, new QTableWidgetItem(p.name));
    grid->setItem(i, 2, new QTableWidgetItem(p.key));
    grid->setItem(i, 3, new QTableWidgetItem(p.amount.toString()));
  }
  grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.resize(900, 500);
  dialog.exec();
  // A corrected cell that does not read as its kind keeps the value read from the file.
  for (int i = 0; i < payments.size(); ++i) {
    Payment& p = payments[i];
    const QDate date = QDate::fromString(grid->item(i, 0)->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (date.isValid())
      p.date = date;
    p.name = grid->item(i, 1)->text().trimmed();
    p.key = grid->item(i, 2)->text();
    if (const auto amount = common::Decimal::parse(grid->item(i, 3)->text().trimmed()))
      p.amount = *amount;
  }
}

} // namespace bank
