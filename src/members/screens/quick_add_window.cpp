/*
 * Runs an entry window that lives for one new member. The constructor builds the page, starts
 * adding at once and puts in the ID waiting in the session. After that, pickers fill the
 * sub-district, district and province boxes, and leaving certain controls recomposes the address
 * or tests the ID. On saving, name, address and province code are written into the record whatever
 * their boxes showed. Storing the new member closes the window.
 */
#include "members/screens/quick_add_window.h"

#include "codes/lookups.h"
#include "members/member_addresses.h"
#include "members/member_registry.h"
#include "members/member_text.h"
#include "members/screens/member_fields.h"

#include <QPushButton>

namespace members {

using ui::RecordState;
namespace f = members::fields;
namespace msg = common::messages;

namespace {

// Used for the early warning when the ID box is left and again for the check made on saving.
const QString FarmerTaken = QStringLiteral("เลขบัตรประชาชนนี้มีแล้ว เพิ่มไม่ได้ กรุณาตรวจสอบ");

MemberScreenOptions quickAddOptions() {
  MemberScreenOptions o;
  o.name = QStringLiteral("frm_loan_cus0");
  o.caption = QStringLiteral("ข้อมูลสมาชิก");
  o.cycle.pending = ui::PendingFrom::Save;
  o.cycle.cancel = ui::CancelKind::Reloading;
  o.numbering = NumberRule::CalendarYear;
  o.exitAsks = false;
  o.exitWhileAdding = true;
  o.listColumns = f::longListColumns();
  o.clickableColumns = 0;
  o.blankWhenZero = {QStringLiteral("num"), QStringLiteral("area")};
  return o;
}

// The choosers name no record field, so a pick reaches the record only through the text boxes it
// fills; composeForSave later reads tbone, aphur and jwat from the record.
QList<ui::FieldSpec> quickAddFields() {
  return {
      f::masked(QStringLiteral("txtRid"), QStringLiteral("เลขที่บันทึก"), QStringLiteral("rid"), f::NumberMask),
      f::date(QStringLiteral("txtMdate"), QStringLiteral("วันที่"), QStringLiteral("mdate")),
      f::masked(QStringLiteral("txtFarmer"), QStringLiteral("เลขบัตรประชาชน"), QStringLiteral("farmer"), f::IdMask),
      f::text(QStringLiteral("txtSex"), QStringLiteral("คำนำหน้า"), QStringLiteral("sex"), 6),
      ui::beside(f::titleChooser()),
      f::text(QStringLiteral("txtFirstname"), QStringLiteral("ชื่อ"), QStringLiteral("firstname")),
      f::text(QStringLiteral("txtLastname"), QStringLiteral("นามสกุล"), QStringLiteral("lastname")),
      f::text(QStringLiteral("txtName"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("name"), 0, true),
      f::text(QStringLiteral("txtF_nation"), QStringLiteral("สัญชาติ"), QStringLiteral("f_nation")),
      f::amount(QStringLiteral("txtAge"), QStringLiteral("อายุ"), QStringLiteral("age")),
      f::text(QStringLiteral("txtNo"), QStringLiteral("เลขที่"), QStringLiteral("no")),
      f::text(QStringLiteral("txtMoo"), QStringLiteral("หมู่"), QStringLiteral("moo")),
      f::chooser(QStringLiteral("cboJwat"), QStringLiteral("จังหวัด")),
      f::longChooser(QStringLiteral("cboTbone"), QStringLiteral("ตำบล"), f::SubDistrictWidth),
      f::chooser(QStringLiteral("cboAphur"), QStringLiteral("อำเภอ")),
      f::text(QStringLiteral("txtTbone"), QStringLiteral("ตำบล"), QStringLiteral("tbone"), 0, true),
      f::text(QStringLiteral("txtAphur"), QStringLiteral("อำเภอ"), QStringLiteral("aphur"), 0, true),
      f::text(QStringLiteral("txtJwat"), QStringLiteral("จังหวัด"), QStringLiteral("jwat"), 0, true),
      f::text(QStringLiteral("txtPostal"), QStringLiteral("รหัสไปรษณีย์"), QStringLiteral("postal"), 5),
      f::text(QStringLiteral("txtAddress"), QStringLiteral("ที่อยู่"), QStringLiteral("address"), 0, true),
      f::text(QStringLiteral("txtPv_code"), {}, QStringLiteral("pv_code"), 0, true),
  };
}

} // namespace

QuickAddWindow::QuickAddWindow(ui::ScreenContext& context, QWidget* parent) : MemberScreen(context, quickAddOptions(), parent) {
  build({{QString(), quickAddFields(), {QStringLiteral("txtPv_code")}}});
  fillPicker(QStringLiteral("cboJwat"), codes::provinces(context.db),
             {QStringLiteral("pv_code"), QStringLiteral("pvscode"), QStringLiteral("pv_name")});
  // The district is chosen by the sub-district picked, so its list is read now.
  fillPicker(QStringLiteral("cboAphur"), codes::districts(context.db),
             {QStringLiteral("am_code"), QStringLiteral("am_name"), QStringLiteral("am_pv_name")});
  // Must come after build, which creates the controls, and before the ID is set, so that the ID
  // lands in the new entry.
  addMember();
  // The ID the calling screen handed over, read once.
  set(QStringLiteral("txtFarmer"), context.session.pfarmer);
  // List positions count from zero and differ from buffer rows: with 5 rows listed, position 4 is
  // translated to its buffer row, which becomes the current one.
  if (MemberList* list = memberList())
    list->setCurrentBufferRow(list->bufferRowAt(list->rowCount() - 1));
}

bool QuickAddWindow::opens(const QString& control, RecordState state) const {
  // After Cancel nothing can be typed any more.
  return state == RecordState::Adding && MemberScreen::opens(control, state);
}

// Three buttons stay hidden in every state. The other two follow the state, so they disappear as
// soon as the window is no longer adding.
void QuickAddWindow::accessApplied() {
  for (const char* name : {"cmdAddnew", "cmdSave", "cmdDelete"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdNewSave"))->setVisible(state() == RecordState::Adding);
  button(QStringLiteral("cmdCancel"))->setVisible(state() == RecordState::Adding);
}

void QuickAddWindow::afterStored(bool adding) {
  if (adding)
    leaveScreen();
}

// The test in left() runs when the ID box is left, and another clerk can register the same ID
// between then and saving, so it is repeated here.
QList<data::LockedCheck> QuickAddWindow::lockedChecks(bool) {
  // Two windows opened for the same new ID would otherwise both store it.
  return {idNotRegistered(FarmerTaken)};
}

void QuickAddWindow::composeForSave(data::Record& member) {
  const auto t = [&member](const char* field) { return member.text(QString::fromLatin1(field)); };
  member.setValue(QStringLiteral("name"), fullName(t("sex"), t("firstname"), t("lastname")));
  member.setValue(QStringLiteral("address"), idCardAddress(t("no"), t("moo"), t("tbone"), t("aphur"), t("jwat"), t("postal")));
  // Taken from the session, not from the province picked: choosing another province for the
  // address leaves this code as it is.
  member.setValue(QStringLiteral("pv_code"), context().session.gcode);
}

// The list depends on the province text at this moment, so it is read again on each entry into the
// picker instead of once in the constructor.
void QuickAddWindow::entered(const QString& control) {
  MemberScreen::entered(control);
  if (control == QStringLiteral("cboTbone"))
    fillPicker(control, subDistrictsBeginning(context().db, raw(QStringLiteral("txtJwat"))),
               {QStringLiteral("tb_name"), QStringLiteral("tb_code"), QStringLiteral("tb_amphur"),
                QStringLiteral("tb_pv_name")});
}

void QuickAddWindow::fillFromSubDistrict(const data::Record& row) {
  set(QStringLiteral("txtTbone"), row.text(QStringLiteral("tb_name")));
  set(QStringLiteral("txtAphur"), row.text(QStringLiteral("tb_amphur")));
  set(QStringLiteral("txtJwat"), row.text(QStringLiteral("tb_pv_name")));
}

// The row comes from pickedRow; index is only passed on to the base class. Without a picked row
// the boxes keep their text. The address is not recomposed here but in left().
void QuickAddWindow::chosen(const QString& control, int index) {
  MemberScreen::chosen(control, index);
  if (control == QStringLiteral("cboJwat")) {
    if (const auto row = pickedRow(control))
      set(QStringLiteral("txtJwat"), row->text(QStringLiteral("pv_name")));
  } else if (control == QStringLiteral("cboTbone")) {
    if (const auto row = pickedRow(control))
      fillFromSubDistrict(*row);
  }
}

void QuickAddWindow::left(const QString& control) {
  MemberScreen::left(control);
  if (control == QStringLiteral("cboSex")) {
    goOnTo(QStringLiteral("txtFirstname"));
  } else if (control == QStringLiteral("txtNo") || control == QStringLiteral("txtMoo") ||
             control == QStringLiteral("txtPostal")) {
    composeAddress(true);
  } else if (control == QStringLiteral("cboJwat") || control == QStringLiteral("cboAphur")) {
    composeAddress(true);
    goOnTo(QStringLiteral("txtPostal"));
  } else if (control == QStringLiteral("cboTbone")) {
    // Tabbing through an untouched picker must not overwrite or clear the sub-district.
    if (!touched(control))
      return;
    // Without a matching row only the sub-district box is emptied; district and province stay, and
    // the focus is not moved on.
    if (const auto row = pickedRow(control)) {
      fillFromSubDistrict(*row);
      // Brings the district picker into line with the sub-district. am_code is not among the
      // columns named in entered(), yet the row has to carry it.
      choosePickerRow(QStringLiteral("cboAphur"), QStringLiteral("am_code"), row->text(QStringLiteral("am_code")));
      composeAddress(true);
      goOnTo(QStringLiteral("txtPostal"));
    } else {
      set(QStringLiteral("txtTbone"), QString());
    }
  } else if (control == QStringLiteral("txtFarmer") && state() == RecordState::Adding) {
    if (farmerRegistered(context().db, farmerDigits())) {
      context().prompter.stop(FarmerTaken);
      set(QStringLiteral("txtFarmer"), QString());
      focusOn(QStringLiteral("txtMdate"));
    }
  }
}

} // namespace members
