/*
 * Merges the exchange set of the office into the database, one group of tables for each button,
 * and appends or empties the master tables after a question. The buttons come from a table of
 * groups and share merge(), which passes the typed dates to mergeGroup and shows its counts and
 * refused rows. The screen holds no state of its own: the dates live in the fields, and each click
 * works for itself, with nothing left pending.
 */
#include "bank/screens/merge_screen.h"

#include "data/table.h"
#include "bank/screens/bank_screen.h"
#include "ui/fields/field_builders.h"
#include "ui/row_window.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"

namespace bank {

MergeScreen::MergeScreen(ui::ScreenContext& context, QWidget* parent)
    : ExchangeScreen(context, QStringLiteral("f_upload_n"), QStringLiteral("upload ข้อมูลจาก ฐานข้อมูลใหม่"), parent) {
  ui::setOpensMaximised(this);
  setFields({ui::unbound("txtPv_code", "สำนักงาน", ui::FieldKind::Text, true, 6),
             ui::beside(ui::unbound("txtProvince", "", ui::FieldKind::Text, true, 50)),
             ui::unbound("txtDate_start", "วันที่", ui::FieldKind::Date, false),
             ui::unbound("txtDate_stop", "ถึงวันที่", ui::FieldKind::Date, false),
             ui::unbound("Text1", "จำนวนรายการ", ui::FieldKind::Integer, true, 8),
             ui::beside(ui::unbound("Text2", "", ui::FieldKind::Integer, true, 8))});
  fields().setValue(QStringLiteral("txtPv_code"), context.session.gcode);
  fields().setValue(QStringLiteral("txtProvince"), context.session.mcompany);
  // Both dates start at today, so a merge without typing covers a single day.
  fields().setValue(QStringLiteral("txtDate_start"), QDate::currentDate());
  fields().setValue(QStringLiteral("txtDate_stop"), QDate::currentDate());
  // These four are only filled by the program, so the tab key skips them and goes to the two
  // dates.
  for (const char* name : {"txtPv_code", "txtProvince", "Text1", "Text2"})
    fields().control(QLatin1String(name))->setFocusPolicy(Qt::NoFocus);

  // Pairs each button's name and caption with its group. The captions hold Thai text and so are
  // read as UTF-8, while the names are plain Latin.
  const QList<std::tuple<const char*, const char*, MergeGroup>> buttons{
      {"Command9", "upload ข้อมูลบันทึก loan_cnd", MergeGroup::Conditions},
      {"Command2", "upload ข้อมูลบันทึก loan_due", MergeGroup::Schedules},
      {"Command3", "upload ข้อมูลบันทึก loan_rec", MergeGroup::Contracts},
      {"Command4", "upload ข้อมูลบันทึก loan_rcp", MergeGroup::Receipts},
      {"Command5", "upload ข้อมูลบันทึก loan_padv", MergeGroup::Invoices},
      {"Command6", "upload ข้อมูลบันทึก loan_padv1", MergeGroup::Reminders}};
  // A group without tables gets no button. The group is captured by value because the click comes
  // long after this list and the loop variable are gone.
  for (const auto& [name, caption, group] : buttons)
    if (!mergeTables(group).isEmpty())
      addButton(QLatin1String(name), QString::fromUtf8(caption), [this, group] { merge(group); });
  // Adds rows to the master tables, so it asks first; a refusal returns before anything is read or
  // written.
  addButton(QStringLiteral("Command11"), QStringLiteral("upload ข้อมูลหลัก"), [this] {
    if (!m_context.prompter.confirmRemoval(QStringLiteral("ต้องการเพิ่มข้อมูล projects, projitms และ loan_cus หรือไม่"),
                                    QStringLiteral("การยืนยัน")))
      return;
    run([this] {
      const qint64 added = appendMasters(m_context.db, m_context.root, m_context.session.gcode);
      // Only Text1 is set, as there is one count to show; Text2 keeps the figure of the last
      // merge.
      fields().setValue(QStringLiteral("Text1"), added);
      ui::tellStatus(this, QStringLiteral("นำเข้า %1 รายการ").arg(added));
    });
  });
  // The rows are counted at the click, so the question names what the tables hold at that moment,
  // not when the screen opened.
  addButton(QStringLiteral("Command7"), QStringLiteral("ลบข้อมูลหลัก"), [this] {
    if (!m_context.prompter.confirmRemoval(
            common::removalQuestion(QStringLiteral("ต้องการลบข้อมูล projects, projitms และ loan_cus ทั้งหมดหรือไม่"),
                                    data::rowCounts(m_context.db, {QStringLiteral("projects"), QStringLiteral("projitms"),
                                                                   QStringLiteral("loan_cus")})),
            QStringLiteral("การยืนยัน")))
      return;
    run([this] { emptyMasters(m_context.db, m_context.root, m_context.session.gcode); });
  });
  addExitButton();
}

// The dates are read when the button is pressed. A cleared date field gives an invalid QDate,
// which is passed on to mergeGroup as it is.
void MergeScreen::merge(MergeGroup group) {
  run([&] {
    const MergeOutcome out =
        mergeGroup(m_context.db, m_context.root, m_context.session.gcode, group,
                   fields().value(QStringLiteral("txtDate_start")).toDate(),
                   fields().value(QStringLiteral("txtDate_stop")).toDate());
    fields().setValue(QStringLiteral("Text1"), out.selected);
    // Text1 holds the rows selected and Text2 the rows stored: with 3 updated and 2 appended,
    // Text2 shows 5. Refused rows appear only in the status line and the list below.
    fields().setValue(QStringLiteral("Text2"), out.updated + out.appended);
    ui::tellStatus(this, QStringLiteral("โอนข้อมูลแล้ว แก้ไข %1 รายการ เพิ่ม %2 รายการ ไม่ได้โอน %3 รายการ")
                             .arg(out.updated)
                             .arg(out.appended)
                             .arg(out.refused.rows.size()));
    // The list opens only when rows were refused. This class does not derive from BankScreen, so
    // it calls the row window itself and borrows the shared column names.
    if (!out.refused.rows.isEmpty())
      ui::showScreenRows(m_context.rows, *this, QStringLiteral("รายการที่ไม่ได้โอน"), out.refused, &fields(),
                         bankListNames());
  });
}

} // namespace bank
