/*
 * Takes one bank file from a typed path to staged receipts, through buttons that open one another
 * in turn. The check reads the file and keeps its path and digest in m_path and m_digest; the
 * upload reads it again, compares the digest, lets the user correct the parsed payments and posts
 * their sums to the invoice lines. The transfer then gives the stamp of that path and the digest
 * to BankScreen, which stages the receipts and later saves or drops them. The correction window is
 * a free function handed in through the constructor.
 */
#include "bank/screens/bank_file_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "platform/codepage.h"
#include "platform/file_error.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/progress_display.h"
#include "ui/row_window.h"
#include "ui/status_line.h"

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


BankFileScreen::BankFileScreen(ui::ScreenContext& context, PaymentEditor editor, QWidget* parent)
    : BankScreen(context, QStringLiteral("f_rec_upload1"),
                 QStringLiteral("upload ข้อมูลจาก ธกส   จังหวัด") + context.session.tprovince.trimmed() +
                     QStringLiteral("  วันที่เครื่อง ") + common::datethai(QDate::currentDate()),
                 parent),
      m_editor(std::move(editor)) {
  // Text1 and Text2 must exist under these names: upload() fills them, and BankScreen::transfer()
  // does so again with its own counts.
  setBankFields({ui::unbound("Text3", "วันที่เครื่อง", ui::FieldKind::Date, true),
                 ui::unbound("txtF_up", "ชื่อ file จากธนาคาร", ui::FieldKind::Text, false, 60),
                 ui::unbound("txtCname", "ผู้บันทึก", ui::FieldKind::Text, true, 40),
                 ui::unbound("Text1", "จำนวนรายที่โอน", ui::FieldKind::Integer, true, 8),
                 ui::beside(ui::unbound("Text2", "", ui::FieldKind::Integer, true, 8))});
  fields().setValue(QStringLiteral("txtCname"), context.session.PcName);
  fields().setValue(QStringLiteral("Text3"), QDate::currentDate());
  fields().control(QStringLiteral("txtF_up"))
      ->setToolTip(QStringLiteral(".\\upload\\ชื่อ file  จาก ธนาคาร  เช่น .\\upload\\qd296048.dat"));

  addButton(QStringLiteral("cmdCheck"),
            QStringLiteral("check  file  จาก ธนาคาร ว่าเป็นของ จังหวัด") + context.session.tprovince.trimmed() +
                QStringLiteral(" หรือไม่"),
            [this] { check(); });
  addButton(QStringLiteral("cmdUpload"), QStringLiteral("โอนข้อมูล เข้าใบแจ้งหนี้"), [this] { upload(); });
  // m_path and m_digest are read at the click, not when the button is built, so they hold what
  // check() left there. The step passes on to Save only when transfer() reports that the receipts
  // were staged.
  addButton(QStringLiteral("cmdTranfer"), QStringLiteral("โอนข้อมูล เข้าใบเสร็จรับเงิน"), [this] {
    if (transfer(fileStamp(m_path), m_digest))
      passTo(QStringLiteral("cmdTranfer"), QStringLiteral("cmdAdd"));
  });
  addSaveAndCancel();
  addExitButton();
  // Both start off: upload() compares against the digest that check() sets, and the receipts are
  // meant to follow the posting.
  enable({QStringLiteral("cmdUpload"), QStringLiteral("cmdTranfer")}, false);
}

void BankFileScreen::check() {
  run([this] {
    // The raw text is kept for the stamp, while typedPath() gives the place to read from. The
    // transfer builds its stamp from this same text through m_path, so the two stamps agree.
    const QString typed = fields().value(QStringLiteral("txtF_up")).toString();
    const BankFile file = readBankFile(typedPath(QStringLiteral("txtF_up")));
    writeLines(m_context.root, file);
    writePayments(m_context.root, {});
    showRows({}, recordList(recordsOfType(file, 'H')));
    // The lines are already written and the 'H' records listed by now, so the user still sees what
    // a refused file contains.
    if (importedBefore(m_context.db, fileStamp(typed), file.digest)) {
      m_context.prompter.ask({QStringLiteral("ข้อมูลที่โอนเคยโอนแล้ว โอนอีกไม่ได้"), QStringLiteral("กรุณาตรวจสอบด้วย"),
                              common::Icon::Stop, common::Buttons::Ok});
      // Returning here leaves m_path, m_digest and the buttons untouched and the field editable,
      // so another file name can be typed and checked.
      ui::putCursorBack(fields().control(QStringLiteral("txtF_up")));
      return;
    }
    m_path = typed;
    m_digest = file.digest;
    // upload() takes the path from the field again, so the field has to keep the text that was
    // checked.
    if (auto* edit = qobject_cast<QLineEdit*>(fields().control(QStringLiteral("txtF_up"))))
      edit->setReadOnly(true);
    passTo(QStringLiteral("cmdCheck"), QStringLiteral("cmdUpload"));
  });
}

void BankFileScreen::upload() {
  ui::ProgressDisplay shown(this);
  const common::Progress& progress = shown.progress();
  // receiptDate() is called only for its exception: without a valid date in the day ledger the
  // step ends before the file is read or an invoice line is touched.
  run([&] {
    (void)receiptDate();
    progress.step(1, 3, QStringLiteral("อ่าน file"));
    const BankFile file = readBankFile(typedPath(QStringLiteral("txtF_up")));
    // This is a second reading, so the content may differ from what check() compared with earlier
    // imports. A different digest stops the step before lines or payments are written.
    if (file.digest != m_digest)
      throw platform::FileError(QStringLiteral("file %1 เปลี่ยนไปหลังการตรวจสอบ กรุณาเปิดหน้าจอใหม่").arg(m_path.trimmed()));
    progress.step(2, 3, QStringLiteral("แยกรายการชำระ"));
    writeLines(m_context.root, file);
    showRows({}, recordList(recordsOfType(file, 'D')));
    ParsedPayments parsed = parsePayments(file, m_context.session.gcode);
    if (!parsed.refused.isEmpty())
      showRows(QStringLiteral("รายการที่อ่านไม่ได้ ไม่ได้โอน"), refusedList(parsed.refused));
    writePayments(m_context.root, parsed.payments);
    if (m_editor)
      m_editor(this, parsed.payments);
    // Written a second time because the editor changes the list in place: the call above stored
    // the payments as parsed, this one stores them as corrected.
    writePayments(m_context.root, parsed.payments);
    // Summed after the corrections, so that a changed key or amount counts with its new value.
    const QList<Payment> sums = sumByKey(parsed.payments);
    progress.step(3, 3, QStringLiteral("บันทึกการชำระลงใบแจ้งหนี้"));
    const Posting posting = postPayments(m_context.db, sums, progress);
    // Text1 counts the summed entries, not the payments read from the file; Text2 counts those
    // that postPayments passed over.
    fields().setValue(QStringLiteral("Text1"), qint64(sums.size()));
    fields().setValue(QStringLiteral("Text2"), qint64(posting.passedOver));
    ui::tellStatus(this, QStringLiteral("นำเข้า %1 รายการ ข้าม %2 รายการ อ่านไม่ได้ %3 รายการ")
                             .arg(sums.size())
                             .arg(posting.passedOver)
                             .arg(parsed.refused.size()));
    passTo(QStringLiteral("cmdUpload"), QStringLiteral("cmdTranfer"));
  });
}

// Fills a grid from the list, waits until the window closes, then copies the cells back into the
// same list. The grid belongs to the dialog, which lives until the function returns, so its cells
// can still be read after exec().
void editPaymentsInWindow(QWidget* parent, QList<Payment>& payments) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("p_up"));
  // Titled and headed as the screen's other lists.
  const auto* screen = dynamic_cast<const BankScreen*>(parent);
  // The parent may be null or another kind of widget; then the title is empty or the parent's own,
  // and the headings come without a screen's field captions.
  dialog.setWindowTitle(parent ? parent->windowTitle() : QString());
  data::ResultTable columns;
  columns.columns = {QStringLiteral("mdate"), QStringLiteral("name"), QStringLiteral("pindex"), QStringLiteral("mpay")};
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QTableWidget(int(payments.size()), 4, &dialog);
  grid->setObjectName(QStringLiteral("grdPayments"));
  grid->setHorizontalHeaderLabels(ui::screenHeadings(columns, screen ? &screen->fields() : nullptr, bankListNames()));
  // Grid row i stands for payments[i] both here and when reading back, so sorting must stay off in
  // this grid.
  for (int i = 0; i < payments.size(); ++i) {
    const Payment& p = payments[i];
    grid->setItem(i, 0, new QTableWidgetItem(common::typedDate(p.date)));
    grid->setItem(i, 1, new QTableWidgetItem(p.name));
    grid->setItem(i, 2, new QTableWidgetItem(p.key));
    grid->setItem(i, 3, new QTableWidgetItem(p.amount.toString()));
  }
  grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // The Close button emits rejected. The result of exec() is not looked at, so closing in another
  // way, such as with Escape, keeps the edits too.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.resize(900, 500);
  dialog.exec();
  // A corrected cell that does not read as its kind keeps the value read from the file.
  for (int i = 0; i < payments.size(); ++i) {
    Payment& p = payments[i];
    const QDate date = common::parseTypedDate(grid->item(i, 0)->text().trimmed());
    if (date.isValid())
      p.date = date;
    // Name and key have no form to fail, so they are taken even when emptied. The key is not
    // trimmed, unlike the other cells: a space typed there becomes part of it.
    p.name = grid->item(i, 1)->text().trimmed();
    p.key = grid->item(i, 2)->text();
    if (const auto amount = common::Decimal::parse(grid->item(i, 3)->text().trimmed()))
      p.amount = *amount;
  }
}

} // namespace bank
