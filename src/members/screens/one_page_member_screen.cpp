/*
 * Runs a member screen with all its fields on one page: the options and field table configure
 * MemberScreen, and the overrides add what differs. Loading a member also reads the contracts in
 * loan_rec under that national ID; an edit-save writes the member and then copies the borrower
 * into those contracts, while an add-save leaves them alone. Choosing a sub-district fills three
 * place names, and the address is composed from the parts. Controls are matched by name as text,
 * so a name changed in the field table must change in opens(), chosen() and left() too.
 */
#include "members/screens/one_page_member_screen.h"

#include "codes/lookups.h"
#include "members/member_addresses.h"
#include "members/member_prints.h"
#include "members/member_registry.h"
#include "members/member_text.h"
#include "members/screens/member_fields.h"

#include <QPushButton>

namespace members {

using ui::RecordState;
namespace f = members::fields;
namespace msg = common::messages;

namespace {

// Numbers a control and its column alike: i = 3 turns txtDebt into txtDebt3 and debt into debt3,
// which keeps the two paired.
QString n(const char* base, int i) { return QString::fromLatin1(base) + QString::number(i); }

MemberScreenOptions onePageOptions() {
  MemberScreenOptions o;
  o.name = QStringLiteral("frm_loan_cus");
  o.caption = QStringLiteral("ข้อมูลสมาชิก");
  o.cycle.pending = ui::PendingFrom::Save;
  o.cycle.cancel = ui::CancelKind::Reloading;
  o.cycle.exitQuestion = msg::ExitWork;
  // Replaces the default of MemberScreenOptions, which numbers by fiscal year.
  o.numbering = NumberRule::CalendarYear;
  o.exitWhileAdding = true;
  o.unknownNumberMessage = QStringLiteral("รหัสนี้ไม่มีในระบบ");
  o.listColumns = f::longListColumns();
  o.clickableColumns = 11;
  o.blankWhenZero = {QStringLiteral("num"), QStringLiteral("area")};
  return o;
}

QList<ui::FieldSpec> onePageFields() {
  using ui::beside;
  using ui::inGroup;
  QList<ui::FieldSpec> specs = inGroup(QStringLiteral("ผู้กู้"), {
      f::masked(QStringLiteral("txtRid"), QStringLiteral("เลขที่บันทึก"), QStringLiteral("rid"), f::NumberMask),
      beside(f::date(QStringLiteral("txtMdate"), QStringLiteral("วันที่"), QStringLiteral("mdate"))),
      f::masked(QStringLiteral("txtFarmer"), QStringLiteral("เลขบัตรประชาชน"), QStringLiteral("farmer"), f::IdMask),
      beside(f::display(QStringLiteral("txtFarmer1"), QStringLiteral("เลข 13 หลัก"), 13)),
      f::text(QStringLiteral("txtSex"), QStringLiteral("คำนำหน้า"), QStringLiteral("sex")),
      f::text(QStringLiteral("txtFirstname"), QStringLiteral("ชื่อ"), QStringLiteral("firstname")),
      f::text(QStringLiteral("txtLastname"), QStringLiteral("นามสกุล"), QStringLiteral("lastname")),
      f::display(QStringLiteral("txtName"), QStringLiteral("ชื่อ - นามสกุล"), 65),
      f::text(QStringLiteral("txtF_nation"), QStringLiteral("สัญชาติ"), QStringLiteral("f_nation")),
  });
  specs << inGroup(QStringLiteral("ที่อยู่"), {
      f::text(QStringLiteral("txtNo"), QStringLiteral("เลขที่"), QStringLiteral("no")),
      beside(f::text(QStringLiteral("txtMoo"), QStringLiteral("หมู่"), QStringLiteral("moo"))),
      f::longChooser(QStringLiteral("cboTbone"), QStringLiteral("ตำบล (รหัส)"), f::SubDistrictWidth),
      f::text(QStringLiteral("txtTbone"), QStringLiteral("ตำบล"), QStringLiteral("tbone")),
      f::text(QStringLiteral("txtAphur"), QStringLiteral("อำเภอ"), QStringLiteral("aphur")),
      f::text(QStringLiteral("txtJwat"), QStringLiteral("จังหวัด"), QStringLiteral("jwat")),
      f::chooser(QStringLiteral("cboJwat"), QStringLiteral("จังหวัด")),
      f::longChooser(QStringLiteral("cboAphur"), QStringLiteral("อำเภอ"), f::DistrictWidth),
      f::text(QStringLiteral("txtPostal"), QStringLiteral("รหัสไปรษณีย์"), QStringLiteral("postal")),
      f::text(QStringLiteral("txtAddress"), QStringLiteral("ที่อยู่"), QStringLiteral("address"), 0, true),
  });
  specs << inGroup(QStringLiteral("ที่ดินและสัญญา"), {
      f::amount(QStringLiteral("txtNum"), QStringLiteral("แปลง"), QStringLiteral("num"), true),
      beside(f::amount(QStringLiteral("txtArea"), QStringLiteral("พื้นที่ (ไร่)"), QStringLiteral("area"), true)),
      f::text(QStringLiteral("txtRentno"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("rentno")),
      f::amount(QStringLiteral("txtPrinciple"), QStringLiteral("จำนวนเงินให้กู้"), QStringLiteral("principle")),
      f::amount(QStringLiteral("txtBalance"), QStringLiteral("Balance"), QStringLiteral("balance")),
      beside(f::amount(QStringLiteral("txtNopay"), QStringLiteral("Nopay"), QStringLiteral("nopay"))),
  });
  QList<ui::FieldSpec> occupations;
  for (int i = 1; i <= 6; ++i)
    occupations << f::text(n("txtActivity", i), QStringLiteral("อาชีพ") + QString::number(i), n("activity", i));
  // The unnumbered control holds the text joined from the numbered ones, so it is marked as filled
  // by the screen. It has a column of its own, activity, beside activity1 to activity6.
  occupations << ui::filledByScreen(f::text(QStringLiteral("txtActivity"), QStringLiteral("Activity"), QStringLiteral("activity"), 30))
              << f::amount(QStringLiteral("txtIncome1"), QStringLiteral("รายได้1"), QStringLiteral("income1"));
  specs << inGroup(QStringLiteral("อาชีพและรายได้"), occupations);
  QList<ui::FieldSpec> lenders;
  // Each pass adds one lender as three controls on three columns: pass 2 gives txtBank2, txtDebt2
  // and txtUnpaid2 on bank2, debt2 and unpaid2. After six passes the unnumbered controls below
  // take the joined names and the two totals.
  for (int i = 1; i <= 6; ++i)
    lenders << f::text(n("txtBank", i), QStringLiteral("ธนาคาร") + QString::number(i), n("bank", i))
            << beside(f::amount(n("txtDebt", i), QStringLiteral("หนี้") + QString::number(i), n("debt", i)))
            << beside(f::amount(n("txtUnpaid", i), QStringLiteral("ค้างชำระ") + QString::number(i), n("unpaid", i)));
  lenders << ui::filledByScreen(f::text(QStringLiteral("txtBank"), QStringLiteral("ธนาคาร"), QStringLiteral("bank"), 30))
          << beside(f::amount(QStringLiteral("txtDebt"), QStringLiteral("หนี้"), QStringLiteral("debt"), true))
          << beside(f::amount(QStringLiteral("txtUnpaid"), QStringLiteral("ค้างชำระ"), QStringLiteral("unpaid"), true));
  specs << inGroup(QStringLiteral("หนี้สินกับผู้ให้กู้อื่น"), lenders);
  specs << inGroup(QStringLiteral("สำนักงาน"), {
      f::text(QStringLiteral("txtPv_code"), QStringLiteral("รหัสจังหวัด"), QStringLiteral("pv_code"), 0, true),
      beside(f::text(QStringLiteral("txtRef_year"), QStringLiteral("ปี"), QStringLiteral("ref_year"))),
  });
  return specs;
}

} // namespace

OnePageMemberScreen::OnePageMemberScreen(ui::ScreenContext& context, QWidget* parent)
    : MemberScreen(context, onePageOptions(), parent), m_contracts(context.db, QStringLiteral("loan_rec")) {
  // The pages have to exist before the pickers are filled and the buttons added, since both refer
  // to controls and command rows that build() creates. A single page gets no page frame, so its
  // caption stays empty.
  build({{QString(), onePageFields(), {}}});
  // The lambda keeps a reference to the database and runs only when the clerk enters the chooser,
  // so the database must outlive this screen. The provinces below are read at once instead.
  fillPickerOnEntering(QStringLiteral("cboTbone"), [&db = context.db] { return allSubDistricts(db); },
                       {QStringLiteral("tb_code"), QStringLiteral("tb_name"), QStringLiteral("tb_amphur"), QStringLiteral("tb_pv_name")});
  fillPicker(QStringLiteral("cboJwat"), codes::provinces(context.db),
             {QStringLiteral("pv_name"), QStringLiteral("pv_code"), QStringLiteral("pvscode"), QStringLiteral("pv_region")});
  fillPickerOnEntering(QStringLiteral("cboAphur"), [&db = context.db] { return codes::districts(db); },
                       {QStringLiteral("am_code"), QStringLiteral("am_name"), QStringLiteral("am_pv_name")});

  const bool admin = context.session.isAdministrator();
  addCommand(QStringLiteral("Command1"), QStringLiteral("เรียงข้อมูลตามปี"), [this] { memberList()->setOrder(QStringLiteral("ref_year")); });
  addCommand(QStringLiteral("Command2"), QStringLiteral("เรียงข้อมูลตามชื่อ"), [this] { memberList()->setOrder(QStringLiteral("firstname")); });
  addCommand(QStringLiteral("Command3"), QStringLiteral("เรียงข้อมูลตามบัตร"), [this] { memberList()->setOrder(QStringLiteral("farmer")); });
  addCommand(QStringLiteral("cmdprin"), QStringLiteral("พิมพ์ข้อมูล"), [this] { printList(); });
  addCommand(QStringLiteral("cmdprin1"), QStringLiteral("พิมพ์ข้อมูล"), [this] { printDetailList(); });
  addCommand(QStringLiteral("cmdPrinReq"), QStringLiteral("พิมพ์คำขอกู้เงิน"), [this] { printRequestForms(); });
  const char* layouts[] = {"frm_loan_cus", "loan_req_s1", "loan_req_s2", "loan_req_s3"};
  const char* designers[] = {"cmdprin_e", "cmdReq1_e", "cmdReq2_e", "cmdReq3_e"};
  // The two arrays are paired by position: i = 2 gives button cmdReq2_e and layout loan_req_s2.
  // The layout name is captured by value because it is gone once the pass ends. The rows are read
  // at the click, so the request forms use the national ID in the field at that moment; only the
  // first button takes the member records.
  for (int i = 0; i < 4; ++i) {
    const QString layout = QString::fromLatin1(layouts[i]);
    addCommand(QString::fromLatin1(designers[i]), QStringLiteral("แก้"), [this, layout, i] {
      designReport(layout, i == 0 ? memberRecords(this->context().db, {}) : requestForms(this->context().db, farmerDigits()));
    })->setVisible(admin);
  }
  // Comes last, when all controls exist. Called from this constructor, it reaches the opens()
  // below; during the base class's constructor a virtual call would still find MemberScreen's own
  // rule.
  applyAccess();
}

// While editing, the place names are closed to typing and change through the sub-district chooser;
// while adding, they can be typed. The year is closed while adding because proposeNumber() fills
// it in. The read-only state falls through to the base rule, which keeps the search fields open.
bool OnePageMemberScreen::opens(const QString& control, RecordState state) const {
  static const QStringList closedWhileEditing{QStringLiteral("txtF_nation"), QStringLiteral("txtTbone"),
                                              QStringLiteral("txtAphur"),    QStringLiteral("txtJwat"),
                                              QStringLiteral("txtActivity"), QStringLiteral("txtBank")};
  switch (state) {
  case RecordState::Editing:
    return !closedWhileEditing.contains(control);
  case RecordState::Adding:
    return control != QStringLiteral("txtRef_year");
  case RecordState::ReadOnly:
    break;
  }
  return MemberScreen::opens(control, state);
}

// txtName is a display field with no column in the field table, so the base class has nothing to
// load it from by itself. It gets the stored name, set after the base call so that this value is
// the one left showing.
void OnePageMemberScreen::showRow(int row) {
  MemberScreen::showRow(row);
  set(QStringLiteral("txtName"), table().value(row, QStringLiteral("name")));
}

void OnePageMemberScreen::afterLoad() {
  // The ID as loaded finds the contracts, whatever the ID field then holds.
  m_loadedFarmer = table().value(nrec(), QStringLiteral("farmer")).toString();
  // writeRecord() works on the rows read here, so this load has to come before an edit-save of the
  // same member.
  m_contracts.load(QStringLiteral("farmer = ?"), {m_loadedFarmer});
}

std::optional<ui::CheckFailure> OnePageMemberScreen::extraCheck() {
  // A contract number that begins with a blank counts as missing too, so " 12" is refused just
  // like an empty field.
  if (missing(QStringLiteral("txtRentno")))
    return ui::CheckFailure{QStringLiteral("txtRentno"), QStringLiteral("เลขสัญญาไม่ได้ป้อน กรุณาป้อนเลขสัญญา")};
  return std::nullopt;
}

// Works from the parts in the row being saved rather than from the text in txtAddress, so the
// stored address agrees with the stored parts. The postal code is left out, as it is when left()
// composes the address on screen.
void OnePageMemberScreen::composeForSave(data::Record& member) {
  const auto t = [&member](const char* field) { return member.text(QString::fromLatin1(field)); };
  member.setValue(QStringLiteral("address"), addressWithoutPostal(t("no"), t("moo"), t("tbone"), t("aphur"), t("jwat")));
}

void OnePageMemberScreen::writeRecord(int row) {
  // Has to come first: the loop below copies from the table row, which holds the typed values only
  // after this call.
  MemberScreen::writeRecord(row);
  if (state() == RecordState::Adding)
    return;
  // The member's row is already written at this point; the message reports that there are no
  // contracts to update and does not take that write back.
  if (m_loadedFarmer.isEmpty() || m_contracts.size() == 0) {
    context().prompter.stop(
        QStringLiteral("บัตรประชาชน ใน loan_rec  หาไม่พบ กรุณาตรวจสอบในฐานข้อมูล loan_rec "));
    return;
  }
  // The contracts are those found under the ID as loaded, so after a corrected national ID they
  // are still the ones of the old number. Each is changed in a local record and has to be put back
  // with setRecord() to take effect.
  for (int i = 0; i < m_contracts.size(); ++i) {
    data::Record contract = m_contracts.row(i);
    copyBorrower(table().row(row), contract);
    m_contracts.setRecord(i, contract);
  }
}

void OnePageMemberScreen::chosen(const QString& control, int index) {
  MemberScreen::chosen(control, index);
  // A sub-district's row carries its district and province names, so one choice fills all three
  // fields. The empty entry gives no row and changes nothing here; left() deals with it.
  if (control == QStringLiteral("cboTbone"))
    if (const auto row = pickedRow(control)) {
      set(QStringLiteral("txtTbone"), row->text(QStringLiteral("tb_name")));
      set(QStringLiteral("txtAphur"), row->text(QStringLiteral("tb_amphur")));
      set(QStringLiteral("txtJwat"), row->text(QStringLiteral("tb_pv_name")));
    }
}

void OnePageMemberScreen::left(const QString& control) {
  MemberScreen::left(control);
  // Choosing the empty entry clears the sub-district name but keeps district and province. Merely
  // passing through the chooser does not count as touched and keeps the name. This comes before
  // the address is composed, so the cleared name drops out of it. It relies on touched() still
  // answering after the base class's left().
  if (control == QStringLiteral("cboTbone") && touched(control) && !pickedRow(control))
    set(QStringLiteral("txtTbone"), QString());
  static const QStringList addressParts{QStringLiteral("txtNo"), QStringLiteral("txtMoo"), QStringLiteral("cboTbone"),
                                        QStringLiteral("cboJwat"), QStringLiteral("cboAphur")};
  // Leaving one of the other four parts composes the address again even if nothing changed; the
  // sub-district chooser does so only after a choice.
  if (addressParts.contains(control) && (control != QStringLiteral("cboTbone") || touched(control)))
    composeAddress(false);
}

void OnePageMemberScreen::printList() {
  try {
    printReport(QStringLiteral("frm_loan_cus"), memberRecords(context().db, {}));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message());
  }
}

// Takes the same rows as printList() and differs only in the layout.
void OnePageMemberScreen::printDetailList() {
  try {
    printReport(QStringLiteral("frm_loan_cus1"), memberRecords(context().db, {}));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message());
  }
}

void OnePageMemberScreen::printRequestForms() {
  const QString id = farmerDigits();
  // The ID is empty when no digit was typed, even though the field has a mask. The cursor then
  // goes to the ID field so the clerk can fill it in.
  if (id.isEmpty()) {
    context().prompter.stop(QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย"));
    focusOn(QStringLiteral("txtFarmer"));
    return;
  }
  try {
    // One read serves the three forms, so they show the same data. A DataError from any of them
    // ends the loop, and the layouts after it are not printed.
    const data::ResultTable rows = requestForms(context().db, id);
    for (const char* layout : {"loan_req_s1", "loan_req_s2", "loan_req_s3"})
      printReport(QString::fromLatin1(layout), rows);
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message());
  }
}

} // namespace members
