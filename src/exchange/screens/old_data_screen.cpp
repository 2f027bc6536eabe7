/*
 * Lays out two counter fields and a five-column grid of buttons, one for each entry of
 * oldDataButtons(), followed by the fixed buttons that refuse and the exit button. A press does
 * its work inside the base class's run(), where the list, the question, the update and the status
 * line follow one another, so an exception from one of them skips those after it. The two counters
 * are fed by a ProgressDisplay that lives only for the press.
 */
#include "exchange/screens/old_data_screen.h"

#include "data/table.h"
#include "exchange/old_data.h"
#include "ui/fields/field_builders.h"
#include "ui/progress_display.h"
#include "ui/row_presenter.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"

namespace exchange {

namespace {

// The buttons that copy between tables of other data sets, after the
// others: none of their tables is kept by this system.
struct OtherDataSetButton {
  const char* name;
  const char* caption;
  const char* table; // the table the button would write
};
constexpr OtherDataSetButton OtherDataSetButtons[] = {
    {"Command1", "Command1", "แฟ้มหลักสมาชิก"},    {"Command2", "Command1", "แฟ้มงบประมาณ"},
    {"Command3", "โอนข้อมูล", "แฟ้มหลักเงินเดือน"}, {"Command4", "โอนข้อมูล", "แฟ้มทะเบียน"},
    {"Command5", "โอนข้อมูล", "แฟ้มทะเบียนนำเข้า"}, {"Command6", "โอนข้อมูล", "แฟ้มทะเบียนนำเข้า"},
};

} // namespace

OldDataScreen::OldDataScreen(ui::ScreenContext& context, QWidget* parent)
    : ExchangeScreen(context, QStringLiteral("form3"), QStringLiteral("แปลงข้อมูลเก่า"), parent) {
  ui::setOpensMaximised(this);
  setFields({ui::unbound("Text1", "จำนวน", ui::FieldKind::Integer, true, 8),
             ui::beside(ui::unbound("Text2", "ระเบียนที่", ui::FieldKind::Integer, true, 8))});
  fields().setValue(QStringLiteral("Text1"), qint64(0));
  fields().setValue(QStringLiteral("Text2"), qint64(0));
  setButtonColumns(5);
  // The handler keeps a reference to the entry, not a copy, so the list behind oldDataButtons()
  // has to outlive the screen.
  for (const OldDataButton& b : oldDataButtons())
    addButton(b.name, b.caption, [this, &b] {
      // Declared outside run() so that the progress handed to the update stays valid until the
      // step has ended.
      ui::ProgressDisplay shown(this);
      // The button's running count (its own counter where it keeps one), and the row reached.
      shown.follow(fields(), QStringLiteral("Text1"), ui::ProgressDisplay::Counter::Running);
      shown.follow(fields(), QStringLiteral("Text2"), ui::ProgressDisplay::Counter::Done);
      run([&] {
        OldDataPlace place{m_context.db, m_context.root, shown.progress()};
        if (b.list && m_context.rows)
          m_context.rows->show(b.caption, b.list(place));
        // The rows are counted only for a button that names a table it appends to; an empty
        // appendsTo goes straight on. Declined leaves before b.run(), so a No writes nothing.
        if (!b.appendsTo.isEmpty() && data::Table(m_context.db, b.appendsTo).count() > 0 && !mayAppendAgain({b.appendsTo}))
          throw Declined{};
        shown.progress().step(1, 1, b.caption);
        b.run(place);
        ui::tellStatus(this, b.caption + QStringLiteral(" เสร็จแล้ว"));
      });
    });
  for (const OtherDataSetButton& b : OtherDataSetButtons)
    addButton(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), [this, &b] {
      m_context.prompter.stop(QStringLiteral("ระบบนี้ไม่มี%1ของชุดข้อมูลอื่น จึงโอนข้อมูลไม่ได้").arg(QString::fromUtf8(b.table)));
    });
  addExitButton();
}

} // namespace exchange
