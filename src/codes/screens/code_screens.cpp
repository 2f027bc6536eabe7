/*
 * Holds the settings that let one widget class serve twelve code tables, and hands the shell a
 * menu entry for each of them and one for the fiscal periods. The list is built once, on the first
 * call of codeScreens, and its order is the menu order. Three screens are filled in field by
 * field; the other nine start from twoColumns and then set what differs. A menu entry keeps only
 * the screen's name and looks its settings up again through codeScreen when it is opened.
 */
#include "codes/screens/code_screens.h"

#include "codes/screens/fiscal_period_screen.h"


#include <stdexcept>

namespace codes {

namespace {

const QString Menu = QStringLiteral("ตารางรหัส");

// A screen of one code and one name column with boxes of 70 characters.
CodeScreenConfig twoColumns(const char* name, const char* caption, const char* table, const char* codeField,
                            const char* codeTitle, const char* nameField, const char* nameTitle,
                            const char* codeLabel, const char* nameLabel) {
  // The arguments are narrow literals, some of them Thai, so they are decoded as UTF-8.
  const auto u = [](const char* s) { return QString::fromUtf8(s); };
  // Derives a box's object name from its field: "app_code" becomes "txtApp_code". The field name
  // must not be empty, as its first character is replaced.
  const auto control = [&u](const char* field) {
    QString f = u(field);
    f[0] = f[0].toUpper();
    return QStringLiteral("txt") + f;
  };
  CodeScreenConfig c;
  c.name = u(name);
  c.caption = u(caption);
  c.table = u(table);
  // Modality comes from here alone: the screens built without this helper keep the default, false.
  c.modal = true;
  c.columns = {{u(codeField), u(codeTitle)}, {u(nameField), u(nameTitle)}};
  // The code box must stay first, since the find by code and the row tint both read box 0. The
  // name box at index 1 is the default source of the name find.
  c.boxes = {{control(codeField), u(codeLabel), u(codeField), 70}, {control(nameField), u(nameLabel), u(nameField), 70}};
  return c;
}

QList<CodeScreenConfig> buildScreens() {
  QList<CodeScreenConfig> list;

  CodeScreenConfig pjtypes;
  pjtypes.name = QStringLiteral("frm_pjtypes");
  pjtypes.caption = QStringLiteral("โครงการรอง");
  pjtypes.table = QStringLiteral("pjtypes");
  pjtypes.columns = {{QStringLiteral("pt_code"), QStringLiteral("รหัสโครงการรอง")},
                     {QStringLiteral("pt_name"), QStringLiteral("โครงการรอง")}};
  pjtypes.boxes = {{QStringLiteral("txtPt_code"), QStringLiteral("รหัสโครงการรอง"), QStringLiteral("pt_code"), 2},
                   {QStringLiteral("txtPt_name"), QStringLiteral("โครงการรอง"), QStringLiteral("pt_name"), 50}};
  pjtypes.notFound = QStringLiteral("ค้นหารหัสประเภทไม่พบ");
  pjtypes.layout = QStringLiteral("frm_pjtypes");
  // The one screen that opens sorted. The others leave openOrder empty and show the stored order
  // until a find sorts them by the field it searches.
  pjtypes.openOrder = QStringLiteral("pt_code");
  // Cancel here fills the boxes without switching the row colours on. If a click or a find has
  // already done so, they stay on.
  pjtypes.cancelSetsTint = false;
  list << pjtypes;

  CodeScreenConfig pjland;
  pjland.name = QStringLiteral("frm_pjland");
  pjland.caption = QStringLiteral("ประเภทหนังสือสำคัญที่ดิน");
  pjland.table = QStringLiteral("typeland");
  pjland.columns = {{QStringLiteral("land_code"), QStringLiteral("รหัสประเภทหนังสือสำคัญที่ดิน")},
                    {QStringLiteral("land_name"), QStringLiteral("ประเภทหนังสือสำคัญที่ดิน")},
                    {QStringLiteral("remark"), QStringLiteral("หมายเหตุ")}};
  pjland.boxes = {{QStringLiteral("txtLand_code"), QStringLiteral("รหัสที่ดิน"), QStringLiteral("land_code"), 2},
                  {QStringLiteral("txtLand_name"), QStringLiteral("ชื่อประเภทที่ดิน"), QStringLiteral("land_name"), 50},
                  {QStringLiteral("txtRemark"), QStringLiteral("หมายเหตุ"), QStringLiteral("remark"), 50}};
  pjland.notFound = QStringLiteral("ค้นหารหัสคลังไม่พบ");
  pjland.layout = QStringLiteral("frm_pjland");
  // Cancel goes back to the row last picked, not to the first one. After a failed find no row is
  // current, so it blanks the boxes instead.
  pjland.cancelKeepsRow = true;
  pjland.cancelSetsTint = false;
  list << pjland;

  CodeScreenConfig pjname;
  pjname.name = QStringLiteral("frm_pjname");
  pjname.caption = QStringLiteral("โครงการหลัก");
  pjname.table = QStringLiteral("pjname");
  pjname.columns = {{QStringLiteral("pj_code"), QStringLiteral("รหัสโครงการหลัก")},
                    {QStringLiteral("pj_name1"), QStringLiteral("โครงการหลัก")},
                    {QStringLiteral("pj_name"), QStringLiteral("โครงการรอง")}};
  // The order matters: nameFindBox keeps its default of 1, so pj_name1 has to be the second box
  // for the name find to search pj_name1 with the text typed for it.
  pjname.boxes = {{QStringLiteral("txtPj_code"), QStringLiteral("รหัสโครงการหลัก"), QStringLiteral("pj_code"), 2},
                  {QStringLiteral("txtPj_name1"), QStringLiteral("โครงการหลัก"), QStringLiteral("pj_name1"), 50},
                  {QStringLiteral("txtPj_name"), QStringLiteral("โครงการรอง"), QStringLiteral("pj_name"), 50}};
  pjname.nameFindField = QStringLiteral("pj_name1");
  pjname.notFound = QStringLiteral("ค้นหารหัสคลังไม่พบ");
  pjname.layout = QStringLiteral("frm_pjname");
  pjname.cancelSetsTint = false;
  list << pjname;

  CodeScreenConfig app = twoColumns("frm_app", "ผู้อนุมัติ", "approve", "app_code", "รหัสผู้อนุมัติ", "app_name",
                                    "ผู้อนุมัติ", "รหัสผู้อนุมัติ", "ผู้อนุมัติ");
  app.nameFindField = QStringLiteral("app_name");
  app.notFound = QStringLiteral("ค้นหารหัสประเภทผู้อนุมัติไม่พบ");
  // The layout name cannot be derived from the screen name: frm_app prints frm_approve, frm_obj
  // prints frm_objs, frm_sta prints frm_status and frm_typecus prints frm_cus.
  app.layout = QStringLiteral("frm_approve");
  list << app;

  CodeScreenConfig plan = twoColumns("frm_d_plan", "วิธีปรับแผนสินเชื่อ", "doc_plan", "plan_code",
                                     "รหัสวิธีปรับแผนสินเชื่อ", "plan_name", "วิธีปรับแผนสินเชื่อ",
                                     "รหัสวิธีปรับแผนสินเชื่อ", "วิธีปรับแผนสินเชื่อ");
  // With no nameFindField either, this screen gets no find button at all, which is why it sets no
  // notFound message.
  plan.findByCode = false;
  plan.layout = QStringLiteral("frm_d_plan");
  list << plan;

  CodeScreenConfig insure = twoColumns("frm_insure", "หลักประกันการกู้ยืม", "loan_insure", "insur_code",
                                       "รหัสหลักประกัน", "insur_name", "หลักประกัน", "รหัสหลักประกัน", "หลักประกัน");
  insure.notFound = QStringLiteral("ค้นหารหัสหลักประกันไม่พบ");
  insure.layout = QStringLiteral("frm_insure");
  list << insure;

  CodeScreenConfig own = twoColumns("frm_l_own", "ประเภทการถือครองที่ดิน", "land_own", "own_code",
                                    "รหัสประเภทการถือครองที่ดิน", "own_name", "ประเภทการถือครองที่ดิน",
                                    "รหัสประเภทการถือครองที่ดิน", "การถือครอง");
  own.notFound = QStringLiteral("ค้นหารหัสประเภทผู้อนุมัติไม่พบ");
  own.layout = QStringLiteral("frm_l_own");
  list << own;

  CodeScreenConfig ltype = twoColumns("frm_ltype", "ประเภทที่ดิน", "landtype", "ltype_code", "รหัสประเภทที่ดิน",
                                      "ltype_name", "ประเภทที่ดิน", "รหัสประเภท", "ประเภทที่ดิน");
  ltype.notFound = QStringLiteral("ค้นหารหัสประเภทผู้อนุมัติไม่พบ");
  ltype.layout = QStringLiteral("frm_ltype");
  list << ltype;

  CodeScreenConfig obj = twoColumns("frm_obj", "วัตถุประสงค์ของการกู้ยืม", "loan_obj", "obj_code", "รหัสวัตถุประสงค์",
                                    "obj_name", "วัตถุประสงค์", "รหัสวัตถุประสงค์", "วัตถุประสงค์");
  obj.notFound = QStringLiteral("ค้นหารหัสประเภทวัตถุประสงค์ไม่พบ");
  obj.layout = QStringLiteral("frm_objs");
  list << obj;

  CodeScreenConfig sta = twoColumns("frm_sta", "สถานะสัญญา", "loan_status", "sta_code", "รหัสสถานะ", "sta_name",
                                    "สถานะ", "รหัสสถานะ", "สถานะ");
  sta.nameFindField = QStringLiteral("sta_name");
  sta.notFound = QStringLiteral("ค้นหารหัสประเภทผู้กู้ไม่พบ");
  sta.layout = QStringLiteral("frm_status");
  list << sta;

  CodeScreenConfig ana = twoColumns("frm_type_ana", "ด้านการวิเคราะห์", "typeanalyze", "type_code",
                                    "รหัสด้านการวิเคราะห์", "type_name", "ด้านการวิเคราะห์", "รหัสด้านการวิเคราะห์",
                                    "ด้านการวิเคราะห์");
  ana.nameFindField = QStringLiteral("type_name");
  ana.notFound = QStringLiteral("ค้นหารหัสประเภทการวิเคราะห์ไม่พบ");
  ana.layout = QStringLiteral("frm_type_ana");
  list << ana;

  CodeScreenConfig cus = twoColumns("frm_typecus", "ผู้กู้", "typecus", "cus_code", "รหัสผู้กู้", "cus_name", "ผู้กู้",
                                    "รหัสผู้กู้", "ผู้กู้");
  cus.nameFindField = QStringLiteral("cus_name");
  cus.notFound = QStringLiteral("ค้นหารหัสประเภทผู้อนุมัติไม่พบ");
  cus.layout = QStringLiteral("frm_cus");
  // In place of a designer button this screen has a second print button
  // that opens the contract-status layout in the designer.
  cus.designLayout = QStringLiteral("frm_status");
  cus.designCaption = QStringLiteral("พิมพ์ข้อมูล");
  cus.designControl = QStringLiteral("cmdPrin2");
  list << cus;

  // A screen that names no layout of its own for the designer button edits the one it prints. This
  // has to run after the whole list is filled; frm_typecus, which set frm_status above, is left as
  // it is.
  for (CodeScreenConfig& c : list)
    if (c.designLayout.isEmpty())
      c.designLayout = c.layout;
  return list;
}

// The screen is created without a parent, so whoever receives the pointer has to look after its
// lifetime. Modality is set before the widget is shown because Qt does not apply a change to a
// window that is already visible.
QWidget* openCodeScreen(ui::ScreenContext& context, const CodeScreenConfig& config) {
  auto* screen = new CodeTableScreen(context, config);
  if (config.modal)
    screen->setWindowModality(Qt::ApplicationModal);
  return screen;
}

} // namespace

// A function-local static is built on first use and never changed afterwards, so references into
// the list stay valid while the program runs.
const QList<CodeScreenConfig>& codeScreens() {
  static const QList<CodeScreenConfig> screens = buildScreens();
  return screens;
}

// The match is exact and case-sensitive. The reference returned points into the static list, so a
// caller may keep it.
const CodeScreenConfig& codeScreen(const QString& name) {
  for (const CodeScreenConfig& c : codeScreens())
    if (c.name == name)
      return c;
  throw std::invalid_argument("not a code-table screen: " + name.toStdString());
}

void registerScreens(const ui::ScreenAdder& add) {
  for (const CodeScreenConfig& c : codeScreens()) {
    // The closure outlives this loop, so it takes its own copy of the name. The later look-up
    // cannot fail, because the name comes from the same list.
    const QString name = c.name;
    add({c.name, c.caption, Menu, false, [name](ui::ScreenContext& context) -> QWidget* {
      return openCodeScreen(context, codeScreen(name));
    }});
  }
  // The role is checked again at the moment of opening, so a staff user gets a message and no
  // screen is built. The caller must therefore accept a null pointer.
  add({QStringLiteral("frm_fiscal"), QStringLiteral("งวดบัญชี"), Menu, true, [](ui::ScreenContext& context) -> QWidget* {
    if (!context.session.isAdministrator()) {
      context.prompter.stop(QStringLiteral("งวดบัญชีเปิดได้เฉพาะผู้ดูแลระบบ"));
      return nullptr;
    }
    return new FiscalPeriodScreen(context);
  }});
}

} // namespace codes
