/*
 * Builds the conversion form and runs the steps of Conversion from its buttons. Steps go through
 * run(), which turns a failure into a message and false, and the buttons move on only after
 * success. Which buttons are enabled is the screen's only record of how far the work has come; it
 * is not stored, so a newly opened screen begins again at the first step. The longer runs also
 * share a progress display that feeds Text1 and Text2, and write the log back when they end.
 */
#include "exchange/screens/conversion_screen.h"

#include "data/log_checkpoint.h"
#include "data/result.h"
#include "data/table.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_builders.h"
#include "ui/progress_display.h"
#include "ui/row_presenter.h"
#include "ui/status_line.h"

#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>

namespace exchange {

namespace {

// The delete button must stay first: chainEnded() uses mid(1) to disable the other three without
// it.
const QStringList DateButtons{QStringLiteral("cmdDel_loan_d"), QStringLiteral("cmdLoan_d1"), QStringLiteral("cmdLoan_d2"),
                              QStringLiteral("cmdLoan_d3")};

// The screen's counters follow a run: the step's running count (the members
// or items it numbers, where it numbers them), and the row reached.
void followCounters(ui::ProgressDisplay& shown, ui::FieldSet& fields) {
  shown.follow(fields, QStringLiteral("Text1"), ui::ProgressDisplay::Counter::Running);
  shown.follow(fields, QStringLiteral("Text2"), ui::ProgressDisplay::Counter::Done);
}

// In chain order, so position i is step i; the callers cut the list by step index with mid().
QStringList stepButtons() {
  QStringList names;
  for (const ChainStep& s : chainSteps())
    names << s.button;
  return names;
}

} // namespace

ConversionScreen::ConversionScreen(ui::ScreenContext& context, QWidget* parent)
    : ExchangeScreen(context, QStringLiteral("frm_pv_code2"), QStringLiteral("แปลงข้อมูลที่นำเข้าจากจังหวัด"), parent) {
  ui::FieldSpec chooser = ui::unbound("cboProvince", "ใส่รหัสจังหวัด", ui::FieldKind::Combo, false, 60);
  // The lambda is stored in the field spec and can run after the constructor has returned, so it
  // captures a pointer by value.
  data::Database* db = &context.db;
  chooser.choices = [db] {
    QList<ui::Choice> offices;
    // The stored value of a choice is pvscode, which chooseOffice() looks up again; pv_code and
    // pv_name only make up the visible text.
    for (const QVariantList& row :
         data::query(*db, QStringLiteral("SELECT pv_code, pvscode, pv_name FROM province ORDER BY pvscode, _rowno")).rows)
      offices << ui::Choice{row.value(1).toString(), row.value(0).toString() + QStringLiteral("  ") + row.value(2).toString()};
    return offices;
  };
  setFields({chooser,
             ui::unbound("txtPvscode", "รหัสจังหวัด", ui::FieldKind::Text, true, 4),
             ui::beside(ui::unbound("txtPv_name", "", ui::FieldKind::Text, true, 50)),
             ui::unbound("Text1", "จำนวน", ui::FieldKind::Integer, true, 8),
             ui::beside(ui::unbound("Text2", "ระเบียนที่", ui::FieldKind::Integer, true, 8)),
             ui::unbound("Text3", "วันที่คำนวณ", ui::FieldKind::Date)});
  // The control exists only once setFields() has built it.
  m_province = qobject_cast<QComboBox*>(fields().control(QStringLiteral("cboProvince")));
  // activated comes only from the user's own choice, so filling the combo does not overwrite the
  // session's office set below.
  connect(m_province, &QComboBox::activated, this, [this] { chooseOffice(); });
  fields().setValue(QStringLiteral("txtPvscode"), context.session.gcode);
  fields().setValue(QStringLiteral("txtPv_name"), context.session.tprovince);
  fields().setValue(QStringLiteral("Text1"), qint64(0));
  fields().setValue(QStringLiteral("Text2"), qint64(0));
  fields().setValue(QStringLiteral("Text3"), QDate::currentDate());

  setButtonColumns(3);
  addButtonHeading(QStringLiteral("โอนข้อมูลจังหวัด"));
  const QList<ChainStep>& steps = chainSteps();
  // Each button keeps its own index by value: the fourth button calls runChainFrom(3).
  for (int i = 0; i < steps.size(); ++i)
    addButton(steps[i].button, steps[i].caption, [this, i] { runChainFrom(i); })->setWordWrap(true);
  addButtonHeading(QStringLiteral("loan_date"));
  addButton(QStringLiteral("cmdDel_loan_d"), QStringLiteral("ลบข้อมูลเก่า"), [this] {
    if (!m_context.prompter.confirmRemoval(
            common::removalQuestion(QStringLiteral("ต้องการลบข้อมูล loan_date ทั้งหมดหรือไม่"),
                                    data::rowCounts(m_context.db, {QStringLiteral("loan_date")})),
            QStringLiteral("การยืนยัน")))
      return;
    // Once the table is emptied only cmdLoan_d1 is open, so the dates are filled again from the
    // first kind.
    if (run([this] { Conversion(m_context.db, office()).emptyCalculationDates(); })) {
      enable({QStringLiteral("cmdDel_loan_d"), QStringLiteral("cmdLoan_d2"), QStringLiteral("cmdLoan_d3")}, false);
      enable({QStringLiteral("cmdLoan_d1")}, true);
    }
  });
  // Kinds 7, 8 and 9 belong to cmdLoan_d1, cmdLoan_d2 and cmdLoan_d3, hence the kind - 6 here and
  // in calculationDates().
  for (int kind = 7; kind <= 9; ++kind)
    addButton(QStringLiteral("cmdLoan_d%1").arg(kind - 6), QStringLiteral("โอนข้อมูล rec เข้า loan_date"),
              [this, kind] { calculationDates(kind); });
  addButtonHeading(QStringLiteral("ทะเบียนสมาชิก"));
  addButton(QStringLiteral("cmdCus1"), QStringLiteral("โอนข้อมูล rec >cus  1"), [this] { members(false); });
  addButton(QStringLiteral("cmdCus2"), QStringLiteral("โอนข้อมูล rec >cus   2"), [this] { members(true); });
  addButtonHeading(QStringLiteral("ยอดยกมา"));
  addButton(QStringLiteral("Command70"), QStringLiteral("โอนข้อมูล rcp > rec ศาล"),
            [this] { openingBalances(Conversion::Adjustment::CourtOrder, QStringLiteral("เอกสารปรับปรุงหนี้ตามคำสั่งศาล")); });
  addButton(QStringLiteral("Command5"), QStringLiteral("โอนข้อมูล rcp > rec Zov"),
            [this] { openingBalances(Conversion::Adjustment::Zov, QStringLiteral("เอกสารปรับปรุงหนี้ Zov")); });
  addButton(QStringLiteral("Command4"), QStringLiteral("เริ่มระบบ โอนข้อมูล DUS,REC  >  duc"), [this] {
    run([this] {
      const Conversion::CalendarPreview preview = Conversion(m_context.db, office()).previewCalendar();
      show(QStringLiteral("สัญญาและปีบัญชีแรก"), preview.contracts);
      show(QStringLiteral("ปีบัญชีแรกและปีบัญชีสุดท้าย"), preview.years);
    });
  })->setWordWrap(true);
  addButton(QStringLiteral("Command6"), QStringLiteral("ใส่รหัส rec > set"), [this] {
    const bool done = run([this] {
      Conversion conversion(m_context.db, office());
      show(QStringLiteral("สัญญา"), conversion.contractNumbers());
      conversion.openingBalanceKeys(true);
    });
    // The date buttons come back by way of cmdDel_loan_d, and cmdCus2 once cmdCus1 has succeeded.
    if (done) {
      enable({QStringLiteral("cmdRec_set"), QStringLiteral("cmdLoan_d1"), QStringLiteral("cmdLoan_d2"),
              QStringLiteral("cmdLoan_d3"), QStringLiteral("cmdCus2")},
             false);
      enable({QStringLiteral("cmdCus1")}, true);
    }
  });
  addExitButton();

  // Open at the start are the first chain step, cmdCus1 and the Command buttons; the rest are
  // enabled by the step before them.
  enable(stepButtons().mid(1) + DateButtons + QStringList{QStringLiteral("cmdCus2")}, false);
}

// The code field decides, not the combo: the constructor fills it from the session without
// choosing anything in the combo.
QString ConversionScreen::office() const { return fields().text(QStringLiteral("txtPvscode")); }

// With no matching province row the code is still taken and the name becomes empty. The name
// matters beyond display, as members() passes it to membersByNationalId().
void ConversionScreen::chooseOffice() {
  const QString code = m_province->currentData().toString();
  const auto row = data::Table(m_context.db, QStringLiteral("province")).first(QStringLiteral("pvscode = ?"), {code});
  fields().setValue(QStringLiteral("txtPvscode"), code);
  fields().setValue(QStringLiteral("txtPv_name"), row ? row->text(QStringLiteral("pv_name")) : QString());
}

// Runs from `step` to the end of the chain. The guard below acts on every way out, including the
// return after a failed step, so the rows of the steps that did succeed are covered too.
void ConversionScreen::runChainFrom(int step) {
  // The steps' rows went through the log: it is written back into the
  // file once they are done, not at the next clerk's save.
  const auto cut = qScopeGuard([this] { (void)data::cutWriteAheadLog(m_context.db.settings()); });
  const QList<ChainStep>& steps = chainSteps();
  {
    // The inner block ends the display before the closing status text is told and the buttons
    // change.
    ui::ProgressDisplay shown(this);
    followCounters(shown, fields());
    for (int i = step; i < steps.size(); ++i) {
      // Numbered within the whole chain, not within this run: starting at index 3 shows step 4
      // first.
      shown.progress().step(i + 1, int(steps.size()), steps[i].caption);
      // Each step gets a new Conversion, so nothing passes between steps in the object and a step
      // started by its own button begins like one the chain reached.
      const bool done = run([&] {
        Conversion conversion(m_context.db, office());
        conversion.setProgress(shown.progress());
        steps[i].run(conversion);
      });
      if (!done)
        return;
      // Disables this step and all before it; the last step has no successor to enable.
      enable(stepButtons().mid(0, i + 1), false);
      if (i + 1 < steps.size())
        enable({steps[i + 1].button}, true);
    }
  }
  ui::tellStatus(this, QStringLiteral("แปลงข้อมูลแล้ว %1 ขั้น").arg(steps.size() - step));
  chainEnded();
}

// With every step button off, the chain cannot be started again on this screen. The date loads
// stay closed until cmdDel_loan_d has emptied loan_date.
void ConversionScreen::chainEnded() {
  enable(stepButtons() + DateButtons.mid(1) + QStringList{QStringLiteral("cmdCus2")}, false);
  enable({QStringLiteral("cmdDel_loan_d"), QStringLiteral("cmdCus1")}, true);
}

// Runs `kind` and the kinds after it up to 9: from 8 it shows step 1 of 2 and then 2 of 2.
void ConversionScreen::calculationDates(int kind) {
  // The steps' rows went through the log: it is written back into the
  // file once they are done, not at the next clerk's save.
  const auto cut = qScopeGuard([this] { (void)data::cutWriteAheadLog(m_context.db.settings()); });
  // Read once, so all kinds of one run get the same date.
  const QDate date = fields().value(QStringLiteral("Text3")).toDate();
  ui::ProgressDisplay shown(this);
  followCounters(shown, fields());
  for (int k = kind; k <= 9; ++k) {
    shown.progress().step(k - kind + 1, 9 - kind + 1, button(QStringLiteral("cmdLoan_d%1").arg(k - 6))->text());
    const bool done = run([&] {
      // Only kind 7 asks, since by 8 and 9 the table may hold rows of the kinds before. Declined
      // makes run() return false without a message, so the button stays enabled.
      if (k == 7 && data::Table(m_context.db, QStringLiteral("loan_date")).count() > 0 &&
          !mayAppendAgain({QStringLiteral("loan_date")}))
        throw Declined{};
      Conversion conversion(m_context.db, office());
      conversion.setProgress(shown.progress());
      conversion.calculationDates(k, date);
    });
    if (!done)
      return;
    // After kind 7 this closes cmdLoan_d1 and opens cmdLoan_d2 (k - 5); kind 9 has no next button.
    enable({QStringLiteral("cmdLoan_d%1").arg(k - 6)}, false);
    if (k < 9)
      enable({QStringLiteral("cmdLoan_d%1").arg(k - 5)}, true);
  }
  // This includes cmdDel_loan_d, which only chainEnded() enables again.
  enable(DateButtons, false);
}

// The two passes over the members. Their order is kept by the buttons alone: cmdCus2 opens when
// cmdCus1 succeeds, and after cmdCus2 both are closed.
void ConversionScreen::members(bool byContract) {
  // The steps' rows went through the log: it is written back into the
  // file once they are done, not at the next clerk's save.
  const auto cut = qScopeGuard([this] { (void)data::cutWriteAheadLog(m_context.db.settings()); });
  ui::ProgressDisplay shown(this);
  followCounters(shown, fields());
  shown.progress().step(1, 1, button(byContract ? QStringLiteral("cmdCus2") : QStringLiteral("cmdCus1"))->text());
  const bool done = run([&] {
    Conversion conversion(m_context.db, office());
    conversion.setProgress(shown.progress());
    if (byContract)
      conversion.memberNumbersByContract();
    else
      conversion.membersByNationalId(fields().text(QStringLiteral("txtPv_name")));
  });
  if (!done)
    return;
  if (byContract) {
    enable({QStringLiteral("cmdCus1"), QStringLiteral("cmdCus2")}, false);
  } else {
    enable({QStringLiteral("cmdCus1")}, false);
    enable({QStringLiteral("cmdCus2")}, true);
  }
}

// The documents are read and shown before the balances are set, so a failure in reading them sets
// nothing. No button depends on the outcome, so the result of run() is not used.
void ConversionScreen::openingBalances(Conversion::Adjustment kind, const QString& title) {
  run([&] {
    Conversion conversion(m_context.db, office());
    show(title, conversion.adjustmentDocuments(kind));
    conversion.openingBalances(kind);
  });
}

// A context without a row presenter drops the table, and the step goes on.
void ConversionScreen::show(const QString& title, const data::ResultTable& rows) {
  if (m_context.rows)
    m_context.rows->show(title, rows);
}

} // namespace exchange
