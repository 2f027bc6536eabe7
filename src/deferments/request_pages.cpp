/*
 * Declares the boxes of a five-page request form as one list and answers the questions that
 * loading, saving and emptying ask of it. Each page function appends its boxes to a shared
 * builder, and requestBoxes keeps the finished list for the rest of the run. On a load,
 * readSources gathers the request, its contract, the contract's member and the looked-up names,
 * then loadedValue picks one value per box from them. On a save, writeStoredBoxes walks the same
 * list in declaration order and finishes with the repayment total. Changing a page function
 * therefore changes load, save and emptying together.
 */
#include "deferments/request_pages.h"

#include "data/schema.h"
#include "data/table.h"

namespace deferments {

namespace {

// For control, table and field names, which are plain ASCII here. Thai captions must go through
// fromUtf8 instead, since Latin-1 would turn each of their bytes into a separate character.
QString n(const char* name) { return QString::fromLatin1(name); }

// Builds the declared map, one page at a time.
class Pages {
public:
  // Declaration order matters: requestBoxes hands it out unchanged, and the save writes fields in
  // that order.
  QList<RequestBox> boxes;
  // Page and group are sticky: add copies the current values into each new box, so a page function
  // sets them before the boxes they apply to.
  int page = 1;
  QString group;

  // A stored box of `field`; `open`: Edit opens it.
  RequestBox& stored(const char* box, const char* label, const char* field, bool open,
                     BoxSource source = BoxSource::Request) {
    return add(box, label, field, BoxRole::Stored, source, open);
  }
  // Reads the request's own field and stays locked, because the field is written from the stored
  // box that carries the same field name.
  RequestBox& mirror(const char* box, const char* label, const char* field) {
    return add(box, label, field, BoxRole::Mirror, BoxSource::Request, false);
  }
  // The field may be empty when the source does not read it, as with Nothing and FullName.
  RequestBox& shown(const char* box, const char* label, const char* field, BoxSource source = BoxSource::Request) {
    return add(box, label, field, BoxRole::Shown, source, false);
  }
  // The next box on the line of the one before it.
  Pages& beside() {
    // Holds for one box only, since add clears it. A line of three boxes needs beside() before the
    // second and again before the third.
    m_beside = true;
    return *this;
  }

private:
  // Returns a reference into the list so a caller can still adjust typedAlways or source on the
  // box. Use it within the same statement: the next append may move the list's storage and leave
  // the reference dangling.
  RequestBox& add(const char* box, const char* label, const char* field, BoxRole role, BoxSource source, bool open) {
    RequestBox b;
    b.page = page;
    b.box = n(box);
    b.label = QString::fromUtf8(label);
    b.field = n(field);
    b.role = role;
    b.source = source;
    b.unlocked = open;
    b.group = group;
    b.sameLine = m_beside;
    // Without this reset, each later box would also land on the same line.
    m_beside = false;
    boxes << b;
    return boxes.last();
  }
  bool m_beside = false;
};

// Builds a numbered field name: num("payrec", 3) gives "payrec3".
QString num(const char* stem, int i) { return n(stem) + QString::number(i); }

// Most stored boxes here are locked even in Edit; it opens just the remark, y_n and yn_d. The
// boxes for pv_code, rentno and rentdate load from the contract but are saved into the request's
// fields of the same names.
void pageOne(Pages& p) {
  p.page = 1;
  p.group = QStringLiteral("คำร้องขอผ่อนผัน");
  p.stored("txtRid", "เลขที่บันทึก", "rid", false);
  p.beside().stored("txtMdate", "วันที่", "mdate", false);
  // Source Nothing means a row load yields a null value for this box.
  p.beside().shown("txtPcName", "เจ้าหน้าที่", "", BoxSource::Nothing);
  p.stored("txtref_id", "อ้างถึงคำร้อง", "ref_id", false);
  p.beside().stored("txtMindex", "รหัสสัญญา", "mindex", false);
  p.beside().stored("txtPv_code", "รหัสจังหวัด", "pv_code", false, BoxSource::Contract);
  p.stored("txtRentno", "สัญญาเลขที่", "rentno", false, BoxSource::Contract);
  p.beside().stored("txtRentdate", "วันที่สัญญา", "rentdate", false, BoxSource::Contract);
  p.stored("txtProjcode", "โครงการ", "projcode", false);
  p.beside().stored("txtProjname", "", "projname", false);
  p.stored("txtCode", "งาน", "code", false);
  // The field is a key into RequestSources::names, not a column of the request; readSources must
  // insert it under exactly this name.
  p.beside().shown("txtPt_name", "", "pt_name", BoxSource::CodeName);
  p.group = QStringLiteral("ผู้กู้");
  p.mirror("txtSex", "คำนำหน้า", "sex");
  // The member's names and ID take typing whatever the state; the save stores page 2's.
  p.beside().mirror("txtFirstname", "ชื่อ", "firstname").typedAlways = true;
  p.beside().mirror("txtLastname", "นามสกุล", "lastname").typedAlways = true;
  p.mirror("txtFarmer", "บัตรประชาชน", "farmer").typedAlways = true;
  p.mirror("txtAddress", "ที่อยู่", "address");
  p.group = QStringLiteral("เงินกู้");
  p.shown("txtTypeplan", "ประเภทกู้ยืม", "typeplan", BoxSource::Contract);
  p.beside().shown("txtPo_name", "", "po_name", BoxSource::CodeName);
  p.shown("txtType", "ประเภทเงินกู้", "type", BoxSource::Contract);
  p.beside().shown("txtPl_name", "", "pl_name", BoxSource::CodeName);
  p.shown("txtLoandate", "วันที่รับเงินกู้", "loandate", BoxSource::Contract);
  p.shown("txtPrinciple", "จำนวนเงินให้กู้", "principle");
  p.beside().stored("txtRate", "อัตราดอกเบี้ย", "rate", false);
  p.group = QStringLiteral("ภาระหนี้ ณ วันที่ยื่นคำร้อง");
  p.shown("txtBcapital", "เงินต้นคงเหลือ", "bcapital");
  p.beside().shown("txtCredit", "เงินต้นครบกำหนดชำระ", "credit");
  p.shown("txtBinterest", "ดอกเบี้ย_ค้างรับ", "binterest");
  p.beside().shown("txtBcharge", "ค่าปรับ_ค้างรับ", "bcharge");
  p.shown("txtRate_n", "อัตราดอกเบี้ย", "rate_n");
  p.group = QStringLiteral("การขอผ่อนผันและการอนุมัติ");
  p.stored("txtTypes", "ประเภท", "types", false);
  // Names the condition in the types box beside it; readSources fills cd_name through reliefName.
  p.beside().shown("txtConditn", "", "cd_name", BoxSource::CodeName);
  p.stored("txtTps", "Tps", "tps", false);
  p.beside().stored("txtTps_", "Tps_", "tps_", false);
  p.stored("edtRemarks", "หมายเหตุ", "remark", true).typedAlways = true;
  p.stored("Opt1", "ผลการพิจารณา", "y_n", true);
  p.stored("txtyn_d", "วันที่", "yn_d", true);
  p.beside().stored("txtyn_no", "เลขที่อนุมัติ", "yn_no", false);
}

// Holds the stored boxes for the member's title, names, ID and address, all locked, while page 1
// mirrors several of them. The tick boxes and the contract and debt details below open with Edit.
void pageTwo(Pages& p) {
  p.page = 2;
  p.group = QStringLiteral("ข้อมูลผู้ขอผ่อนผัน");
  p.mirror("txtRid", "รหัสบันทึก", "rid");
  p.beside().shown("txtTcompany", "เขียนที่", "tcompany", BoxSource::Office);
  p.beside().mirror("txtmdate", "วันที่", "mdate");
  p.stored("txtSex", "คำนำหน้า", "sex", false);
  p.beside().stored("txtFirstname", "ชื่อ", "firstname", false);
  p.beside().stored("txtLastname", "นามสกุล", "lastname", false);
  // FullName composes its text from sex, firstname and lastname, so the box needs no field of its
  // own.
  p.shown("txtName", "ชื่อ - นามสกุล", "", BoxSource::FullName);
  p.stored("txtFarmer", "เลขบัตรประชาชน", "farmer", false);
  // Stays filled after a save: it mirrors farmer, whose stored box is locked, and it is not on
  // page 1.
  p.beside().mirror("txtFarmer1", "", "farmer");
  p.stored("txtAddress", "ที่อยู่", "address", false);
  p.stored("txtNo", "เลขที่", "no", false);
  p.beside().stored("txtMoo", "หมู่", "moo", false);
  p.beside().stored("txtTbone", "ตำบล", "tbone", false);
  p.stored("txtAphur", "อำเภอ", "aphur", false);
  p.beside().stored("txtJwat", "จังหวัด", "jwat", false);
  p.beside().stored("txtPostal", "รหัสไปรษณีย์", "postal", false);
  p.group = QStringLiteral("ขอผ่อนผัน/ลด/ขยายระละเวลาการชำระหนี้");
  p.stored("ck_hl1", "เงินกู้", "ck_hl1", true);
  p.beside().stored("ck_hh1", "ต่าเช่าซื้อที่ดิน", "ck_hh1", true);
  p.group = QStringLiteral("ขอยกเว้นดอกเบี้ย/ลดอัตราดอกเบี้ย");
  p.stored("ck_hl2", "เงินกู้", "ck_hl2", true);
  p.beside().stored("ck_hh2", "ค่าเช่าซื้อที่ดิน", "ck_hh2", true);
  p.group = QStringLiteral("ขอลด/ยกเว้น");
  p.stored("ck_hr3", "ค่าเช่าที่ดิน", "ck_hr3", true);
  p.group = QStringLiteral("ได้ทำสัญญาฯ  กับสำนักงานการVondrelเพื่อเกษตรกรรม ดังนี้");
  // One line of five boxes per contract. For i = 2 the controls are ck_ls2, ck_rs2, ck_hs2,
  // txtSanya2 and txtSanya_d2; the last two store sanya2 and sanya_d2, while the ticks use one
  // name for both control and field.
  for (int i = 1; i <= 4; ++i) {
    // The joined names below are temporaries that live until the end of their statement. That is
    // long enough because add copies them into QStrings; keeping the constData pointer in a
    // variable would leave it dangling.
    const QByteArray d = QByteArray::number(i);
    p.stored(("ck_ls" + d).constData(), "เงินกู้", ("ck_ls" + d).constData(), true);
    p.beside().stored(("ck_rs" + d).constData(), "เช่าที่ดิน", ("ck_rs" + d).constData(), true);
    p.beside().stored(("ck_hs" + d).constData(), "เช่าซื้อที่ดิน", ("ck_hs" + d).constData(), true);
    p.beside().stored(("txtSanya" + d).constData(), "สัญญาเลขที่", ("sanya" + d).constData(), true);
    p.beside().stored(("txtSanya_d" + d).constData(), "ลงวันที่", ("sanya_d" + d).constData(), true);
  }
  p.group = QStringLiteral("ปัจจุบันมีหนี้ค้างชำระ");
  p.stored("txtTotal_debt", "ปัจจุบันมีหนี้ค้างชำระ  จำนวน", "total_debt", true);
  p.stored("ck_ldebt", "เงินกู้ค้างชำระ", "ck_ldebt", true);
  p.beside().stored("txtLoan_debt", "จำนวน", "loan_debt", true);
  p.beside().stored("txtLoan_int", "ดอกเบี้ยค้างชำระ", "loan_int", true);
  p.stored("ck_rdebt", "ค่าเช่าที่ดินค้างชำระ", "ck_rdebt", true);
  p.beside().stored("txtRent_debt", "จำนวน", "rent_debt", true);
  p.stored("ck_hdebt", "ค่าเช่าซื้อที่ดินค้างชำระ", "ck_hdebt", true);
  p.beside().stored("txtHire_debt", "จำนวน", "hire_debt", true);
  p.beside().stored("txtHire_int", "ดอกเบี้ยค้างชำระ", "hire_int", true);
}

// Land plots, finances, wishes and signatures. Nearly everything here is stored and opened by
// Edit; the mirrors are the record number and d_sign_n.
void pageThree(Pages& p) {
  p.page = 3;
  p.group = QStringLiteral("ข้อมูลที่ดิน หนี้สิน");
  p.mirror("txtRid", "รหัสบันทึก", "rid");
  p.stored("txtTdamage", "ข้าพเจ้าได้รับความเสียหาย", "tdamage", true);
  p.stored("txtDam_start", "เมื่อวันที่", "dam_start", true);
  p.beside().stored("txtDam_stop", "ถึง", "dam_stop", true);
  for (int i = 1; i <= 3; ++i) {
    const QByteArray d = QByteArray::number(i);
    p.group = QStringLiteral("แปลงที่ %1").arg(i);
    // The caption is joined as UTF-8 bytes and decoded only in add, so the Thai text and the digit
    // pass through one conversion.
    p.stored(("txtTitleno" + d).constData(), ("แปลงที่ " + d + " สารบัญทะเบียนเลขที่").constData(),
             ("titleno" + d).constData(), true);
    p.beside().stored(("txtPlang" + d).constData(), "แปลงเลขที่", ("plang" + d).constData(), true);
    p.shown(("txtTitle_d" + d).constData(), "ออกให้ ณ วันที่", "", BoxSource::Nothing);
    p.beside().stored(("txtGroup" + d).constData(), "กลุ่ม/ระวาง", ("group" + d).constData(), true);
    p.stored(("txtRai" + d).constData(), "เนื้อที่ (ไร่)", ("rai" + d).constData(), true);
    p.beside().stored(("txtPlant" + d).constData(), "ใช้ประโยชน์", ("plant" + d).constData(), true);
    p.stored(("txtInves" + d).constData(), "ลงทุน/ปี", ("inves" + d).constData(), true);
    p.beside().stored(("txtIncome" + d).constData(), "บาท รายได้ / ปี", ("income" + d).constData(), true);
    p.stored(("txtDamage" + d).constData(), "ได้รับความเสียหาย", ("damage" + d).constData(), true);
  }
  p.group = QStringLiteral("สถานะทางการเงิน");
  p.stored("txtN_income", "โดยปกติมีรายได้รวมปีละ", "n_income", true);
  p.stored("ck_agr", "จากอาชีพเกษตรกรรม ปีละ", "ck_agr", true);
  p.beside().stored("txtAgr_income", "", "agr_income", true);
  p.stored("txtOth_name", "บาท จากอาชีพ", "oth_name", true);
  p.beside().stored("txtOth_income", "ปีละ", "oth_income", true);
  p.stored("txtDebt_total", "มีหนี้สิน รวม", "debt_total", true);
  // Indexed by i - 1 in the loop below, so the number of captions must keep pace with the loop's
  // upper bound.
  const char* creditors[] = {"ธ.ก.ส.", "กองทุน Quarvel.", "กองทุนหมู่บ้าน", "หนี้สินอื่นๆ"};
  for (int i = 1; i <= 4; ++i) {
    const QByteArray d = QByteArray::number(i);
    // For i = 1 the fields are ck_b1, principle1 and deb_amt1. The numbered principle fields are
    // separate from page 1's principle, which the save does not write.
    p.stored(("ck_b" + d).constData(), creditors[i - 1], ("ck_b" + d).constData(), true);
    p.beside().stored(("txtPrinciple" + d).constData(), "ยอดเงินกู้", ("principle" + d).constData(), true);
    p.beside().stored(("txtDeb_amt" + d).constData(), "ยอดค้างชำระ", ("deb_amt" + d).constData(), true);
  }
  p.stored("txtSaving", "มีเงินออม รวม", "saving", true);
  p.beside().stored("txtExpense", "ค่าใช้จ่ายปีละประมาณ", "expense", true);
  // Each row makes a tick box and the value box beside it. The check name serves as both control
  // and field name, whereas the value box has separate ones, such as txtR_red for r_red.
  const struct {
    const char* group;
    const char* check;
    const char* caption;
    const char* box;
    const char* field;
  } wishes[] = {
      {"เงินกู้", "ck_l1", "ขอผ่อนผันงวดที่", "txtL_red_pe", "l_red_pe"},
      {"เงินกู้", "ck_l2", "ขอลด/ขยายระยะเวลา (ปี)", "txtL_red_ext", "l_red_ext"},
      {"เงินกู้", "ck_l3", "ขอลดอัตราดอกเบี้ย (ต่อปี)", "txtL_red_int", "l_red_int"},
      {"เงินกู้", "ck_l4", "ขอยกเว้นจัดเก็บดอกเบี้ย (ปี)", "txtL_out_int", "l_out_int"},
      {"ค่าเช่าที่ดิน", "ck_r1", "ขอลดค่าเช่าที่ดิน (บาท)", "txtR_red", "r_red"},
      {"ค่าเช่าที่ดิน", "ck_r2", "ขอยกเว้นค่าเช่าที่ดิน (ปี)", "txtR_out", "r_out"},
      {"ค่าเช่าซื้อที่ดิน", "ck_h1", "ขอผ่อนผันปี พ.ศ.", "txtH_red_y", "h_red_y"},
      {"ค่าเช่าซื้อที่ดิน", "ck_h2", "ขอลด/ขยายระยะเวลา (ปี)", "txtH_red_ext", "h_red_ext"},
      {"ค่าเช่าซื้อที่ดิน", "ck_h3", "ขอลดอัตราดอกเบี้ย (ต่อปี)", "txtH_red_int", "h_red_int"},
      {"ค่าเช่าซื้อที่ดิน", "ck_h4", "ขอยกเว้นจัดเก็บดอกเบี้ย (ปี)", "txtH_out_int", "h_out_int"},
  };
  for (const auto& w : wishes) {
    // Rebuilt for every row; neighbouring rows with the same group text end up with equal group
    // strings, for example the first four.
    p.group = QStringLiteral("ข้าพเจ้ามีความประสงค์ ดังนี้ : ") + QString::fromUtf8(w.group);
    p.stored(w.check, w.caption, w.check, true);
    p.beside().stored(w.box, "", w.field, true);
  }
  p.group = QStringLiteral("ลงชื่อ");
  // The source is changed through the returned reference. A load then offers the member's full
  // name, since loadedValue reads name for a stored Member box, while the save still writes
  // f_sign_n.
  p.stored("txtF_sign_n", "ผู้ได้รับความเสียหาย", "f_sign_n", true).source = BoxSource::Member;
  p.stored("txtF1_sign_n", "พยาน/ยินยอม", "f1_sign_n", true);
  p.stored("txtF2_sign_n", "พยาน/ยินยอม", "f2_sign_n", true);
  // The stored box of d_sign_n is declared later, on page 5. A mirror may precede its stored box
  // because lookups search the whole list.
  p.mirror("txtD_sign_n", "เจ้าหน้าที่", "d_sign_n");
  p.stored("txtD1_sign_n", "พยาน/ยินยอม", "d1_sign_n", true);
  p.stored("txtD2_sign_n", "พยาน/ยินยอม", "d2_sign_n", true);
}

// The agreement text repeats some values, so rentno and rentdate each have three mirrors here.
// Their control names differ because a name must be unique within its page.
void pageFour(Pages& p) {
  p.page = 4;
  p.group = QStringLiteral("ข้อตกลงต่อท้ายสัญญา");
  p.mirror("txtRid", "รหัสบันทึก", "rid");
  p.mirror("txtRentno", "ข้อตกลงต่าท้ายสัยญากู้ยืมเงินที่", "rentno");
  p.beside().mirror("txtRentdate", "ลงวันที่", "rentdate");
  p.beside().shown("txtItem", "ครั้งที่", "item");
  p.shown("txtTcompany", "เขียนที่", "tcompany", BoxSource::Office);
  p.beside().mirror("txtMdate", "วันที่", "mdate");
  // Being Shown rather than Stored, this box reads the member's column named by its own field; the
  // address boxes below work the same way.
  p.shown("txtName", "ข้าพเจ้า", "name", BoxSource::Member);
  p.beside().shown("txtAge", "อายุ (ปี)", "", BoxSource::Nothing);
  p.shown("txtNo", "อยู่บ้านเลขที่", "no", BoxSource::Member);
  p.beside().shown("txtMoo", "หมู่ที่", "moo", BoxSource::Member);
  p.beside().shown("txtTnong", "ซอย/ถนน", "", BoxSource::Nothing);
  p.shown("txtTbone", "ตำบล/แขวง", "tbone", BoxSource::Member);
  p.beside().shown("txtAphur", "อำเภอ/เขต", "aphur", BoxSource::Member);
  p.beside().shown("txtJwat", "จังหวัด", "jwat", BoxSource::Member);
  p.mirror("TxtRentno1", "ผู้กู้ได้ทำสัญญากู้ยืมเงินไว้ต่อผู้ให้กู้ ที่", "rentno");
  p.beside().mirror("txtRentdate1", "ลงวันที่", "rentdate");
  // Mirrors h_sign_n, which is stored by the last box of this page.
  p.mirror("txtH_name", "โดย", "h_sign_n");
  p.shown("txtTprovince", "ตำแหน่งVondrelจังหวัด", "tprovince", BoxSource::Office);
  p.stored("txtC_order", "ตามคำสั่ง Quarvel.ที่", "c_order", true);
  p.beside().stored("txtC_o_date", "ลงวันที่", "c_o_date", true);
  p.mirror("txtRentno2", "ผู้ให้กู้และผู้กู้ตกลงแก้ไขสัญญา ที่", "rentno");
  p.beside().mirror("txtRentdate2", "ลงวันที่", "rentdate");
  p.beside().shown("txt_item", "ในครั้งที่", "item");
  p.group = QStringLiteral("ข้อ 2");
  // The save goes by the field, total_loan, and not by the control's name.
  p.stored("txtT_loan", "ผู้กู้มีหนี้ที่ค้างชำระแก่ผู้ให้กู้ จำนวน", "total_loan", true);
  p.shown("txtBcapital", "แบ่งเป็นเงินต้นค้างชำระ จำนวน", "bcapital");
  p.beside().shown("txtBinterest", "ดอกเบี้ยค้างชำระ จำนวน", "binterest");
  p.stored("txtPeriod", "ผู้กู้ทำสัญญาว่าจะชำระ จำนวน (งวด)", "period", true);
  p.stored("txtDue_start", "เริ่มชำระงวดแรกภายในวันที่", "due_start", true);
  p.beside().stored("txtDue_stop", "ครบกำหนดงวดสุดท้ายในวันที่", "due_stop", true);
  p.shown("txt_tprovince", "ณ สำนักงานการVondrelจังหวัด", "tprovince", BoxSource::Office);
  p.group = QStringLiteral("คำรับรองของผู้ปกครองท้องที่");
  p.stored("txtG_name", "ข้าพเจ้า", "g_name", true);
  p.stored("txtG_position", "ตำแหน่ง", "g_position", true);
  p.stored("txtG_no", "หมู่ที่", "g_no", true);
  p.beside().stored("txtG_tbone", "ตำบล", "g_tbone", true);
  p.stored("txtG_aphur", "อำเภอ", "g_aphur", true);
  p.beside().stored("txtG_jwat", "จังหวัด", "g_jwat", true);
  // Mirrors g_name, which Edit opens, so this box is emptied together with it after a save.
  p.mirror("txtG_sign_n", "ลงชื่อ ผู้ปกครองท้องที่", "g_name");
  p.group = QStringLiteral("ความเห็นของเจ้าหน้าที่ : เห็นสมควรให้ความช่วยเหลือ");
  p.stored("ck_d1", "ขอผ่อนผัน/ลด/ขยายระยะเวลาการชำระหนี้", "ck_d1", true);
  p.beside().stored("ck_ld1", "เงินกู้", "ck_ld1", true);
  p.beside().stored("ck_hd1", "ค่าเช่าซื้อที่ดิน", "ck_hd1", true);
  p.stored("ck_d2", "ขอยกเว้นดอกเบี้ย/ลดอัตราดอกเบี้ย", "ck_d2", true);
  p.beside().stored("ck_ld2", "เงินกู้", "ck_ld2", true);
  p.beside().stored("ck_hd2", "ค่าเช่าซื้อที่ดิน", "ck_hd2", true);
  p.stored("ck_d3", "ขอลด/ยกเว้น", "ck_d3", true);
  p.beside().stored("ck_rd3", "ค่าเช่าที่ดิน", "ck_rd3", true);
  p.stored("ck_d4", "นำเสนอ Pelmir. พิจารณาต่อไป", "ck_d4", true);
  p.mirror("txtD_sign_n", "ลงชื่อ เจ้าหน้าที่", "d_sign_n");
  p.stored("txtDg_sign_n", "ลงชื่อ ผู้อำนวยการกลุ่ม", "dg_sign_n", true);
  p.group = QStringLiteral("ความเห็นของVondrelจังหวัด");
  p.stored("ck_h_cont", "เสนอ Pelmir. พิจารณาต่อไป", "ck_h_cont", true);
  p.beside().stored("ck_h_add", "ตรวจสอบเพิ่มเติมดังนี้", "ck_h_add", true);
  p.stored("txtH_sign_n", "ลงชื่อ Vondrelจังหวัด", "h_sign_n", true);
}

// The repayment table and the closing signatures. Two of the witness fields mirrored here are
// stored on page 3, while d_sign_n is stored on this page.
void pageFive(Pages& p) {
  p.page = 5;
  p.group = QStringLiteral("ตารางการชำระคืนเงินกู้");
  p.mirror("txtRid", "รหัสบันทึก", "rid");
  // The row count must agree with the loop in repaymentTotal; a row added here alone would be
  // saved but left out of the sum.
  for (int i = 1; i <= 10; ++i) {
    const QByteArray d = QByteArray::number(i);
    p.stored(("txtDuedate" + d).constData(), ("งวดที่ " + d + " ครบกำหนดชำระ").constData(),
             ("duedate" + d).constData(), true);
    p.beside().stored(("txtPayrec" + d).constData(), "ที่ต้องชำระ(บาท)", ("payrec" + d).constData(), true);
  }
  // Locked because the amount is derived: writeStoredBoxes replaces whatever this box holds with
  // the sum of the rows.
  p.stored("txtTpayrec", "รวมเงินชำระ", "tpayrec", false);
  p.group = QStringLiteral("ลงชื่อ");
  p.shown("txtF_signname", "ผู้กู้", "name", BoxSource::Member);
  p.stored("txtD_sign_n", "ผู้ให้กู้", "d_sign_n", true);
  p.mirror("txtF1_signname", "พยาน/ยินยอม", "f1_sign_n");
  p.mirror("txtf2_signname", "พยาน/ยินยอม", "f2_sign_n");
  p.group = QStringLiteral("หมายเหตุ");
  // For w = 1 this mirrors f1_sign_n from page 3 and stores f1_addr, f1_card_id and f1_p_card_id.
  for (int w = 1; w <= 2; ++w) {
    const QByteArray d = QByteArray::number(w);
    p.mirror(("txtF" + d + "_sign_n").constData(), (d + ". ชื่อพยาน").constData(), ("f" + d + "_sign_n").constData());
    p.stored(("txtF" + d + "_addr").constData(), "ที่อยู่", ("f" + d + "_addr").constData(), true);
    p.stored(("txtF" + d + "_card_id").constData(), "บัตรประชาชน", ("f" + d + "_card_id").constData(), true);
    p.beside().stored(("txtF" + d + "_p_card_id").constData(), "สถานที่ออกบัตร", ("f" + d + "_p_card_id").constData(),
                      true);
  }
}

// The call order sets the page order of the list, and with it the order of the save and of
// requestStoredFields.
QList<RequestBox> declare() {
  Pages p;
  pageOne(p);
  pageTwo(p);
  pageThree(p);
  pageFour(p);
  pageFive(p);
  return p.boxes;
}

} // namespace

// Built on the first call and constant afterwards, so the returned reference and references to its
// boxes stay valid while the program runs.
const QList<RequestBox>& requestBoxes() {
  static const QList<RequestBox> boxes = declare();
  return boxes;
}

// Returns copies in declaration order; a page number without boxes gives an empty list.
QList<RequestBox> pageBoxes(int page) {
  QList<RequestBox> list;
  for (const RequestBox& b : requestBoxes())
    if (b.page == page)
      list << b;
  return list;
}

// Fields come out in the order their stored boxes are declared. The contains check keeps a field
// single even if two stored boxes were to name it.
QStringList requestStoredFields() {
  QStringList fields;
  for (const RequestBox& b : requestBoxes())
    if (b.role == BoxRole::Stored && !fields.contains(b.field))
      fields << b.field;
  return fields;
}

// On page 3, the mirror of rid is kept because rid's stored box is locked, while the mirror of
// d_sign_n is emptied because Edit opens its stored box.
bool emptiedAfterSave(const RequestBox& box) {
  if (box.page == 1 || box.role == BoxRole::Stored)
    return true;
  // What remains here are Shown boxes beyond page 1, such as the office name; they keep their text
  // until the next load.
  if (box.role != BoxRole::Mirror)
    return false;
  for (const RequestBox& b : requestBoxes())
    if (b.role == BoxRole::Stored && b.field == box.field)
      return b.unlocked;
  // A mirror whose field no stored box carries is kept.
  return false;
}

// Follows a chain: the request's mindex finds the contract, and the contract's farmer finds the
// member. A blank key or a missing row ends the chain, leaving the later parts empty rather than
// failing.
RequestSources readSources(data::Database& db, const data::Record& request, const QString& tcompany,
                           const QString& tprovince) {
  RequestSources s{request, std::nullopt, std::nullopt, {}};
  s.names.insert(n("tcompany"), tcompany.trimmed());
  s.names.insert(n("tprovince"), tprovince.trimmed());
  // Trimmed so that a key of blanks counts as no contract and causes no query.
  const QString key = request.text(n("mindex")).trimmed();
  if (!key.isEmpty())
    s.contract = data::Table(db, n("loan_rec")).first(n("mindex = ?"), {key});
  // The member depends on the contract; the farmer field of the request itself is not used as a
  // substitute.
  if (s.contract) {
    const QString farmer = s.contract->text(n("farmer")).trimmed();
    if (!farmer.isEmpty())
      s.member = data::Table(db, n("loan_cus")).first(n("farmer = ?"), {farmer});
  }
  // Looks up one name by code. A blank code skips the query, and an unmatched one gives an empty
  // string. Table and field names are joined into the query text, so they must be literals from
  // this code; the code value is bound to the placeholder.
  const auto nameOf = [&db](const char* table, const char* codeField, const char* nameField, const QString& code) {
    if (code.trimmed().isEmpty())
      return QString();
    const auto row = data::Table(db, n(table)).first(n(codeField) + n(" = ?"), {code.trimmed()});
    return row ? row->text(n(nameField)).trimmed() : QString();
  };
  // Empty without a contract, which makes nameOf return a blank name without querying.
  const auto contractText = [&s](const char* field) { return s.contract ? s.contract->text(n(field)) : QString(); };
  s.names.insert(n("pt_name"), nameOf("pjtypes", "pt_code", "pt_name", contractText("code")));
  s.names.insert(n("pl_name"), nameOf("pjloans", "pl_code", "pl_name", contractText("type")));
  s.names.insert(n("po_name"), nameOf("pjobjs", "po_code", "po_name", contractText("typeplan")));
  // Unlike the three names above, this one comes from a code of the request, so it is found even
  // when there is no contract.
  s.names.insert(n("cd_name"), reliefName(db, request.text(n("types"))));
  return s;
}

// Trims both the code it searches for and the name it returns, so padded text still matches and
// displays cleanly.
QString reliefName(data::Database& db, const QString& code) {
  if (code.trimmed().isEmpty())
    return {};
  const auto row = data::Table(db, n("conditn")).first(n("cd_code = ?"), {code.trimmed()});
  return row ? row->text(n("cd_name")).trimmed() : QString();
}

// The source decides which record is read and box.field decides the column. A missing contract or
// member yields a null value, so its boxes load empty.
QVariant loadedValue(const RequestBox& box, const RequestSources& s) {
  switch (box.source) {
  case BoxSource::Request:
    return s.request.value(box.field);
  case BoxSource::Contract:
    return s.contract ? s.contract->value(box.field) : QVariant();
  case BoxSource::Member:
    // A stored box loaded from the member takes the member's full name.
    return s.member ? s.member->value(box.role == BoxRole::Stored ? n("name") : box.field) : QVariant();
  // Both kinds share the names map, whose keys are the field names declared on the pages.
  case BoxSource::Office:
  case BoxSource::CodeName:
    return s.names.value(box.field);
  case BoxSource::FullName:
    return composedName(s.request.text(n("sex")), s.request.text(n("firstname")), s.request.text(n("lastname")));
  case BoxSource::Nothing:
    break;
  }
  return {};
}

// Mirrors and Shown boxes are skipped, so boxValue is asked only for stored ones. A ticked box,
// for example, arrives as true and is written as 1; a value that is not a bool is written
// unchanged.
void writeStoredBoxes(data::Record& row, const std::function<QVariant(const RequestBox&)>& boxValue) {
  for (const RequestBox& b : requestBoxes()) {
    if (b.role != BoxRole::Stored)
      continue;
    const QVariant v = boxValue(b);
    // A tick box gives yes or no; its flag field holds 1 or 0.
    row.setValue(b.field, v.typeId() == QMetaType::Bool ? QVariant(qint64(v.toBool())) : v);
  }
  // Must follow the loop: the sum reads the payrec fields just written, and it overwrites the
  // tpayrec value taken from its box. Run earlier, it would add up the row's previous amounts.
  row.setValue(n("tpayrec"), QVariant::fromValue(repaymentTotal(row)));
}

// Adds the fields by name from the row, not from the boxes, so the row must already hold the new
// amounts. With 500 in payrec1, 250 in payrec2 and zero elsewhere the result is 750.
common::Decimal repaymentTotal(const data::Record& row) {
  common::Decimal total;
  for (int i = 1; i <= 10; ++i)
    total += row.decimal(num("payrec", i));
  return total;
}

// "T", " F " and "L" give "TF L". The middle blank is added unconditionally, so three empty parts
// give a single blank, not an empty string.
QString composedName(const QString& sex, const QString& firstname, const QString& lastname) {
  return sex.trimmed() + firstname.trimmed() + QLatin1Char(' ') + lastname.trimmed();
}

} // namespace deferments
