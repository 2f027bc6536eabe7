/*
 * Posts payments from an already converted file to the invoice lines and stages receipts from them
 * through BankScreen. Unlike the screen for the raw bank file, it does not chain its steps:
 * upload, staging and the stamping of last receipt dates can each be started alone, and each
 * checks what it needs. Only the staging button is switched, off while a run is pending and on
 * again through receiptsEnded().
 */
#include "bank/screens/transfer_file_screen.h"

#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/progress_display.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"

#include <QDir>

namespace bank {

TransferFileScreen::TransferFileScreen(ui::ScreenContext& context, QWidget* parent)
    : BankScreen(context, QStringLiteral("f_tranfer_file"), QStringLiteral("upload ข้อมูลจาก ธกส เป็น dbf"), parent) {
  // Text1 and Text2 are shared by all steps, so they show the counts of whichever ran last.
  setBankFields({ui::unbound("txtRef_id", "อ้างอิง ใบแจ้งหนี้", ui::FieldKind::Text, false, 12),
                 ui::unbound("txtF_up", "ชื่อ file ที่จะ upload", ui::FieldKind::Text, false, 60),
                 ui::unbound("Text1", "จำนวนรายที่โอน", ui::FieldKind::Integer, true, 8),
                 ui::beside(ui::unbound("Text2", "", ui::FieldKind::Integer, true, 8))});
  fields().control(QStringLiteral("txtF_up"))->setToolTip(QStringLiteral(".\\upload\\p_up"));
  addButton(QStringLiteral("cmdUpload"), QStringLiteral("โอนข้อมูล เข้าใบแจ้งหนี้"), [this] { upload(); });
  // Passes an empty stamp and digest, as this screen does not record which file the payments came
  // from. The button goes off once receipts are staged, so a second click can't replace a run that
  // waits for Save or Cancel.
  addButton(QStringLiteral("Command1"), QStringLiteral("โอนข้อมูล เข้าใบเสร็จรับเงิน"), [this] {
    if (transfer({}, {}))
      enable({QStringLiteral("Command1")}, false);
  });
  addButton(QStringLiteral("Command2"), QStringLiteral("โอนข้อมูล จาก ใบเสร็จรับเงิน เข้าใบแจ้งหนี้"),
            [this] { lastReceiptDates(); });
  addSaveAndCancel();
  addButton(QStringLiteral("cmdTranfer"), QStringLiteral("โอนข้อมูล เข้าใบแจ้งหนี้"), [this] {
    m_context.prompter.ask({QStringLiteral("This file is empty!"), QString(), common::Icon::Information,
                            common::Buttons::Ok});
  });
  addButton(QStringLiteral("cmdImport"), QStringLiteral("import จาก dat"), [this] { importFixedFile(); });
  addExitButton();
  ui::setOpensMinimised(this);
}

// BankScreen calls this after a Save that stored or after Cancel. A failed Save does not reach it,
// so Command1 stays off while the run is still staged.
void TransferFileScreen::receiptsEnded() { enable({QStringLiteral("Command1")}, true); }

void TransferFileScreen::upload() {
  ui::ProgressDisplay shown(this);
  // receiptDate() is called for its exception alone: without a valid date nothing is read or
  // posted.
  run([&] {
    (void)receiptDate();
    shown.progress().step(1, 2, QStringLiteral("อ่าน file"));
    const QList<Payment> payments = readConvertedPayments(typedPath(QStringLiteral("txtF_up")));
    data::ResultTable list;
    list.columns = {QStringLiteral("pindex"), QStringLiteral("mdate"), QStringLiteral("mpay")};
    // The list shows each payment as read, before sums are made. The amount is a type of the
    // program's own, so it needs fromValue to go into a QVariant.
    for (const Payment& p : payments)
      list.rows << QVariantList{p.key, p.date, QVariant::fromValue(p.amount)};
    showRows({}, list);
    // From here on the work is by sums, so Text1 can be lower than the number of rows just listed.
    const QList<Payment> sums = sumByKey(payments);
    shown.progress().step(2, 2, QStringLiteral("บันทึกการชำระลงใบแจ้งหนี้"));
    const Posting posting = postPayments(m_context.db, sums, shown.progress());
    fields().setValue(QStringLiteral("Text1"), qint64(sums.size()));
    fields().setValue(QStringLiteral("Text2"), qint64(posting.passedOver));
    ui::tellStatus(this, QStringLiteral("นำเข้า %1 รายการ ข้าม %2 รายการ").arg(sums.size()).arg(posting.passedOver));
  });
}

void TransferFileScreen::lastReceiptDates() {
  run([this] {
    const QString refId = fields().value(QStringLiteral("txtRef_id")).toString().trimmed();
    // The number is needed for the stamping below, so an empty field stops the step before the
    // database is read.
    if (refId.isEmpty()) {
      m_context.prompter.stop(QStringLiteral("กรุณาระบุเลขที่ใบแจ้งหนี้"));
      ui::putCursorBack(fields().control(QStringLiteral("txtRef_id")));
      return;
    }
    // The bank:: prefix is needed: inside the class the plain name means this method, which takes
    // no arguments.
    const data::ResultTable dates = bank::lastReceiptDates(m_context.db, receiptDate());
    showRows({}, dates);
    const int stamped = stampLastReceiptDates(m_context.db, dates, refId);
    // Text1 shows the dates found and Text2 the contracts stamped, which can be fewer.
    fields().setValue(QStringLiteral("Text1"), qint64(dates.rows.size()));
    fields().setValue(QStringLiteral("Text2"), qint64(stamped));
    ui::tellStatus(this, QStringLiteral("บันทึกวันที่ชำระล่าสุดแล้ว %1 สัญญา").arg(stamped));
  });
}

// Reads a fixed file name in the root folder and ignores txtF_up. The list is read back after
// writing, so it shows the lines as stored; no invoice line is posted here.
void TransferFileScreen::importFixedFile() {
  run([this] {
    writeLines(m_context.root, readBankFile(QDir(m_context.root).filePath(QStringLiteral("qd296048.dat"))));
    showRows({}, readLines(m_context.root));
  });
}

} // namespace bank
