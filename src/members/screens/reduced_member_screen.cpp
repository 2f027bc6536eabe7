/*
 * Runs a five-page member screen: one page for the member, three for land plots and one for debts.
 * Choosing in a picker fills text boxes, leaving an address control recomposes the address, and
 * saving builds name and address afresh from the record's parts. Plot controls share a base name
 * and end in the plot's digit, which the handlers read back to find the boxes to fill. Leaving
 * through Exit passes the member's ID on in the session.
 */
#include "members/screens/reduced_member_screen.h"

#include "codes/lookups.h"
#include "members/member_addresses.h"
#include "members/member_prints.h"
#include "members/member_text.h"
#include "members/screens/member_fields.h"

#include <QLineEdit>
#include <QPushButton>

namespace members {

using ui::RecordState;
namespace f = members::fields;

namespace {

// Builds a plot control's name: n("txtLtbone", 2) gives "txtLtbone2".
QString n(const char* base, int i) { return QString::fromLatin1(base) + QString::number(i); }

// Shares its numbering, pending and cancel settings with the quick-add window. Unlike there,
// exitWhileAdding keeps its default and clickableColumns is 11 instead of 0.
MemberScreenOptions reducedOptions() {
  MemberScreenOptions o;
  o.name = QStringLiteral("frm_loan_cus01");
  o.caption = QStringLiteral("ข้อมูลหลักผู้ขาย");
  o.cycle.pending = ui::PendingFrom::Save;
  o.cycle.cancel = ui::CancelKind::Reloading;
  o.numbering = NumberRule::CalendarYear;
  o.exitAsks = false;
  o.unknownNumberMessage = QStringLiteral("รหัสนี้ไม่มีในระบบ");
  o.listColumns = f::longListColumns();
  o.clickableColumns = 11;
  // These are record field names, not control names; on this screen the two fields belong to
  // txtNum and txtArea.
  o.blankWhenZero = {QStringLiteral("num"), QStringLiteral("area")};
  return o;
}

// The choosers and the display boxes name no record field. What is picked is stored only through
// the text box it fills, and a display box shows only what code puts into it.
QList<ui::FieldSpec> memberPage() {
  using ui::beside;
  using ui::inGroup;
  QList<ui::FieldSpec> specs = inGroup(QStringLiteral("ข้อมูลสมาชิก"), {
      f::text(QStringLiteral("txtRid"), QStringLiteral("เลขที่บันทึก"), QStringLiteral("rid")),
      beside(f::date(QStringLiteral("txtMdate"), QStringLiteral("วันที่"), QStringLiteral("mdate"))),
      f::masked(QStringLiteral("txtFarmer"), QStringLiteral("เลขบัตรประชาชน"), QStringLiteral("farmer"), f::IdMask),
      beside(f::display(QStringLiteral("txtFarmer1"), QStringLiteral("เลข 13 หลัก"), 13)),
      f::text(QStringLiteral("txtSex"), QStringLiteral("คำนำหน้า"), QStringLiteral("sex")),
      f::text(QStringLiteral("txtFirstname"), QStringLiteral("ชื่อ"), QStringLiteral("firstname")),
      f::text(QStringLiteral("txtLastname"), QStringLiteral("นามสกุล"), QStringLiteral("lastname")),
      f::text(QStringLiteral("txtName"), QStringLiteral("ชื่อ - นามสกุล"), QStringLiteral("name"), 0, true),
      f::text(QStringLiteral("txtF_nation"), QStringLiteral("สัญชาติ"), QStringLiteral("f_nation")),
  });
  // Each picker comes before the boxes it fills, the province's first.
  specs << inGroup(QStringLiteral("ที่อยู่"), {
      f::text(QStringLiteral("txtNo"), QStringLiteral("เลขที่"), QStringLiteral("no")),
      beside(f::text(QStringLiteral("txtMoo"), QStringLiteral("หมู่"), QStringLiteral("moo"))),
      f::chooser(QStringLiteral("cboJwat"), QStringLiteral("เลือกจังหวัด")),
      f::text(QStringLiteral("txtJwat"), QStringLiteral("จังหวัด"), QStringLiteral("jwat")),
      f::longChooser(QStringLiteral("cboAphur"), QStringLiteral("เลือกอำเภอ"), f::DistrictWidth),
      f::text(QStringLiteral("txtAphur"), QStringLiteral("อำเภอ"), QStringLiteral("aphur")),
      f::longChooser(QStringLiteral("cboTbone"), QStringLiteral("เลือกตำบล"), f::SubDistrictWidth),
      f::text(QStringLiteral("txtTbone"), QStringLiteral("ตำบล"), QStringLiteral("tbone")),
      f::text(QStringLiteral("txtPostal"), QStringLiteral("รหัสไปรษณีย์"), QStringLiteral("postal")),
      f::text(QStringLiteral("txtAddress"), QStringLiteral("ที่อยู่"), QStringLiteral("address"), 0, true),
  });
  // Contract number, principle, balance, nopay and year in this group are closed while a member is
  // being added; see opens.
  specs << inGroup(QStringLiteral("ที่ดินและสัญญา"), {
      f::text(QStringLiteral("txtRentno"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("rentno")),
      f::amount(QStringLiteral("txtPrinciple"), QStringLiteral("จำนวนเงินให้กู้"), QStringLiteral("principle")),
      f::amount(QStringLiteral("txtBalance"), QStringLiteral("Balance"), QStringLiteral("balance")),
      beside(f::amount(QStringLiteral("txtNopay"), QStringLiteral("Nopay"), QStringLiteral("nopay"))),
      f::amount(QStringLiteral("txtNum"), QStringLiteral("แปลง"), QStringLiteral("num"), true),
      beside(f::amount(QStringLiteral("txtArea"), QStringLiteral("พื้นที่ (ไร่)"), QStringLiteral("area"), true)),
      f::text(QStringLiteral("txtPv_code"), QStringLiteral("รหัสจังหวัด"), QStringLiteral("pv_code"), 0, true),
      beside(f::text(QStringLiteral("txtRef_year"), QStringLiteral("ปี"), QStringLiteral("ref_year"))),
      f::display(QStringLiteral("txtIncome1Shown"), QStringLiteral("รายได้1"), 16),
  });
  return specs;
}

} // namespace

// The order matters: build creates the controls that the pickers, the income connection and the
// Exit handler then look up by name.
ReducedMemberScreen::ReducedMemberScreen(ui::ScreenContext& context, QWidget* parent)
    : MemberScreen(context, reducedOptions(), parent) {
  QList<MemberPage> pages{{QStringLiteral("ข้อมูลสมาชิก"), memberPage(), {}}};
  // Plot numbers must stay a single digit, because chosen and left recover them from the last
  // character of the control's name.
  for (int plot = 1; plot <= 3; ++plot)
    pages << MemberPage{QStringLiteral("ข้อมูลที่ดิน แปลง ") + QString::number(plot),
                        f::plotPage(context.db, plot, f::Variant::Reduced), {}};
  pages << MemberPage{QStringLiteral("ข้อมูลสถานะ การกู้ยืมเงิน"), f::debtsPage(f::Variant::Reduced), {}};
  build(pages);
  fillPicker(QStringLiteral("cboJwat"), codes::provinces(context.db),
             {QStringLiteral("pv_name"), QStringLiteral("pv_code"), QStringLiteral("pvscode"), QStringLiteral("pv_region")});
  // The district list is read when the picker is entered, not now. The lambda keeps a reference to
  // the connection, which must therefore outlive this screen.
  fillPickerOnEntering(QStringLiteral("cboAphur"), [&db = context.db] { return codes::districts(db); },
                       {QStringLiteral("am_code"), QStringLiteral("am_name"), QStringLiteral("am_pv_name")});
  // textChanged also fires when code sets the box, which textEdited would not, so the copy follows
  // a loaded record as well as typing.
  connect(qobject_cast<QLineEdit*>(fields().control(QStringLiteral("txtIncome1"))), &QLineEdit::textChanged, this,
          [this](const QString& income) { set(QStringLiteral("txtIncome1Shown"), income); });

  // Read once, at construction. It decides whether the first and third of the commands below are
  // visible; the print command is there for everyone.
  const bool admin = context.session.isAdministrator();
  addCommand(QStringLiteral("Mycommandbuttom1"), QStringLiteral("ปรับปรุง ชื่อ-ที่อยู่"), [this] { rebuildMembers(false); })
      ->setVisible(admin);
  addCommand(QStringLiteral("Mycommandbuttom9"), QStringLiteral("พิมพ์ข้อมูล"), [this] { printMemberRecord(farmerDigits()); });
  addCommand(QStringLiteral("Mycommandbuttom5"), QStringLiteral("แก้"), [this] {
    // The constructor's parameter hides the method context() and is not captured, so the lambda
    // has to write this->context().
    designReport(QStringLiteral("frm_loan_cus1"), memberRecords(this->context().db, farmerDigits()));
  })->setVisible(admin);
  // Leaving through Exit hands the ID shown to the next screen, as pfarmer.
  button(QStringLiteral("cmdExit"))->disconnect(this);
  // The disconnect above removes the button's existing connections to this screen, so a click runs
  // this handler alone. While adding, pfarmer keeps its former value.
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, [this] {
    if (!button(QStringLiteral("cmdExit"))->isEnabled())
      return;
    // A new record nothing was typed into names no member.
    if (state() != RecordState::Adding)
      this->context().session.pfarmer = farmerDigits();
    // Comes after pfarmer is written, so the ID is already in the session when the screen is left.
    exitMember();
  });
  applyAccess();
}

// While editing or adding, a control is open unless listed as fixed, and the base class is not
// asked. So txtRentno opens in editing but not in adding, and txtTbone the other way round.
// Read-only falls through to the base class's rule.
bool ReducedMemberScreen::opens(const QString& control, RecordState state) const {
  static const QStringList fixedInEditing{QStringLiteral("txtTbone"), QStringLiteral("txtAphur"), QStringLiteral("txtJwat"),
                                          QStringLiteral("txtBank"), QStringLiteral("txtActivity")};
  static const QStringList fixedInAdding{QStringLiteral("txtRentno"), QStringLiteral("txtNopay"), QStringLiteral("txtPrinciple"),
                                         QStringLiteral("txtBalance"), QStringLiteral("txtRef_year")};
  switch (state) {
  case RecordState::Editing:
    if (fixedInEditing.contains(control))
      return false;
    // What a plot's pickers fill.
    for (int plot = 1; plot <= 3; ++plot)
      if (control == n("txtLtbone", plot) || control == n("txtLamphur", plot) || control == n("txtLtype", plot))
        return false;
    // The pickers end up here too, so the closed address and plot boxes can still be changed by
    // choosing.
    return true;
  case RecordState::Adding:
    return !fixedInAdding.contains(control);
  case RecordState::ReadOnly:
    break;
  }
  return MemberScreen::opens(control, state);
}

// Overwrites name and address from the parts in the record, so both always agree with them. Unlike
// in the quick-add window, pv_code is left alone.
void ReducedMemberScreen::composeForSave(data::Record& member) {
  const auto t = [&member](const char* field) { return member.text(QString::fromLatin1(field)); };
  member.setValue(QStringLiteral("name"), fullName(t("sex"), t("firstname"), t("lastname")));
  member.setValue(QStringLiteral("address"), idCardAddress(t("no"), t("moo"), t("tbone"), t("aphur"), t("jwat"), t("postal")));
}

// The comparison is case-sensitive: cboTbone is the address picker, limited by the province text
// at this moment, while cbotbone1 to cbotbone3 belong to the plots and offer all sub-districts.
void ReducedMemberScreen::entered(const QString& control) {
  MemberScreen::entered(control);
  const QStringList shown{QStringLiteral("tb_code"), QStringLiteral("tb_name"), QStringLiteral("tb_amphur"),
                          QStringLiteral("tb_pv_name")};
  if (control == QStringLiteral("cboTbone"))
    fillPicker(control, codes::subDistricts(context().db, raw(QStringLiteral("txtJwat")), codes::SubDistrictOrder::ByCode),
               shown);
  else if (control.startsWith(QStringLiteral("cbotbone")))
    fillPicker(control, allSubDistricts(context().db), shown);
}

// The base class goes first, then the picked row is read. With no row nothing is changed, so
// earlier text survives.
void ReducedMemberScreen::chosen(const QString& control, int index) {
  MemberScreen::chosen(control, index);
  const auto row = pickedRow(control);
  if (!row)
    return;
  if (control == QStringLiteral("cboJwat")) {
    set(QStringLiteral("txtJwat"), row->text(QStringLiteral("pv_name")));
  } else if (control == QStringLiteral("cboTbone")) {
    set(QStringLiteral("txtTbone"), row->text(QStringLiteral("tb_name")));
    set(QStringLiteral("txtAphur"), row->text(QStringLiteral("tb_amphur")));
    set(QStringLiteral("txtJwat"), row->text(QStringLiteral("tb_pv_name")));
  } else if (control.startsWith(QStringLiteral("cbotbone"))) {
    // For cbotbone2 this is 2, so txtLtbone2 and txtLamphur2 are filled. A plot takes no province
    // from the row, unlike the address.
    const int plot = control.right(1).toInt();
    set(n("txtLtbone", plot), row->text(QStringLiteral("tb_name")));
    set(n("txtLamphur", plot), row->text(QStringLiteral("tb_amphur")));
  }
}

void ReducedMemberScreen::left(const QString& control) {
  MemberScreen::left(control);
  static const QStringList addressParts{QStringLiteral("txtNo"),   QStringLiteral("txtMoo"),   QStringLiteral("txtTbone"),
                                        QStringLiteral("txtAphur"), QStringLiteral("txtJwat"), QStringLiteral("txtPostal"),
                                        QStringLiteral("cboJwat"),  QStringLiteral("cboAphur")};
  // cboTbone is missing from the list because it has to fill its boxes before the address is
  // composed; the next branch does both in that order.
  if (addressParts.contains(control)) {
    composeAddress(true);
  } else if (control == QStringLiteral("cboTbone") || control.startsWith(QStringLiteral("cbotbone"))) {
    // Passing through without choosing keeps what is there.
    if (!touched(control))
      return;
    const bool plot = control != QStringLiteral("cboTbone");
    // Fills the boxes again from the row picked at the time of leaving. The 1 is not that row's
    // position: chosen only hands it to the base class. Without a row just the sub-district name
    // is cleared, and the district stays.
    if (pickedRow(control))
      chosen(control, 1);
    else
      set(plot ? n("txtLtbone", control.right(1).toInt()) : QStringLiteral("txtTbone"), QString());
    // A plot's location is no part of the member's own address.
    if (!plot)
      composeAddress(true);
  } else if (control.startsWith(QStringLiteral("cboLtype"))) {
    // Copies the picker's value into the plot's box, cboLtype3 into txtLtype3 for example. An
    // empty picker leaves the box as it was.
    if (const QString code = raw(control); !code.isEmpty())
      set(n("txtLtype", control.right(1).toInt()), code);
  }
}

} // namespace members
