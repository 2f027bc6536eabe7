/*
 * Holds one loan request at a time and decides from three members what can be done with it:
 * m_entry while a new request is typed, m_proposing after a new one was saved, and m_loaded, a row
 * of table(), while a listed one is open. Much of the filling happens as the cursor enters or
 * leaves a box, through the hooks set in connectHandlers(). save() hands the boxes to
 * receiveRequest or reconfirmRequest according to those members. applyButtons() turns the members
 * into enabled buttons and writable boxes, so it has to run after they change.
 */
#include "requests/screens/intake_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "members/member_prints.h"
#include "members/screens/member_window_list.h"
#include "members/screens/quick_add.h"
#include "requests/request_numbers.h"
#include "requests/request_prints.h"
#include "requests/request_records.h"
#include "ui/fields/form_area.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"
#include "ui/status_line.h"
#include "data/buffer.h"
#include "data/table.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTableWidget>

namespace requests {

using ui::bound;
using ui::FieldKind;
using ui::unbound;
namespace msg = common::messages;

namespace {

// The digits are what y_n holds; the captions are only shown. Approved, which colours the search
// list, and Waiting, which cancelPressed() writes into Opt0, must keep matching these digits.
QList<ui::Choice> decisions() {
  return {{QStringLiteral("1"), QStringLiteral("รออนุมัติ")}, {QStringLiteral("2"), QStringLiteral("ไม่อนุมัติ")},
          {QStringLiteral("3"), QStringLiteral("อนุมัติ")}};
}

// The boxes Add and a completed save empty.
const QStringList EntryBoxes{
    QStringLiteral("txtRid"),     QStringLiteral("txtmdate"),  QStringLiteral("txtRef_id"),    QStringLiteral("txtRef_name"),
    QStringLiteral("txtcmonth"),  QStringLiteral("txtItem"),   QStringLiteral("txtFarmer"),    QStringLiteral("txtSex"),
    QStringLiteral("txtFirstname"), QStringLiteral("txtLastname"), QStringLiteral("txtAddress"), QStringLiteral("txtNo"),
    QStringLiteral("txtMoo"),     QStringLiteral("txtTbone"),  QStringLiteral("txtAphur"),     QStringLiteral("txtJwat"),
    QStringLiteral("txtPostal")};

} // namespace

// Boxes and lists are built before connectHandlers(), which looks boxes up by name and uses
// m_memberWindow as the receiver of a signal.
IntakeScreen::IntakeScreen(ui::ScreenContext& context, QWidget* parent)
    : RequestScreen(context, QStringLiteral("f_loan_req_jo"), parent) {
  const common::Session& s = context.session;
  setWindowTitle(QStringLiteral("เพิ่ม คำขอกู้เงิน  พิมพ์เอกสารคำขอกู้") + QString(12, QLatin1Char(' ')) + s.mcompany +
                 QString(13, QLatin1Char(' ')) + QStringLiteral("วันที่เครื่อง") + QString(5, QLatin1Char(' ')) +
                 common::datethai(QDate::currentDate()));
  // The mask takes 13 digits in groups of 1, 4, 5, 2 and 1. The box is bound to no column, so
  // boxes() adds its value to the record to be saved and loadRequest() fills it separately.
  ui::FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  ui::FieldSpec decision = bound("Opt0", "สถานะ", "y_n", FieldKind::Option, true);
  decision.choices = decisions;
  using ui::beside;
  using ui::inGroup;
  declareFields(
      inGroup(QStringLiteral("เลขที่คำขอกู้"), {
          bound("txtRid", "เลขที่บันทึก", "rid"),
          beside(bound("txtmdate", "วันที่ขอกู้", "mdate", FieldKind::Date)),
          bound("txtcmonth", "อ้างถึง", "cmonth", FieldKind::Text, true),
          beside(bound("txtRef_id", "เลขที่คำขอกู้", "ref_id")),
          bound("txtItem", "ลำดับ", "item", FieldKind::Text, true),
          beside(bound("txtRef_name", "อ้างถึง - เดือน", "ref_name", FieldKind::Text, true)),
          decision,
          beside(bound("txtYn_d", "วันที่อนุมัติ", "yn_d", FieldKind::Date, true)),
      }) +
      inGroup(QStringLiteral("ผู้ขอกู้"), {
          farmer,
          bound("txtSex", "คำนำหน้า", "sex", FieldKind::Text, true),
          beside(bound("txtFirstname", "ชื่อ", "firstname", FieldKind::Text, true)),
          beside(bound("txtLastname", "นามสกุล", "lastname", FieldKind::Text, true)),
          bound("txtAddress", "ที่อยู่", "address", FieldKind::Text, true),
          bound("txtNo", "เลขที่", "no", FieldKind::Text, true),
          beside(bound("txtMoo", "หมู่", "moo", FieldKind::Text, true)),
          bound("txtTbone", "ตำบล", "tbone", FieldKind::Text, true),
          beside(bound("txtAphur", "อำเภอ", "aphur", FieldKind::Text, true)),
          bound("txtJwat", "จังหวัด", "jwat", FieldKind::Text, true),
          beside(bound("txtPostal", "รหัสไปรษณีย์", "postal")),
          bound("txtAge", "อายุ (ปี)", "age", FieldKind::Amount),
          beside(bound("txtF_nation", "สัญชาติ", "f_nation")),
          bound("txtF_amphur", "ออกให้ที่อำเภอ", "f_amphur", FieldKind::Text, true),
          beside(bound("txtF_jwat", "จังหวัด", "f_jwat", FieldKind::Text, true)),
      }) +
      inGroup(QStringLiteral("ค้นหา"), {unbound("Edit1", "ค้นหาเลขคำขอกู้", FieldKind::Text, false, 8)}) +
      inGroup(QStringLiteral("สำนักงาน"), {
          unbound("txtRef_name1", "ผู้ออกคำขอกู้", FieldKind::Text, false, 40),
          beside(unbound("txtCname", "ผู้บันทึก", FieldKind::Text, true, 40)),
          unbound("txtProvince", "จังหวัด", FieldKind::Text, true, 30),
          beside(unbound("txtPv_code", "รหัสสำนักงาน", FieldKind::Text, true, 4)),
          beside(unbound("txtRef_year", "ปีงบประมาณ", FieldKind::Text, true, 4)),
      }));
  declareNumber({QStringLiteral("txtRid"), QStringLiteral("rid"), QString(),
                 [this] { return recordPrefix(this->context().session.gcode, QDate::currentDate()); }, 5,
                 QStringLiteral("รหัสบันทึกนี้มีแล้ว"), msg::NumberTakenTitle});
  buildList(IntakeRows, requestColumns(true), 12, 6, [](const data::Record& r) -> std::optional<QColor> {
    return r.logical(QStringLiteral("finish_flag")) ? QColor(200, 255, 200) : QColor(255, 200, 200);
  });
  connect(list(), &RequestList::picked, this, &IntakeScreen::loadRequest);
  // A second view of the same table() as the main list, so a row number from either one can index
  // table() directly. It stays hidden until the cursor enters Edit1.
  m_search = new RequestList(table(),
                             {{QStringLiteral("ref_id"), QStringLiteral("เลขคำขอกู้")},
                              {QStringLiteral("mdate"), QStringLiteral("วันที่")},
                              {QStringLiteral("farmer"), QStringLiteral("บัตรประชาชน")},
                              {QStringLiteral("name"), QStringLiteral("ชื่อสมาชิก")},
                              {QStringLiteral("cmonth"), QStringLiteral("อ้างถึง")},
                              {QStringLiteral("y_n"), QStringLiteral("สถานะ")}},
                             4, 4, [](const data::Record& r) -> std::optional<QColor> {
                               return r.integer(QStringLiteral("y_n")) == Approved ? QColor(Qt::green) : QColor(Qt::yellow);
                             },
                             this);
  m_search->setObjectName(QStringLiteral("Grid2"));
  ui::fitGrid(m_search);
  m_search->hide();
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addWidget(m_search);
  connect(m_search, &RequestList::picked, this, &IntakeScreen::pickForPrinting);
  m_members = ui::makeSideList(QStringLiteral("lstCus"),
                               {QStringLiteral("เลขบัตรประชาชน"), QStringLiteral("คำนำหน้า"), QStringLiteral("ชื่อ"),
                                QStringLiteral("นามสกุล")},
                               this);
  ui::fitGrid(m_members);
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addWidget(m_members);
  connect(m_members, &QTableWidget::cellClicked, this, [this] { guarded([this] { takeListedMember(); }); });
  m_memberWindow = new members::MemberWindowList(context.db, m_members, [this] { return farmerDigits(); },
                                                 [this](const std::function<void()>& read) { guarded(read); });
  button(QStringLiteral("cmdAddnew"))->setText(QStringLiteral("เพิ่มเลขที่คำขอ"));
  // Drops whatever clicked handler of this screen the button already has; with it still connected,
  // one click would run that handler as well as startEntry().
  disconnect(button(QStringLiteral("cmdAddnew")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdAddnew")), &QPushButton::clicked, this, &IntakeScreen::startEntry);
  addCommand("cmdadd", "ยืนยันการเพิ่ม", [this] { save(); });
  // The print commands find their data by the ID standing in txtFarmer when they are pressed, not
  // by the loaded row. That is why pickForPrinting() can serve them by filling boxes alone.
  addCommand("cmdPrint1", "พิมพ์เอกสารคำขอกู้เงิน",
             [this] { printLayouts(IntakeForms, members::requestForms(this->context().db, farmerDigits())); });
  addCommand("cmdPrint", "พิมพ์เอกสารประกอบคำขอกู้เงิน", [this] {
    printLayouts({QStringLiteral("loan_req_anal0")}, requestAnnex(this->context().db, farmerDigits()));
  });
  addDesignCommands({QStringLiteral("loan_req_anal0")}, [this] { return requestAnnex(this->context().db, farmerDigits()); });
  addCommand("cmdPrint2", "พิมพ์รายละเอียดสมาชิกผู้กู้", [this] {
    printLayouts({QStringLiteral("frm_loan_cus1")}, members::memberRecords(this->context().db, farmerDigits()));
  });
  addDesignCommands({QStringLiteral("frm_loan_cus1")},
                    [this] { return members::memberRecords(this->context().db, farmerDigits()); });
  connectHandlers();
  fields().clear();
  showFixed();
  applyButtons();
}

QString IntakeScreen::farmerDigits() const {
  return const_cast<IntakeScreen*>(this)->fields().value(QStringLiteral("txtFarmer")).toString();
}

// Run again after boxes are emptied or loaded. txtRef_name1 is filled only when empty and is not
// in EntryBoxes, so a name typed there carries over to the following requests.
void IntakeScreen::showFixed() {
  const common::Session& s = context().session;
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
  fields().setValue(QStringLiteral("txtProvince"), s.tprovince.trimmed());
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode.trimmed());
  fields().setValue(QStringLiteral("txtRef_year"), s.mref_year.trimmed());
  if (fields().text(QStringLiteral("txtRef_name1")).isEmpty())
    fields().setValue(QStringLiteral("txtRef_name1"), s.PcName);
}

void IntakeScreen::applyButtons() {
  keepCycleButtons({QStringLiteral("cmdAddnew"), QStringLiteral("cmdCancel"), QStringLiteral("cmdExit")});
  // Add needs a screen with nothing under way. After a new request is saved, m_proposing keeps Add
  // off; leaving txtRid or txtmdate turns Cancel on, and Cancel clears m_proposing, which turns
  // Add on again.
  button(QStringLiteral("cmdAddnew"))->setEnabled(!m_entry && !m_proposing && m_loaded < 0);
  button(QStringLiteral("cmdCancel"))->setEnabled(m_entry || m_loaded >= 0 || (m_proposing && m_proposalLeft));
  allowExit(!m_entry);
  control(QStringLiteral("cmdadd"))->setEnabled(m_saveOn);
  for (const char* name : {"cmdPrint1", "cmdPrint", "cmdPrint2"})
    control(QString::fromLatin1(name))->setEnabled(m_printOn);
  list()->setEnabled(!m_entry);
  // The applicant's boxes take typing from Add until Cancel.
  for (const char* name : {"txtRid", "txtmdate", "txtRef_id", "txtFarmer", "txtF_nation", "txtRef_name1"})
    ui::setFieldReadOnly(control(QString::fromLatin1(name)), !m_entry && !m_proposing);
}

void IntakeScreen::connectHandlers() {
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  hooks().onEnter(c("txtRid"), [this] {
    if (m_entry || m_proposing)
      guarded([this] {
        // A new number is drawn on each return to the box, replacing what stands there, unlike the
        // date and the request number, which are kept once present.
        fields().setValue(QStringLiteral("txtRid"),
                          nextRecordNumber(context().db, context().session.gcode, QDate::currentDate()));
      });
  });
  hooks().onEnter(c("txtmdate"), [this] {
    // The machine date is proposed only into an empty box, so a typed date survives a return to it.
    if ((m_entry || m_proposing) && !fields().value(QStringLiteral("txtmdate")).toDate().isValid())
      fields().setValue(QStringLiteral("txtmdate"), QDate::currentDate());
  });
  for (const char* box : {"txtRid", "txtmdate"})
    hooks().onLeave(c(box), [this] {
      if (m_proposing && !m_proposalLeft) {
        m_proposalLeft = true;
        applyButtons();
      }
    });
  hooks().onEnter(c("txtRef_id"), [this] {
    // A number already there (typed, or proposed before) survives a return to the box.
    if (!m_entry || !fields().text(QStringLiteral("txtRef_id")).isEmpty())
      return;
    guarded([this] {
      // The request number is made for the request date in txtmdate; today stands in only when
      // that box holds no valid date.
      QDate date = fields().value(QStringLiteral("txtmdate")).toDate();
      if (!date.isValid())
        date = QDate::currentDate();
      fields().setValue(QStringLiteral("txtRef_id"), nextRequestNumber(context().db, context().session.gcode, date));
    });
  });
  hooks().onLeave(c("txtRef_id"), [this] {
    if (!m_entry)
      return;
    guarded([this] {
      // Read once, so that item, form and month agree even if midnight passes between the calls.
      const QDate today = QDate::currentDate();
      const QString item = nextItem(context().db, today);
      fields().setValue(QStringLiteral("txtItem"), item);
      fields().setValue(QStringLiteral("txtcmonth"), requestForm(item, today));
      fields().setValue(QStringLiteral("txtRef_name"), common::tmonth(today));
    });
  });
  hooks().onEnter(c("txtFarmer"), [this] {
    if (!m_entry)
      return;
    m_memberWindow->refill();
    m_members->show();
  });
  // Qt sends textEdited for typing only, not when the program sets the text, so fillMember()
  // completing the ID does not make the list follow it.
  connect(qobject_cast<QLineEdit*>(c("txtFarmer")), &QLineEdit::textEdited, m_memberWindow,
          &members::MemberWindowList::followTyped);
  hooks().onEnter(c("txtAge"), [this] { m_members->hide(); });
  hooks().onLeave(c("txtFarmer"), [this] {
    if (m_entry)
      guarded([this] { lookUpMember(); });
  });
  hooks().onLeave(c("txtPostal"), [this] {
    const auto t = [this](const char* name) { return fields().text(QString::fromLatin1(name)); };
    // Rebuilds the whole address line from its six parts once the postal code is left. There is no
    // m_entry test, so this also happens with a listed request open.
    fields().setValue(QStringLiteral("txtAddress"),
                      addressLine(t("txtNo"), t("txtMoo"), t("txtTbone"), t("txtAphur"), t("txtJwat"), t("txtPostal")));
  });
  hooks().onEnter(c("Edit1"), [this] {
    m_search->refresh();
    m_search->show();
  });
  connect(qobject_cast<QLineEdit*>(c("Edit1")), &QLineEdit::textEdited, this, &IntakeScreen::searchTyped);
  hooks().onLeave(c("txtAge"), [this] {
    // After pickForPrinting() neither condition holds, so passing txtAge there does not switch
    // Save on.
    if (m_entry || m_loaded >= 0) {
      m_saveOn = true;
      applyButtons();
    }
  });
}

// Ends in one of three ways: an empty ID opens quick add at once, a registered one fills the
// boxes, an unknown one asks first. Refusing sends the cursor to txtRid, where the enter hook
// draws a new record number.
void IntakeScreen::lookUpMember() {
  const QString typed = farmerDigits();
  const auto openQuickAdd = [this](const QString& id) {
    context().session.pfarmer = id;
    members::openQuickAdd(context());
    context().session.pfarmer.clear();
    // Entered once the intake has the keyboard again, where the request number is made.
    ui::putCursorBack(control(QStringLiteral("txtRef_id")));
  };
  if (typed.isEmpty()) {
    openQuickAdd(QString());
    return;
  }
  if (const auto member = findMember(context().db, typed)) {
    fillMember(*member);
    return;
  }
  if (context().prompter.confirm(QStringLiteral("ไม่มีประวัติในระบบ ต้องการจะเพิ่ม หรือไม่"), QStringLiteral("ตรวจสอบ")))
    openQuickAdd(typed);
  else
    ui::putCursorBack(control(QStringLiteral("txtRid")));
}

void IntakeScreen::takeListedMember() {
  const int r = m_members->currentRow();
  if (r < 0)
    return;
  if (const auto member = m_memberWindow->member(r))
    fillMember(*member);
  control(QStringLiteral("txtFarmer"))->setFocus(Qt::OtherFocusReason);
}

// Copies the member into the boxes and remembers what each box then held. Example: txtPostal was
// filled with 11111 and the clerk made it 22222. A second lookup of the same member finds 22222
// against the remembered 11111 and skips the box; 11111 stays remembered, so a third lookup skips
// it too. A different member overwrites it.
void IntakeScreen::fillMember(const data::Record& member) {
  const QString farmer = member.text(QStringLiteral("farmer"));
  const bool again = !m_filledMember.isEmpty() && farmer == m_filledMember;
  for (const char* f : {"farmer", "address", "sex", "firstname", "lastname", "no", "moo", "tbone", "aphur", "jwat",
                        "postal", "age", "f_nation", "f_amphur", "f_jwat"}) {
    const QString field = QString::fromLatin1(f);
    // Box names follow from column names: only the first letter is raised, so firstname gives
    // txtFirstname and f_nation gives txtF_nation. A field added to the list needs a box named
    // this way.
    const QString box = QStringLiteral("txt") + field.left(1).toUpper() + field.mid(1);
    // The same member found again: a box changed since the last lookup
    // keeps what the clerk made of it; the ID is completed whatever was typed.
    if (again && field != QLatin1String("farmer") && fields().value(box) != m_filledBoxes.value(box))
      continue;
    fields().setValue(box, member.value(field));
    // The value is read back from the box rather than taken from the member, because a box may
    // hold it in another form, and the difference would pass for a change by the clerk.
    m_filledBoxes.insert(box, fields().value(box));
  }
  m_filledMember = farmer;
  // The age can be typed only when the register has 0: a member with 45 locks the box, one with 0
  // leaves it open.
  ui::setFieldReadOnly(control(QStringLiteral("txtAge")), !member.decimal(QStringLiteral("age")).isZero());
  m_saveOn = true;
  applyButtons();
}

data::Record IntakeScreen::boxes() const {
  data::Record r = typed();
  r.setValue(QStringLiteral("farmer"), farmerDigits());
  return r;
}

// The flags and applyButtons() come before the focus, because the hook on txtRid draws the record
// number only when m_entry is set, and the box is writable only after applyButtons().
void IntakeScreen::startEntry() {
  if (m_entry)
    return;
  addRecord();
  forgetFilledMember();
  emptyBoxes(EntryBoxes);
  showFixed();
  m_entry = true;
  m_proposing = false;
  m_loaded = -1;
  m_saveOn = true;
  list()->setLoaded({});
  applyButtons();
  control(QStringLiteral("txtRid"))->setFocus(Qt::OtherFocusReason);
}

// Needed whenever the boxes are emptied or refilled from elsewhere. Otherwise a next request for
// the same member would count as a repeat, the emptied boxes would differ from the remembered
// values, and fillMember() would leave them empty.
void IntakeScreen::forgetFilledMember() {
  m_filledMember.clear();
  m_filledBoxes.clear();
}

// Leaves m_entry, m_loaded and m_proposing alone; the callers set those. txtAge is cleared on its
// own line because EntryBoxes does not hold it, and txtF_nation stays, so cancelPressed() empties
// it itself.
void IntakeScreen::clearEntry() {
  forgetFilledMember();
  cancelRecord();
  m_members->hide();
  emptyBoxes(EntryBoxes);
  fields().setValue(QStringLiteral("txtAge"), QVariant());
  showFixed();
}

// m_proposing is set before applyButtons() so that txtRid is writable when the cursor arrives.
// With no entry and no row loaded, save() returns without storing.
void IntakeScreen::proposeNext() {
  m_proposing = true;
  m_proposalLeft = false;
  applyButtons();
  guarded([this] {
    fields().setValue(QStringLiteral("txtRid"),
                      nextRecordNumber(context().db, context().session.gcode, QDate::currentDate()));
  });
  control(QStringLiteral("txtRid"))->setFocus(Qt::OtherFocusReason);
}

// An empty SaveResult means the request was stored; a filled one carries the refusal and the box
// it concerns. A refusal returns before any flag changes, so the entry stays open with Save on.
void IntakeScreen::save() {
  const data::Record typedBoxes = boxes();
  const QDateTime now = QDateTime::currentDateTime();
  SaveResult refused;
  if (m_entry)
    refused = receiveRequest(context().db, context().session, table(), typedBoxes, now, resolver());
  else if (m_loaded >= 0)
    refused = reconfirmRequest(context().db, context().session, table(), m_loaded, typedBoxes, now, resolver());
  else
    return;
  if (refused) {
    // Everything typed stays on screen; a taken number is drawn again.
    showRefusal(*refused);
    // The new number is only put into the box; the clerk saves again to use it. A reconfirmed
    // request keeps its number, so this applies to entries alone.
    if (m_entry && refused->control == QStringLiteral("txtRid"))
      guarded([this] {
        fields().setValue(QStringLiteral("txtRid"),
                          nextRecordNumber(context().db, context().session.gcode, QDate::currentDate()));
      });
    return;
  }
  const bool added = m_entry;
  const QString rid = typedBoxes.text(QStringLiteral("rid"));
  ui::tellSaved(this, rid);
  m_entry = false;
  m_saveOn = false;
  m_printOn = true;
  reloadList();
  if (added) {
    clearEntry();
    proposeNext();
    return;
  }
  // Row numbers may shift when the list is reloaded, so the request is found again by its rid; a
  // stale m_loaded could make the next save reconfirm another request.
  for (int i = 0; i < table().size(); ++i)
    if (table().row(i).text(QStringLiteral("rid")) == rid)
      m_loaded = i;
  applyButtons();
}

void IntakeScreen::loadRequest(int row) {
  if (m_entry || row < 0 || row >= table().size())
    return;
  m_loaded = row;
  m_proposing = false;
  forgetFilledMember();
  pickRow(row);
  cancelRecord();
  const data::Record& r = table().row(row);
  fields().fromRecord(r);
  fields().setValue(QStringLiteral("txtFarmer"), r.text(QStringLiteral("farmer")));
  showFixed();
  list()->setLoaded(r.text(QStringLiteral("rid")));
  m_saveOn = true;
  m_printOn = true;
  applyButtons();
}

// Finds by the beginning of ref_id in table order: with 1203 above 1210, typing 12 marks 1203 and
// typing 121 marks 1210. It only moves the mark; the request is taken by a click.
void IntakeScreen::searchTyped() {
  const QString typed = fields().text(QStringLiteral("Edit1"));
  for (int i = 0; i < table().size(); ++i)
    if (!typed.isEmpty() && table().row(i).text(QStringLiteral("ref_id")).startsWith(typed)) {
      m_search->setCurrentIndex(m_search->cell(i, 1));
      return;
    }
  m_search->setCurrentIndex({});
}

// Puts a found request up for printing only: m_loaded is -1 and m_saveOn false, so save() has
// nothing to work on. The boxes besides txtFarmer just show which request was picked.
void IntakeScreen::pickForPrinting(int row) {
  if (row < 0 || row >= table().size())
    return;
  // Clearing has to come before the filling below, since clearEntry() empties four of the five
  // boxes set there.
  if (m_entry)
    clearEntry();
  const data::Record& r = table().row(row);
  fields().setValue(QStringLiteral("txtRid"), r.text(QStringLiteral("rid")));
  fields().setValue(QStringLiteral("txtmdate"), r.date(QStringLiteral("mdate")));
  fields().setValue(QStringLiteral("txtFarmer"), r.text(QStringLiteral("farmer")));
  fields().setValue(QStringLiteral("txtRef_id"), r.text(QStringLiteral("ref_id")));
  fields().setValue(QStringLiteral("Opt0"), r.value(QStringLiteral("y_n")));
  m_search->setLoaded(r.text(QStringLiteral("rid")));
  m_entry = false;
  m_proposing = false;
  m_loaded = -1;
  m_saveOn = false;
  m_printOn = true;
  m_search->hide();
  applyButtons();
}

// The state test stands before confirmCancel(), so with nothing to cancel the clerk is not asked.
// The flags are reset before applyButtons(), which would otherwise keep the list disabled after an
// entry.
void IntakeScreen::cancelPressed() {
  // No, Escape included, leaves the entry and everything typed in it as it was.
  if ((!m_entry && !m_proposing && m_loaded < 0) || !confirmCancel())
    return;
  clearEntry();
  emptyBoxes({QStringLiteral("txtF_nation"), QStringLiteral("txtYn_d")});
  fields().setValue(QStringLiteral("Opt0"), QString::number(Waiting));
  m_loaded = -1;
  list()->setLoaded({});
  list()->setFocus(Qt::OtherFocusReason);
  m_entry = false;
  m_proposing = false;
  m_saveOn = false;
  applyButtons();
}

} // namespace requests
