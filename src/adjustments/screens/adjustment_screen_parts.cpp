#include "adjustments/screens/adjustment_screen_parts.h"

#include "data/table.h"
#include "ui/grid/side_list.h"

namespace adjustments {

using common::Decimal;

QList<data::Record> adjustmentDocuments(data::Database& db, const QString& order) {
  return data::Table(db, QStringLiteral("loan_rcp")).select(QStringLiteral("s_flag = ?"), {1}, order + QStringLiteral(", rid"));
}

QStringList documentListCaptions(const QString& itemCaption, const QString& keyCaption) {
  return {QStringLiteral("รหัสบันทึก"), QStringLiteral("วันที่บันทึก"), QStringLiteral("รหัสโครงการ"),
          QStringLiteral("ชื่อโครงการ"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่ใบเสร็จ"),
          QStringLiteral("เลขที่ใบเสร็จ"), QStringLiteral("เงินต้น"), QStringLiteral("ดอกเบี้ย"),
          QStringLiteral("ค่าปรับ"), itemCaption, keyCaption};
}

void fillDocumentList(QTableWidget* list, const QList<data::Record>& documents) {
  data::ResultTable shown;
  const auto amount = [](const data::Record& r, const char* field) {
    return r.value(QString::fromLatin1(field)).value<Decimal>().toString();
  };
  for (const data::Record& r : documents)
    shown.rows << QVariantList{r.value(QStringLiteral("rid")),      r.value(QStringLiteral("mdate")),
                               r.value(QStringLiteral("projcode")), r.value(QStringLiteral("projname")),
                               r.value(QStringLiteral("rentno")),   r.value(QStringLiteral("date")),
                               r.value(QStringLiteral("rcpno")),    amount(r, "pay"),
                               amount(r, "int"),                    amount(r, "charge"),
                               r.value(QStringLiteral("item")),     r.value(QStringLiteral("mindex"))};
  ui::fillSideList(list, shown);
}

void showContract(ui::FieldSet& fields, data::Database& db, const data::Record* contract) {
  const bool empty = !contract;
  const auto setIfThere = [&fields](const QString& control, const QVariant& value) {
    if (fields.control(control))
      fields.setValue(control, value);
  };
  const QList<QPair<const char*, const char*>> copied{
      {"txtSex", "sex"},           {"txtFirstname", "firstname"}, {"txtLastname", "lastname"},
      {"txtFarmer", "farmer"},     {"txtRentdate", "rentdate"},   {"txtLoandate", "loandate"},
      {"txtPrinciple", "principle"}, {"txtRate", "rate"},         {"txtRate_c", "rate_c"},
      {"txtPlan", "plan"},         {"txtEditdate", "editdate"},   {"edtRemarks", "remarks"}};
  for (const auto& c : copied)
    setIfThere(QString::fromLatin1(c.first), empty ? QVariant() : contract->value(QString::fromLatin1(c.second)));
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
    const QString code = empty ? QString() : contract->text(QString::fromLatin1(c.contractField));
    const auto found = code.isEmpty() ? std::nullopt
                                      : data::Table(db, QString::fromLatin1(c.table))
                                            .first(QStringLiteral("%1 = ?").arg(QString::fromLatin1(c.codeField)), {code});
    setIfThere(QString::fromLatin1(c.codeControl), code);
    setIfThere(QString::fromLatin1(c.nameControl), found ? found->text(QString::fromLatin1(c.nameField)) : QString());
  }
}

QList<QPair<const char*, Decimal ledger::BalanceBoxes::*>> balanceBoxMembers() {
  using B = ledger::BalanceBoxes;
  return {{"txt_principle", &B::txt_principle}, {"txt_credit", &B::txt_credit},   {"txt_pay", &B::txt_pay},
          {"txt_interest", &B::txt_interest},   {"txt_totint", &B::txt_totint},   {"txt_charge", &B::txt_charge},
          {"txt_totloan", &B::txt_totloan},     {"txtCapital", &B::txtCapital},   {"txtCredit", &B::txtCredit},
          {"txtPint_1", &B::txtPint_1},         {"txtPint_2", &B::txtPint_2},     {"txtUnpaid", &B::txtUnpaid},
          {"txtDinterest", &B::txtDinterest},   {"txtRate_n", &B::txtRate_n},     {"txtRate_nc", &B::txtRate_nc},
          {"txtPamount", &B::txtPamount}};
}

void showBalances(ui::FieldSet& fields, const ledger::BalanceBoxes& boxes, const QStringList& names) {
  for (const auto& box : balanceBoxMembers()) {
    const QString name = QString::fromLatin1(box.first);
    if (names.contains(name) && fields.control(name))
      fields.setValue(name, QVariant::fromValue(boxes.*box.second));
  }
  for (const auto& [name, date] : {std::pair{QStringLiteral("txtDate"), boxes.txtDate},
                                   std::pair{QStringLiteral("txtDue_date"), boxes.txtDue_date}})
    if (names.contains(name) && fields.control(name))
      fields.setValue(name, date);
}

Decimal amountIn(const ui::FieldSet& fields, const QString& control) {
  return fields.value(control).value<Decimal>();
}

} // namespace adjustments
