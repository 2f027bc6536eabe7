/*
 * Registers the screens and table programs of this module with the shell's menus. A screen entry
 * loads the office values into the session and then builds the window. A table program has no
 * window: its entry goes through runAsked(), which puts the question with row counts, runs the
 * program and reports on the status line. The helpers done() and changeOf() supply the wording
 * that fits each program.
 */
#include "bank/screens/register_screens.h"

#include "bank/screens/account_year_screen.h"
#include "bank/screens/bank_file_screen.h"
#include "bank/screens/merge_screen.h"
#include "bank/screens/transfer_file_screen.h"
#include "bank/table_programs.h"
#include "data/office_settings.h"
#include "data/table.h"
#include "platform/file_error.h"
#include "ui/status_line.h"

namespace bank {

namespace {

const QString Menu = QStringLiteral("แลกเปลี่ยนข้อมูล");
const QString ConfirmTitle = QStringLiteral("การยืนยัน");

// What the program did, for the status line.
QString done(TableProgram program, qint64 rows) {
  // The default covers the programs that empty tables. A new program that does not remove rows
  // needs its own case here and in changeOf(), or it will be announced as a removal.
  switch (program) {
  case TableProgram::PackReindex:
    return QStringLiteral("pack และ reindex แฟ้มข้อมูลแล้ว ล้างรายการที่ลบไว้ %1 รายการ").arg(rows);
  case TableProgram::RestoreLoans: return QStringLiteral("เพิ่มข้อมูลจาก backup\\loan แล้ว %1 รายการ").arg(rows);
  default: return QStringLiteral("ลบข้อมูลแล้ว %1 รายการ").arg(rows);
  }
}

// Tells the question builder what kind of change to name. It groups the programs just as done()
// does, so the question and the closing message agree.
common::Change changeOf(TableProgram program) {
  switch (program) {
  case TableProgram::PackReindex: return common::Change::Pack;
  case TableProgram::RestoreLoans: return common::Change::Add;
  default: return common::Change::Remove;
  }
}

// Asks first, naming what changes with its rows, then runs the program and
// says on the status line what it did; a failure is shown. The restore asks
// once more where its tables already hold rows.
void runAsked(ui::ScreenContext& context, TableProgram program, const QString& question) {
  // The try block also covers the counting of rows for the questions, so a table that can't be
  // read ends in a message before anything is changed.
  try {
    if (!context.prompter.confirmRemoval(
            common::removalQuestion(question, programChanges(context.db, context.root, program), changeOf(program)),
            ConfirmTitle))
      return;
    if (program == TableProgram::RestoreLoans) {
      const QStringList holding = restoreTargetsHoldingRows(context.db);
      // Asked only when some target table holds rows, and naming just those tables. With empty
      // targets the first answer is enough; a refusal here leaves the tables as they are.
      if (!holding.isEmpty() &&
          !context.prompter.confirmRemoval(
              common::removalQuestion(QStringLiteral("ตาราง %1 มีข้อมูลอยู่แล้ว ต้องการเพิ่มข้อมูลซ้ำหรือไม่")
                                          .arg(holding.join(QStringLiteral(", "))),
                                      data::rowCounts(context.db, holding), common::Change::Held),
              ConfirmTitle, common::Icon::Exclamation))
        return;
    }
    // The program runs while the argument is being worked out, so the status line is written only
    // after it has returned its row count.
    ui::tellStatus(context.window, done(program, runTableProgram(context.db, context.root, program)));
  } catch (const platform::FileError& e) {
    context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    context.prompter.stop(e.message());
  }
}

// Builds a menu entry whose factory does the work and returns nullptr, because there is no window
// to open. Whoever calls the factory must accept a null result. The question is converted once,
// here, and kept in the lambda.
ui::ScreenEntry tableProgram(const char* name, const char* caption, TableProgram program, const char* question) {
  return {QString::fromLatin1(name), QString::fromUtf8(caption), Menu, true,
          [program, q = QString::fromUtf8(question)](ui::ScreenContext& context) -> QWidget* {
            runAsked(context, program, q);
            return nullptr;
          },
          false, true};
}

} // namespace

// Only hands the entries over. The lambdas run when the shell calls them, so no office values are
// read and no table is touched at registration.
void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("f_rec_upload1"), QStringLiteral("upload ข้อมูลจาก ธกส"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         // Must come before the screen is built: the constructor copies session values into its
         // caption and fields and does not read them again.
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         // The window for corrections is passed in here. With an empty function, upload() would
         // post the payments just as they were parsed.
         return new BankFileScreen(context, editPaymentsInWindow);
       }});
  add({QStringLiteral("f_tranfer_file"), QStringLiteral("upload ข้อมูลจาก ธกส เป็น dbf"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new TransferFileScreen(context);
       }});
  add({QStringLiteral("frm_tr_account"), QStringLiteral("โอนข้อมูล งวดบัญชี"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         // No working year is given, unlike for the other screens, so the default of
         // loadOfficeValues applies.
         data::loadOfficeValues(context.db, context.session);
         return new AccountYearScreen(context);
       }});
  add({QStringLiteral("f_upload_n"), QStringLiteral("upload ข้อมูลจาก ฐานข้อมูลใหม่"), Menu, true,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new MergeScreen(context);
       }});
  add(tableProgram("dele_stt", "ลบข้อมูลใบแจ้งยอดหนี้ (loan_stt)", TableProgram::EmptyStatements,
                   "ต้องการลบข้อมูล loan_stt ทั้งหมดหรือไม่"));
  add(tableProgram("dele_chk", "ลบข้อมูลตรวจสอบ (chkfile)", TableProgram::EmptyCheckList,
                   "ต้องการลบข้อมูล chkfile ทั้งหมดหรือไม่"));
  add(tableProgram("dele_duc", "ลบข้อมูลงวดคำนวณ (loan_duc)", TableProgram::EmptyCalendar,
                   "ต้องการลบข้อมูล loan_duc ทั้งหมดหรือไม่"));
  // The question names contracts, receipts and members together, since one answer covers all of
  // them.
  add(tableProgram("dele_loan", "ลบข้อมูลสัญญาทั้งหมด", TableProgram::EmptyLoans,
                   "ต้องการลบข้อมูลสัญญา ใบเสร็จ และสมาชิกทั้งหมดหรือไม่"));
  add(tableProgram("pack_reindex", "pack และ reindex แฟ้มข้อมูล", TableProgram::PackReindex,
                   "ต้องการ pack และ reindex แฟ้มข้อมูลหรือไม่"));
  // The one program here that can ask twice; see the RestoreLoans branch in runAsked().
  add(tableProgram("appe_loan", "เพิ่มข้อมูลจาก backup\\loan", TableProgram::RestoreLoans,
                   "ต้องการเพิ่มข้อมูลจาก backup\\loan หรือไม่"));
}

} // namespace bank
