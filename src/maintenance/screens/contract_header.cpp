/*
 * Declares the contract header's fields for each screen mode and moves values between them, the
 * contract record and the code tables. specs() decides which controls exist, so the later steps
 * have to cope with those a mode leaves out. attach() stores the field set and, on the working
 * screens, connects the pickers and the ID box; it has to run before show(), read() or
 * lookUpMember(), which use that set. show() fills the screen from a record and read() returns a
 * copy of a record with the screen's values, while m_projectShown carries the last project between
 * show() and the project picker.
 */
#include "maintenance/screens/contract_header.h"

#include "codes/lookups.h"
#include "codes/screens/code_choices.h"
#include "contracts/contract_entry.h"
#include "contracts/screens/field_declarations.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/fields/focus_hooks.h"

#include <QComboBox>

namespace maintenance {

using contracts::bound;
using contracts::unbound;
using ui::beside;
using ui::FieldKind;
using ui::FieldSpec;
using ui::inGroup;

namespace {

// One combo box over a code table, with the two boxes that receive the chosen code and its name.
struct CodePicker {
  const char* list;
  const char* table;
  const char* code;
  const char* name;
};

// The order counts: specs() takes the first three rows as the project codes, the fourth as the
// loan purpose and the fifth as the borrower type. A row inserted in between would put pickers
// into the wrong place.
const CodePicker CodePickers[] = {{"cboProj", "pjtypes", "txtCode", "txtPt_name"},
                                  {"cboLoan", "pjloans", "txtType", "txtPl_name"},
                                  {"cboBorw", "pjobjs", "txtTypeplan", "txtPo_name"},
                                  {"cboObj", "loan_obj", "txtObj_code", "txtObj_name"},
                                  {"cboCus", "typecus", "txtCus_code", "txtCus_name"}};

} // namespace

// The office's projects are read once, here. The picker's choices and takeProject() both use this
// list, so they agree with each other but do not see projects added later.
ContractHeader::ContractHeader(data::Database& db, const QString& office, HeaderMode mode, QObject* parent)
    : QObject(parent), m_db(db), m_office(office), m_mode(mode), m_projects(codes::officeProjects(db, office)) {}

QList<FieldSpec> ContractHeader::specs() const {
  data::Database& db = m_db;
  const auto choices = [&db](const char* table, codes::PickOrder order) {
    return codes::codeChoices(db, QString::fromLatin1(table), order, true);
  };
  FieldSpec project = unbound("cboprojcode", "โครงการ", FieldKind::Combo);
  // The local copy lets the choices callback hold the list itself instead of pointing back to this
  // header.
  const QList<data::Record> projects = m_projects;
  project.choices = [projects] {
    QList<ui::Choice> list;
    for (const data::Record& p : projects)
      list << ui::Choice{p.text(QStringLiteral("pj_code")),
                         QStringList{p.text(QStringLiteral("pj_code")), p.text(QStringLiteral("pj_name")),
                                     p.text(QStringLiteral("pj_pv_name")), p.text(QStringLiteral("pj_plan"))}
                             .join(QLatin1Char(' '))};
    return list;
  };
  QList<FieldSpec> pickers;
  for (const CodePicker& c : CodePickers) {
    // cboCus is the one picker with the extra flag set, as on the district and land type lists
    // below; editable() does not name it either.
    FieldSpec picker = unbound(c.list, "", FieldKind::Combo, QString::fromLatin1(c.list) == QStringLiteral("cboCus"));
    picker.label = QStringLiteral("เลือก");
    picker.choices = choices(c.table, codes::PickOrder::ByCode);
    pickers << picker;
  }
  FieldSpec farmer = bound("txtFarmer", "บัตรประชาชน", "farmer", FieldKind::Masked);
  // The mask has 1 + 4 + 5 + 2 + 1 = 13 digits, the length lookUpMember() asks for before it
  // searches.
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  FieldSpec district = unbound("cboAphur1", "อำเภอ (รายการ)", FieldKind::Combo, true);
  FieldSpec subDistrict = unbound("cbotbone1", "ตำบล (รายการ)", FieldKind::Combo, true);
  FieldSpec landType = unbound("cboLtype", "ประเภทที่ดิน (รายการ)", FieldKind::Combo, true);
  // Land types keep their stored order, unlike the pickers above, which are sorted by code.
  landType.choices = choices("typeland", codes::PickOrder::Stored);

  QList<FieldSpec> record{
      bound("txtRid", "เลขที่บันทึก", "rid", FieldKind::Text, true),
      beside(bound("txtmdate", "วันที่", "mdate", FieldKind::Date)),
      bound("txtPv_code", "สำนักงาน", "pv_code", FieldKind::Text, true),
      beside(unbound("txtProvince", "", FieldKind::Text, true, 50)),
      beside(bound("txtMindex", "", "mindex", FieldKind::Text, true)),
  };
  QList<FieldSpec> contract{
      bound("txtRentno", "สัญญาเลขที่", "rentno"),
      beside(bound("txtPrentno", "", "prentno", FieldKind::Text, true)),
      bound("txtRentdate", "วันที่สัญญา", "rentdate", FieldKind::Date),
      beside(bound("txtLoandate", "วันที่รับเงินกู้", "loandate", FieldKind::Date)),
      bound("txtTrnf_date", isCourt(m_mode) ? "วันที่ศาลสั่ง" : "วันที่ขอกู้", "trnf_date", FieldKind::Date),
      bound("txtPrinciple", "จำนวนเงินให้กู้", "principle", FieldKind::Amount, true),
      beside(bound("txtDcapital", "หนี้คงเหลือ", "dcapital", FieldKind::Amount, true)),
      bound("txtRate", "อัตราดอกเบี้ย", "rate", FieldKind::Amount),
      beside(bound("txtRate_c", "อัตราค่าปรับ", "rate_c", FieldKind::Amount)),
      bound("ck1", "สถานะจบ", "finish_flag", FieldKind::Check),
      bound("edtRemarks", "หมายเหตุ", "remarks", FieldKind::Memo),
  };
  // The court display leaves out what only serves an edit or the old contract's figures: the
  // court-interest option, the postal code, the secondary project, the loan purpose and the
  // borrower type, and the old contract's amounts.
  const bool courtDisplay = m_mode == HeaderMode::CourtDisplay;
  if (isCourt(m_mode)) {
    // The keys "1" and "2" are what the stu column holds, and the court amounts' hints test for
    // "1"; changing a key affects both stored contracts and that test.
    FieldSpec status = bound("opt1", "สถานะสัญญา", "stu", FieldKind::Option);
    status.choices = [] {
      return QList<ui::Choice>{{QStringLiteral("1"), QStringLiteral("คำสั่งศาล")},
                               {QStringLiteral("2"), QStringLiteral("เปลี่ยนสัญญา")}};
    };
    contract << status;
    if (!courtDisplay)
      contract << unbound("Opt2", "คำสั่งศาลคิดดอกเบี้ยตามเงินต้นตั้งสัญญา", FieldKind::Check);
  }
  QList<FieldSpec> projectFields{
      project,
      bound("txtProjcode", "รหัสโครงการหลัก", "projcode", FieldKind::Text, true),
      bound("txtProjname", "ชื่อโครงการหลัก", "projname", FieldKind::Text, true),
  };
  if (!courtDisplay)
    projectFields << bound("txtProjcode1", "รหัสโครงการรอง", "projcode1", FieldKind::Text, true)
                  << beside(bound("txtProjname1", "ชื่อโครงการรอง", "projname1", FieldKind::Text, true));
  projectFields << bound("txtPlan", "ใช้เงินตามแผนปี", "plan", FieldKind::Text, true);
  // These are the rows cboProj, cboLoan and cboBorw. They are present in every mode, whereas
  // pickers 3 and 4 are added just below for all modes but the court display.
  projectFields << contracts::projectCodeFields("หมวดโครงการ", pickers.mid(0, 3));
  if (!courtDisplay)
    projectFields << bound("txtObj_code", "วัตถุประสงค์การกู้ยืม", "obj_code", FieldKind::Text, true)
                  << beside(unbound("txtObj_name", "", FieldKind::Text, true, 100)) << pickers[3]
                  << bound("txtCus_code", "ประเภทผู้กู้", "cus_code", FieldKind::Text, true)
                  << beside(unbound("txtCus_name", "", FieldKind::Text, true, 100)) << pickers[4];
  // The plot number has no column of its own: show() sets it to "1" and lookUpMember() reads it to
  // choose which of the member's plots to copy.
  QList<FieldSpec> land{unbound("txtLstu", "ทีตั้งที่ดิน", FieldKind::Text, false, 2)};
  land << contracts::plotFields() << district << subDistrict << landType;

  QList<FieldSpec> all = inGroup(QStringLiteral("การบันทึก"), record) + inGroup(QStringLiteral("สัญญา"), contract) +
                         inGroup(QStringLiteral("โครงการ"), projectFields) +
                         contracts::borrowerFields(farmer, !courtDisplay) + inGroup(QStringLiteral("ที่ดิน"), land);
  if (isCourt(m_mode)) {
    all += inGroup(QStringLiteral("จำนวนเงินตามคำสั่งศาล"), {
        bound("txtBcapital", "เงินต้น(ศาล)", "bcapital", FieldKind::Amount),
        beside(bound("txtBcapital1", "ศาล", "bcapital1", FieldKind::Amount)),
        bound("txtBinterest", "ดอกเบี้ย(ศาล)", "binterest", FieldKind::Amount),
        beside(bound("txtBinterest1", "ดอกเบี้ย", "binterest1", FieldKind::Amount)),
        bound("txtBcharge", "ค่าปรับ(ศาล)", "bcharge", FieldKind::Amount),
    });
    // The display twin looks the old contract up by the number typed here.
    if (courtDisplay)
      return all + inGroup(QStringLiteral("สัญญาเดิม"), {bound("txtRef_id", "สัญญาเดิม", "ref_id")});
    // On the working court screen ref_id is read-only, and so are the old contract's figures
    // beside it; on the display twin it is the single field of this group.
    all += inGroup(QStringLiteral("สัญญาเดิม"), {
        bound("txtRef_id", "อ้างอิง", "ref_id", FieldKind::Text, true),
        bound("txt_mindex", "สัญญาเดิม", "_mindex", FieldKind::Text, true),
        beside(bound("txt_rentdate", "วันที่", "_rentdate", FieldKind::Date, true)),
        bound("txt_capital", "เงินต้นค้างเดิม", "_capital", FieldKind::Amount, true),
        beside(bound("txt_int", "ดอกเบี้ยค้างเดิม", "_int", FieldKind::Amount, true)),
        beside(bound("txt_charge", "ค่าปรับค้างเดิม", "_charge", FieldKind::Amount, true)),
    });
  }
  return all;
}

// Names the controls, not the columns, that an edit may open. The principal is missing even in the
// court list, because there it is copied from txtBcapital and not typed.
QStringList ContractHeader::editable() const {
  if (isDisplay(m_mode))
    return {};
  QStringList names{QStringLiteral("txtmdate"), QStringLiteral("cboprojcode"), QStringLiteral("txtLstu"),
                    QStringLiteral("txtFarmer"), QStringLiteral("cboProj"), QStringLiteral("cboBorw"),
                    QStringLiteral("cboLoan")};
  if (isCourt(m_mode))
    for (const char* n : {"txtRentdate", "txtTrnf_date", "txtLoandate", "cboObj", "txtBcapital", "txtBcapital1",
                          "txtBinterest", "txtBinterest1", "txtBcharge", "txtRate", "txtRate_c", "Opt2"})
      names << QString::fromLatin1(n);
  return names;
}

// Keeps a pointer to the caller's fields, which therefore have to outlive the use of this header.
// The two assignments precede the display check because the display screens still call on the
// stored set to show a contract.
void ContractHeader::attach(ui::FieldSet& fields, ui::FocusHooks& hooks, std::function<void(const QString&)> stop) {
  m_fields = &fields;
  m_stop = std::move(stop);
  if (isDisplay(m_mode))
    return;
  for (const CodePicker& c : CodePickers) {
    auto* list = qobject_cast<QComboBox*>(fields.control(QString::fromLatin1(c.list)));
    const QString table = QString::fromLatin1(c.table);
    const QString code = QString::fromLatin1(c.code);
    const QString name = QString::fromLatin1(c.name);
    // QComboBox emits activated when the user picks an item, not when code sets one, so show() can
    // fill the lists without setting off codePicked(). The leave hook applies the current item
    // again on the way out.
    connect(list, &QComboBox::activated, this, [this, list, table, code, name] { codePicked(list, table, code, name); });
    hooks.onLeave(list, [this, list, table, code, name] { codePicked(list, table, code, name); });
  }
  auto* project = qobject_cast<QComboBox*>(fields.control(QStringLiteral("cboprojcode")));
  // A pick passes false and leaving the box passes true; takeProject() shows how the two work
  // together.
  connect(project, &QComboBox::activated, this, [this, project] { takeProject(project->currentData().toString(), false); });
  hooks.onLeave(project, [this, project] { takeProject(project->currentData().toString(), true); });
  hooks.onLeave(fields.control(QStringLiteral("txtFarmer")), [this] { lookUpMember(); });
}

// Bound fields are filled first, then the ones without a column: the province, the code names, the
// pickers and the plot number.
void ContractHeader::show(const data::Record& contract) {
  ui::FieldSet& f = *m_fields;
  f.fromRecord(contract);
  f.setValue(QStringLiteral("txtProvince"), codes::provinceNameOfOffice(m_db, contract.text(QStringLiteral("pv_code"))));
  for (const CodePicker& c : CodePickers) {
    // The court display declares neither txtObj_code nor txtCus_code, so those two rows are
    // skipped there.
    const ui::FieldSpec* declared = f.declared(QString::fromLatin1(c.code));
    if (!declared)
      continue;
    const QString field = declared->field;
    const QString code = contract.text(field);
    // A blank code has no name, even where a code table holds a blank code.
    f.setValue(QString::fromLatin1(c.name), code.isEmpty() ? QString() : codes::nameOf(m_db, QString::fromLatin1(c.table), code));
    f.setValue(QString::fromLatin1(c.list), code);
  }
  f.setValue(QStringLiteral("cboprojcode"), contract.text(QStringLiteral("projcode")));
  f.setValue(QStringLiteral("txtLstu"), QStringLiteral("1"));
  // Opt2 exists on the working court screen alone. It has no bound column, so pstu is translated
  // by hand here and back again in read().
  if (f.control(QStringLiteral("Opt2")))
    f.setValue(QStringLiteral("Opt2"), contract.text(QStringLiteral("pstu")) == QStringLiteral("1"));
  // The loaded project becomes the baseline, so merely passing through the picker does not count
  // as a change of project.
  m_projectShown = contract.text(QStringLiteral("projcode"));
}

// Starts from a copy of the loaded record, so columns without a control keep their values. Neither
// the argument nor the database is changed.
data::Record ContractHeader::read(const data::Record& loaded) const {
  data::Record r = loaded;
  m_fields->toRecord(r);
  if (m_fields->control(QStringLiteral("Opt2")))
    r.setValue(QStringLiteral("pstu"), m_fields->value(QStringLiteral("Opt2")).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
  return r;
}

// Copies the member's details into the header and returns whether the member was found. On a miss
// the message goes to m_stop, if one is set, and the fields stay as they were.
bool ContractHeader::lookUpMember() {
  const QString id = m_fields->value(QStringLiteral("txtFarmer")).toString();
  // Only a complete ID names one member; a part of one would find whoever sorts first.
  const auto member = id.size() == 13 ? data::Table(m_db, QStringLiteral("loan_cus")).first(QStringLiteral("farmer = ?"), {id})
                                      : std::optional<data::Record>();
  if (!member) {
    if (m_stop)
      m_stop(QStringLiteral("ไม่มีประวัติในระบบ กรุณาตรวจสอบเลขบัตรให้ถูกต้อง"));
    return false;
  }
  // The first character alone decides. "1", "2" or "3" names a plot; with anything else, such as
  // an empty box, the personal details are still copied but the land fields below are left alone.
  const QString plot = m_fields->text(QStringLiteral("txtLstu")).left(1);
  const bool withPlot = plot == QStringLiteral("1") || plot == QStringLiteral("2") || plot == QStringLiteral("3");
  const QVariantMap copied = contracts::ContractEntry::memberFields(*member, plot);
  static const QStringList landFields{QStringLiteral("lmoo"),  QStringLiteral("ltbone"),  QStringLiteral("lamphur"),
                                      QStringLiteral("ltype"), QStringLiteral("titleno"), QStringLiteral("group"),
                                      QStringLiteral("plang"), QStringLiteral("rai"),     QStringLiteral("ngan"),
                                      QStringLiteral("wa")};
  for (const FieldSpec& s : m_fields->specs()) {
    // The ID was the search key and is not written back. Fields that memberFields() does not
    // supply keep what they show.
    if (s.field.isEmpty() || s.field == QStringLiteral("farmer") || !copied.contains(s.field))
      continue;
    if (!withPlot && landFields.contains(s.field))
      continue;
    m_fields->setValue(s.control, copied.value(s.field));
  }
  return true;
}

// Puts the project with this code on the screen; an empty or unlisted code changes nothing.
// Example with A loaded: picking B comes with defaults false, so it is shown without counting as
// changed and m_projectShown stays A. Leaving the box comes with defaults true, finds B different
// from A, passes true to showProject() and records B. Leaving once more finds B equal to B and
// passes false.
void ContractHeader::takeProject(const QString& pjCode, bool defaults) {
  if (pjCode.isEmpty())
    return;
  for (const data::Record& p : m_projects) {
    if (p.text(QStringLiteral("pj_code")) != pjCode)
      continue;
    // Passing through the picker keeps codes corrected by hand unless the project itself changed.
    const bool changed = defaults && pjCode != m_projectShown;
    contracts::showProject(*m_fields, codes::projectDefaults(p), changed);
    if (changed)
      m_projectShown = pjCode;
    return;
  }
}

// Runs both on picking and on leaving the list. An empty choice returns early, so passing through
// a list with nothing chosen does not wipe the code and name already shown.
void ContractHeader::codePicked(QComboBox* list, const QString& table, const QString& codeControl,
                                const QString& nameControl) {
  const QString code = list->currentData().toString();
  if (code.isEmpty())
    return;
  m_fields->setValue(codeControl, code);
  m_fields->setValue(nameControl, codes::nameOf(m_db, table, code));
}

} // namespace maintenance
