/*
 * Runs the entry of one follow-up note on a loan contract, from a proposed number to a stored row.
 * Hooks on entering and leaving boxes drive it: leaving the number box accepts the number and
 * moves on to the date, and leaving the date box heads the note text. A contract picked from the
 * list fills the contract boxes, then the borrower's boxes through the contract's key. The boxes
 * hold the note until saveNote gathers, checks and stores it, after which the screen is cleared
 * for the next number.
 */
#include "maintenance/screens/follow_up_screen.h"


#include "common/messages.h"
#include "common/screen_title.h"
#include "common/thai_calendar.h"
#include "contracts/screens/contract_list.h"
#include "contracts/screens/field_declarations.h"
#include "data/office_settings.h"
#include "data/table.h"
#include "maintenance/follow_up.h"
#include "maintenance/screens/button_row.h"
#include "ui/fields/form_area.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/grid_size.h"
#include "ui/pending_work.h"
#include "ui/status_line.h"

#include <QCloseEvent>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace maintenance {

namespace msg = common::messages;
using contracts::bound;
using contracts::unbound;
using ui::beside;
using ui::FieldKind;
using ui::inGroup;

namespace {

// The exit question set here is the same text exitNotes and closeEvent ask, so the clerk meets one
// wording on the different ways out.
ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::Save;
  o.cancel = ui::CancelKind::Discarding;
  o.exitQuestion = msg::ExitEdit;
  return o;
}

// The boxes clearEntry empties between notes. The office boxes (txtPv_code, txtProvince,
// txtRef_year, txtCname) are left out on purpose: the constructor fills them once and they must
// outlast a saved or cancelled note. A name listed here must also be declared in the constructor,
// because clearEntry looks up its kind without a null check.
const char* const EntryControls[] = {"txtRid",   "txtmdate",  "txtRentno",    "txtRentdate", "txtMindex",
                                     "txtPlan",  "txtProjcode", "txtProjname", "txtFarmer",  "txtSex",
                                     "txtFirstname", "txtLastname", "txtAddress", "txtNo",   "txtMoo",
                                     "txtTbone", "txtAphur",  "txtJwat",      "txtPostal",   "edtActivity"};

} // namespace

FollowUpScreen::FollowUpScreen(ui::ScreenContext& context, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_recm")), cycle(), parent) {
  setObjectName(QStringLiteral("f_loan_act_ad"));
  // Runs before the session is read below for the title and the office boxes.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
  const common::Session& s = context.session;
  setWindowTitle(QStringLiteral("บันทึกการติดตามการกู้ยืมเงิน") + QString(11, QLatin1Char(' ')) + s.mcompany +
                 QString(13, QLatin1Char(' ')) + QStringLiteral("วันที่เครื่อง") + QString(5, QLatin1Char(' ')) +
                 common::datethai(QDate::currentDate()));

  // Built apart from the list below because the mask has to be set on the finished declaration.
  ui::FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  ui::FieldLayout arrangement;
  arrangement.hidden = {QStringLiteral("txtCname")};
  // Bound boxes name a column of loan_recm. Unbound ones have no column: the contract date, the
  // plan and the borrower's boxes show data of the contract and do not go into the note that
  // saveNote builds.
  declareFields(
      inGroup(QStringLiteral("การบันทึก"), {
          bound("txtRid", "เลขที่บันทึก", "rid"),
          beside(bound("txtmdate", "วันที่", "mdate", FieldKind::Date)),
          bound("txtPv_code", "สำนักงาน", "pv_code", FieldKind::Text, true),
          beside(unbound("txtProvince", "", FieldKind::Text, true, 50)),
          beside(bound("txtRef_year", "ปีงบประมาณ", "ref_year", FieldKind::Text, true)),
          unbound("txtCname", "", FieldKind::Text, true, 70),
      }) +
      inGroup(QStringLiteral("สัญญา"), {
          bound("txtRentno", "สัญญาเลขที่", "rentno"),
          beside(unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date, true)),
          bound("txtMindex", "อ้างอิง", "mindex"),
          beside(unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2)),
          bound("txtProjcode", "โครงการ", "projcode", FieldKind::Text, true),
          bound("txtProjname", "ชื่อโครงการ", "projname", FieldKind::Text, true),
      }) +
      inGroup(QStringLiteral("ผู้กู้"), {
          farmer,
          unbound("txtSex", "คำนำหน้า", FieldKind::Text, true, 10),
          beside(unbound("txtFirstname", "ชื่อ", FieldKind::Text, true, 20)),
          beside(unbound("txtLastname", "นามสกุล", FieldKind::Text, true, 20)),
          unbound("txtAddress", "ที่อยู่", FieldKind::Text, true, 100),
          unbound("txtNo", "เลขที่", FieldKind::Text, true, 10),
          beside(unbound("txtMoo", "หมู่", FieldKind::Text, true, 2)),
          beside(unbound("txtTbone", "ตำบล", FieldKind::Text, true, 20)),
          unbound("txtAphur", "อำเภอ", FieldKind::Text, true, 20),
          beside(unbound("txtJwat", "จังหวัด", FieldKind::Text, true, 20)),
          beside(unbound("txtPostal", "รหัสไปรษณีย์", FieldKind::Text, true, 10)),
      }) +
      inGroup(QStringLiteral("การติดตาม"), {bound("edtActivity", "คำอธิบาย", "activity", FieldKind::Memo)}),
      arrangement);

  // The buffer has to exist before the list, which is constructed on it. It is loaded once here,
  // so the list shows the contracts as they stood when the screen opened.
  m_contracts = std::make_unique<data::TableBuffer>(context.db, QStringLiteral("loan_rec"));
  m_contracts->load();
  m_list = new contracts::ContractList(*m_contracts,
                                       {{QStringLiteral("rentno"), QStringLiteral("เลขที่สัญญา"), true},
                                        {QStringLiteral("rentdate"), QStringLiteral("วันที่สัญญา"), true},
                                        {QStringLiteral("projname"), QStringLiteral("ชื่อโครงการ"), true},
                                        {QStringLiteral("mindex"), QStringLiteral("อ้างอิง"), true},
                                        {QStringLiteral("plan"), QStringLiteral("แผนปี"), true}},
                                       this);
  m_list->setObjectName(QStringLiteral("Grid2"));
  ui::fitGrid(m_list);
  m_list->hide();
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addWidget(m_list);
  connect(m_list, &contracts::ContractList::picked, this, &FollowUpScreen::pickContract);

  auto* save = new ui::mycommandbuttom(QStringLiteral("cmdadd"), QStringLiteral("ยืนยันการเพิ่ม"), this);
  addToButtonRow(this, {save});
  connect(save, &QPushButton::clicked, this, &FollowUpScreen::saveNote);
  // Cuts the connections from these two buttons to this object, so that a click runs cancelNote or
  // exitNotes alone. This must come before the connects below: a disconnect without a named slot
  // would remove those as well.
  for (const char* name : {"cmdCancel", "cmdExit"})
    disconnect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &FollowUpScreen::cancelNote);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &FollowUpScreen::exitNotes);

  m_hooks = new ui::FocusHooks(this);
  m_hooks->onEnter(control(QStringLiteral("txtRid")), [this] { proposeNumber(); });
  m_hooks->onLeave(control(QStringLiteral("txtRid")), [this] { numberLeft(); });
  // Entering the date box puts today's date in, over a date that was there before.
  m_hooks->onEnter(control(QStringLiteral("txtmdate")), [this] { fields().setValue(QStringLiteral("txtmdate"), QDate::currentDate()); });
  m_hooks->onLeave(control(QStringLiteral("txtmdate")), [this] { dateLeft(); });
  // Entering the note box is the one place that switches the save button on; Exit keeps the state
  // it has.
  m_hooks->onEnter(control(QStringLiteral("edtActivity")), [this] { setButtons(true, true, button(QStringLiteral("cmdExit"))->isEnabled()); });
  m_hooks->onEnter(control(QStringLiteral("txtRentno")), [this] {
    m_list->orderBy(QStringLiteral("rentno"));
    m_list->show();
  });
  // textEdited fires for typing but not when code sets the text, so the fill in pickContract does
  // not move the list. The first row whose number begins with the typed text becomes current:
  // typing "12" stops at the first "12...". Empty text or no match clears the current row.
  connect(qobject_cast<QLineEdit*>(control(QStringLiteral("txtRentno"))), &QLineEdit::textEdited, this, [this](const QString& typed) {
    for (int i = 0; i < m_contracts->size(); ++i)
      if (!typed.isEmpty() && m_contracts->row(i).text(QStringLiteral("rentno")).startsWith(typed)) {
        m_list->setCurrentRow(i);
        return;
      }
    m_list->setCurrentRow(-1);
  });
  // Leaving either box looks the borrower up, but the search goes by txtMindex in both cases; a
  // contract number typed without a key finds nobody.
  m_hooks->onLeave(control(QStringLiteral("txtRentno")), [this] { lookUpContract(); });
  m_hooks->onLeave(control(QStringLiteral("txtMindex")), [this] { lookUpContract(); });

  loadRows(data::TableBuffer::NoRows);
  setreadonly(false);
  // The note is stored through cmdadd and saveNote, so these record buttons stay out of sight.
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdSave", "cmdDelete"})
    button(QString::fromLatin1(name))->setVisible(false);
  for (const char* name : {"cmdCancel", "cmdExit"})
    button(QString::fromLatin1(name))->setVisible(true);
  // Empties the entry boxes and leaves the office boxes alone, so those are filled right after it
  // and not again later.
  clearEntry();
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
  fields().setValue(QStringLiteral("txtProvince"), s.tprovince);
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode);
  fields().setValue(QStringLiteral("txtRef_year"), s.mref_year);
  setButtons(false, false, true);
  focus(QStringLiteral("txtRid"));
  // The cursor put there before the window shows proposes nothing by itself.
  proposeNumber();
}

FollowUpScreen::~FollowUpScreen() = default;

// Looks among the declared fields first, then among the child widgets by object name, which is how
// setButtons reaches cmdadd. The result is null for an unknown name; focus checks for that, while
// setButtons relies on the button being there.
QWidget* FollowUpScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<FollowUpScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

// The number is worked out before the box is touched, so when the database fails the box keeps
// what it held and the clerk sees the message. A proposed number can still be refused at saving,
// which saveNote handles by proposing another.
void FollowUpScreen::proposeNumber() {
  try {
    fields().setValue(QStringLiteral("txtRid"),
                      nextNoteNumber(context().db, context().session.gcode, QDate::currentDate()));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

// Decides what becomes of the number when the cursor leaves the box. An empty number opens
// nothing. For a stored one the clerk is asked: Yes returns to the box with a new proposal, No
// empties the whole entry. A number not yet stored opens the entry.
void FollowUpScreen::numberLeft() {
  const QString rid = fields().text(QStringLiteral("txtRid"));
  if (rid.isEmpty())
    return;
  if (noteNumberStored(context().db, rid)) {
    if (context().prompter.confirm(msg::NumberTyped, msg::NumberTypedTitle)) {
      focus(QStringLiteral("txtRid"));
      proposeNumber();
    } else {
      clearEntry();
    }
    return;
  }
  m_open = true;
  button(QStringLiteral("cmdCancel"))->setEnabled(true);
  // Moving to the date box runs its enter hook, which fills in today's date.
  focus(QStringLiteral("txtmdate"));
}

void FollowUpScreen::dateLeft() {
  const QDate day = fields().value(QStringLiteral("txtmdate")).toDate();
  // The date heads a note only while nothing is written: leaving the box again keeps the note.
  if (day.isValid() && fields().value(QStringLiteral("edtActivity")).toString().trimmed().isEmpty())
    fields().setValue(QStringLiteral("edtActivity"), noteDateText(day) + QLatin1Char(' '));
  // Save stays as it was, Cancel comes on and Exit goes off: from here the entry is ended by
  // saving or cancelling.
  setButtons(control(QStringLiteral("cmdadd"))->isEnabled(), true, false);
}

// Rows outside the buffer, such as -1 for no row, are ignored before the buffer is read.
void FollowUpScreen::pickContract(int row) {
  if (row < 0 || row >= m_contracts->size())
    return;
  const data::Record& c = m_contracts->row(row);
  fields().setValue(QStringLiteral("txtRentno"), c.text(QStringLiteral("rentno")));
  fields().setValue(QStringLiteral("txtRentdate"), c.date(QStringLiteral("rentdate")));
  fields().setValue(QStringLiteral("txtMindex"), c.text(QStringLiteral("mindex")));
  fields().setValue(QStringLiteral("txtPlan"), c.text(QStringLiteral("plan")));
  fields().setValue(QStringLiteral("txtProjcode"), c.text(QStringLiteral("projcode")));
  fields().setValue(QStringLiteral("txtProjname"), c.text(QStringLiteral("projname")));
  m_list->hide();
  // Must follow the fill of txtMindex, because the look-up takes its key from that box.
  lookUpContract();
  focus(QStringLiteral("txtMindex"));
}

// Reads the contract afresh from loan_rec by its key and copies the borrower's data. With an empty
// or unknown key the boxes keep what they show.
void FollowUpScreen::lookUpContract() {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  if (key.isEmpty())
    return;
  const auto contract = data::Table(context().db, QStringLiteral("loan_rec")).first(QStringLiteral("mindex = ?"), {key});
  if (!contract)
    return;
  for (const char* f : {"farmer", "sex", "firstname", "lastname", "address", "no", "moo", "tbone", "aphur", "jwat", "postal"}) {
    // Box names follow from the column names: "farmer" becomes "txt" + "F" + "armer", that is
    // txtFarmer. A column added to the list needs a declared box named this way.
    const QString field = QString::fromLatin1(f);
    fields().setValue(QStringLiteral("txt") + field.left(1).toUpper() + field.mid(1), contract->text(field));
  }
}

// Gathers the note from the boxes, except for the year and the office code, which come from the
// session. The boxes are emptied after a successful save and not before, so a failure leaves the
// text of the note on the screen.
void FollowUpScreen::saveNote() {
  FollowUpNote note;
  note.rid = fields().value(QStringLiteral("txtRid")).toString();
  note.mdate = fields().value(QStringLiteral("txtmdate")).toDate();
  note.refYear = context().session.mref_year;
  note.projcode = fields().text(QStringLiteral("txtProjcode"));
  note.projname = fields().text(QStringLiteral("txtProjname"));
  note.rentno = fields().text(QStringLiteral("txtRentno"));
  note.mindex = fields().value(QStringLiteral("txtMindex")).toString();
  note.pvCode = context().session.gcode;
  note.activity = fields().value(QStringLiteral("edtActivity")).toString();
  if (const auto failure = checkNote(note)) {
    context().prompter.stop(failure->message, msg::CheckTitle);
    // The failure names the control at fault, so the cursor goes back to the box to be corrected.
    // Save is switched off until the note box is entered again.
    ui::putCursorBack(control(failure->control));
    setButtons(false, false, true);
    return;
  }
  try {
    // The namespace is needed: inside the class a plain saveNote would find the method itself.
    maintenance::saveNote(context().db, note, context().session.stampUserId(), QDateTime::currentDateTime());
  } catch (const data::CheckRefused& refused) {
    context().prompter.stop(refused.message(), msg::NumberTakenTitle);
    focus(QStringLiteral("txtRid"));
    // Replaces the refused number alone; the date, contract and text stay for another try.
    proposeNumber();
    return;
  } catch (const data::DataError& e) {
    // Nothing typed goes: the clerk can save again.
    context().prompter.stop(msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle);
    return;
  }
  // The number comes from the gathered note, so it does not depend on the boxes cleared next.
  ui::tellSaved(this, note.rid.trimmed());
  clearEntry();
  setButtons(false, false, true);
  focus(QStringLiteral("txtRid"));
  proposeNumber();
}

void FollowUpScreen::cancelNote() {
  // No, Escape included, leaves the note and the buttons as they were.
  if (!confirmCancel())
    return;
  clearEntry();
  focus(QStringLiteral("txtRid"));
  proposeNumber();
  // Set last, because moving the cursor can run the hooks of the boxes, and dateLeft changes the
  // button states.
  setButtons(false, false, true);
}

bool FollowUpScreen::notesTyped() {
  // An accepted number, or a contract named, with no note typed is no work to lose.
  return !fields().value(QStringLiteral("edtActivity")).toString().trimmed().isEmpty();
}

void FollowUpScreen::exitNotes() {
  if (notesTyped() && !ui::confirmDropping(context().prompter, msg::ExitEdit))
    return;
  // Set before leaving, so that closeEvent accepts the close without putting the same question a
  // second time.
  m_leaving = true;
  leaveScreen();
}

// Guards a close that does not come through exitNotes, such as the window's own close button.
// Ignoring the event keeps the window open with the note.
void FollowUpScreen::closeEvent(QCloseEvent* event) {
  if (!m_leaving && notesTyped() && !ui::confirmDropping(context().prompter, msg::ExitEdit)) {
    event->ignore();
    return;
  }
  event->accept();
}

// Date boxes get an invalid date and the others an empty text, so the value matches the kind of
// the box. Also marks the entry as closed until the next number is accepted.
void FollowUpScreen::clearEntry() {
  for (const char* name : EntryControls) {
    const QString control = QString::fromLatin1(name);
    const ui::FieldKind kind = fields().declared(control)->kind;
    fields().setValue(control, kind == FieldKind::Date ? QVariant(QDate()) : QVariant(QString()));
  }
  m_open = false;
}

void FollowUpScreen::setButtons(bool save, bool cancel, bool exit) {
  control(QStringLiteral("cmdadd"))->setEnabled(save);
  button(QStringLiteral("cmdCancel"))->setEnabled(cancel);
  allowExit(exit);
}

void FollowUpScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

} // namespace maintenance
