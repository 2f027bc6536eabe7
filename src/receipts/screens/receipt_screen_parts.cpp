/*
 * Gives the receipt screens their common parts: field groups, contract and receipt lists, the
 * balance run, the checks before a save, and printing. The parts meet through a FieldSet and its
 * control names, so a name built in a field group here is the same string that other functions
 * read or write. A chosen contract is copied into the boxes, a card run then fills the balance
 * boxes and returns a ShownRun, and newReceiptChecks passes a new receipt only while that run
 * still matches the boxes. Database and file failures during a run end as a message to the user,
 * while some helpers let a DataError travel on to their caller.
 */
#include "receipts/screens/receipt_screen_parts.h"

#include "common/messages.h"
#include "common/prompter.h"
#include "data/buffer.h"
#include "data/table.h"
#include "ledger/statement_queries.h"
#include "ui/fields/date_guard.h"
#include "ui/report_printer.h"
#include "platform/file_error.h"
#include "receipts/receipt_numbers.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/grid_window.h"
#include "ui/grid/side_list.h"
#include "ui/fields/field_set.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>

#include <memory>

namespace receipts {

using common::Decimal;
namespace msg = common::messages;

// Pairs each amount box's control name with the BalanceBoxes member it shows, so showBalanceBoxes
// can fill them in one loop. A new amount needs an entry here to reach the screen. The two dates
// are not Decimal and so cannot be in this list.
QList<QPair<const char*, Decimal ledger::BalanceBoxes::*>> balanceBoxMembers() {
  using B = ledger::BalanceBoxes;
  return {{"txt_principle", &B::txt_principle}, {"txt_credit", &B::txt_credit},     {"txt_pay", &B::txt_pay},
          {"txt_interest", &B::txt_interest},   {"txt_totint", &B::txt_totint},     {"txt_charge", &B::txt_charge},
          {"txt_totloan", &B::txt_totloan},     {"txtCapital", &B::txtCapital},     {"txtCredit", &B::txtCredit},
          {"txtPint_1", &B::txtPint_1},         {"txtPint_2", &B::txtPint_2},       {"txtUnpaid", &B::txtUnpaid},
          {"txtDinterest", &B::txtDinterest},   {"txtRate_n", &B::txtRate_n},       {"txtRate_nc", &B::txtRate_nc}};
}

// Each entry reads: table, code column, name column, contract field, code box, name box. For the
// second entry, the contract's "code" value is looked up in pjtypes.pt_code, and the row's pt_code
// and pt_name go to txtCode and txtPt_name. The order must follow the members of ContractCode. The
// list is built once, so the returned reference stays valid.
const QList<ContractCode>& contractCodes() {
  static const QList<ContractCode> codes{{"pjobjs", "po_code", "po_name", "typeplan", "txtTypeplan", "txtPo_name"},
                                         {"pjtypes", "pt_code", "pt_name", "code", "txtCode", "txtPt_name"},
                                         {"pjloans", "pl_code", "pl_name", "type", "txtType", "txtPl_name"}};
  return codes;
}

// The column name comes from the fixed list in contractCodes and is put into the condition as
// text, while the code, which is data, is bound to the placeholder. An empty result means no such
// code, and showContract then blanks the boxes.
std::optional<data::Record> codeRow(data::Database& db, const ContractCode& c, const QString& code) {
  return data::Table(db, QString::fromLatin1(c.table))
      .first(QStringLiteral("%1 = ?").arg(QString::fromLatin1(c.codeField)), {code});
}

// These twelve captions stand in the column order that fillReceiptList writes, so the two must
// change together. The caller words the last two, which stand over the item and mindex columns.
QStringList receiptListCaptions(const QString& itemCaption, const QString& keyCaption) {
  return {QStringLiteral("รหัสบันทึก"), QStringLiteral("วันที่บันทึก"), QStringLiteral("รหัสโครงการ"),
          QStringLiteral("ชื่อโครงการ"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่ใบเสร็จ"),
          QStringLiteral("เลขที่ใบเสร็จ"), QStringLiteral("เงินต้น"), QStringLiteral("ดอกเบี้ย"),
          QStringLiteral("ค่าปรับ"), itemCaption, keyCaption};
}

void fillReceiptList(QTableWidget* list, const QList<data::Record>& receipts) {
  data::ResultTable shown;
  // Amounts go into the list as Decimal's own text instead of the raw stored value. A value that
  // cannot convert becomes a default Decimal.
  const auto amount = [](const data::Record& r, const char* field) {
    return r.value(QString::fromLatin1(field)).value<Decimal>().toString();
  };
  for (const data::Record& r : receipts)
    shown.rows << QVariantList{r.value(QStringLiteral("rid")),      r.value(QStringLiteral("mdate")),
                               r.value(QStringLiteral("projcode")), r.value(QStringLiteral("projname")),
                               r.value(QStringLiteral("rentno")),   r.value(QStringLiteral("date")),
                               r.value(QStringLiteral("rcpno")),    amount(r, "pay"),
                               amount(r, "int"),                    amount(r, "charge"),
                               r.value(QStringLiteral("item")),     r.value(QStringLiteral("mindex"))};
  ui::fillSideList(list, shown);
}

// List row i shows contracts[i]. ContractWindow relies on this match between its records and the
// list, so no record may be skipped or reordered here.
void showContracts(QTableWidget* list, const QList<data::Record>& contracts) {
  data::ResultTable shown;
  for (const data::Record& r : contracts)
    shown.rows << QVariantList{r.value(QStringLiteral("rentno")), r.value(QStringLiteral("projname")),
                               r.value(QStringLiteral("plan")), r.value(QStringLiteral("mdate"))};
  ui::fillSideList(list, shown);
}

// A shorter receipt list of six columns: contract number, receipt number, receipt date, then
// principal, interest and penalty as Decimal text.
void showContractReceipts(QTableWidget* list, const QList<data::Record>& receipts) {
  data::ResultTable shown;
  for (const data::Record& r : receipts)
    shown.rows << QVariantList{r.value(QStringLiteral("rentno")), r.value(QStringLiteral("rcpno")),
                               r.value(QStringLiteral("date")), r.value(QStringLiteral("pay")).value<Decimal>().toString(),
                               r.value(QStringLiteral("int")).value<Decimal>().toString(),
                               r.value(QStringLiteral("charge")).value<Decimal>().toString()};
  ui::fillSideList(list, shown);
}

// Told by runCardIntoBoxes when the reader ends normally but returns no balances, which is a
// different case from a run that throws.
QString noCardRowMessage() {
  return QStringLiteral("ไม่พบรายการในการ์ดลูกหนี้ของสัญญานี้ ณ วันที่ใบเสร็จ ไม่สามารถคำนวณยอดก่อนชำระเงินได้");
}

// Told by newReceiptChecks when no run fits the boxes. That covers no run at all, a run that found
// no card row, and a contract or date changed after the run.
QString noRunMessage() {
  return QStringLiteral("ยังไม่ได้ประมวลผลก่อนชำระเงิน ของสัญญาและวันที่ใบเสร็จนี้ กรุณากดปุ่ม ประมวลผล ก่อนชำระเงิน");
}

// True only if the run found a card row and its contract and both dates are still those in the
// boxes. After a run for a receipt date of 5 March, changing that box to 6 March gives false until
// a new run is made. contractKey is tested as well as the box, so the record the caller holds and
// the key on screen must be the same contract.
bool ShownRun::shows(const ui::FieldSet& fields, const QString& contractKey) const {
  return hasRow && mindex == fields.text(QStringLiteral("txtMindex")) && mindex == contractKey &&
         payDate == fields.value(QStringLiteral("txtPay_date")).toDate() &&
         receiptDate == fields.value(QStringLiteral("txtRcp_date")).toDate();
}

// Returns true when run ends without throwing. The three caught kinds are turned into a message
// and false; any other exception passes through, and then failed is not called.
bool runReporting(common::Prompter& prompter, const std::function<void()>& run, const std::function<void()>& failed) {
  QString message;
  try {
    run();
    return true;
  } catch (const CardRefused& r) {
    message = r.message;
  } catch (const data::DataError& e) {
    message = e.message();
  } catch (const platform::FileError& e) {
    message = e.message();
  }
  // The caller's clean-up comes before the message, so old figures are already gone from the boxes
  // when the user reads why the run was refused.
  failed();
  prompter.stop(message, msg::CheckTitle);
  return false;
}

// Both dates a card run takes. ShownRun::shows compares the same two boxes, so the names must
// agree with those used there.
QStringList cardRunDates() { return {QStringLiteral("txtRcp_date"), QStringLiteral("txtPay_date")}; }

// Returns nothing when a needed date is missing or the run is refused. When the run finds no card
// row it still returns a ShownRun, with hasRow false, and ShownRun::shows rejects that one. A
// caller must therefore not take a returned value alone as proof that balances are on screen.
std::optional<ShownRun> runCardIntoBoxes(ui::FieldSet& fields, common::Prompter& prompter, const CardReader& read,
                                         const QStringList& untouched, const QStringList& needed) {
  const QString key = fields.text(QStringLiteral("txtMindex"));
  // Without a contract the run itself refuses, naming the contract.
  QList<QWidget*> dateBoxes;
  for (const QString& name : needed)
    dateBoxes << fields.control(name);
  // The date question is skipped when the contract key is empty, so the user hears about the
  // missing contract first and not about dates.
  if (!key.isEmpty() && !ui::datesEntered(dateBoxes, prompter))
    return std::nullopt;
  // The dates are read once, before the run, and the same values go into the returned ShownRun. It
  // thus records what the balances were worked out for, even if a box changes later.
  const QDate payDate = fields.value(QStringLiteral("txtPay_date")).toDate();
  const QDate receiptDate = fields.value(QStringLiteral("txtRcp_date")).toDate();
  std::optional<ledger::BalanceBoxes> boxes;
  if (!runReporting(
          prompter, [&] { boxes = read(key, payDate, receiptDate); },
          [&] { showBalanceBoxes(fields, {}, true, untouched); }))
    return std::nullopt;
  // Without a card row the boxes are emptied before the message, so the balances of an earlier
  // contract cannot be taken for this one's.
  showBalanceBoxes(fields, boxes ? *boxes : ledger::BalanceBoxes{}, !boxes, untouched);
  if (!boxes)
    prompter.stop(noCardRowMessage(), msg::CheckTitle);
  return ShownRun{key, payDate, receiptDate, boxes.has_value()};
}

// With empty set, the amount boxes get a null value and not a zero, so "no balance" and "a balance
// of 0" stay different. The member pointer in each pair picks the amount out of boxes.
void showBalanceBoxes(ui::FieldSet& fields, const ledger::BalanceBoxes& boxes, bool empty,
                      const QStringList& untouched) {
  for (const auto& box : balanceBoxMembers()) {
    const QString name = QString::fromLatin1(box.first);
    if (!untouched.contains(name))
      fields.setValue(name, empty ? QVariant() : QVariant::fromValue(boxes.*box.second));
  }
  // The dates are written on every call, because untouched protects amount boxes only. A name such
  // as txtDate in untouched has no effect.
  fields.setValue(QStringLiteral("txtDue_date"), empty ? QDate() : boxes.txtDue_date);
  fields.setValue(QStringLiteral("txtDate"), empty ? QDate() : boxes.txtDate);
}

// Spreads one read-back over boxes that show the same figure under several names. A carried
// interest of 120 lands in both txt_pay and txtPint_1, and the single date fills both txtDate and
// txtDue_date. Members not assigned here keep the value BalanceBoxes starts with.
ledger::BalanceBoxes boxesFrom(const ledger::ReadBack& read) {
  ledger::BalanceBoxes b;
  b.txtDate = b.txtDue_date = read.date;
  b.txt_principle = b.txtCapital = b.txtCredit = read.principal;
  b.txt_credit = read.credit;
  b.txt_pay = b.txtPint_1 = read.carried;
  b.txt_interest = b.txtPint_2 = read.interest;
  b.txt_totint = b.txtDinterest = read.totalInterest;
  b.txt_charge = read.penalty;
  b.txt_totloan = read.total;
  b.txtUnpaid = read.unpaid;
  b.txtRate_n = read.rate;
  b.txtRate_nc = read.penaltyRate;
  return b;
}

// Overwrites each listed box with the contract's stored value, then resolves the three codes
// through their tables. It also sets txtMindex, the key that card runs and card printing read, so
// it has to come before them.
void showContract(ui::FieldSet& fields, data::Database& db, const data::Record& contract) {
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
  for (const ContractCode& c : contractCodes()) {
    // An unknown code empties both its boxes. Without that, the code and name of the contract
    // shown before would stay beside the new one.
    const auto found = codeRow(db, c, contract.text(QString::fromLatin1(c.contractField)));
    fields.setValue(QString::fromLatin1(c.codeControl), found ? found->text(QString::fromLatin1(c.codeField)) : QString());
    fields.setValue(QString::fromLatin1(c.nameControl), found ? found->text(QString::fromLatin1(c.nameField)) : QString());
  }
}

// An empty field name makes an unbound box, and any other name a bound one. The test reads the
// first character, so field must point to a string and never be null.
ui::FieldSpec amountBox(const char* control, const char* label, const char* field, bool readOnly) {
  return field[0] ? ui::bound(control, label, field, ui::FieldKind::Amount, readOnly)
                  : ui::unbound(control, label, ui::FieldKind::Amount, readOnly, 14);
}

// The first empty box in this order decides the message. The failures for the borrower's name and
// card number carry no control name; borrowerGroup makes those two boxes read-only, and
// showContract fills them.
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

void stampContract(data::Database& db, qint64 rowno, const QString& userId, const QString& userName,
                   const QString& goneMessage) {
  // Read under the save's lock, so the stamp writes back what is stored now.
  data::Table contracts(db, QStringLiteral("loan_rec"));
  auto stored = contracts.byRowno(rowno);
  // A contract that is gone stops the save through this exception, with the caller's wording as
  // its message. Without it there would be no record to stamp.
  if (!stored)
    throw data::DataError(data::DataError::Kind::Failed, goneMessage);
  // Only these three values change on the record just read, so the rest goes back as it was stored
  // at that moment and not as an older screen copy had it.
  stored->setValue(QStringLiteral("date_e"), QDateTime::currentDateTime());
  stored->setValue(QStringLiteral("cuserid"), userId);
  stored->setValue(QStringLiteral("cname"), userName);
  contracts.update(*stored);
}

ui::CycleOptions receiptIssueCycle() {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::NumberAccepted;
  o.cancel = ui::CancelKind::Discarding; // the screen's cancel asks nothing
  o.exitQuestion = msg::ExitWork;
  o.addAgainAfterSave = true;
  o.hasEditButton = false;
  return o;
}

// attachContractSearch finds these two boxes by name and treats them as line edits, so the names
// and the text kind must stay in step with it.
QList<ui::FieldSpec> contractSearchGroup() {
  using ui::FieldKind;
  return ui::inGroup(QStringLiteral("ค้นหาสัญญา"),
                     {ui::unbound("EdtName", "ค้นหาชื่อ-นามสกุล", FieldKind::Text, false, 40),
                      ui::beside(ui::unbound("edtRentno", "ค้นหาเลขที่สัญญา", FieldKind::Text, false, 12))});
}

// newReceiptChecks refuses a receipt whose txtmdate holds no valid date, and receiptBoxesMissing
// one whose txtRid is empty.
QList<ui::FieldSpec> recordNumberFields() {
  return {ui::bound("txtRid", "เลขที่บันทึก", "rid"),
          ui::beside(ui::bound("txtmdate", "วันที่บันทึก", "mdate", ui::FieldKind::Date))};
}

// The project code, province and plan year are read-only because they follow from the project:
// takeProject sets all three, and showContract sets the code and the plan year from the contract.
QList<ui::FieldSpec> projectFields() {
  using ui::beside;
  using ui::bound;
  using ui::FieldKind;
  using ui::unbound;
  return {bound("txtProjname", "โครงการ", "projname"),
          bound("txtProjcode", "รหัสโครงการ", "projcode", FieldKind::Text, true),
          beside(bound("txtPv_code", "รหัสสำนักงาน", "pv_code", FieldKind::Text, true)),
          beside(unbound("txtP_code", "", FieldKind::Text, true, 4)),
          unbound("txtProvince", "จังหวัด", FieldKind::Text, true, 50),
          beside(unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2))};
}

// txtMindex is read-only since it holds the key that ties the receipt to its contract. Typing over
// it would make ShownRun::shows fail and point card printing at another contract.
QList<ui::FieldSpec> contractNumberFields(bool dateReadOnly) {
  using ui::beside;
  using ui::bound;
  using ui::FieldKind;
  return {bound("txtRentno", "สัญญาเลขที่", "rentno"),
          beside(ui::unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date, dateReadOnly)),
          beside(bound("txtMindex", "", "mindex", FieldKind::Text, true))};
}

// The receipt date is bound to the record's "date" field, while the payment date is unbound. Both
// feed the card run, so changing either one after a run makes that run stale.
QList<ui::FieldSpec> receiptNumberFields() {
  using ui::beside;
  using ui::bound;
  using ui::FieldKind;
  return {bound("txtRcp_no", "ใบเสร็จเลขที่", "rcpno", FieldKind::Text, false),
          beside(bound("txtRcp_no1", "", "rcpno1", FieldKind::Text, true)),
          beside(bound("txtRcp_date", "วันที่ใบเสร็จ", "date", FieldKind::Date)),
          bound("txtItem", "ครั้งที่", "item", FieldKind::Integer, true),
          beside(bound("txtLdate", "", "ldate", FieldKind::Date, true)),
          beside(ui::unbound("txtPay_date", "วันที่ชำระ", FieldKind::Date))};
}

// The caller words only the label of the current interest, since the control and field names are
// the same for each screen. splitInvoiceIntoBoxes writes all of these boxes except txtCharge.
QList<ui::FieldSpec> paymentPartFields(const char* currentLabel) {
  using ui::beside;
  return {amountBox("txtPay", "เงินต้น", "pay", false),
          beside(amountBox("txtInt", "ดอกเบี้ย", "int", false)),
          beside(amountBox("txtCharge", "ค่าปรับ", "charge", false)),
          amountBox("txtPint_1", "ดอกเบี้ยค้างรับ", "pint_1", false),
          beside(amountBox("txtPint_2", currentLabel, "pint_2", false))};
}

// The three code and name pairs are the boxes contractCodes points to, and showContract fills the
// others from the contract. None of the boxes is bound to a receipt field by name here.
QList<ui::FieldSpec> contractDetailFields(const char* categoryLabel) {
  using ui::beside;
  using ui::FieldKind;
  using ui::unbound;
  return {unbound("txtCode", categoryLabel, FieldKind::Text, true, 2),
          beside(unbound("txtPt_name", "", FieldKind::Text, true, 50)),
          unbound("txtType", "ประเภทเงินกู้", FieldKind::Text, true, 2),
          beside(unbound("txtPl_name", "", FieldKind::Text, true, 50)),
          unbound("txtTypeplan", "ประเภทกู้ยืม", FieldKind::Text, true, 2),
          beside(unbound("txtPo_name", "", FieldKind::Text, true, 50)),
          unbound("txtLoandate", "วันที่รับเงินกู้", FieldKind::Date, true),
          beside(amountBox("txtPrinciple", "จำนวนเงินให้กู้")),
          unbound("txtRate", "อัตราดอกเบี้ย", FieldKind::Amount, true, 6),
          beside(unbound("txtRate_c", "อัตราค่าปรับ", FieldKind::Amount, true, 6)),
          beside(unbound("txtEditdate", "วันที่จัดทำ", FieldKind::Date, true)),
          unbound("edtRemarks", "หมายเหตุ", FieldKind::Text, true, 60)};
}

// The control names must match those in balanceBoxMembers, which is how showBalanceBoxes reaches
// them after a card run.
QList<ui::FieldSpec> balanceFields(const char* currentLabel) {
  using ui::beside;
  return {amountBox("txt_principle", "เงินต้นคงเหลือ"),    beside(amountBox("txt_credit", "เงินต้นครบกำหนดชำระ")),
          amountBox("txt_pay", "ดอกเบี้ยค้างรับ"),          beside(amountBox("txt_interest", currentLabel)),
          beside(amountBox("txt_totint", "รวมดอกเบี้ย")),  amountBox("txt_charge", "ค่าปรับค้างรับ"),
          beside(amountBox("txt_totloan", "รวมต้องชำระทั้งสิ้น"))};
}

QList<ui::FieldSpec> borrowerGroup() {
  using ui::beside;
  using ui::FieldKind;
  using ui::unbound;
  // Built on its own because the mask has to be set on the spec before it joins the group. The
  // mask holds 13 digits in groups of 1, 4, 5, 2 and 1, so 1234567890123 appears as
  // 1-2345-67890-12-3.
  ui::FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  return ui::inGroup(QStringLiteral("ผู้กู้"), {unbound("txtSex", "คำนำหน้า", FieldKind::Text, true, 20),
                                                beside(unbound("txtFirstname", "ชื่อ", FieldKind::Text, true, 30)),
                                                beside(unbound("txtLastname", "นามสกุล", FieldKind::Text, true, 30)),
                                                farmer});
}

// Reads the ordered row numbers first and the records second. The records come back in a hash,
// which has no order, so the loop walks the numbers to restore it. A row deleted between the two
// reads is left out: numbers 7, 3, 9 with 3 gone give the records 7 and 9, so fewer than count can
// return.
QList<data::Record> firstRows(const data::Table& table, const QString& where, const QVariantList& params,
                              const QString& order, int count) {
  const QList<qint64> numbers = table.rownos(where, params, {order}, false, count);
  const QHash<qint64, data::Record> found = table.byRownos(numbers);
  QList<data::Record> rows;
  for (qint64 n : numbers)
    if (const auto r = found.constFind(n); r != found.constEnd())
      rows << *r;
  return rows;
}

namespace {

// The contracts a contract list reaches and the window of them it holds.
struct ContractWindow {
  // The database and the caller's rows are borrowed. The handlers made in attachContractList go on
  // using them, so both must outlive those connections.
  data::Database& db;
  QTableWidget* list;
  QList<data::Record>& rows; // the contract of each list row
  ui::GridWindow window;
  // Needed because a record that is gone gets no list row. If the places 0, 1 and 2 are read and
  // place 1 is gone, marks is 0, 2, and list row 1 stands for place 2.
  QList<int> marks; // each list row's place in the window's numbers

  // Starts the list over for contracts not marked finished whose project name and contract number
  // begin with the given texts. A null finish_flag counts as unfinished.
  void fill(const QString& projname, const QString& rentno) {
    const data::Table contracts(db, QStringLiteral("loan_rec"));
    QString where = QStringLiteral("(finish_flag IS NULL OR finish_flag = ?)");
    // The false belongs to the finish_flag placeholder. Each prefix condition then adds its text
    // and its values in the same pass, which keeps placeholders and values in the same order.
    QVariantList params{false};
    for (const data::Table::Bound& b :
         {contracts.beginsWith(QStringLiteral("projname"), projname), contracts.beginsWith(QStringLiteral("rentno"), rentno)}) {
      where += QStringLiteral(" AND ") + b.where;
      params += b.params;
    }
    // The numbers of all matching contracts are read, but full records only for the window, so a
    // long list costs little until the user scrolls.
    window.setIds(contracts.rownos(where, params, {QStringLiteral("rentno")}));
    rows.clear();
    read(0, ui::GridWindow::Rows, true);
    show();
  }

  // The window's rows from..to, the rows held kept, the others read.
  void read(int from, int to, bool replace) {
    // The old start and the old rows are saved first, because take can move the window and rows is
    // cleared further down.
    const int heldFrom = window.from();
    const QList<data::Record> held = replace ? QList<data::Record>() : rows;
    window.take(from, to, replace);
    QList<qint64> wanted;
    for (int i = window.from(); i < window.to(); ++i)
      if (i < heldFrom || i >= heldFrom + held.size())
        wanted << window.ids()[i];
    const QHash<qint64, data::Record> read = data::Table(db, QStringLiteral("loan_rec")).byRownos(wanted);
    rows.clear();
    marks.clear();
    for (int i = window.from(); i < window.to(); ++i) {
      if (i >= heldFrom && i < heldFrom + held.size())
        rows << held[i - heldFrom];
      else if (const auto r = read.constFind(window.ids()[i]); r != read.constEnd())
        rows << *r;
      else
        continue; // gone since its number was read
      marks << i;
    }
  }

  void show() { showContracts(list, rows); }
};

} // namespace

// The shared ContractWindow lives as long as a handler holding it, and fields, db and rows must
// stay alive just as long. The contract number box drives the list: entering it fills the list,
// typing narrows it, and scrolling extends it.
void attachContractList(ui::FieldSet& fields, ui::FocusHooks& hooks, data::Database& db, QTableWidget* list,
                        QList<data::Record>& rows, const std::function<void()>& shown) {
  auto contracts = std::make_shared<ContractWindow>(ContractWindow{db, list, rows, {}, {}});
  auto* rentno = qobject_cast<QLineEdit*>(fields.control(QStringLiteral("txtRentno")));
  // On entry only the project name limits the list, even when the box already holds a contract
  // number. shown is called after the list is filled.
  hooks.onEnter(rentno, [&fields, contracts, shown] {
    contracts->fill(fields.text(QStringLiteral("txtProjname")), {});
    shown();
  });
  // textEdited fires for the user's typing and not when code sets the text, so showContract
  // writing this box does not start a new search. Typing while the list is hidden reads nothing.
  QObject::connect(rentno, &QLineEdit::textEdited, list, [&fields, list, contracts](const QString& typed) {
    if (list->isVisible())
      contracts->fill(fields.text(QStringLiteral("txtProjname")), typed.trimmed());
  });
  ui::pickByKeys(list, rentno);
  // Near the edge more contracts are read with replace off, which keeps those already held, and
  // the list is then drawn again from the longer set.
  QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list, [list, contracts](int value) {
    contracts->window.extendAtEdge(list, value, contracts->marks,
                                   [contracts](int from, int to) { contracts->read(from, to, false); },
                                   [contracts] { contracts->show(); });
  });
}

// Gives one entry per project code, taken from the contract with the lowest row number under that
// code. If rows 4 and 9 share a code, the name, province and plan come from row 4. The four texts
// stand in the order takeProject reads.
QList<QStringList> contractProjects(data::Database& db) {
  const data::Table contracts(db, QStringLiteral("loan_rec"));
  // Only the codes and their first rows' numbers are read, in the code's index; the order is made here, by code point.
  QSqlQuery q = db.exec(QStringLiteral("SELECT projcode, min(_rowno) FROM loan_rec GROUP BY projcode"));
  QList<QPair<QString, qint64>> firsts;
  while (q.next())
    firsts << qMakePair(q.value(0).toString(), q.value(1).toLongLong());
  // Pairs compare by code first, and QString's comparison takes no account of the locale, so the
  // order is the same on each machine.
  std::sort(firsts.begin(), firsts.end());
  QList<qint64> numbers;
  for (const auto& f : firsts)
    numbers << f.second;
  const QHash<qint64, data::Record> rows = contracts.byRownos(numbers);
  QList<QStringList> projects;
  for (qint64 n : numbers)
    if (const auto r = rows.constFind(n); r != rows.constEnd())
      projects << QStringList{r->text(QStringLiteral("projcode")), r->text(QStringLiteral("projname")),
                              r->text(QStringLiteral("jwat")), r->text(QStringLiteral("plan"))};
  return projects;
}

// Without pvCode all projects are listed. A pvCode that is present but empty still filters, and
// matches only projects stored with an empty office code. The four texts are in the same order as
// those of contractProjects, so takeProject accepts either.
QList<QStringList> projectRows(data::Database& db, const std::optional<QString>& pvCode) {
  QList<QStringList> projects;
  const data::Table table(db, QStringLiteral("projitms"));
  const QList<data::Record> rows = pvCode ? table.select(QStringLiteral("pj_pv_code = ?"), {*pvCode}, QStringLiteral("pj_code"))
                                          : table.select({}, {}, QStringLiteral("pj_code"));
  for (const data::Record& r : rows)
    projects << QStringList{r.text(QStringLiteral("pj_code")), r.text(QStringLiteral("pj_name")),
                            r.text(QStringLiteral("pj_pv_name")), r.text(QStringLiteral("pj_canc_yr"))};
  return projects;
}

// The list must hold at least four texts, in the order code, name, province, plan year. The
// indexes are not tested here.
void takeProject(ui::FieldSet& fields, const QStringList& project) {
  fields.setValue(QStringLiteral("cboprojcode"), project[0]);
  fields.setValue(QStringLiteral("txtProjcode"), project[0]);
  fields.setValue(QStringLiteral("txtProjname"), project[1]);
  fields.setValue(QStringLiteral("txtProvince"), project[2]);
  fields.setValue(QStringLiteral("txtPlan"), project[3]);
}

// filter must contain exactly one placeholder, which is given false. Both search boxes share the
// grid and one list of records, so the latest search replaces the other's result, and a click
// picks from what the grid now shows.
void attachContractSearch(ui::FieldSet& fields, ui::FocusHooks& hooks, data::Database& db, QTableWidget* grid,
                          const QString& filter, const std::function<void(const data::Record&)>& picked) {
  auto rows = std::make_shared<QList<data::Record>>();
  for (const char* name : {"EdtName", "edtRentno"}) {
    auto* search = qobject_cast<QLineEdit*>(fields.control(QString::fromLatin1(name)));
    const QString column = qstrcmp(name, "EdtName") == 0 ? QStringLiteral("name") : QStringLiteral("rentno");
    // The grid holds a window of the contracts in the box's order, from the first at or after the typed text on,
    // and selects the first that begins with it.
    const auto select = [&db, grid, rows, column, filter](const QString& typed) {
      const QString start = typed.trimmed();
      const data::Table contracts(db, QStringLiteral("loan_rec"));
      // The filter's false must come before the values of this condition, because the filter
      // stands first in the joined text.
      const data::Table::Bound from = contracts.beyond(column, start, 0, true);
      *rows = firstRows(contracts, filter + QStringLiteral(" AND ") + from.where, QVariantList{false} + from.params,
                        column, data::WindowRows);
      data::ResultTable shown;
      for (const data::Record& r : *rows)
        shown.rows << QVariantList{r.value(QStringLiteral("name")), r.value(QStringLiteral("rentno")),
                                   r.value(QStringLiteral("projcode")), r.value(QStringLiteral("projname")),
                                   r.value(QStringLiteral("mindex"))};
      ui::fillSideList(grid, shown);
      // Any earlier selection is dropped first, so a row stays marked only if it fits the new
      // text. For "B12", a first contract of "B13" is listed but not selected, while "B125" would
      // be. Empty text fits whichever row comes first.
      grid->clearSelection();
      grid->setCurrentCell(-1, -1);
      if (!rows->isEmpty() && rows->first().text(column).startsWith(start))
        grid->selectRow(0);
    };
    hooks.onEnter(search, [grid, search, select] {
      select(search->text());
      grid->setVisible(true);
    });
    QObject::connect(search, &QLineEdit::textEdited, grid, select);
  }
  QWidget* rentno = fields.control(QStringLiteral("txtRentno"));
  QObject::connect(grid, &QTableWidget::cellClicked, grid, [grid, rows, picked, rentno](int row, int column) {
    // The key column only makes its row current.
    if (column >= 4 || row < 0 || row >= rows->size())
      return;
    // The caller takes the contract before the focus moves, so whatever runs on entering the
    // contract number box meets the boxes as picked left them.
    picked((*rows)[row]);
    grid->setVisible(false);
    rentno->setFocus(Qt::OtherFocusReason);
  });
}

FieldValues fieldValues(const ui::FieldSet& fields, const QStringList& names) {
  FieldValues values;
  for (const QString& name : names)
    values << qMakePair(name, fields.value(name));
  return values;
}

// An empty kept function takes the value of each field in the set. Otherwise it is asked by
// control name, and the order follows the specs.
FieldValues fieldValues(const ui::FieldSet& fields, const std::function<bool(const QString& control)>& kept) {
  FieldValues values;
  for (const ui::FieldSpec& field : fields.specs())
    if (!kept || kept(field.control))
      values << qMakePair(field.control, fields.value(field.control));
  return values;
}

void setFieldValues(ui::FieldSet& fields, const FieldValues& values) {
  for (const auto& [control, value] : values)
    fields.setValue(control, value);
}

// The kept values must be read before clear, which would empty them too, and are written back
// afterwards.
void clearFieldsBut(ui::FieldSet& fields, const QStringList& kept) {
  const FieldValues values = fieldValues(fields, kept);
  fields.clear();
  setFieldValues(fields, values);
}

QString contractNotFoundMessage() { return QStringLiteral("รหัสนี้ไม่มีในระบบ"); }

// newReceiptLockedChecks recognises a check by this exact text, so the function must return the
// same words on each call.
QString recordNumberStoredMessage() { return QStringLiteral("รหัสนี้มีในระบบแล้ว"); }

// The first failing test wins, from the basic boxes through date, balance run and amount to the
// receipt number. A failure usually names the control concerned; for a missing or stale run that
// is cmdProcess, the button that makes a new one.
std::optional<ui::CheckFailure> newReceiptChecks(const ui::FieldSet& fields, const std::optional<data::Record>& contract,
                                                 const std::optional<ShownRun>& shown) {
  if (auto missing = receiptBoxesMissing(fields))
    return missing;
  // The receipt numbers were taken from the record date's year: an emptied date names itself.
  if (!fields.value(QStringLiteral("txtmdate")).toDate().isValid())
    return ui::CheckFailure{QStringLiteral("txtmdate"),
                            common::messages::DateForNumber.arg(ui::fieldName(fields.control(QStringLiteral("txtmdate"))))};
  // The stored balances must be those of the shown contract on the shown dates.
  if (!contract || !shown || !shown->shows(fields, contract->text(QStringLiteral("mindex"))))
    return ui::CheckFailure{QStringLiteral("cmdProcess"), noRunMessage()};
  if (fields.value(QStringLiteral("txtPamount")).value<Decimal>().isZero())
    return ui::CheckFailure{QStringLiteral("txtPamount"),
                            QStringLiteral("จำนวนเงินที่ชำระไม่ได้ป้อน กรุณาป้อนจำนวนเงินที่ชำระ")};
  // Nothing in the office finds or prints a receipt without its number.
  if (fields.text(QStringLiteral("txtRcp_no")).isEmpty()) {
    // arg replaces both places marked %1, so the message names the box once as missing and once in
    // the request to fill it.
    const QString box = ui::fieldName(fields.control(QStringLiteral("txtRcp_no")));
    return ui::CheckFailure{QStringLiteral("txtRcp_no"),
                            msg::SaveFailed + QStringLiteral(" %1ไม่ได้ป้อน กรุณาป้อน%1").arg(box)};
  }
  return std::nullopt;
}

// Takes the checks of receiptSaveChecks and leaves out the one for a record number already stored,
// telling it apart by its message. A caller that wants a duplicate txtRid noticed must deal with
// it separately.
QList<data::LockedCheck> newReceiptLockedChecks(data::Database& db, const ui::FieldSet& fields) {
  QList<data::LockedCheck> checks;
  for (const data::LockedCheck& c : receiptSaveChecks(db, fields.text(QStringLiteral("txtRid")),
                                                      fields.text(QStringLiteral("txtRcp_no")), 0,
                                                      recordNumberStoredMessage()))
    if (c.message != recordNumberStoredMessage())
      checks << c;
  return checks;
}

// The number is worked out for today, not for the date in txtmdate. If that throws, setValue is
// never reached and txtRid keeps what it had.
void proposeRecordNumber(ui::FieldSet& fields, data::Database& db, const QString& gcode, common::Prompter& prompter) {
  try {
    fields.setValue(QStringLiteral("txtRid"), nextRecordNumber(db, gcode, QDate::currentDate()));
  } catch (const data::DataError& e) {
    prompter.stop(e.message(), msg::CheckTitle);
  }
}

// Works in two directions. From the principal it reads txtAmount and sets the total in txtPamount;
// otherwise it reads txtPamount and sets txtAmount. The interest and principal parts are written
// in both cases.
void splitInvoiceIntoBoxes(ui::FieldSet& fields, const SplitBalances& balances, bool fromPrincipal) {
  const auto amount = [&fields](const char* name) {
    return fields.value(QString::fromLatin1(name)).value<Decimal>();
  };
  const PaymentSplit s = fromPrincipal ? invoiceSplitFromPrincipal(amount("txtAmount"), balances)
                                       : splitInvoiceAmount(amount("txtPamount"), balances);
  // Only the total that was not the input is in this list, so the figure the split started from is
  // never overwritten.
  const QList<QPair<const char*, Decimal>> parts{{"txtInt", s.interest},
                                                 {"txtPint_1", s.carried},
                                                 {"txtPint_2", s.current},
                                                 {"txtPay", s.principal},
                                                 fromPrincipal ? qMakePair("txtPamount", s.amount)
                                                               : qMakePair("txtAmount", s.principalPaid)};
  for (const auto& p : parts)
    fields.setValue(QString::fromLatin1(p.first), QVariant::fromValue(p.second));
}

void printReceiptReport(ui::ScreenContext& context, const QString& layout, const data::ResultTable& rows,
                        const QVariantMap& values) {
  // A screen can run without a printer, so the user is told and nothing is printed. The pointer
  // must be tested before its use at the end.
  if (!context.printer) {
    context.prompter.stop(QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน"), msg::CheckTitle);
    return;
  }
  ui::ReportJob job;
  job.layout = layout;
  job.rows = rows;
  job.values = values;
  const common::Session& s = context.session;
  // The header is a table of one row whose three values must follow the order of these column
  // names.
  job.header.columns = QStringList{QStringLiteral("tcompany"), QStringLiteral("tprovince"), QStringLiteral("gcode")};
  job.header.rows << QVariantList{s.tcompany, s.tprovince, s.gcode};
  context.printer->print(job);
}

// Prints only the card rows of the contract in txtMindex. An empty key and a card without rows for
// it each stop with a message, so no empty report goes out. card may hold rows of other contracts,
// which are left out.
void printContractCard(ui::ScreenContext& context, const ui::FieldSet& fields, const QList<ledger::CardRow>& card,
                       const QString& layout, const QVariantMap& more) {
  const QString key = fields.text(QStringLiteral("txtMindex"));
  if (key.isEmpty()) {
    context.prompter.stop(ledger::refusals::noContract, msg::CheckTitle);
    return;
  }
  QList<ledger::CardRow> rows;
  // The row's key is trimmed before the comparison, so a key stored with blanks around it still
  // matches the text in the box.
  for (const ledger::CardRow& r : card)
    if (r.mindex.trimmed() == key)
      rows << r;
  if (rows.isEmpty()) {
    context.prompter.stop(QStringLiteral("ไม่พบการ์ดลูกหนี้ของสัญญานี้ กรุณากดปุ่ม ประมวลผล ขำระเงิน ก่อนพิมพ์"),
                          msg::CheckTitle);
    return;
  }
  try {
    QVariantMap values{{QStringLiteral("mprinciple"), fields.value(QStringLiteral("txtPrinciple"))},
                       {QStringLiteral("x_date"), fields.value(QStringLiteral("txtPay_date"))}};
    // Values in more replace the two set above when the names are equal, so a caller can pass its
    // own x_date.
    values.insert(more);
    // statementRows may throw while reading the database. It is evaluated before the print call
    // starts, so a failure there gives a message and no partial report.
    printReceiptReport(context, layout, ledger::statementRows(context.db, rows), values);
  } catch (const data::DataError& e) {
    context.prompter.stop(e.message(), msg::CheckTitle);
  }
}

// Tells whether an edit made in the buffer is missing from the stored record. With an old value of
// 100 and an edit to 120, a stored 100 gives true and a stored 120 false. A field not edited here
// never counts, even if its stored value has changed. Values are compared by position, so stored
// must have its fields in the buffer's order.
bool changeDropped(const data::TableBuffer& buffer, int row, const data::Record& stored) {
  const data::Record& mine = buffer.row(row);
  const QList<data::Field>& fields = mine.schema().fields;
  for (int f = 0; f < fields.size(); ++f)
    if (!data::sameValue(fields[f], mine.value(f), buffer.oldValue(row, fields[f].name)) &&
        !data::sameValue(fields[f], mine.value(f), stored.value(f)))
      return true;
  return false;
}

} // namespace receipts
