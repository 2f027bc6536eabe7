/*
 * Shows the requests that await approval, takes the decision on one of them and hands an approved
 * one over to a contract. Picking a row sets the loaded row and the flags for saving, transferring
 * and locking; applyButtons() turns these into enabled or disabled controls, so a change of a flag
 * shows only after a call to it. Saving and transferring go through free functions that answer
 * with a refusal or a result, and the list is read again once a decision is stored or a transfer
 * was tried.
 */
#include "requests/screens/approval_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "requests/request_prints.h"
#include "requests/request_records.h"
#include "requests/screens/request_fields.h"
#include "requests/transfer.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"

#include "ui/fields/option_group.h"
#include "ui/status_line.h"

#include <QPushButton>

namespace requests {

using ui::beside;
using ui::bound;
using ui::FieldKind;
namespace msg = common::messages;

namespace {

// For control and column names in plain ASCII: Thai text passed through here would be read byte by
// byte as Latin-1 and come out garbled.
QString n(const char* name) { return QString::fromLatin1(name); }

QList<ui::FieldSpec> decisionFields() {
  return ui::inGroup(QStringLiteral("ผลอนุมัติคำขอ"), {
      optionGroup("Opt0", "ผลอนุมัติคำขอ", "y_n", {QStringLiteral("รออนุมัติ"), QStringLiteral("ไม่อนุมัติ"), QStringLiteral("อนุมัติ")}),
      beside(bound("txtYn_d", "วันที่อนุมัติ", "yn_d", FieldKind::Date)),
      optionGroup("Opt8", "ผู้อนุมัติ", "qstu8",
                  {QStringLiteral("Brantel."), QStringLiteral("Pelmir."), QStringLiteral("Corvish."), QStringLiteral("Orvane.")}),
      beside(bound("txtYn_d1", "วันที่อนุมัติ", "yn_d1", FieldKind::Date)),
      bound("txtRef_id1", "มติครั้งที่", "ref_id1"),
      bound("txtLoan1", "วงเงินกู้", "loan1", FieldKind::Amount),
      beside(bound("txtRate1", "อัตราดอกเบี้ย", "rate1", FieldKind::Amount)),
      bound("txtYear1", "กำหนดงวดชำระคืน (งวด)", "year1", FieldKind::Integer),
      beside(bound("txtPay1", "ชำระคืนงวดละ", "pay1", FieldKind::Amount)),
  });
}

} // namespace

ApprovalScreen::ApprovalScreen(ui::ScreenContext& context, QWidget* parent)
    : RequestScreen(context, QStringLiteral("f_loan_req_j2"), parent) {
  setWindowTitle(QStringLiteral("คำร้อง - คำขอกู้เงินยืม") + QString(11, QLatin1Char(' ')) + context.session.mcompany +
                 QString(13, QLatin1Char(' ')) + QStringLiteral("วันที่เครื่อง") + QString(5, QLatin1Char(' ')) +
                 common::datethai(QDate::currentDate()));
  // The approver sees the analysis but does not alter it: the flag is set on this screen's own
  // copy of the specs, before they are declared.
  QList<ui::FieldSpec> analysis = analysisFields();
  for (ui::FieldSpec& field : analysis)
    field.alwaysReadOnly = true;
  declareFields(requestSummaryFields() + analysis + decisionFields());
  buildList(ApprovalRows, requestColumns(false), 12, 13, [](const data::Record& r) -> std::optional<QColor> {
    // Waiting is green and approved blue here, while the details screen paints approved green and
    // waiting red. Any other value leaves the row uncoloured.
    switch (r.integer(QStringLiteral("y_n"))) {
    case Waiting:
      return QColor(200, 255, 200);
    case Rejected:
      return QColor(255, 200, 200);
    case Approved:
      return QColor(200, 200, 255);
    default:
      return std::nullopt;
    }
  });
  connect(list(), &RequestList::picked, this, &ApprovalScreen::loadRequest);
  QPushButton* save = button(n("cmdSave"));
  save->setText(QStringLiteral("ยืนยันอนุมัติ"));
  // Drops the connections made so far from this button to the screen, so that a press runs
  // saveDecision() alone and not an earlier handler as well.
  disconnect(save, &QPushButton::clicked, this, nullptr);
  connect(save, &QPushButton::clicked, this, [this] { guarded([this] { saveDecision(); }); });
  addCommand("cmdSanya", "ยืนยันการโอนเข้าหนังสือสัญญา", [this] { transfer(); });
  const auto refId = [this] { return fields().text(n("txtRef_id")); };
  // Runs at the press of a button, so the prints follow the number in the box at that moment. The
  // this-> is needed because the constructor's parameter hides the method of the same name.
  const auto request = [this, refId] { return requestRecord(this->context().db, refId()); };
  addCommand("cmdprin", "พิมพ์คำขอกู้เงิน", [this, request] { printLayouts(RequestForms, request()); });
  addDesignCommands(RequestForms, request);
  addCommand("Mycommandbuttom1", "พิมพ์คำขอกู้เงิน (ผู้กู้)", [this, request] { printLayouts(IntakeForms, request()); });
  addDesignCommands(IntakeForms, request);
  connect(qobject_cast<ui::OptionGroup*>(control(n("Opt0"))), &ui::OptionGroup::chosen, this, [this] { decisionChosen(); });
  for (const char* date : {"txtYn_d", "txtYn_d1"})
    hooks().onEnter(control(n(date)), [this, date] {
      // The machine date is proposed only into an empty box: a stored date stays.
      if (!ui::isFieldReadOnly(control(n(date))) && !fields().value(n(date)).toDate().isValid())
        fields().setValue(n(date), QDate::currentDate());
    });
  fields().clear();
  fields().setValue(n("txtCname"), context.session.PcName);
  cancelRecord();
  // Opens the boxes as a whole, so the approval date has to be locked after this line, not before
  // it.
  fields().setReadOnly(false);
  ui::setFieldReadOnly(control(n("txtYn_d")), true);
  applyButtons();
}

void ApprovalScreen::applyButtons() {
  keepCycleButtons({n("cmdSave"), n("cmdCancel"), n("cmdExit")});
  button(n("cmdSave"))->setEnabled(m_saveOn);
  button(n("cmdCancel"))->setEnabled(m_loaded >= 0);
  allowExit(m_loaded < 0);
  control(n("cmdSanya"))->setEnabled(m_transferOn);
  list()->setEnabled(!m_locked);
}

// The option texts count the captions of Opt0 from 1. "1", waiting, empties the approval date and
// locks it; "2" and "3" open it; no choice leaves it as it was. "3" also turns saving on, so a
// request that loadRequest() found already approved can be saved again once approval is chosen.
void ApprovalScreen::decisionChosen() {
  const QString decision = fields().text(n("Opt0"));
  if (decision == n("1")) {
    fields().setValue(n("txtYn_d"), QDate());
    ui::setFieldReadOnly(control(n("txtYn_d")), true);
  } else if (!decision.isEmpty()) {
    ui::setFieldReadOnly(control(n("txtYn_d")), false);
  }
  if (decision == n("3"))
    m_saveOn = true;
  applyButtons();
  if (m_transferOn)
    control(n("cmdSanya"))->setFocus(Qt::OtherFocusReason);
}

void ApprovalScreen::loadRequest(int row) {
  if (m_locked || row < 0 || row >= table().size())
    return;
  // Opening the boxes below would open the date as well, so its lock is remembered first and put
  // back afterwards.
  const bool dateReadOnly = ui::isFieldReadOnly(control(n("txtYn_d")));
  m_loaded = row;
  pickRow(row);
  fields().setReadOnly(false);
  ui::setFieldReadOnly(control(n("txtYn_d")), dateReadOnly);
  const data::Record& r = table().row(row);
  const bool approved = r.integer(n("y_n")) == Approved;
  // After a load at most one of the two is on: a waiting request can be saved, an approved one not
  // yet transferred can be transferred, and one already transferred allows neither.
  m_transferOn = approved && !isTransferred(r);
  m_saveOn = !approved;
  m_locked = true;
  list()->setLoaded(r.text(n("rid")));
  applyButtons();
}

void ApprovalScreen::saveDecision() {
  const data::Record request = typed();
  if (const SaveResult refused =
          saveApproval(context().db, table(), request, QDateTime::currentDateTime(), resolver())) {
    // Nothing typed is lost: the request stays loaded to be mended and saved again.
    showRefusal(*refused);
    return;
  }
  ui::tellSaved(this, request.text(n("rid")));
  // The stored decision is what the boxes show: nothing is left unsaved, so
  // Exit leaves without a question.
  const bool dateReadOnly = ui::isFieldReadOnly(control(n("txtYn_d")));
  cancelRecord();
  fields().setReadOnly(false);
  ui::setFieldReadOnly(control(n("txtYn_d")), dateReadOnly);
  emptyBoxes({n("txtRid"), n("txtmdate"), n("txtProjName"), n("txtFarmer"), n("txtSex"), n("txtFirstname"),
              n("txtLastname")});
  // With no row loaded closeRefusal() no longer holds the window, but m_locked stays set, so the
  // list takes no further pick.
  m_loaded = -1;
  m_saveOn = false;
  reloadList();
  list()->setLoaded({});
  applyButtons();
}

void ApprovalScreen::transfer() {
  const TransferResult result = transferRequest(context().db, context().session, fields().text(n("txtRid")),
                                                fields().text(n("txtRef_id")), QDateTime::currentDateTime(), resolver());
  if (result.refusal)
    showRefusal(*result.refusal);
  else
    ui::tellStatus(this, QStringLiteral("โอนเข้าหนังสือสัญญาแล้ว สัญญาเลขที่ %1 เลขที่บันทึก %2")
                             .arg(result.numbers.contract, result.numbers.pending));
  // Reached after a refusal too: either way the transfer button goes off and Exit opens.
  m_transferOn = false;
  m_loaded = -1;
  reloadList();
  applyButtons();
}

void ApprovalScreen::cancelPressed() {
  // No, Escape included, leaves the request loaded with what was typed.
  if (m_loaded < 0 || !confirmCancel())
    return;
  emptyBoxes(QStringList{n("txtRid"), n("txtmdate"), n("txtRef_id"), n("txtProjName"), n("txtFarmer"), n("txtSex"),
                         n("txtFirstname"), n("txtLastname"), n("txtLoan0"), n("txtRate0"), n("txtYear0"), n("txtPay0")}
             << AnalysisOptions);
  list()->setLoaded({});
  m_loaded = -1;
  m_transferOn = false;
  m_locked = false;
  applyButtons();
}

std::optional<QString> ApprovalScreen::closeRefusal() const {
  if (m_locked && m_loaded >= 0)
    return msg::CloseRefused;
  return RequestScreen::closeRefusal();
}

} // namespace requests
