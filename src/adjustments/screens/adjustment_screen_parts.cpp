/*
 * Shared helpers that read adjustment documents, contracts and schedules, and that fill a screen's
 * boxes from them. Reads end either in a ResultTable for a list or slip, or in a FieldSet
 * addressed by control name. The functions that fill boxes skip a control the screen lacks, so
 * screens with different boxes can share them. A card run's balances go into the boxes through
 * showBalances, and splitBalances reads amounts back out of the boxes. Nothing is kept between
 * calls: the database and the boxes hold all the state.
 */
#include "adjustments/screens/adjustment_screen_parts.h"

#include "common/messages.h"
#include "data/schema.h"
#include "data/table.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/fields/field_builders.h"
#include "ui/grid/side_list.h"
#include "ui/row_presenter.h"


namespace adjustments {

using common::Decimal;

// The order text becomes part of the ordering clause instead of a bound parameter, so it must be a
// column name chosen in code. The added rid settles ties, which keeps the list order stable when
// documents share a date or a label.
QList<data::Record> adjustmentDocuments(data::Database& db, const QString& order) {
  return data::Table(db, QStringLiteral("loan_rcp")).select(QStringLiteral("s_flag = ?"), {1}, order + QStringLiteral(", rid"));
}

data::ResultTable adjustmentSlipRows(data::Database& db) {
  const QStringList document{QStringLiteral("pay"),    QStringLiteral("int"),  QStringLiteral("pcapital"),
                             QStringLiteral("pint_1"), QStringLiteral("pint_2"), QStringLiteral("rcpno"),
                             QStringLiteral("date"),   QStringLiteral("rentno")};
  const QStringList contract{QStringLiteral("principle"), QStringLiteral("farmer"),   QStringLiteral("sex"),
                             QStringLiteral("firstname"), QStringLiteral("lastname"), QStringLiteral("address"),
                             QStringLiteral("projname")};
  data::ResultTable slip;
  slip.columns = document + contract;
  const QList<data::Record> documents = adjustmentDocuments(db);
  // The columns are already set here, so a caller gets the headings even when there is no
  // document.
  if (documents.isEmpty())
    return slip;
  // The default order is by rid, so the last record is the one with the highest number. Its label
  // then drives a second read, because one slip can span several rows.
  const QString label = documents.last().text(QStringLiteral("rcpno"));
  data::Table contracts(db, QStringLiteral("loan_rec"));
  for (const data::Record& r :
       data::Table(db, QStringLiteral("loan_rcp")).select(QStringLiteral("rcpno = ?"), {label}, QStringLiteral("_rowno"))) {
    QVariantList row;
    for (const QString& f : document)
      row << r.value(f);
    // A row without a contract still gets seven null values after its eight document values. Every
    // row therefore has fifteen cells and lines up with the columns.
    const auto c = contracts.first(QStringLiteral("rentno = ?"), {r.text(QStringLiteral("rentno"))}, QStringLiteral("_rowno"));
    for (const QString& f : contract)
      row << (c ? c->value(f) : QVariant());
    slip.rows << row;
  }
  return slip;
}

data::ResultTable scheduleRows(data::Database& db, const QString& table, const QString& projname,
                               const QString& rentno) {
  data::ResultTable rows;
  // The position of payrec matters: the loop below overwrites cell 3, counted from zero, with the
  // amount's text. A column inserted before it would put the amount in the wrong place.
  rows.columns = {QStringLiteral("item"), QStringLiteral("rentno"), QStringLiteral("duedate"), QStringLiteral("payrec"),
                  QStringLiteral("projname")};
  // All matching rows share one rentno, so in effect _rowno decides the order and the instalments
  // come out as stored.
  for (const data::Record& r : data::Table(db, table).select(QStringLiteral("projname = ? AND rentno = ?"),
                                                             {projname, rentno}, QStringLiteral("rentno, _rowno"))) {
    QVariantList row;
    for (const QString& f : rows.columns)
      row << r.value(f);
    // A list shows an amount as its exact text.
    row[3] = r.decimal(QStringLiteral("payrec")).toString();
    rows.rows << row;
  }
  return rows;
}

void showCardTable(ui::ScreenContext& context) {
  if (!context.rows)
    return;
  const data::TableSchema& schema = data::tableSchema(QStringLiteral("rcp_m"));
  data::ResultTable card;
  for (const data::Field& f : schema.fields)
    card.columns << f.name;
  // Values are taken by field position. That matches the headings because the same schema object
  // names the columns and reads the records.
  for (const data::Record& r : data::Table(context.db, schema).select()) {
    QVariantList values;
    for (int f = 0; f < schema.fields.size(); ++f)
      values << r.value(f);
    card.rows << values;
  }
  context.rows->show(QStringLiteral("ดูประมวล"), card);
}

// A null contract runs through the same assignments with empty values, so no box keeps data of the
// contract shown before.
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
  // The contract's code stands even when its code table lacks it.
  for (const receipts::ContractCode& c : receipts::contractCodes()) {
    const QString code = empty ? QString() : contract->text(QString::fromLatin1(c.contractField));
    // An empty code skips the lookup. A code that its table lacks leaves only the name box empty.
    const auto found = code.isEmpty() ? std::nullopt : receipts::codeRow(db, c, code);
    setIfThere(QString::fromLatin1(c.codeControl), code);
    setIfThere(QString::fromLatin1(c.nameControl), found ? found->text(QString::fromLatin1(c.nameField)) : QString());
  }
}

// Pairs each control name with a pointer to the Decimal member that feeds it, so showBalances can
// copy the amounts in one loop. A new amount box needs only a new pair here.
QList<QPair<const char*, Decimal ledger::BalanceBoxes::*>> balanceBoxMembers() {
  return receipts::balanceBoxMembers() << qMakePair("txtPamount", &ledger::BalanceBoxes::txtPamount);
}

void showBalances(ui::FieldSet& fields, const ledger::BalanceBoxes& boxes, const QStringList& names) {
  for (const auto& box : balanceBoxMembers()) {
    const QString name = QString::fromLatin1(box.first);
    if (names.contains(name) && fields.control(name))
      fields.setValue(name, QVariant::fromValue(boxes.*box.second));
  }
  // The dates are handled apart because the member list above can point only to Decimal members.
  for (const auto& [name, date] : {std::pair{QStringLiteral("txtDate"), boxes.txtDate},
                                   std::pair{QStringLiteral("txtDue_date"), boxes.txtDue_date}})
    if (names.contains(name) && fields.control(name))
      fields.setValue(name, date);
}

QList<ui::FieldSpec> memberAndContractFields() {
  using ui::beside;
  using ui::FieldKind;
  using ui::unbound;
  // The mask groups the 13 digits of the national ID as 1-4-5-2-1.
  ui::FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  return {unbound("txtSex", "คำนำหน้า", FieldKind::Text, true, 20),
          beside(unbound("txtFirstname", "ชื่อ", FieldKind::Text, true, 30)),
          beside(unbound("txtLastname", "นามสกุล", FieldKind::Text, true, 30)),
          farmer,
          beside(unbound("txtLoandate", "วันที่รับเงินกู้", FieldKind::Date, true)),
          beside(unbound("txtPrinciple", "จำนวนเงินให้กู้", FieldKind::Amount, true)),
          unbound("txtRate", "อัตราดอกเบี้ย", FieldKind::Amount, true),
          beside(unbound("txtRate_c", "อัตราค่าปรับ", FieldKind::Amount, true)),
          beside(unbound("txtEditdate", "วันที่จัดทำ", FieldKind::Date, true)),
          unbound("edtRemarks", "หมายเหตุ", FieldKind::Text, true, 60),
          unbound("txtCode", "งาน", FieldKind::Text, true, 2),
          beside(unbound("txtPt_name", "", FieldKind::Text, true, 50)),
          unbound("txtType", "ประเภทเงินกู้", FieldKind::Text, true, 2),
          beside(unbound("txtPl_name", "", FieldKind::Text, true, 50)),
          unbound("txtTypeplan", "ประเภทกู้ยืม", FieldKind::Text, true, 2),
          beside(unbound("txtPo_name", "", FieldKind::Text, true, 50)),
          unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2)};
}

QList<ui::FieldSpec> balancePanelFields(const QString& rateNcControl) {
  using ui::beside;
  using ui::FieldKind;
  using ui::unbound;
  // The control name arrives as a QString at run time, so the spec is built with a blank name and
  // gets the real one on the next line.
  ui::FieldSpec rateNc = unbound("", "", FieldKind::Amount, true);
  rateNc.control = rateNcControl;
  return {amountField("txt_principle", "เงินต้นคงเหลือ"),
          beside(amountField("txt_credit", "เงินต้นครบกำหนดชำระ")),
          amountField("txt_pay", "ดอกเบี้ยค้างรับ"),
          beside(amountField("txt_interest", "ดอกเบี้ยในงวด")),
          beside(amountField("txt_totint", "รวมดอกเบี้ย")),
          amountField("txt_charge", "ค่าปรับค้างรับ"),
          beside(amountField("txt_totloan", "รวมต้องชำระทั้งสิ้น")),
          unbound("txtDate", "วันที่ประมวล", FieldKind::Date, true),
          beside(unbound("txtDue_date", "วันที่คำนวณ", FieldKind::Date, true)),
          amountField("txtUnpaid", ""),
          beside(amountField("txtDinterest", "")),
          beside(unbound("txtRate_n", "% ดอกเบี้ย", FieldKind::Amount, true)),
          beside(rateNc)};
}

ui::CycleOptions adjustmentCycle(bool addAgainAfterSave) {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::Save;
  o.cancel = ui::CancelKind::Discarding;
  o.exitQuestion = common::messages::ExitWork;
  o.addAgainAfterSave = addAgainAfterSave;
  o.hasEditButton = false;
  return o;
}

// An empty field name means an unbound box. The first character is read without a null check, so
// pass an empty string and not a null pointer.
ui::FieldSpec amountField(const char* control, const char* label, const char* field, bool readOnly) {
  return field[0] ? ui::bound(control, label, field, ui::FieldKind::Amount, readOnly)
                  : ui::unbound(control, label, ui::FieldKind::Amount, readOnly);
}

// The run finishes before showBalances touches a box, so a run that throws never leaves a mix of
// old and new amounts. The second callback then shows a default BalanceBoxes over the same names.
bool showRunBalances(ui::FieldSet& fields, common::Prompter& prompter, const QStringList& names,
                     const std::function<ledger::BalanceBoxes()>& run) {
  return receipts::runReporting(
      prompter, [&] { showBalances(fields, run(), names); },
      [&] { showBalances(fields, ledger::BalanceBoxes{}, names); });
}

std::optional<data::Record> contractBeginning(data::Database& db, const QString& typed, bool openOnly) {
  if (typed.trimmed().isEmpty())
    return std::nullopt;
  // Compares as many leading characters as were typed: "45" matches both "45" and "4501", and the
  // ordering by rentno returns "45" first. Unlike a LIKE pattern, this takes a typed % or _
  // literally. The text is bound twice, once for its length and once for the comparison.
  QString where = QStringLiteral("substr(rentno, 1, length(?)) = ?");
  QVariantList params{typed.trimmed(), typed.trimmed()};
  // A contract whose finish_flag was never set counts as open, hence the NULL test beside the
  // comparison with false.
  if (openOnly) {
    where += QStringLiteral(" AND (finish_flag IS NULL OR finish_flag = ?)");
    params << false;
  }
  return data::Table(db, QStringLiteral("loan_rec")).first(where, params, QStringLiteral("rentno, mindex"));
}

SplitBalances splitBalances(const ui::FieldSet& fields) {
  const auto a = [&fields](const char* name) { return amountIn(fields, QString::fromLatin1(name)); };
  // The values are matched by position, so their order must follow that of SplitBalances; a swap
  // would compile, since all are Decimal.
  return {a("txtCapital"), a("txt_totint"), a("txt_pay"), a("txt_charge"), a("txt_credit")};
}

// When the box's variant holds no Decimal, QVariant hands back a default-constructed one, so
// callers need no test for an empty box.
Decimal amountIn(const ui::FieldSet& fields, const QString& control) {
  return fields.value(control).value<Decimal>();
}

} // namespace adjustments
