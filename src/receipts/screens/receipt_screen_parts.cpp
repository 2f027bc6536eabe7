#include "receipts/screens/receipt_screen_parts.h"

#include "common/messages.h"
#include "data/table.h"
#include "ui/fields/field_builders.h"

namespace receipts {

void showContract(ui::FieldSet& fields, data::Database& db, const data::Record& contract) {
  const auto codeRow = [&db](const char* table, const char* codeField, const char* nameField, const QString& code) {
    const auto r = data::Table(db, QString::fromLatin1(table))
                       .first(QStringLiteral("%1 = ?").arg(QString::fromLatin1(codeField)), {code});
    return r ? QPair<QString, QString>{r->text(QString::fromLatin1(codeField)), r->text(QString::fromLatin1(nameField))}
             : QPair<QString, QString>{};
  };
  const QList<QPair<const char*, const char*>> copied{
      {"txtProjcode", "projcode"}, {"txtProjname", "projname"}, {"txtRentno", "rentno"},
      {"txtRentdate", "rentdate"}, {"txtPlan", "plan"},         {"txtSex", "sex"},
      {"txtFirstname", "firstname"}, {"txtLastname", "lastname"}, {"txtLoandate", "loandate"},
      {"txtPrinciple", "principle"}, {"txtRate", "rate"},       {"txtRate_c", "rate_c"},
      {"txtEditdate", "editdate"}, {"edtRemarks", "remarks"},   {"txtMindex", "mindex"},
      {"txtFarmer", "farmer"},     {"txtLmoo", "lmoo"},         {"txtLtbone", "ltbone"},
      {"txtLamphur", "lamphur"},   {"txtLtype", "ltype"},       {"txtTitleno", "titleno"}};
  for (const auto& c : copied)
    fields.setValue(QString::fromLatin1(c.first), contract.value(QString::fromLatin1(c.second)));
  const struct {
    const char* table;
    const char* codeField;
    const char* nameField;
    const char* contractField;
    const char* codeControl;
    const char* nameControl;
  } codes[] = {{"pjobjs", "po_code", "po_name", "typeplan", "txtTypeplan", "txtPo_name"},
               {"pjtypes", "pt_code", "pt_name", "code", "txtCode", "txtPt_name"},
               {"pjloans", "pl_code", "pl_name", "type", "txtType", "txtPl_name"}};
  for (const auto& c : codes) {
    const auto found = codeRow(c.table, c.codeField, c.nameField, contract.text(QString::fromLatin1(c.contractField)));
    fields.setValue(QString::fromLatin1(c.codeControl), found.first);
    fields.setValue(QString::fromLatin1(c.nameControl), found.second);
  }
}

ui::FieldSpec amountBox(const char* control, const char* label, const char* field, bool readOnly) {
  return field[0] ? ui::bound(control, label, field, ui::FieldKind::Amount, readOnly)
                  : ui::unbound(control, label, ui::FieldKind::Amount, readOnly, 14);
}

std::optional<ui::CheckFailure> receiptBoxesMissing(const ui::FieldSet& fields) {
  const auto empty = [&fields](const char* name) { return fields.text(QString::fromLatin1(name)).isEmpty(); };
  if (empty("txtRid"))
    return ui::CheckFailure{QStringLiteral("txtRid"), common::messages::MissingCode};
  if (empty("txtFirstname"))
    return ui::CheckFailure{QString(), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ")};
  if (empty("txtFarmer"))
    return ui::CheckFailure{QString(), QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย")};
  if (empty("txtRentno"))
    return ui::CheckFailure{QStringLiteral("txtRentno"), QStringLiteral("เลขสัญญาไม่ได้ป้อน กรุณาป้อนเลขสัญญา")};
  return std::nullopt;
}

} // namespace receipts
