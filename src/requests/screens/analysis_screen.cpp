/*
 * Runs the screen on which a clerk analyses a loan request and confirms the result. Picking a list
 * row goes to loadRequest, which remembers the row in m_loaded and enables saving; confirm passes
 * the typed record to saveAnalysis, and cancelPressed gives the row up. Both end in idle(), which
 * sets m_loaded back to -1, the value that makes confirm and cancelPressed do nothing. The print
 * commands depend on m_printOn, taken from the stored result of the picked request.
 */
#include "requests/screens/analysis_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "requests/request_prints.h"
#include "requests/request_records.h"
#include "requests/screens/request_fields.h"

#include "ui/fields/option_group.h"
#include "ui/status_line.h"

#include <QPushButton>

namespace requests {

namespace msg = common::messages;

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

} // namespace

AnalysisScreen::AnalysisScreen(ui::ScreenContext& context, QWidget* parent)
    : RequestScreen(context, QStringLiteral("f_loan_req_j1"), parent) {
  setWindowTitle(QStringLiteral("คำร้องคำขอกู้     การวิเคราะห์ คำขอกุ้ เงินยืม           ") + context.session.mcompany +
                 QStringLiteral("             วันที่เครื่อง     ") + common::datethai(QDate::currentDate()));
  declareFields(requestSummaryFields() + analysisFields() + fiveYearFields(true));
  // Rows with finish_flag set are shown in pale green, the others in pale red.
  buildList(AnalysisRows, requestColumns(false), 12, 6, [](const data::Record& r) -> std::optional<QColor> {
    return r.logical(QStringLiteral("finish_flag")) ? QColor(200, 255, 200) : QColor(255, 200, 200);
  });
  connect(list(), &RequestList::picked, this, &AnalysisScreen::loadRequest);
  QPushButton* save = button(n("cmdEdit"));
  save->setText(QStringLiteral("ยืนยันการวิเคราะห์"));
  // Removes the connections this screen already has to the button's click, so that a click runs
  // only confirm(). It has to come before the new connect, which it would otherwise remove as
  // well.
  disconnect(save, &QPushButton::clicked, this, nullptr);
  connect(save, &QPushButton::clicked, this, [this] { guarded([this] { confirm(); }); });
  // The number is read from its box when a command runs, not when the screen is built, so printing
  // fetches the request shown at that moment from the database.
  const auto refId = [this] { return fields().text(n("txtRef_id")); };
  const auto request = [this, refId] { return requestRecord(this->context().db, refId()); };
  addCommand("cmdprint", "พิมพ์คำขอกู้เงิน", [this, request] { printLayouts(RequestForms, request()); });
  addDesignCommands(RequestForms, request);
  addCommand("cmdPrint1", "พิมพ์คำขอกู้เงิน (ผู้กู้)", [this, request] { printLayouts(IntakeForms, request()); });
  addDesignCommands(IntakeForms, request);
  addCommand("cmdPrint2", "พิมพ์เอกสารประกอบคำขอกู้เงิน",
             [this, request] { printLayouts({n("loan_req_anal1")}, request()); });
  addDesignCommands({n("loan_req_anal1")}, request);
  // Opt7 must be an OptionGroup. With another kind of control the cast gives null, the connection
  // is not made and resultChosen never runs.
  connect(qobject_cast<ui::OptionGroup*>(control(n("Opt7"))), &ui::OptionGroup::chosen, this, [this] { resultChosen(); });
  fields().clear();
  fields().setValue(n("txtCname"), context.session.PcName);
  idle();
}

// Leaving is allowed only while no request is loaded, so typed answers must first be saved or
// cancelled. Printing follows m_printOn instead of `loaded`.
void AnalysisScreen::applyButtons(bool loaded) {
  keepCycleButtons({n("cmdEdit"), n("cmdCancel"), n("cmdExit")});
  button(n("cmdEdit"))->setEnabled(loaded);
  button(n("cmdCancel"))->setEnabled(loaded);
  allowExit(!loaded);
  for (const char* name : {"cmdprint", "cmdPrint1", "cmdPrint2"})
    control(n(name))->setEnabled(m_printOn);
}

void AnalysisScreen::idle() {
  cancelRecord();
  // The answers and the analysed terms take a choice in every state.
  fields().setReadOnly(false);
  m_loaded = -1;
  applyButtons(false);
}

// Result 2 is not accepted on this screen: a message is shown and the choice is emptied. If the
// emptying raises the signal again, the first test ends that call, because the text is no longer
// "2".
void AnalysisScreen::resultChosen() {
  if (fields().text(n("Opt7")) != n("2"))
    return;
  context().prompter.stop(QStringLiteral("การเพิ่มคำขอกู้ ไม่ควรไม่อนุมัติ  ควรรออนุมัติ"), msg::NumberTakenTitle);
  fields().setValue(n("Opt7"), QString());
  if (button(n("cmdCancel"))->isEnabled())
    button(n("cmdCancel"))->setFocus(Qt::OtherFocusReason);
}

void AnalysisScreen::loadRequest(int row) {
  if (row < 0 || row >= table().size())
    return;
  m_loaded = row;
  pickRow(row);
  fields().setReadOnly(false);
  // Printing needs a stored result of 1; one that is chosen but not yet saved does not count. This
  // is set before applyButtons, which reads it.
  m_printOn = table().row(row).integer(n("qstu7")) == 1;
  list()->setLoaded(table().row(row).text(n("rid")));
  applyButtons(true);
}

void AnalysisScreen::confirm() {
  if (m_loaded < 0)
    return;
  // Taken once before saving, so the message below can name the record number whatever the reload
  // does to the boxes.
  const data::Record request = typed();
  if (const SaveResult refused = saveAnalysis(context().db, table(), request, QDateTime::currentDateTime(), resolver())) {
    // Nothing typed is lost: the request stays loaded to be mended and saved again.
    showRefusal(*refused);
    return;
  }
  ui::tellSaved(this, request.text(n("rid")));
  // Reloading comes before idle(), which shows the list's current row again and so should find the
  // new rows.
  reloadList(n("rid"));
  idle();
}

void AnalysisScreen::cancelPressed() {
  // No, Escape included, leaves the request loaded with what was typed.
  if (m_loaded < 0 || !confirmCancel())
    return;
  // Going idle shows the list's current row again: the emptying comes after it.
  idle();
  // The process description and the net incomes before debt service stay.
  QStringList boxes{n("txtRid"),    n("txtmdate"), n("txtRef_id"), n("txtProjName"), n("txtFarmer"), n("txtSex"),
                    n("txtFirstname"), n("txtLastname"), n("txtLoan0"), n("txtRate0"), n("txtYear0"), n("txtPay0"),
                    n("txtAyear"),  n("txtApay"),  n("txtPlant1"), n("txtAnimal"),   n("txtFish")};
  // The analysis answers are emptied too, along with the forty boxes txtY11 to txtY58 that the
  // loop adds, eight for each of five years.
  boxes << AnalysisOptions;
  for (int year = 1; year <= 5; ++year)
    for (int row = 1; row <= 8; ++row)
      boxes << QStringLiteral("txtY%1%2").arg(year).arg(row);
  emptyBoxes(boxes);
}

} // namespace requests
