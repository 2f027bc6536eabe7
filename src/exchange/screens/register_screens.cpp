/*
 * Fills one menu with entries of two kinds: screens, whose function returns a new widget, and
 * programs, which do their work during the call and return null. The programs go through
 * program(), which turns file and data errors into stop messages and a non-empty result into
 * status text. The emptying programs count the rows first, show that count in the question and
 * report the same count afterwards. An empty string from a program's work therefore means that
 * nothing is left to say, as after a No.
 */
#include "exchange/screens/register_screens.h"

#include "data/office_settings.h"
#include "data/table.h"
#include "exchange/replacement.h"
#include "exchange/maintenance.h"
#include "exchange/office_backup.h"
#include "exchange/screens/backup_screen.h"
#include "exchange/screens/conversion_screen.h"
#include "exchange/screens/old_data_screen.h"
#include "exchange/screens/upload_screen.h"
#include "platform/file_error.h"
#include "ui/file_chooser.h"
#include "ui/progress_display.h"
#include "ui/status_line.h"

#include <algorithm>

#include <QDir>

namespace exchange {

namespace {

const QString Menu = QStringLiteral("แลกเปลี่ยนข้อมูล");

// The question before a program that changes stored rows, naming what
// changes and how many rows; No by default.
bool asked(ui::ScreenContext& context, const QString& question, const QList<common::Removal>& changed,
           common::Change change = common::Change::Remove) {
  return context.prompter.confirmRemoval(common::removalQuestion(question, changed, change),
                                         QStringLiteral("การยืนยัน"));
}

// Adds up the rows over the counted tables; an empty list gives 0.
qint64 total(const QList<common::Removal>& counted) {
  qint64 rows = 0;
  for (const common::Removal& r : counted)
    rows += r.rows;
  return rows;
}

// A program without a screen: it runs at once, shows its failure, and says
// on the status line what it did (the work's text; none when it was
// declined or said so itself).
ui::ScreenEntry program(const char* name, const char* caption, std::function<QString(ui::ScreenContext&)> work) {
  // The work is moved into the entry's function and runs each time the entry is opened, not when
  // it is registered.
  return {QString::fromLatin1(name), QString::fromUtf8(caption), Menu, true,
          [work = std::move(work)](ui::ScreenContext& context) -> QWidget* {
            // Only file and data errors become messages here; an exception of another type passes
            // on to whoever opened the entry.
            try {
              const QString done = work(context);
              if (!done.isEmpty())
                ui::tellStatus(context.window, done);
            } catch (const platform::FileError& e) {
              context.prompter.stop(e.message());
            } catch (const data::DataError& e) {
              context.prompter.stop(e.message());
            }
            // Null tells the caller that there is no widget to show; it is returned after a
            // failure as well as after a success.
            return nullptr;
          },
          false, true};
}

// An emptying program: asked with the rows of its tables, then run; says how
// many rows went.
QString emptied(ui::ScreenContext& c, const QString& question, const QList<common::Removal>& counted,
                const std::function<void()>& empty) {
  // The caller has counted before this call, as the rows can no longer be counted once empty() has
  // run. The empty string returned on No keeps program() from writing a status text.
  if (!asked(c, question, counted))
    return {};
  empty();
  return QStringLiteral("ลบข้อมูลแล้ว %1 รายการ").arg(total(counted));
}

// The backup archive put back: chosen, confirmed, then every table of the
// office but its login accounts replaced by the archive's rows.
QString restoreBackup(ui::ScreenContext& c) {
  // Without a file chooser in the context there is no way to name an archive, so the program ends
  // silently, as it does when the choice is cancelled.
  if (!c.files)
    return {};
  const QString title = QStringLiteral("คืนข้อมูลให้โปรแกรม");
  const std::optional<QString> archive =
      c.files->openFile(title, c.root, QStringLiteral("แฟ้มสำรองข้อมูล (*.zip *.ZIP)"));
  if (!archive)
    return {};
  const QString shown = QDir::toNativeSeparators(*archive);
  const QList<common::Removal> held = data::rowCounts(c.db, restoredTables());
  // The question gives the number of tables that hold rows, not of those looked at: counts of 3, 0
  // and 5 make holding 2 and the total 8.
  const qsizetype holding = std::count_if(held.begin(), held.end(), [](const common::Removal& r) { return r.rows > 0; });
  if (!c.prompter.confirmRemoval(
          common::removalQuestion(
              QStringLiteral("ข้อมูลทุกตารางของสำนักงาน ยกเว้นรายชื่อผู้ใช้ จะถูกแทนด้วยข้อมูลในแฟ้ม %1 ต้องการคืนข้อมูลหรือไม่")
                  .arg(shown),
              {{QStringLiteral("ข้อมูลเดิมใน %1 ตาราง").arg(holding), total(held)}}, common::Change::Replace),
          QStringLiteral("การยืนยัน"), common::Icon::Exclamation))
    return {};
  // A big office's restore takes minutes: it runs on a connection of its
  // own beside the main window, whose status line shows how far it is.
  qint64 rows = 0;
  ui::ProgressDisplay progress(c.window);
  // The settings are copied out here, before the work starts, so that the work can open its
  // connection without touching the main one.
  const data::ConnectionSettings settings = c.db.settings();
  // The work captures rows, archive and settings by reference, and rows is read right after this
  // call, so everything rests on runBeside() returning only when the work is over.
  progress.runBeside([&](const common::Progress& told) {
    const auto own = data::Database::open(settings);
    rows = restoreOfficeBackup(*own, *archive, told);
  });
  // The user is told in a message box, so the empty string returned next keeps program() from
  // reporting a second time.
  c.prompter.inform(QStringLiteral("คืนข้อมูลจากแฟ้ม %1 เรียบร้อยแล้ว (%2 รายการ)").arg(shown).arg(rows), title);
  return {};
}

} // namespace

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("f_upload_o"), QStringLiteral("upload ข้อมูลจาก ข้อมูลจังหวัด"), Menu, true,
       [](ui::ScreenContext& context) -> QWidget* {
         // Has to come before the screen is built: the constructor copies gcode and mcompany from
         // the session into its fields.
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new UploadScreen(context);
       }});
  add({QStringLiteral("frm_pv_code2"), QStringLiteral("แปลงข้อมูลที่นำเข้าจากจังหวัด"), Menu, true,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session);
         return new ConversionScreen(context);
       }});
  add({QStringLiteral("form3"), QStringLiteral("แปลงข้อมูลเก่า"), Menu, true,
       [](ui::ScreenContext& context) -> QWidget* { return new OldDataScreen(context); }});
  add({QStringLiteral("f_backup"), QStringLiteral("คัดลอกข้อมูล"), Menu, true,
       [](ui::ScreenContext& context) -> QWidget* { return new BackupScreen(context); }});
  add(program("restore_backup", "คืนข้อมูลจากแฟ้มสำรอง", restoreBackup));
  add(program("appe_rep_cash", "สร้างแฟ้มสำเนาสัญญา (rep_cash)", [](ui::ScreenContext& c) {
    return QStringLiteral("สร้างแฟ้มสำเนาสัญญา rep_cash แล้ว %1 รายการ").arg(copyContractsToRepCash(c.db));
  }));
  // The arguments are evaluated before emptied() starts, so bankTableRows() counts while the rows
  // are still there. What emptyBankTables() returns is dropped, as the text uses the earlier
  // count.
  add(program("dele_bank", "ลบข้อมูลแฟ้มธนาคาร", [](ui::ScreenContext& c) {
    return emptied(c, QStringLiteral("ต้องการลบข้อมูลแฟ้มธนาคารหรือไม่"), bankTableRows(c.root),
                   [&c] { (void)emptyBankTables(c.root); });
  }));
  // Does not go through emptied() because a message has to be shown between the removal and the
  // status text. The count is taken before the table is zapped, for the question and the final
  // text alike.
  add(program("dele_temp", "ลบข้อมูลชั่วคราว", [](ui::ScreenContext& c) {
    const QList<common::Removal> counted = data::rowCounts(c.db, {QStringLiteral("rcp_m")});
    if (!asked(c, QStringLiteral("ต้องการลบข้อมูลชั่วคราวหรือไม่"), counted))
      return QString();
    zapCardTable(c.db);
    c.prompter.ask({cardTableZapped(), QStringLiteral("การยืนยัน"), common::Icon::Stop, common::Buttons::Ok});
    return QStringLiteral("ลบข้อมูลชั่วคราวแล้ว %1 รายการ").arg(total(counted));
  }));
  // The question is built from the tables of transactionTables() in the open database; the
  // emptying itself also receives the root folder.
  add(program("dele_data1", "ลบข้อมูลบันทึก (tolv)", [](ui::ScreenContext& c) {
    return emptied(c, QStringLiteral("ต้องการลบข้อมูลบันทึกหรือไม่"), data::rowCounts(c.db, transactionTables()),
                   [&c] { emptyTransactions(c.db, c.root); });
  }));
  add(program("dele_master", "ลบข้อมูลหลักและโครงการ (tolv)", [](ui::ScreenContext& c) {
    return emptied(c, QStringLiteral("ต้องการลบข้อมูลหลักและโครงการหรือไม่"), data::rowCounts(c.db, masterTables()),
                   [&c] { emptyMasters(c.db, c.root); });
  }));
  // Asks no question: the work starts as soon as the entry is opened, and an exception from it
  // reaches the user through program().
  add(program("appe_data", "เพิ่มข้อมูลบันทึกจาก tolv", [](ui::ScreenContext& c) {
    return QStringLiteral("เพิ่มข้อมูลบันทึกจาก tolv แล้ว %1 รายการ").arg(appendTransactions(c.db, c.root));
  }));
  add(program("appe_master", "เพิ่มข้อมูลหลักและโครงการจาก tolv", [](ui::ScreenContext& c) {
    return QStringLiteral("เพิ่มข้อมูลหลักและโครงการจาก tolv แล้ว %1 รายการ").arg(appendMasters(c.db, c.root));
  }));
}

} // namespace exchange
