/*
 * Gathers one stored receipt, its contract and its year-processing balance into the single row and
 * two principal figures that a slip form prints. receiptSlip first works through the refusals,
 * then walks the names from columnsOf and fills each cell from a computed value, the contract or
 * the receipt, in that order. yearBalance supplies the opening principal from the year-run table.
 * A refused slip returns early, so callers must look at ok() before using the rows or figures.
 */
#include "receipts/receipt_slips.h"

#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/table.h"

#include <QHash>

#include <algorithm>

namespace receipts {

namespace {

const QString NoReceipt = QStringLiteral("ยังไม่ได้เลือกใบเสร็จ กรุณาเลือกใบเสร็จที่จะพิมพ์");
const QString UnknownReceipt = QStringLiteral("ไม่พบใบเสร็จเลขที่บันทึก %1");
const QString NotAReceipt = QStringLiteral("รายการเลขที่บันทึก %1 เป็นเอกสารปรับปรุงหนี้ ไม่ใช่ใบเสร็จรับเงิน");
const QString NoContract = QStringLiteral("ไม่พบสัญญาเลขที่ %1 ของใบเสร็จนี้ พิมพ์ใบเสร็จไม่ได้");

// The texts the year processing writes into rcpno of its processing-date row.
const QStringList ProcessingMarkers{QStringLiteral("ประมวลผลสิ้นเดือน"), QStringLiteral("ประมวลผลสิ้นงวด")};

// A text or number cell of a table file as text: "9" for N(1,0) and C(1) alike.
QString cellText(const QVariant& v) {
  // Normalizing drops the stored scale, so a numeric mid compares equal to the text "9" in
  // yearBalance.
  if (v.metaType() == QMetaType::fromType<Decimal>())
    return v.value<Decimal>().normalized().toString();
  return v.toString().trimmed();
}

QStringList columnsOf(SlipForm form) {
  // receiptSlip emits its cells in exactly this order. A name added here that is neither computed
  // nor listed in fromContract is read from the receipt row.
  QStringList columns = QStringLiteral("mdate mbook msbook pay int pcapital pint_1 pint_2 charge pother bcapital rentno "
                                       "item byear principle farmer sex firstname lastname address projname ltbone "
                                       "lamphur ltype titleno date ldate stu mindex payment")
                            .split(QLatin1Char(' '));
  if (form == SlipForm::New)
    columns << QStringLiteral("land_name");
  if (form == SlipForm::WithData)
    for (const char* left : {"mdate", "charge", "pother", "mindex"})
      columns.removeOne(QString::fromLatin1(left));
  return columns;
}

} // namespace

QString slipLayout(SlipForm form) {
  switch (form) {
  case SlipForm::Old: return QStringLiteral("slip_loan_recieve_1");
  case SlipForm::New: return QStringLiteral("slip_loan_recieve_2pelk");
  case SlipForm::WithData: return QStringLiteral("slip_recieve_1pelk1");
  }
  // Reached only by a value outside the enumerators; each known form returns above.
  return {};
}

QStringList yearBalanceFields() {
  return {QStringLiteral("mid"), QStringLiteral("mindex"), QStringLiteral("rcpno"), QStringLiteral("date"),
          QStringLiteral("dcapital")};
}

std::optional<YearBalance> yearBalance(const data::Table& yearRun, const QString& mindex) {
  for (const data::Record& r : yearRun.select(QStringLiteral("mindex = ?"), {mindex.trimmed()})) {
    if (cellText(r.value(QStringLiteral("mid"))) != QStringLiteral("9"))
      continue;
    const QString rcpno = r.text(QStringLiteral("rcpno")).trimmed();
    if (std::any_of(ProcessingMarkers.cbegin(), ProcessingMarkers.cend(),
                    [&rcpno](const QString& m) { return rcpno.startsWith(m); }))
      return YearBalance{r.date(QStringLiteral("date")), r.decimal(QStringLiteral("dcapital"))};
  }
  return std::nullopt;
}

ReceiptSlip receiptSlip(data::Database& db, const QString& rid, SlipForm form, const data::Table& yearRun) {
  ReceiptSlip slip;
  const QString number = rid.trimmed();
  if (number.isEmpty()) {
    slip.refusal = NoReceipt;
    return slip;
  }
  const auto receipt = data::Table(db, QStringLiteral("loan_rcp")).first(QStringLiteral("rid = ?"), {number});
  if (!receipt) {
    slip.refusal = UnknownReceipt.arg(number);
    return slip;
  }
  if (receipt->integer(QStringLiteral("s_flag")) != 0) {
    slip.refusal = NotAReceipt.arg(number);
    return slip;
  }
  const QString key = receipt->text(QStringLiteral("mindex")).trimmed();
  // A blank key is never looked up, so it cannot match a contract stored with a blank key. The
  // form with captions carries on without a contract and gets empty contract cells.
  const auto contract = key.isEmpty() ? std::nullopt
                                      : data::Table(db, QStringLiteral("loan_rec")).first(QStringLiteral("mindex = ?"), {key});
  if (!contract && form != SlipForm::WithData) {
    slip.refusal = NoContract.arg(receipt->text(QStringLiteral("rentno")));
    return slip;
  }
  QString landName;
  if (contract && form == SlipForm::New)
    if (const auto land = data::Table(db, QStringLiteral("typeland"))
                              .first(QStringLiteral("land_code = ?"), {contract->text(QStringLiteral("ltype"))}))
      landName = land->text(QStringLiteral("land_name"));

  const QString rcpno = receipt->text(QStringLiteral("rcpno"));
  // For "2565/0001234" mbook is "2565/" ("2565" on the new form) and msbook "0001234". Without a
  // slash the index is -1, so left(0) is empty and mid(0, 7) takes the first seven characters.
  const qsizetype slash = rcpno.indexOf(QLatin1Char('/'));
  const QDate date = receipt->date(QStringLiteral("date"));
  const QHash<QString, QVariant> computed{
      {QStringLiteral("mbook"), form == SlipForm::New ? rcpno.left(4) : rcpno.left(slash + 1)},
      {QStringLiteral("msbook"), rcpno.mid(slash + 1, 7)},
      {QStringLiteral("item"),
       QStringLiteral("%1").arg(receipt->integer(QStringLiteral("item")) % 100, 2, 10, QLatin1Char('0'))},
      {QStringLiteral("byear"), date.isValid() ? QString::number(common::byear(date) + 543) : QString()},
      {QStringLiteral("land_name"), landName}};
  static const QStringList fromContract = QStringLiteral("principle farmer sex firstname lastname address projname "
                                                         "ltbone lamphur ltype titleno mindex")
                                              .split(QLatin1Char(' '));
  slip.rows.columns = columnsOf(form);
  QVariantList row;
  // The computed values are tried first because the receipt holds an item field too, and the slip
  // needs its two-digit form. The contract comes before the receipt, so mindex is printed from the
  // contract.
  for (const QString& c : slip.rows.columns) {
    if (computed.contains(c))
      row << computed.value(c);
    else if (fromContract.contains(c))
      row << (contract ? contract->value(c) : QVariant());
    else
      row << receipt->value(c);
  }
  slip.rows.rows << row;

  const std::optional<YearBalance> balance = yearBalance(yearRun, key);
  slip.mcapital1 = balance ? balance->principal : Decimal();
  // A receipt after the processing date has paid its principal off that balance.
  slip.mcapital = slip.mcapital1;
  // With 10000 at the processing date and 1500 paid later, 8500 remains; a receipt dated on or
  // before that date leaves 10000. Without a processing row the sum is 0 - 1500, which the next
  // step raises to 0.
  if (!balance || date > balance->date)
    slip.mcapital = slip.mcapital1 - receipt->decimal(QStringLiteral("pcapital"));
  slip.mcapital = std::max(slip.mcapital, Decimal());
  return slip;
}

} // namespace receipts
