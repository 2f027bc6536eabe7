/*
 * Runs the accounting-year work from one form, with two independent sets of pending changes:
 * calendar rows in m_set and year-end changes in m_yearEnd, each with its own save and cancel
 * buttons. Calendar buttons go through step(), which runs the work, shows the counts and opens the
 * buttons that may follow. Buttons working on the year ledger go through yearEndStep(), which
 * reads it first. The loan_date and member buttons use neither set and report their rows as soon
 * as they have run. Closing the form drops whatever is still pending in both sets.
 */
#include "bank/screens/account_year_screen.h"

#include "adjustments/closing.h"
#include "bank/calculation_dates.h"
#include "common/messages.h"
#include "data/table.h"
#include "exchange/conversion.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/status_line.h"

#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>

namespace bank {

namespace msg = common::messages;

AccountYearScreen::AccountYearScreen(ui::ScreenContext& context, QWidget* parent)
    : ExchangeScreen(context, QStringLiteral("frm_tr_account"), QStringLiteral("โอนข้อมูล งวดบัญชี"), parent),
      m_set(context.db, context.session.gcode.trimmed()), m_yearEnd(context.db, context.session.gcode.trimmed()) {
  setFields({ui::unbound("txtPvscode", "รหัสจังหวัด", ui::FieldKind::Text, true, 6),
             ui::beside(ui::unbound("txtPv_name", "", ui::FieldKind::Text, true, 40)),
             ui::unbound("txtRef_year", "ปีงบประมาณ (ปี พศ.)", ui::FieldKind::Integer, false, 6),
             ui::unbound("txtAcc_year", "งวดบัญชี (ปี คศ.)", ui::FieldKind::Integer, true, 6),
             ui::unbound("Text1", "จำนวนรายการ", ui::FieldKind::Integer, true, 8),
             ui::beside(ui::unbound("Text2", "", ui::FieldKind::Integer, true, 8)),
             ui::unbound("Text3", "loan_date", ui::FieldKind::Date, false)});
  fields().setValue(QStringLiteral("Text3"), QDate::currentDate());
  fields().setValue(QStringLiteral("txtPvscode"), context.session.gcode);
  fields().setValue(QStringLiteral("txtPv_name"), context.session.tprovince);
  fields().setValue(QStringLiteral("txtRef_year"), qint64(0));
  fields().setValue(QStringLiteral("txtAcc_year"), qint64(0));
  // These fields are filled by the program, so neither Tab nor a click should stop at them.
  for (const char* name : {"txtPvscode", "txtPv_name", "txtAcc_year", "Text1", "Text2"})
    fields().control(QLatin1String(name))->setFocusPolicy(Qt::NoFocus);
  if (auto* year = qobject_cast<QLineEdit*>(fields().control(QStringLiteral("txtRef_year"))))
    ui::onFinished(year, this, [this] {
      const qint64 typed = fields().value(QStringLiteral("txtRef_year")).toLongLong();
      // The Buddhist Era year is 543 ahead of the Common Era: 2567 becomes 2024. Anything up to
      // 543 gives 0, which stands for no year.
      fields().setValue(QStringLiteral("txtAcc_year"), typed > 543 ? typed - 543 : qint64(0));
    });

  setButtonColumns(2);
  addButtonHeading(QStringLiteral("โอนเมื่อข้อมูลใน DUC  ถูกลบ"));
  addButton(QStringLiteral("cmdTr0"), QStringLiteral("เริ่มระบบ โอนข้อมูล DUS,REC  >  duc"), [this] {
    // The whole schedule goes to the work table v_dus in the program's folder first.
    const QString work = QDir(m_context.root).filePath(QStringLiteral("v_dus.dbf"));
    // On success cmdTr0 is closed and cmdTr4, its numbering button, opened.
    step(QStringLiteral("cmdTr0"), QStringLiteral("cmdTr4"), [this, work] { return m_set.rebuild(work); });
  });
  addButton(QStringLiteral("cmdTr4"), QStringLiteral("ประมวลผลใส่รหัส REC >item ( DUC )"),
            [this] { step(QStringLiteral("cmdTr4"), {}, [this] { m_set.renumber(); return 0; }); });
  addButtonHeading(QStringLiteral("โอนเมื่อข้อมูลใน DUS  หมด แต่หนี้ยังค้าง"));
  addButton(QStringLiteral("cmdTr2"), QStringLiteral("โอนข้อมูลงวดบัญชี  DUS,REC  >  duc"), [this] {
    // accountYear() returns 0 after telling the user that the year is missing, so the step is
    // simply skipped.
    if (const int year = accountYear())
      step(QStringLiteral("cmdTr2"), QStringLiteral("cmdTr5"), [this, year] { return m_set.endedSchedules(year); });
  });
  addButton(QStringLiteral("cmdTr5"), QStringLiteral("ประมวลผลใส่รหัส REC >item ( DUC )"), [this] {
    // cmdTr5 is not among the buttons disabled at the start and can be pressed before cmdTr2, so
    // cmdTr2 is closed here as well as by its own step.
    enable({QStringLiteral("cmdTr2")}, false);
    step(QStringLiteral("cmdTr5"), {}, [this] { m_set.renumber(); return 0; });
  });
  addButtonHeading(QStringLiteral("โอนเมื่อเริ่มงบประมาณใหม่ ข้อมูลใน DUS ไม่มี"));
  addButton(QStringLiteral("cmdTr1"), QStringLiteral("โอนข้อมูลตามงวดบัญชี DUS,REC  >  duc"), [this] {
    if (const int year = accountYear())
      step(QStringLiteral("cmdTr1"), QStringLiteral("cmdTr3"), [this, year] { return m_set.newYear(year); });
  });
  addButton(QStringLiteral("cmdTr3"), QStringLiteral("ประมวลผลใส่รหัส REC >item ( DUC )"),
            [this] { step(QStringLiteral("cmdTr3"), {}, [this] { m_set.renumber(); return 0; }); });
  addButton(QStringLiteral("cmdSave"), QStringLiteral("บันทึก"), [this] { save(); });
  addButton(QStringLiteral("cmdCancel"), QStringLiteral("ยกเลิก"), [this] { cancel(); });
  addButtonHeading(QStringLiteral("ปรับปรุงข้อมูลจาก wexas_y"));
  addButton(QStringLiteral("Command2"), QStringLiteral("โอนข้อมูล wexas_y >rec"), [this] {
    // Passing false leaves cmdSave1 and cmdCancel1 as they are, whereas the steps passing true may
    // open them.
    yearEndStep([this](const YearLedger& l) { return m_yearEnd.takeMonthEndBalances(l); }, false);
  });
  addButton(QStringLiteral("Command64"), QStringLiteral("โอนข้อมูล wexas_y >rcp"), [this] {
    yearEndStep([this](const YearLedger& l) { return m_yearEnd.takePaymentSplits(l); }, true);
  });
  addButton(QStringLiteral("Command1"), QStringLiteral("โอนข้อมูลปรับปรุง  wexas_y"), [this] {
    yearEndStep([this](const YearLedger&) { return m_yearEnd.addCorrections(QDate::currentDate()); }, true);
    // Closed only once corrections are pending; a run that found none can be repeated.
    if (!m_yearEnd.corrections().isEmpty())
      enable({QStringLiteral("Command1")}, false);
  });
  addButton(QStringLiteral("Command17"), QStringLiteral("โอนข้อมูล rec"), [this] {
    int written = 0;
    // yearEndStep() returns only success or failure, so the count is also caught in a local
    // variable for the message.
    if (yearEndStep([&](const YearLedger&) { return written = m_yearEnd.takePrincipalRepaid(); }, false))
      ui::tellSavedRows(this, QStringLiteral("loan_rec"), written); // stored at once
  });
  addButton(QStringLiteral("cmdSave1"), QStringLiteral("บันทึก"), [this] {
    const qint64 rows = m_yearEnd.receipts().changedRows() + m_yearEnd.corrections().size();
    try {
      m_yearEnd.save([this](const data::ConflictQuestion&) { return answerConflict(); }, QDate::currentDate());
    } catch (const data::DataError& e) {
      m_context.prompter.stop(msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle);
      // Leaves both buttons enabled, so the user can try the save again or cancel.
      return;
    }
    ui::tellSavedRows(this, QStringLiteral("loan_rcp"), rows);
    enable({QStringLiteral("cmdSave1"), QStringLiteral("cmdCancel1")}, false);
  });
  addButton(QStringLiteral("cmdCancel1"), QStringLiteral("ยกเลิก"), [this] {
    m_yearEnd.discard();
    enable({QStringLiteral("cmdSave1"), QStringLiteral("cmdCancel1")}, false);
  });
  addButtonHeading(QStringLiteral("วันที่คำนวณ (loan_date) และข้อมูลสมาชิก"));
  addButton(QStringLiteral("cmdDel_loan_d"), QStringLiteral("ลบข้อมูลเก่า"), [this] {
    if (!m_context.prompter.confirmRemoval(
            common::removalQuestion(QStringLiteral("ต้องการลบข้อมูล loan_date ทั้งหมดหรือไม่"),
                                    data::rowCounts(m_context.db, {QStringLiteral("loan_date")})),
            QStringLiteral("การยืนยัน")))
      return;
    if (run([this] { exchange::Conversion(m_context.db, m_context.session.gcode.trimmed()).emptyCalculationDates(); })) {
      // After the emptying, the three marker steps start over from cmdLoan_d1.
      enable({QStringLiteral("cmdDel_loan_d"), QStringLiteral("cmdLoan_d2"), QStringLiteral("cmdLoan_d3")}, false);
      enable({QStringLiteral("cmdLoan_d1")}, true);
    }
  });
  const QStringList markers{QStringLiteral("cmdLoan_d1"), QStringLiteral("cmdLoan_d2"), QStringLiteral("cmdLoan_d3")};
  // Kinds 7, 8 and 9 belong to markers[0], [1] and [2], so markers[kind - 6] is the button after
  // the current one. Once kind 7 has run, all three are closed and cmdLoan_d2 opens; after kind 9
  // none does. The lambda copies the list because it outlives the constructor.
  for (int kind = 7; kind <= 9; ++kind)
    addButton(markers[kind - 7], QStringLiteral("โอนข้อมูล rec เข้า loan_date"), [this, kind, markers] {
      const QDate date = fields().value(QStringLiteral("Text3")).toDate();
      qint64 appended = 0;
      if (!run([&] {
            appended = appendMarkerRows(m_context.db, kind, date);
            fields().setValue(QStringLiteral("Text1"), appended);
          }))
        return;
      ui::tellSavedRows(this, QStringLiteral("loan_date"), appended);
      enable(markers, false);
      if (kind < 9)
        enable({markers[kind - 6]}, true);
    });
  addButton(QStringLiteral("Command57"), QStringLiteral("โอนข้อมูล rec >cus"), [this] {
    qint64 changed = 0;
    if (run([&] {
          changed = adjustments::fixUpMembers(m_context.db,
                                              [this](const data::ConflictQuestion&) { return answerConflict(); });
          fields().setValue(QStringLiteral("Text1"), changed);
        }))
      ui::tellSavedRows(this, QStringLiteral("loan_cus"), changed);
  });
  addExitButton();
  // Comes after all addButton() calls, since the buttons must exist to be disabled. The save and
  // cancel pairs open only when a step has left something to store.
  enable({QStringLiteral("cmdTr4"), QStringLiteral("cmdTr3"), QStringLiteral("cmdSave"), QStringLiteral("cmdCancel"),
          QStringLiteral("cmdSave1"), QStringLiteral("cmdCancel1")},
         false);
}

// Any answer other than Yes counts as a refusal.
bool AccountYearScreen::answerConflict() {
  return m_context.prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation,
                                 common::Buttons::YesNo}) == common::Answer::Yes;
}

bool AccountYearScreen::yearEndStep(const std::function<int(const YearLedger&)>& work, bool pending) {
  const bool done = run([&] {
    // Read anew at each press, so a ledger file replaced in the meantime is picked up. Reading and
    // work both happen inside run(), so a failure in either makes the step count as not done.
    const YearLedger ledger = readYearLedger(QDir(m_context.root).filePath(m_context.session.ramdrv));
    fields().setValue(QStringLiteral("Text1"), qint64(work(ledger)));
  });
  // isOpen() is asked as well, so a step that succeeds without leaving changes does not offer a
  // save.
  if (done && pending && m_yearEnd.isOpen())
    enable({QStringLiteral("cmdSave1"), QStringLiteral("cmdCancel1")}, true);
  return done;
}

// Returns the Common Era year, or 0 when none was entered. A typed 2567 gives 2024; 543 or less
// brings the message and puts the cursor back. Results are thus at least 1, which lets callers use
// 0 as the test.
int AccountYearScreen::accountYear() {
  const qint64 typed = fields().value(QStringLiteral("txtRef_year")).toLongLong();
  if (typed <= 543) {
    m_context.prompter.stop(QStringLiteral("ปีงบประมาณไม่ได้ป้อน กรุณาป้อนด้วย"));
    ui::putCursorBack(fields().control(QStringLiteral("txtRef_year")));
    return 0;
  }
  // Set here too, so the year shown is the one the step uses.
  fields().setValue(QStringLiteral("txtAcc_year"), typed - 543);
  return int(typed - 543);
}

void AccountYearScreen::step(const QString& button, const QString& numbering, const std::function<int()>& work) {
  // If the work fails, the buttons keep their state and the step can be repeated.
  if (!run([&] { fields().setValue(QStringLiteral("Text1"), qint64(work())); }))
    return;
  // Text1 shows what this step returned, Text2 everything pending, rows of earlier steps included.
  fields().setValue(QStringLiteral("Text2"), qint64(m_set.pending().size()));
  enable({button}, false);
  if (!numbering.isEmpty())
    enable({numbering}, true);
  // Opened even when no row was added, because a requested renumbering alone is something to save.
  enable({QStringLiteral("cmdSave"), QStringLiteral("cmdCancel")}, true);
}

void AccountYearScreen::save() {
  // Counted first, because a successful save() empties the pending list. The count is 0 when only
  // the numbering was requested.
  const qint64 rows = m_set.pending().size();
  try {
    m_set.save();
  } catch (const data::DataError& e) {
    m_context.prompter.stop(msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle);
    return;
  }
  ui::tellSavedRows(this, QStringLiteral("loan_duc"), rows);
  enable({QStringLiteral("cmdSave"), QStringLiteral("cmdCancel")}, false);
}

void AccountYearScreen::cancel() {
  // Drops a requested renumbering along with the pending rows.
  m_set.discard();
  enable({QStringLiteral("cmdSave"), QStringLiteral("cmdCancel")}, false);
}

void AccountYearScreen::closeEvent(QCloseEvent* event) {
  // The question is asked only if there is unsaved work. A refusal ignores the event, so the form
  // stays open with both sets untouched.
  if (hasUnsavedWork() && !ui::confirmDropping(m_context.prompter, msg::ExitWork)) {
    event->ignore();
    return;
  }
  m_set.discard();
  m_yearEnd.discard();
  event->accept();
}

} // namespace bank
