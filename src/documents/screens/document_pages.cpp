/*
 * Builds the box declarations for the five pages of the contract document. A bound box takes its
 * control name from the field map, its kind and width from the loan_sanya schema and its caption
 * from the table below; an unbound box states all of these itself. Each page function joins
 * captioned groups in display order, and pageFields() picks the function by page number. Only page
 * one needs the database, for its three code pickers.
 */
#include "documents/screens/document_pages.h"

#include "codes/screens/code_choices.h"
#include "data/schema.h"
#include "documents/document_fields.h"
#include "ui/fields/field_builders.h"

#include <QHash>

namespace documents {

using ui::beside;
using ui::FieldKind;
using ui::FieldSpec;
using ui::inGroup;
using ui::unbound;

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

// The caption before each stored box, as the contract's text puts it.
const QHash<QString, const char*>& captions() {
  // Built once, on the first call. The captions are kept as UTF-8 literals and decoded in
  // stored(). The duedate and payrec fields have no entry here because pageFour() numbers their
  // captions itself.
  static const QHash<QString, const char*> c{
      {n("rid"), "เลขที่บันทึก"}, {n("mdate"), "วันที่"}, {n("ref_id"), "คำขอกู้"}, {n("pv_code"), "รหัสสำนักงาน"},
      {n("mindex"), "รหัสสัญญา"}, {n("projcode"), "โครงการ"}, {n("projname"), ""}, {n("code"), ""}, {n("type"), ""},
      {n("typeplan"), ""}, {n("y_n"), ""}, {n("yn_no"), "เลขที่อนุมัติ"}, {n("yn_d"), "วันที่"},
      {n("rentno"), "สัญญากู้ยืมเงินที่"}, {n("rentdate"), "วันที่"}, {n("farmer"), "บัตรประชาชนเลขที่"},
      {n("name"), "ข้าพเจ้า"}, {n("nation"), "สัญชาติ"}, {n("age"), "อายุ"},
      {n("amphur"), "สถานที่ออกบัตร อำเภอ/เขต"}, {n("jwat"), "จังหวัด"},
      {n("e_amphur"), "ประกอบอาชีพเกษตรกรรมอยู่ในเขต อำเภอ"}, {n("e_jwat"), "จังหวัด"},
      {n("t_name"), "โดย"}, {n("t_position"), "ตำแหน่งจังหวัด"},
      {n("t_order"), "ได้รับมอบอำนาจให้ลงนามในสัญญาตามคำสั่งที่"}, {n("t_o_date"), "ลงวันที่"},
      {n("aim1"), "ก."}, {n("aim2"), "ข."}, {n("aim3"), "ค."}, {n("amount1"), "เป็นเงิน"},
      {n("amount2"), "เป็นเงิน"}, {n("amount3"), "เป็นเงิน"}, {n("tamount"), "รวมเป็นเงิน"},
      {n("p_amount1"), "งวดที่ 1 เป็นเงิน"}, {n("p_amount2"), "งวดที่ 2 เป็นเงิน"},
      {n("p_amount3"), "งวดที่ 3 เป็นเงิน"}, {n("p_amount4"), "งวดที่ 4 เป็นเงิน"},
      {n("p_amount5"), "งวดที่ 5 เป็นเงิน"}, {n("p_tamount"), "รวมเป็นเงิน"},
      {n("c_order"), "ผู้กู้จะปฏิบัติตามระเบียบและคำสั่งที่"}, {n("c_date"), "ลงวันที่"},
      {n("asset"), "ก.  อสังหาริมทรัพย์ที่ปราศจากข้อผูกพันใดๆ คือ"},
      {n("ass_no"), "นำมาจำนองไว้กับผู้ให้กู้ตามหนังสือสัญญาจำนองที่"}, {n("ass_date"), "ลงวันที่"},
      {n("co_amt"), "ข.  หนังสือรับรองของเกษตรกร (ราย)"}, {n("co_no"), "ตามหนังสือสัญญารับรองฯ ที่"},
      {n("co_date"), "ลงวันที่"}, {n("l_name"), "ค.  หนังสือสัญญาค้ำประกันของ"}, {n("l_ass1"), "(1)"},
      {n("l_no1"), "ตามหนังสือสัญญาค้ำประกันที่"}, {n("l_date1"), "ลงวันที่"}, {n("l_ass2"), "(2)"},
      {n("l_no2"), "ตามหนังสือสัญญาค้ำประกันที่"}, {n("l_date2"), "ลงวันที่"},
      {n("unp_year"), "ปลอดการชำระเงินต้น (ปี)"}, {n("p_rate"), "ชำระดอกเบี้ยร้อยละ (ต่อปี)"},
      {n("r_year"), "ชำระคืนให้เสร็จภายใน (ปี)"}, {n("t_period"), "แบ่งเป็น (งวด)"},
      {n("due_amt"), "งวดละ (บาท)"}, {n("r_rate"), "พร้อมดอกเบี้ยในอัตราร้อยละ"},
      {n("startdate"), "โดยเริ่มชำระงวดแรกภายในวันที่"}, {n("lastdate"), "ครบกำหนดงวดสุดท้ายในวันที่"},
      {n("tpayrec"), "รวมเงินชำระ"}, {n("f_signname"), "(ลงชื่อ) ผู้กู้"},
      {n("f1_signname"), "(ลงชื่อ) พยาน/ยินยอม"}, {n("f2_signname"), "(ลงชื่อ) พยาน/ยินยอม"},
      {n("d_signname"), "(ลงชื่อ) ผู้ให้กู้"}, {n("d_position1"), "ตำแหน่ง"}, {n("d_position2"), "คำสั่ง"},
      {n("d_position3"), "ตำแหน่ง บรรทัดที่ 3"}, {n("f1_sign_n"), "1. ชื่อพยาน"}, {n("f2_sign_n"), "2. ชื่อพยาน"},
      {n("f1_addr"), "ที่อยู่"}, {n("f2_addr"), "ที่อยู่"}, {n("f1_card_id"), "บัตรประชาชน"},
      {n("f2_card_id"), "บัตรประชาชน"}, {n("f1_p_card_id"), "สถานที่ออกบัตร"}, {n("f2_p_card_id"), "สถานที่ออกบัตร"},
  };
  return c;
}

// The stored box of a field, its kind from its declaration.
FieldSpec stored(const char* fieldName, bool sameLine = false) {
  // The name must be in both the field map and the loan_sanya schema, since both look-ups are used
  // below without a test for null. A field added to a page therefore has to be added in those two
  // places first.
  const QString field = n(fieldName);
  const DocumentField* f = documentField(field);
  const data::Field* declared = data::tableSchema(n("loan_sanya")).field(field);
  FieldSpec s;
  s.control = f->control;
  s.field = field;
  s.label = QString::fromUtf8(captions().value(field, ""));
  // Date and decimal boxes keep the default width of FieldSpec. A text declared 13 wide gets a box
  // of 13, and one declared 120 wide gets 50.
  switch (declared->type) {
  case data::FieldType::Date:
    s.kind = FieldKind::Date;
    break;
  case data::FieldType::Decimal:
    // A decimal declared without decimal places is typed as a whole number; one with 2 places
    // becomes an amount.
    s.kind = declared->decimals == 0 ? FieldKind::Integer : FieldKind::Amount;
    break;
  case data::FieldType::Integer:
    s.kind = FieldKind::Integer;
    s.width = 2;
    break;
  default:
    // The longest texts take a line of 50 characters, scrolling beyond it.
    s.width = std::min(declared->width, 50);
    break;
  }
  s.sameLine = sameLine;
  return s;
}

// Continues the line of the box before it, so it must not come first in a group. It serves bound
// boxes, while beside() is used here for unbound ones.
FieldSpec also(const char* field) { return stored(field, true); }

// Takes its own copy and changes only the read-only mark, so the box stays bound to its field and
// still shows the stored value.
FieldSpec readOnly(FieldSpec s) {
  s.alwaysReadOnly = true;
  return s;
}

// Opens pages two to five. The field rid itself is bound on page one only, so this box is unbound
// and no second box competes for the field. Its name, txtRid, is the one that the refusals in
// addDocument() and saveDocument() point to.
FieldSpec recordNumber() {
  FieldSpec s = unbound("txtRid", "รหัสบันทึก", FieldKind::Text, false, 14);
  return s;
}

// Offers the codes of `table` in code order. The picker is bound to no field; on page one a
// read-only bound box beside it holds the code that is stored.
FieldSpec picker(data::Database& db, const char* control, const char* label, const char* table) {
  FieldSpec s = unbound(control, label, FieldKind::Combo, false, 20);
  s.choices = codes::codeChoices(db, n(table), codes::PickOrder::ByCode);
  return s;
}

QList<FieldSpec> pageOne(data::Database& db) {
  // The declared type of y_n would give a plain box, so its kind, caption and choices are replaced
  // after stored() has filled in the control and the field.
  FieldSpec decision = stored("y_n");
  decision.kind = FieldKind::Option;
  decision.label = QStringLiteral("ผลการพิจารณา");
  // The member takes a function that returns the list. Each pair is the stored value and its
  // caption: 1 for waiting, 2 for not approved, 3 for approved. The values must stay as they are,
  // since existing rows hold them.
  decision.choices = [] {
    return QList<ui::Choice>{{n("1"), QStringLiteral("รอการอนุมัติ")},
                             {n("2"), QStringLiteral("ไม่อนุมัติ")},
                             {n("3"), QStringLiteral("อนุมัติ")}};
  };
  // The mask has 13 digits and 4 hyphens, hence the width of 17. Changing one means changing the
  // other, here and on page two.
  FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, false, 17);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  // For values that are only displayed: unbound and read-only. Dates and amounts leave out the
  // width and pass 0.
  const auto shown = [](const char* control, const char* label, FieldKind kind, int width = 0) {
    return unbound(control, label, kind, true, width);
  };
  // Unbound like shown(), but open to typing. What is typed here reaches no loan_sanya field
  // through the binding.
  const auto typedBox = [](const char* control, const char* label, int width) {
    return unbound(control, label, FieldKind::Text, false, width);
  };
  // The order within a group is the order on screen. Each also() or beside() box joins the line
  // begun by the nearest earlier box without one, so moving a line starter takes its neighbours to
  // another line.
  return inGroup(QStringLiteral("สัญญาขอกู้"), {
             readOnly(stored("rid")), readOnly(also("mdate")), readOnly(also("ref_id")),
             beside(shown("txtPcName", "เจ้าหน้าที่", FieldKind::Text, 30)),
         }) +
         inGroup(QStringLiteral("การอนุมัติ"), {decision, stored("yn_no"), also("yn_d")}) +
         inGroup(QStringLiteral("สัญญา"), {
             readOnly(stored("projcode")), readOnly(also("projname")),
             beside(shown("txtRentno", "สัญญาเลขที่", FieldKind::Text, 12)),
             // The contract date takes typing whatever the state; it is never stored.
             beside(ui::openInEveryState(unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date))),
             picker(db, "cboProj", "งาน", "pjtypes"), readOnly(also("code")),
             beside(shown("txtPt_name", "", FieldKind::Text, 30)),
             picker(db, "cboBorw", "ประเภทกู้ยืม", "pjobjs"), readOnly(also("typeplan")),
             beside(shown("txtPo_name", "", FieldKind::Text, 30)),
             picker(db, "cboLoan", "ประเภทเงินกู้", "pjloans"), readOnly(also("type")),
             beside(shown("txtPl_name", "", FieldKind::Text, 30)),
             readOnly(stored("mindex")), readOnly(also("pv_code")),
             beside(shown("txtLoandate", "วันที่รับเงินกู้", FieldKind::Date)),
             shown("txtPrinciple", "จำนวนเงินให้กู้", FieldKind::Amount),
             beside(shown("txtRate", "อัตราดอกเบี้ย", FieldKind::Amount)),
             beside(shown("txtRate_n", "อัตราดอกเบี้ย", FieldKind::Amount)),
             shown("txtBcapital", "เงินต้นคงเหลือ", FieldKind::Amount),
             beside(shown("txtCredit", "เงินต้นครบกำหนดชำระ", FieldKind::Amount)),
             shown("txtBinterest", "ดอกเบี้ย_ค้างรับ", FieldKind::Amount),
             beside(shown("txtBcharge", "ค่าปรับ_ค้างรับ", FieldKind::Amount)),
             shown("edtRemarks", "หมายเหตุ", FieldKind::Memo, 50),
         }) +
         inGroup(QStringLiteral("ผู้กู้"), {
             farmer, beside(typedBox("txtFarmer1", "", 13)),
             beside(shown("txtSex", "คำนำหน้า", FieldKind::Text, 6)),
             typedBox("txtFirstname", "ชื่อ", 12), beside(typedBox("txtLastname", "นามสกุล", 18)),
             typedBox("txtName", "ชื่อ - นามสกุล", 65), typedBox("txtAddress", "ที่อยู่", 65),
             typedBox("txtNo", "เลขที่", 10), beside(typedBox("txtMoo", "หมู่", 2)),
             beside(typedBox("txtTbone", "ตำบล", 20)), typedBox("txtAphur", "อำเภอ", 20),
             beside(typedBox("txtJwat", "จังหวัด", 20)), beside(typedBox("txtPostal", "รหัสไปรษณีย์", 10)),
         });
}

QList<FieldSpec> pageTwo() {
  // This box is the one bound to the field farmer; the masked box on page one is unbound. The
  // schema gives a plain text box, so kind, mask and width are set again here.
  FieldSpec farmer = stored("farmer");
  farmer.kind = FieldKind::Masked;
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  farmer.width = 17;
  // The address boxes are unbound. Several of their names, such as txtNo and txtMoo, also occur on
  // page one, so a control name alone does not tell which page a box belongs to.
  const auto address = [](const char* control, const char* label, int width) {
    return unbound(control, label, FieldKind::Text, false, width);
  };
  QList<FieldSpec> clauseOne;
  // Each round adds a purpose and, on the same line, its amount: i = 2 gives aim2 followed by
  // amount2. The temporary byte array lives until the end of the statement, and stored() copies
  // the name into a QString before that, so the raw pointer stays valid long enough.
  for (int i = 1; i <= 3; ++i)
    clauseOne << stored(QStringLiteral("aim%1").arg(i).toLatin1().constData())
              << also(QStringLiteral("amount%1").arg(i).toLatin1().constData());
  // The total is bound but closed to typing, as is p_tamount below.
  clauseOne << readOnly(stored("tamount"));
  // The five instalments each start a line of their own, p_amount1 to p_amount5, and are followed
  // by their total.
  for (int i = 1; i <= 5; ++i)
    clauseOne << stored(QStringLiteral("p_amount%1").arg(i).toLatin1().constData());
  clauseOne << readOnly(stored("p_tamount"));
  return inGroup(QStringLiteral("สัญญากู้ยืมเงิน"), {
             recordNumber(), also("rentno"),
             unbound("txtTcompany", "เขียนที่", FieldKind::Text, false, 50), also("rentdate"),
         }) +
         inGroup(QStringLiteral("ผู้กู้"), {
             stored("name"), also("age"), also("nation"),
             address("txtNo", "อยู่บ้านเลขที่", 10), beside(address("txtMoo", "หมู่", 2)),
             beside(address("txtTnon", "ซอย/ถนน", 10)), beside(address("txtTbone", "ตำบล", 20)),
             address("TxtAphur", "อำเภอ", 20), beside(address("txtJwat", "จังหวัด", 20)),
             farmer, stored("amphur"), also("jwat"), stored("e_amphur"), also("e_jwat"),
         }) +
         inGroup(QStringLiteral("ผู้ให้กู้"), {stored("t_name"), stored("t_position"), stored("t_order"), also("t_o_date")}) +
         inGroup(QStringLiteral("ข้อ 1 วัตถุประสงค์และการจ่ายเงินกู้"), clauseOne);
}

// Continues the contract's clauses where page two ends: clause 1 is there, clauses 2 to 4 are
// here. The place of payment, txtT_province, is the one box besides the record number that is
// bound to no field.
QList<FieldSpec> pageThree() {
  return inGroup(QStringLiteral("ข้อมูลค้ำประกัน"), {recordNumber()}) +
         inGroup(QStringLiteral("ข้อ 2"), {stored("c_order"), also("c_date")}) +
         inGroup(QStringLiteral("ข้อ 3 หลักประกัน"), {
             stored("asset"), stored("ass_no"), also("ass_date"), stored("co_amt"), also("co_no"), also("co_date"),
             stored("l_name"), stored("l_ass1"), stored("l_no1"), also("l_date1"), stored("l_ass2"), stored("l_no2"),
             also("l_date2"),
         }) +
         inGroup(QStringLiteral("ข้อ 4 การชำระคืน"), {
             stored("unp_year"), also("p_rate"), stored("r_year"), also("t_period"), also("due_amt"),
             stored("r_rate"), stored("startdate"), also("lastdate"),
             unbound("txtT_province", "ชำระ ณ สำนักงาน จังหวัด", FieldKind::Text, false, 20),
         });
}

// Lays out the repayment schedule as 15 lines with a due date and an amount on each, closed by a
// read-only total.
QList<FieldSpec> pageFour() {
  QList<FieldSpec> rows{recordNumber()};
  for (int i = 1; i <= 15; ++i) {
    // The captions are set after stored() and also() have run, because those two write the label
    // themselves. For i = 3 the line holds duedate3, captioned as instalment 3, with payrec3
    // beside it.
    FieldSpec due = stored(QStringLiteral("duedate%1").arg(i).toLatin1().constData());
    due.label = QStringLiteral("งวดที่ %1 ครบกำหนดชำระ").arg(i);
    FieldSpec amount = also(QStringLiteral("payrec%1").arg(i).toLatin1().constData());
    amount.label = QStringLiteral("ที่ต้องชำระ(บาท)");
    rows << due << amount;
  }
  rows << readOnly(stored("tpayrec"));
  return inGroup(QStringLiteral("ตารางการชำระคืนเงินกู้"), rows);
}

// Apart from the record number these are plain bound boxes that keep the kind, width and caption
// stored() gives them. The second group puts each witness's card number beside the name and the
// place of issue beside the address.
QList<FieldSpec> pageFive() {
  return inGroup(QStringLiteral("ลงนาม"), {
             recordNumber(), stored("f_signname"), stored("f1_signname"), also("f2_signname"),
             stored("d_signname"), stored("d_position1"), stored("d_position2"), stored("d_position3"),
         }) +
         inGroup(QStringLiteral("หมายเหตุ"), {
             stored("f1_sign_n"), also("f1_card_id"), stored("f1_addr"), also("f1_p_card_id"),
             stored("f2_sign_n"), also("f2_card_id"), stored("f2_addr"), also("f2_p_card_id"),
         });
}

} // namespace

// A number outside 1 to 4 gives page five. `db` is passed on for page one alone, so the other
// pages can be built without reading any codes.
QList<FieldSpec> pageFields(data::Database& db, int page) {
  switch (page) {
  case 1:
    return pageOne(db);
  case 2:
    return pageTwo();
  case 3:
    return pageThree();
  case 4:
    return pageFour();
  default:
    return pageFive();
  }
}

// `page` must be 1 to 5, because it indexes the array directly: page 1 reads entry 0 and page 5
// reads entry 4. Unlike pageFields() there is no fallback for other numbers. The order here has to
// match the cases there.
QString pageCaption(int page) {
  static const char* captions[] = {"สัญญากู้เงิน", "ข้อมูลสัญญากู้เงิน", "หลักฐานการค้ำประกัน", "งวดชำระเงิน",
                                   "ลงนามผู้กู้ - ให้กู้ - พยาน"};
  return QString::fromUtf8(captions[page - 1]);
}

} // namespace documents
