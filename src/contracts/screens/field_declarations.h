#pragma once

#include "codes/lookups.h"
#include "data/schema.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/field_set.h"

// Short builders of the field declarations of the contract screens; labels
// are UTF-8, names Latin-1.
namespace contracts {

// The contract table the contract screens edit.
[[nodiscard]] inline const data::TableSchema& contractTable() { return data::tableSchema(QStringLiteral("loan_rec")); }

using ui::bound;
using ui::unbound;

// The project's code boxes, each with its name from the code table beside
// it: main project (captioned `mainCaption`), loan type and borrowing type;
// a screen that picks them gives the three pickers, each put under its line.
[[nodiscard]] inline QList<ui::FieldSpec> projectCodeFields(const char* mainCaption, QList<ui::FieldSpec> pickers = {}) {
  using ui::FieldKind;
  using ui::beside;
  const ui::FieldSpec lines[][2]{
      {bound("txtCode", mainCaption, "code", FieldKind::Text, true), beside(unbound("txtPt_name", "", FieldKind::Text, true, 50))},
      {bound("txtType", "ประเภทเงินกู้", "type", FieldKind::Text, true), beside(unbound("txtPl_name", "", FieldKind::Text, true, 100))},
      {bound("txtTypeplan", "ประเภทกู้ยืม", "typeplan", FieldKind::Text, true),
       beside(unbound("txtPo_name", "", FieldKind::Text, true, 100))},
  };
  QList<ui::FieldSpec> specs;
  for (int i = 0; i < 3; ++i) {
    specs << lines[i][0] << lines[i][1];
    if (i < pickers.size())
      specs << pickers[i];
  }
  return specs;
}

// The borrower's boxes, shown from the member: the national-ID box given,
// then title and names, the address and its parts (the postal code too,
// where the screen has it), in the frame "ผู้กู้".
[[nodiscard]] inline QList<ui::FieldSpec> borrowerFields(ui::FieldSpec idBox, bool withPostal) {
  using ui::FieldKind;
  using ui::beside;
  QList<ui::FieldSpec> specs{
      std::move(idBox),
      bound("txtSex", "คำนำหน้า", "sex", FieldKind::Text, true),
      beside(bound("txtFirstname", "ชื่อ", "firstname", FieldKind::Text, true)),
      beside(bound("txtLastname", "นามสกุล", "lastname", FieldKind::Text, true)),
      bound("txtAddress", "ที่อยู่", "address", FieldKind::Text, true),
      bound("txtNo", "เลขที่", "no", FieldKind::Text, true),
      beside(bound("txtMoo", "หมู่", "moo", FieldKind::Text, true)),
      beside(bound("txtTbone", "ตำบล", "tbone", FieldKind::Text, true)),
      bound("txtAphur", "อำเภอ", "aphur", FieldKind::Text, true),
      beside(bound("txtJwat", "จังหวัด", "jwat", FieldKind::Text, true)),
  };
  if (withPostal)
    specs << beside(bound("txtPostal", "รหัสไปรษณีย์", "postal", FieldKind::Text, true));
  return ui::inGroup(QStringLiteral("ผู้กู้"), specs);
}

// The land plot's boxes, copied from the member's plot: where it lies, its
// title document and its size.
[[nodiscard]] inline QList<ui::FieldSpec> plotFields() {
  using ui::FieldKind;
  using ui::beside;
  return {
      bound("txtLmoo", "ทีตั้งที่ดิน หมู่", "lmoo", FieldKind::Text, true),
      beside(bound("txtLtbone", "ตำบล", "ltbone", FieldKind::Text, true)),
      beside(bound("txtLamphur", "อำเภอ", "lamphur", FieldKind::Text, true)),
      bound("txtLtype", "ประเภทที่ดิน", "ltype", FieldKind::Text, true),
      bound("txtTitleno", "เลขที่", "titleno", FieldKind::Text, true),
      beside(bound("txtGroup", "กลุ่ม", "group", FieldKind::Text, true)),
      beside(bound("txtPlang", "แปลง", "plang", FieldKind::Text, true)),
      bound("txtRai", "ไร่", "rai", FieldKind::Amount, true),
      beside(bound("txtNgan", "งาน", "ngan", FieldKind::Amount, true)),
      beside(bound("txtWa", "วา", "wa", FieldKind::Amount, true)),
  };
}

// Shows a project in the project boxes (code, name, sub-project, plan
// year) and, with `defaults`, its default codes with their names.
inline void showProject(ui::FieldSet& fields, const codes::ProjectDefaults& d, bool defaults) {
  fields.setValue(QStringLiteral("txtProjcode"), d.projcode);
  fields.setValue(QStringLiteral("txtProjname"), d.projname);
  fields.setValue(QStringLiteral("txtProjcode1"), d.projcode1);
  fields.setValue(QStringLiteral("txtProjname1"), d.projname1);
  fields.setValue(QStringLiteral("txtPlan"), d.plan);
  if (!defaults)
    return;
  const QList<QPair<const char*, QString>> values{
      {"txtType", d.type},         {"txtPl_name", d.pl_name},   {"txtTypeplan", d.typeplan},
      {"txtPo_name", d.po_name},   {"txtCode", d.code},         {"txtPt_name", d.pt_name},
      {"txtObj_code", d.obj_code}, {"txtObj_name", d.obj_name}, {"txtCus_code", d.cus_code},
      {"txtCus_name", d.cus_name}};
  for (const auto& v : values)
    fields.setValue(QString::fromLatin1(v.first), v.second);
}

} // namespace contracts
