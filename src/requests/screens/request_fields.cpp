/*
 * Describes boxes as lists of FieldSpec: the five-year table, the summary of a request and the
 * results of its analysis. The functions keep no state and fill in no values; each builds its
 * result anew on every call. Option boxes go through optionGroup(), so their stored values follow
 * from the order of their captions.
 */
#include "requests/screens/request_fields.h"

#include "ui/fields/field_builders.h"

namespace requests {

using ui::beside;
using ui::bound;
using ui::FieldKind;
using ui::FieldSpec;
using ui::inGroup;

// Choices are numbered from 1 in caption order, so two captions give the values "1" and "2", and
// moving a caption changes the meaning of values already stored. The lambda keeps its own copy of
// captions, because it can be called after the caller's list is gone.
ui::FieldSpec optionGroup(const char* control, const char* label, const char* field, const QStringList& captions,
                          bool readOnly) {
  FieldSpec s = bound(control, label, field, FieldKind::Option, readOnly);
  s.choices = [captions] {
    QList<ui::Choice> list;
    for (int i = 0; i < captions.size(); ++i)
      list << ui::Choice{QString::number(i + 1), captions[i]};
    return list;
  };
  return s;
}

// Column names are stem, year and row: y, 2 and 4 give y24 in the box txtY24, and s, 2 and 3 give
// s23 in txtS23. The row digit belongs to the name and is not a position: the s row stands fifth,
// between y rows 4 and 5. The two frames hold 27 and 18 cells.
QList<FieldSpec> fiveYearFields(bool readOnly) {
  const struct {
    const char* caption;
    char stem;
    char row;
  } rows[] = {{"ผลผลิต", 'y', '1'},       {"ราคา", 'y', '2'},        {"รวมรายได้", 'y', '3'},
              {"ต้นทุน", 'y', '4'},        {"รายได้สุทธิก่อนชำระหนี้", 's', '3'}, {"ชำระคืนเงินต้น", 'y', '5'},
              {"ชำระดอกเบี้ย", 'y', '6'},   {"รวมรายจ่ายชำระหนี้", 'y', '7'}, {"รายได้สุทธิ", 'y', '8'}};
  QList<FieldSpec> specs;
  // Two frames, so that every cell keeps the width of its widest value.
  for (const auto& [from, to] : {std::pair{1, 3}, std::pair{4, 5}}) {
    QList<FieldSpec> years;
    for (const auto& r : rows) {
      // These four rows stay read-only even when readOnly is false, so five of the nine rows are
      // then open to typing.
      const bool computed = r.stem == 's' || r.row == '3' || r.row == '7' || r.row == '8';
      for (int year = from; year <= to; ++year) {
        FieldSpec cell;
        cell.field = QStringLiteral("%1%2%3").arg(QLatin1Char(r.stem)).arg(year).arg(QLatin1Char(r.row));
        cell.control = QStringLiteral("txt") + cell.field.left(1).toUpper() + cell.field.mid(1);
        // The caption stands only at the frame's first year, 1 or 4; the other years follow beside
        // it on the same line.
        cell.label = year == from ? QString::fromUtf8(r.caption) : QString();
        cell.kind = FieldKind::Amount;
        cell.alwaysReadOnly = computed || readOnly;
        years << (year == from ? cell : beside(cell));
      }
    }
    specs << inGroup(QStringLiteral("ตารางวิเคราะห์การกู้ยืมเงินสินเชื่อระยะสั้น/ระยะปานกลาง/ระยะยาว ปีที่ %1 ถึงปีที่ %2")
                         .arg(from)
                         .arg(to),
                     years);
  }
  return specs;
}

// All these boxes are read-only. txtFarmer and txtCname are bound to no column, so a screen that
// uses the list has to fill them itself.
QList<FieldSpec> requestSummaryFields() {
  // The project's name is shown, never written back here: a line of its
  // first 60 characters keeps the screen within its width.
  FieldSpec project = bound("txtProjName", "โครงการ/กิจกรรม ที่ขอกู้เงิน คือ", "projname", FieldKind::Text, true);
  project.width = 60;
  FieldSpec farmer = ui::unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  return inGroup(QStringLiteral("คำขอกู้"), {
      bound("txtRid", "เลขที่บันทึก", "rid", FieldKind::Text, true),
      beside(bound("txtmdate", "วันที่ขอกู้", "mdate", FieldKind::Date, true)),
      bound("txtRef_id", "เลขที่คำขอกู้", "ref_id", FieldKind::Text, true),
      beside(farmer),
      bound("txtSex", "คำนำหน้า", "sex", FieldKind::Text, true),
      beside(bound("txtFirstname", "ชื่อ", "firstname", FieldKind::Text, true)),
      beside(bound("txtLastname", "นามสกุล", "lastname", FieldKind::Text, true)),
      project,
      bound("txtProcessDetail", "รายละเอียดขั้นตอนการดำเนินงานตามโครงการ/กิจกรรม", "processdetail", FieldKind::Text, true),
      bound("txtLoan0", "วงเงินกู้", "loan0", FieldKind::Amount, true),
      beside(bound("txtRate0", "อัตราดอกเบี้ย", "rate0", FieldKind::Amount, true)),
      bound("txtYear0", "กำหนดงวดชำระคืน (งวด)", "year0", FieldKind::Integer, true),
      beside(bound("txtPay0", "ชำระคืนงวดละ", "pay0", FieldKind::Amount, true)),
      bound("txtPlant1", "พืช", "plant1", FieldKind::Text, true),
      bound("txtAnimal", "สัตว์บก", "animal", FieldKind::Text, true),
      bound("txtFish", "สัตว์น้ำ", "fish", FieldKind::Text, true),
      ui::unbound("txtCname", "ผู้บันทึก", FieldKind::Text, true, 40),
  });
}

// The first three options are read-only; the other four, with the term and the instalment, can be
// set. In those four "1" is the favourable answer: Opt7 holds "1" for passed and "2" for not
// passed.
QList<FieldSpec> analysisFields() {
  const auto opt = [](const char* c, const char* l, const char* f, const char* a, const char* b, bool ro) {
    return optionGroup(c, l, f, {QString::fromUtf8(a), QString::fromUtf8(b)}, ro);
  };
  return inGroup(QStringLiteral("ผลการวิเคราะห์"), {
      opt("Opt1", "ประเภทการกู้ยืม", "qstu1", "รายบุคคล", "รายโครงการ", true),
      opt("Opt2", "วัตถุประสงค์การกู้ยืม", "qstu2", "เพื่อประกอบเษตรกรรม", "เพื่อเป็นค่าชดเชยที่ดิน", true),
      opt("Opt3", "ผู้กู้", "qstu3", "เกษตรกร", "สถาบันเกษตรกร", true),
      opt("Opt4", "ความเป็นไปได้", "qstu4", "เป็นไปได้", "เป็นไปไม่ได้", false),
      opt("Opt5", "ความคุ้มค่าต่อการลงทุน", "qstu5", "คุ้มค่า", "ไม่คุ้มค่า", false),
      opt("Opt6", "ความสามารถในการชำระคืน", "qstu6", "ได้", "ไม่ได้", false),
      opt("Opt7", "ผลการวิเคราะห์โครงการ/กิจกรรมที่ขอกู้เงิน", "qstu7", "ผ่าน", "ไม่ผ่าน", false),
      bound("txtAyear", "ผลการวิเคราะห์กำหนดงวดชำระคืน (งวด)", "ayear", FieldKind::Integer),
      beside(bound("txtApay", "ชำระงวดละ", "apay", FieldKind::Amount)),
  });
}

} // namespace requests
