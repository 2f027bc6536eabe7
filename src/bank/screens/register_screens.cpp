#include "bank/screens/register_screens.h"

#include "bank/screens/account_year_screen.h"
#include "bank/screens/bank_file_screen.h"
#include "bank/screens/merge_screen.h"
#include "bank/screens/transfer_file_screen.h"
#include "bank/table_programs.h"
#include "data/office_settings.h"
#include "data/table.h"
#include "platform/file_error.h"

namespace bank {

namespace {

const QString Menu = QStringLiteral("แลกเปลี่ยนข้อมูล");
const QString ConfirmTitle = QStringLiteral("การยืนยัน");

// Asks first, then runs the program; only its failure is shown. The restore
// asks once more where its tables already hold rows.
void runAsked(ui::ScreenContext& context, TableProgram program, const QString& question) {
  const bool removes = program != TableProgram::RestoreLoans && program != TableProgram::PackReindex;
  if (removes ? !context.prompter.confirmRemoval(
                    common::removalQuestion(question, data::rowCounts(context.db, programTables(program))),
                    ConfirmTitle)
              : !context.prompter.confirm(question, ConfirmTitle))
    return;
  if (program == TableProgram::RestoreLoans) {
    const QStringList holding = restoreTargetsHoldingRows(context.db);
    if (!holding.isEmpty() &&
        !context.prompter.confirm(QStringLiteral("ตาราง %1 มีข้อมูลอยู่แล้ว ต้องการเพิ่มข้อมูลซ้ำหรือไม่")
                                      .arg(holding.join(QStringLiteral(", "))),
                                  ConfirmTitle, common::Icon::Exclamation))
      return;
  }
  try {
    (void)runTableProgram(context.db, context.root, program);
  } catch (const platform::FileError& e) {
    context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    context.prompter.stop(e.message());
  }
}

ui::ScreenEntry tableProgram(const char* name, const char* caption, TableProgram program, const char* question) {
  return {QString::fromLatin1(name), QString::fromUtf8(caption), Menu, true,
          [program, q = QString::fromUtf8(question)](ui::ScreenContext& context) -> QWidget* {
            runAsked(context, program, q);
            return nullptr;
          },
          false, true};
}

} // namespace

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("f_rec_upload1"), QStringLiteral("upload ข้อมูลจาก ธกส"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new BankFileScreen(context, editPaymentsInWindow);
       }});
  add({QStringLiteral("f_tranfer_file"), QStringLiteral("upload ข้อมูลจาก ธกส เป็น dbf"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new TransferFileScreen(context);
       }});
  add({QStringLiteral("frm_tr_account"), QStringLiteral("โอนข้อมูล งวดบัญชี"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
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
  add(tableProgram("dele_loan", "ลบข้อมูลสัญญาทั้งหมด", TableProgram::EmptyLoans,
                   "ต้องการลบข้อมูลสัญญา ใบเสร็จ และสมาชิกทั้งหมดหรือไม่"));
  add(tableProgram("pack_reindex", "pack และ reindex แฟ้มข้อมูล", TableProgram::PackReindex,
                   "ต้องการ pack และ reindex แฟ้มข้อมูลหรือไม่"));
  add(tableProgram("appe_loan", "เพิ่มข้อมูลจาก backup\\loan", TableProgram::RestoreLoans,
                   "ต้องการเพิ่มข้อมูลจาก backup\\loan หรือไม่"));
}

} // namespace bank
