/*
 * Runs the paged screen on which a member is shown, added, corrected, deleted and printed, on top
 * of the behaviour shared through MemberScreen. The constructor builds the pages and commands; the
 * overrides then react as controls are entered, chosen and left and as rows are shown, loaded and
 * stored. Controls are addressed by name, and those of a land plot end in its digit, 1 to 3.
 * showRow puts the contract's loan amount and project in place of the row's, and afterLoad keeps
 * the ID and project code that the prints use later.
 */
#include "members/screens/main_member_screen.h"

#include "codes/lookups.h"
#include "common/paths.h"
#include "members/member_maintenance.h"
#include "members/member_prints.h"
#include "members/member_registry.h"
#include "members/member_text.h"
#include "members/screens/member_fields.h"
#include "platform/file_error.h"

#include "ui/screen_window.h"

#include <QComboBox>
#include <QPushButton>

namespace members {

using ui::RecordState;
namespace f = members::fields;
namespace msg = common::messages;

namespace {

// Builds the name of a plot's control: n("txtLtype", 2) gives "txtLtype2". `left` and `chosen`
// read the digit back with right(1), so a plot number must stay a single digit.
QString n(const char* base, int i) { return QString::fromLatin1(base) + QString::number(i); }

// A free function, because its result is handed to the base constructor, before the members of
// this class exist. With the fiscal-year rule, a member added on 1 October 2025 gets a number with
// "69" as its year digits.
MemberScreenOptions mainOptions() {
  MemberScreenOptions o;
  o.name = QStringLiteral("frm_loan_cus1");
  o.caption = QStringLiteral("ข้อมูลสมาชิก");
  o.cycle.pending = ui::PendingFrom::Save;
  o.cycle.cancel = ui::CancelKind::Reloading;
  o.cycle.exitQuestion = msg::ExitEdit;
  o.numbering = NumberRule::FiscalYear;
  o.addAgainAfterSave = true;
  o.listColumns = f::mainListColumns();
  o.clickableColumns = 9;
  return o;
}

// Describes the controls of the first page; a text or amount control names the member field it
// belongs to. `txtProjcode` is given no field, since its value comes from the contract in showRow.
// `txtName` and `txtAddress` are read-only because composeForSave builds them from the other
// controls' fields.
QList<ui::FieldSpec> memberPage() {
  using ui::beside;
  using ui::inGroup;
  // Control and field names are plain ASCII and go through Latin-1; the labels are Thai and must
  // go through UTF-8, or they would show as garbage.
  const auto t = [](const char* control, const char* label, const char* field, int width = 0, bool readOnly = false) {
    return f::text(QString::fromLatin1(control), QString::fromUtf8(label), QString::fromLatin1(field), width, readOnly);
  };
  const auto a = [](const char* control, const char* label, const char* field, bool readOnly = false) {
    return f::amount(QString::fromLatin1(control), QString::fromUtf8(label), QString::fromLatin1(field), readOnly);
  };
  QList<ui::FieldSpec> specs = inGroup(QStringLiteral("การบันทึก"), {
      t("txtRid", "เลขที่บันทึก", "rid"),
      beside(f::date(QStringLiteral("txtMdate"), QStringLiteral("วันที่"), QStringLiteral("mdate"))),
      t("txtPv_code", "รหัสจังหวัด", "pv_code", 0, true),
      beside(t("txtRef_year", "", "ref_year", 0, true)),
  });
  specs << inGroup(QStringLiteral("ผู้กู้"), {
      t("txtSex", "คำนำหน้า", "sex"),
      beside(f::titleChooser()),
      t("txtFirstname", "ชื่อ", "firstname"),
      t("txtLastname", "นามสกุล", "lastname"),
      t("txtName", "ชื่อ - นามสกุล", "name", 0, true),
      f::masked(QStringLiteral("txtFarmer"), QStringLiteral("เลขบัตรประชาชน"), QStringLiteral("farmer"), f::IdMask),
      beside(f::display(QStringLiteral("txtFarmer1"), QStringLiteral("เลข 13 หลัก"), 13)),
      t("txtF_nation", "สัญชาติ", "f_nation"),
      beside(a("txtAge", "อายุ (ปี)", "age")),
      t("txtF_amphur", "ออกให้ที่อำเภอ", "f_amphur"),
      beside(t("txtF_jwat", "จังหวัด", "f_jwat")),
  });
  // The sub-district list is of the province shown: its picker comes after the province's.
  specs << inGroup(QStringLiteral("ที่อยู่ตามบัตรประชาชน"), {
      t("txtNo", "เลขที่", "no"),
      beside(t("txtMoo", "หมู่", "moo")),
      f::chooser(QStringLiteral("cboJwat"), QStringLiteral("เลือกจังหวัด")),
      t("txtJwat", "จังหวัด", "jwat"),
      f::longChooser(QStringLiteral("cboTbone"), QStringLiteral("เลือกตำบล"), f::SubDistrictWidth),
      t("txtTbone", "ตำบล", "tbone"),
      t("txtAphur", "อำเภอ", "aphur"),
      t("txtPostal", "รหัสไปรษณีย์", "postal"),
      t("txtAddress", "ที่อยู่ตามบัตรประชาชน", "address", 0, true),
  });
  specs << inGroup(QStringLiteral("ที่อยู่ที่ติดต่อได้"), {
      t("txtCaddr", "ที่อยู่ที่ติดต่อได้", "caddr"),
      t("txtCaddr1", "อำเภอ จังหวัด", "caddr1"),
      t("txtTel", "เบอร์โทรศัพท์", "tel"),
  });
  specs << inGroup(QStringLiteral("ที่ดินและสัญญา"), {
      a("txtNum", "มีที่ดินจำนวน (แปลง)", "num", true),
      beside(a("txtArea", "พื้นที่ (ไร่)", "area", true)),
      t("txtRentno", "สัญญาเลขที่", "rentno"),
      f::display(QStringLiteral("txtProjcode"), QStringLiteral("โครงการ"), 5),
      a("txtPrinciple", "จำนวนเงินให้กู้", "principle"),
      beside(a("txtBalance", "คงเหลือ", "balance")),
  });
  return specs;
}

// Controls closed while a loaded member is corrected: what only the
// choosers fill, and the joined texts.
bool closedWhileEditing(const QString& c) {
  static const QStringList fixed{QStringLiteral("cboSex"),     QStringLiteral("txtTbone"),  QStringLiteral("txtAphur"),
                                 QStringLiteral("txtJwat"),    QStringLiteral("txtF_amphur"), QStringLiteral("txtF_jwat"),
                                 QStringLiteral("txtBank"),    QStringLiteral("txtActivity")};
  // Base names of the plot controls, without the digit.
  static const QStringList perPlot{QStringLiteral("txtLtbone"),    QStringLiteral("txtLamphur"),   QStringLiteral("txtLjwat"),
                                   QStringLiteral("txtLtype"),     QStringLiteral("txtLand_name"), QStringLiteral("txtLtype_code"),
                                   QStringLiteral("txtLtype_name"), QStringLiteral("txtOwn_code"), QStringLiteral("txtOwn_name")};
  if (fixed.contains(c))
    return true;
  // The length test admits exactly one character after the base name: "txtLtype1" matches
  // "txtLtype", but "txtLtype_code1" does not and needs its own entry in the list.
  for (const QString& p : perPlot)
    if (c.size() == p.size() + 1 && c.startsWith(p))
      return true;
  return false;
}

} // namespace

// Pages are built before the picker is filled and the commands are added. The command lambdas read
// the loaded ID and project code when pressed, not now, so they follow the member loaded at that
// moment.
MainMemberScreen::MainMemberScreen(ui::ScreenContext& context, QWidget* parent) : MemberScreen(context, mainOptions(), parent) {
  QList<MemberPage> pages{{QStringLiteral("รายละเอียดสมาชิก"), memberPage(),
                           {QStringLiteral("txtRef_year"), QStringLiteral("txtProjcode")}}};
  // The three plots share one page layout and differ only in the plot number passed in.
  for (int plot = 1; plot <= 3; ++plot)
    pages << MemberPage{QStringLiteral("ข้อมูลที่ดิน แปลง ") + QString::number(plot),
                        f::plotPage(context.db, plot, f::Variant::Full), {}};
  pages << MemberPage{QStringLiteral("ข้อมูลสถานะ การกู้ยืมเงิน"), f::debtsPage(f::Variant::Full), {}};
  build(pages);
  ui::setOpensMaximised(this);
  fillPicker(QStringLiteral("cboJwat"), codes::provinces(context.db),
             {QStringLiteral("pv_name"), QStringLiteral("pv_code"), QStringLiteral("pvscode"), QStringLiteral("pv_region")});

  // The "แก้" commands open the layout of a print with the same rows the print itself would get.
  // They are created for every user but shown to administrators only.
  const bool admin = context.session.isAdministrator();
  addCommand(QStringLiteral("Mycommandbuttom9"), QStringLiteral("พิมพ์ข้อมูล"), [this] { printRecord(); });
  addCommand(QStringLiteral("Mycommandbuttom5"), QStringLiteral("แก้"), [this] {
    // The constructor's parameter `context` hides the method of that name, and the lambda captures
    // only `this`, hence `this->context()`.
    designReport(QStringLiteral("frm_loan_cus1"), memberRecords(this->context().db, m_loadedFarmer));
  })->setVisible(admin);
  addCommand(QStringLiteral("cmdLabel2"), QStringLiteral("พิมพ์ Label"), [this] { printLabels(); });
  addCommand(QStringLiteral("cmdLabel2_e"), QStringLiteral("แก้"), [this] {
    designReport(QStringLiteral("loan_label1"), projectLabels(this->context().db, m_loadedProjcode));
  })->setVisible(admin);
  addCommand(QStringLiteral("cmdLabel1"), QStringLiteral("พิมพ์ Label"), [this] { printSlips(); });
  addCommand(QStringLiteral("cmdLabel1_e"), QStringLiteral("แก้"), [this] {
    designReport(QStringLiteral("slip_loan_label"), contractSlips(this->context().db, m_loadedFarmer));
  })->setVisible(admin);
  addCommand(QStringLiteral("cmdTran"), QStringLiteral("โอนข้อมูลหนี้เข้าสมาชิก"), [this] { transferDebts(); });
  addCommand(QStringLiteral("Mycommandbuttom1"), QStringLiteral("สร้าง ชื่อ-ที่อยู่"), [this] { rebuild(); })->setVisible(false);
  // Comes after the commands, since accessApplied looks up `cmdTran` by name and passes over it
  // when it is not there.
  applyAccess();
}

// Editing and adding are decided here without asking the base; only the read-only state is left to
// it. `txtTbone`, for example, is closed while a member is corrected but open while one is added,
// and `txtRentno` is the other way round.
bool MainMemberScreen::opens(const QString& control, RecordState state) const {
  switch (state) {
  case RecordState::Editing:
    return !closedWhileEditing(control);
  case RecordState::Adding:
    return control != QStringLiteral("txtRentno") && control != QStringLiteral("txtPrinciple") &&
           control != QStringLiteral("txtBalance");
  case RecordState::ReadOnly:
    break;
  }
  return MemberScreen::opens(control, state);
}

// `cmdTran` stays closed once a transfer has succeeded on this screen, and while a member is being
// added. transferDebts tests the same two conditions itself; keep both places alike.
void MainMemberScreen::accessApplied() {
  if (QPushButton* tran = findChild<QPushButton*>(QStringLiteral("cmdTran")))
    tran->setEnabled(!m_transferred && state() != RecordState::Adding);
}

void MainMemberScreen::showRow(int row) {
  // The base goes first, so that the contract's amount is the last value written to
  // `txtPrinciple`. Without a contract the amount shown is zero and the project is empty.
  MemberScreen::showRow(row);
  // Cancel shows the row's own amount, and keeps the names and project shown.
  if (cancelling())
    return;
  // The pages show the contract's loan amount and project, not the row's.
  const auto contract = firstContractOf(context().db, table().value(row, QStringLiteral("farmer")).toString());
  set(QStringLiteral("txtPrinciple"),
      contract ? contract->value(QStringLiteral("principle")) : QVariant::fromValue(common::Decimal()));
  set(QStringLiteral("txtProjcode"), contract ? contract->text(QStringLiteral("projcode")) : QString());
  // The names are looked up from the codes on the pages, so this must follow the base call that
  // shows the row.
  showCodeNames();
}

// Code and name controls pair up by plot: the code in `txtOwn_code2` is looked up in `land_own`
// and its name goes to `txtOwn_name2`. Any new code table needs only a line in this list.
void MainMemberScreen::showCodeNames() {
  struct Names {
    const char* table;
    const char* code;
    const char* name;
  } const names[] = {{"typeland", "txtLtype", "txtLand_name"},
                     {"landtype", "txtLtype_code", "txtLtype_name"},
                     {"land_own", "txtOwn_code", "txtOwn_name"}};
  for (int plot = 1; plot <= 3; ++plot)
    for (const Names& nm : names)
      set(n(nm.name, plot), codes::nameOf(context().db, QString::fromLatin1(nm.table), raw(n(nm.code, plot))));
}

// Keeps the keys the prints work with, so that text typed afterwards does not change whom they
// print. The ID is taken from the table row, but the project code from the control, which showRow
// must have filled from the contract before.
void MainMemberScreen::afterLoad() {
  m_loadedFarmer = table().value(nrec(), QStringLiteral("farmer")).toString();
  m_loadedProjcode = trimmedText(QStringLiteral("txtProjcode"));
  // Adding is hidden while a loaded member is on the screen; afterStored brings the button back
  // once a correction is saved.
  button(QStringLiteral("cmdAddnew"))->setVisible(false);
}

void MainMemberScreen::afterStored(bool adding) {
  if (!adding)
    button(QStringLiteral("cmdAddnew"))->setVisible(true);
}

// Only tells that the delete is done; the answer is not used, so both buttons lead on in the same
// way.
void MainMemberScreen::afterDelete() {
  context().prompter.ask({QStringLiteral("ลบข้อมูลเรียบร้อยแล้ว"), msg::ConfirmDeleteTitle, common::Icon::Stop,
                          common::Buttons::YesNo});
}

// `left` makes the same test earlier, when the ID field is left, with the same message; keep the
// two texts alike.
QList<data::LockedCheck> MainMemberScreen::lockedChecks(bool adding) {
  // Looked up again at save: another clerk may have registered the ID since the field was left.
  if (!adding)
    return {};
  return {idNotRegistered(QStringLiteral("บัตรประชาชนนี้มีแล้ว กรุณาตรวจสอบ"))};
}

// Builds both joined texts from the record's own parts at save, so they match the stored parts
// whatever the read-only controls show. The name takes two blanks before the last name, the
// address ends with the postal code.
void MainMemberScreen::composeForSave(data::Record& member) {
  const auto t = [&member](const char* field) { return member.text(QString::fromLatin1(field)); };
  member.setValue(QStringLiteral("name"), fullName(t("sex"), t("firstname"), t("lastname")));
  member.setValue(QStringLiteral("address"), idCardAddress(t("no"), t("moo"), t("tbone"), t("aphur"), t("jwat"), t("postal")));
}

// The sub-district lists are filled on entry rather than once at the start, because the list for
// `cboTbone` depends on the province in `txtJwat` at that moment. The plot pickers use the
// province of the session instead. Names are compared with case: "cboTbone" is the address picker,
// "cbotbone1" to "cbotbone3" are those of the plots.
void MainMemberScreen::entered(const QString& control) {
  MemberScreen::entered(control);
  if (control == QStringLiteral("txtF_nation") && trimmedText(control).isEmpty()) {
    set(control, QStringLiteral("ไทย"));
  } else if (control == QStringLiteral("cboTbone")) {
    fillPicker(control, codes::subDistricts(context().db, raw(QStringLiteral("txtJwat"))),
               {QStringLiteral("tb_name"), QStringLiteral("tb_code"), QStringLiteral("tb_amphur"),
                QStringLiteral("tb_pv_name")});
  } else if (control.startsWith(QStringLiteral("cbotbone"))) {
    fillPicker(control, codes::subDistricts(context().db, context().session.tprovince),
               {QStringLiteral("tb_name"), QStringLiteral("tb_code"), QStringLiteral("tb_amphur"),
                QStringLiteral("tb_pv_name")});
  }
}

// One picked row sets the whole address tail, so sub-district, district, province and postal code
// cannot come from different places.
void MainMemberScreen::fillFromSubDistrict(const data::Record& row) {
  set(QStringLiteral("txtTbone"), row.text(QStringLiteral("tb_name")));
  set(QStringLiteral("txtAphur"), row.text(QStringLiteral("tb_amphur")));
  set(QStringLiteral("txtJwat"), row.text(QStringLiteral("tb_pv_name")));
  set(QStringLiteral("txtPostal"), row.text(QStringLiteral("postal")));
  // The ID card is taken to be issued where the member lives.
  set(QStringLiteral("txtF_amphur"), row.text(QStringLiteral("tb_amphur")));
  set(QStringLiteral("txtF_jwat"), row.text(QStringLiteral("tb_pv_name")));
}

// Sets only the location of this plot; the member's own address is left alone.
void MainMemberScreen::fillPlotFromSubDistrict(int plot, const data::Record& row) {
  set(n("txtLtbone", plot), row.text(QStringLiteral("tb_name")));
  set(n("txtLamphur", plot), row.text(QStringLiteral("tb_amphur")));
  set(n("txtLjwat", plot), row.text(QStringLiteral("tb_pv_name")));
}

// Fills the text controls as soon as an entry is picked. An entry without a row changes nothing
// here; clearing is done in `left`.
void MainMemberScreen::chosen(const QString& control, int index) {
  MemberScreen::chosen(control, index);
  if (control == QStringLiteral("cboJwat")) {
    if (const auto row = pickedRow(control))
      set(QStringLiteral("txtJwat"), row->text(QStringLiteral("pv_name")));
  } else if (control == QStringLiteral("cboTbone")) {
    if (const auto row = pickedRow(control))
      fillFromSubDistrict(*row);
  } else if (control.startsWith(QStringLiteral("cbotbone"))) {
    if (const auto row = pickedRow(control))
      fillPlotFromSubDistrict(control.right(1).toInt(), *row);
  }
}

// Works in two steps: the chain below handles addresses and choosers, the last test handles the
// national ID. The early returns all belong to choosers, so they never skip the ID test for
// `txtFarmer`.
void MainMemberScreen::left(const QString& control) {
  MemberScreen::left(control);
  static const QStringList addressParts{QStringLiteral("txtNo"),   QStringLiteral("txtMoo"),  QStringLiteral("txtTbone"),
                                        QStringLiteral("txtAphur"), QStringLiteral("txtJwat"), QStringLiteral("txtPostal"),
                                        QStringLiteral("cboJwat")};
  // `cboJwat` counts as an address part because picking from it changes `txtJwat`; the
  // sub-district picker has its own branch below.
  if (addressParts.contains(control)) {
    composeAddress(true);
  } else if (control == QStringLiteral("cboSex")) {
    goOnTo(QStringLiteral("txtFirstname"));
  } else if (control == QStringLiteral("cboTbone")) {
    // Passing through without choosing keeps the stored address; choosing
    // the empty entry clears the sub-district.
    if (!touched(control))
      return;
    // Fills again what `chosen` filled, so the result is right even if the text controls were
    // changed in between.
    if (const auto row = pickedRow(control))
      fillFromSubDistrict(*row);
    else
      set(QStringLiteral("txtTbone"), QString());
    // Both addresses are composed only after the parts above are set; composed earlier, they would
    // hold the previous sub-district.
    composeContact();
    composeAddress(true);
  } else if (control.startsWith(QStringLiteral("cbotbone"))) {
    const int plot = control.right(1).toInt();
    if (!touched(control))
      return;
    // The empty entry clears only the sub-district of the plot; its district and province stay.
    if (const auto row = pickedRow(control))
      fillPlotFromSubDistrict(plot, *row);
    else
      set(n("txtLtbone", plot), QString());
  } else {
    struct Picker {
      const char* chooser;
      const char* code;
      const char* name;
      const char* table;
    } const pickers[] = {{"cboLtype", "txtLtype", "txtLand_name", "typeland"},
                         {"cboTland", "txtLtype_code", "txtLtype_name", "landtype"},
                         {"cboOwn", "txtOwn_code", "txtOwn_name", "land_own"}};
    // Leaving "cboLtype2" matches the first entry: eight characters plus one digit. The code then
    // goes to `txtLtype2` and its name from `typeland` to `txtLand_name2`.
    for (const Picker& p : pickers) {
      const QString prefix = QString::fromLatin1(p.chooser);
      if (control.size() != prefix.size() + 1 || !control.startsWith(prefix))
        continue;
      const int plot = control.right(1).toInt();
      const QString code = raw(control);
      // An empty choice keeps the code and name already shown.
      if (code.isEmpty())
        return;
      set(n(p.code, plot), code);
      set(n(p.name, plot), codes::nameOf(context().db, QString::fromLatin1(p.table), code));
      return;
    }
  }
  // `txtFarmer` matches no chooser in the loop and so arrives here. Only adding is tested: a
  // loaded member's own ID is stored already and would be found.
  if (control == QStringLiteral("txtFarmer") && state() == RecordState::Adding) {
    // No row is exempted, as the new member has no stored row yet.
    if (farmerRegistered(context().db, farmerDigits())) {
      context().prompter.stop(QStringLiteral("บัตรประชาชนนี้มีแล้ว กรุณาตรวจสอบ"));
      memberList()->setOrder(QStringLiteral("rid"));
      set(QStringLiteral("txtFarmer"), QString());
      // The refused ID is emptied before the number is proposed again and the focus returns to
      // `txtRid`; the other controls are not touched here.
      proposeNumber();
      focusOn(QStringLiteral("txtRid"));
    }
  }
}

void MainMemberScreen::printRecord() { printMemberRecord(m_loadedFarmer); }

// The rows are read before anything is shown, so a failed read ends with its message and neither
// list nor report appears.
void MainMemberScreen::printLabels() {
  data::ResultTable rows;
  try {
    // A blank project code selects every contract, following the rule of projectLabels.
    rows = projectLabels(context().db, m_loadedProjcode);
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message());
    return;
  }
  // The row list is optional; without one the report is printed directly.
  if (context().rows)
    context().rows->show(QStringLiteral("พิมพ์ Label"), rows);
  printReport(QStringLiteral("loan_label1"), rows);
}

// Reading and printing share one try block, so a DataError from either is shown as a message and
// does not leave the command.
void MainMemberScreen::printSlips() {
  try {
    printReport(QStringLiteral("slip_loan_label"), contractSlips(context().db, m_loadedFarmer));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message());
  }
}

// Brings the debts from the data folder into the member rows, at most once with success for each
// open screen.
void MainMemberScreen::transferDebts() {
  if (m_transferred || state() == RecordState::Adding)
    return;
  // The folder is the session's `ramdrv`, resolved against the program's root.
  const QString dataFolder = common::SearchPath(context().root).resolve(context().session.ramdrv);
  DebtTransfer done;
  try {
    // The qualifier is needed: inside this class the plain name means the method itself, which
    // takes no arguments.
    done = members::transferDebts(context().db, dataFolder);
  } catch (const platform::FileError& e) {
    context().prompter.stop(e.message());
    return;
  } catch (const data::DataError& e) {
    context().prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message());
    return;
  }
  // Set only after success, so a failed transfer can be started again, and before the reload, so
  // that accessApplied finds the new value if it runs then.
  m_transferred = true;
  // The rows held by the screen were read before the transfer and would still show the old debts.
  reloadMembers();
  context().prompter.inform(QStringLiteral("โอนข้อมูลหนี้เข้าสมาชิกแล้ว %1 ราย").arg(done.membersChanged),
                            QStringLiteral("โอนข้อมูลหนี้เข้าสมาชิก"));
}

void MainMemberScreen::rebuild() { rebuildMembers(true); }

} // namespace members
