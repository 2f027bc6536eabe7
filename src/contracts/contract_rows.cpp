/*
 * Builds child and companion records of a contract in memory; nothing here touches the database.
 * ContractHeader::of takes the shared values out of a contract record, and the builders for
 * loan_dus, loan_due and loan_iss set a row's own item, date and amount before applyHeader adds
 * those shared values and the derived keys. That order matters, because applyHeader reads the
 * item, and in loan_duc the due date, back from the row. The companion builders for loan_set,
 * loan_date and loan_adv copy from the contract record directly and do not go through applyHeader.
 */
#include "contracts/contract_rows.h"

#include "common/thai_calendar.h"
#include "contracts/keys.h"
#include "data/buffer.h"
#include "data/schema.h"

namespace contracts {

namespace {

// Decimal is not a built-in QVariant type, so it is wrapped with fromValue; this keeps the exact
// value instead of passing through a double.
QVariant amount(const common::Decimal& value) { return QVariant::fromValue(value); }

// Writes only the time and the user identifier. The display name in the stamp is left out, so a
// table that needs it must have it set by the caller.
void stampRow(data::Record& row, const Stamp& stamp) {
  row.setValue(QStringLiteral("date_e"), stamp.when);
  row.setValue(QStringLiteral("cuserid"), stamp.userId);
}

} // namespace

// Text fields are trimmed here once, so keys later built from the header contain no stray blanks
// at the joins. Dates, rates and the principal are taken as they are.
ContractHeader ContractHeader::of(const data::Record& contract) {
  ContractHeader h;
  h.rid = contract.text(QStringLiteral("rid")).trimmed();
  h.mdate = contract.date(QStringLiteral("mdate"));
  h.pvCode = contract.text(QStringLiteral("pv_code")).trimmed();
  h.mindex = contract.text(QStringLiteral("mindex")).trimmed();
  h.prentno = contract.text(QStringLiteral("prentno")).trimmed();
  h.rentno = contract.text(QStringLiteral("rentno")).trimmed();
  h.projcode = contract.text(QStringLiteral("projcode")).trimmed();
  h.projname = contract.text(QStringLiteral("projname")).trimmed();
  h.code = contract.text(QStringLiteral("code")).trimmed();
  h.rate = contract.decimal(QStringLiteral("rate"));
  h.rateC = contract.decimal(QStringLiteral("rate_c"));
  h.principle = contract.decimal(QStringLiteral("principle"));
  h.trnfDate = contract.date(QStringLiteral("trnf_date"));
  return h;
}

Stamp stampNow(const common::Session& session) {
  // The clock is read once, so the date and the time belong to the same moment even around
  // midnight.
  const QDateTime now = QDateTime::currentDateTime();
  // Rebuilding the time from hour, minute and second drops the milliseconds: 10:15:30.482 becomes
  // 10:15:30.
  return {QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())),
          session.stampUserId(), session.stampName()};
}

// Starts from 0, so a caller adding 1 gets item 1 for a contract without rows. Gaps are not
// filled: items 1, 2 and 5 give 5. Both sides of the key comparison are trimmed.
qint64 highestItem(const data::TableBuffer& rows, const QString& mindex) {
  const QString key = mindex.trimmed();
  qint64 highest = 0;
  for (int i = 0; i < rows.size(); ++i)
    if (rows.row(i).text(QStringLiteral("mindex")).trimmed() == key)
      highest = std::max(highest, rows.row(i).integer(QStringLiteral("item")));
  return highest;
}

// Overwrites every field it handles and derives keys only from the header and the row, so applying
// it again with the same header changes nothing. The row's schema name decides which rate and
// principal fields are written; loan_due matches no branch and gets the common fields alone.
void applyHeader(data::Record& row, const ContractHeader& header) {
  row.setValue(QStringLiteral("rid"), header.rid);
  row.setValue(QStringLiteral("mdate"), header.mdate);
  row.setValue(QStringLiteral("pv_code"), header.pvCode);
  row.setValue(QStringLiteral("mindex"), header.mindex);
  row.setValue(QStringLiteral("prentno"), header.prentno);
  row.setValue(QStringLiteral("rentno"), header.rentno);
  row.setValue(QStringLiteral("projcode"), header.projcode);
  row.setValue(QStringLiteral("projname"), header.projname);
  row.setValue(QStringLiteral("code"), header.code);
  // The item must already be in the row, otherwise rid_it is built from the wrong number.
  const qint64 item = row.integer(QStringLiteral("item"));
  row.setValue(QStringLiteral("rid_it"), rowKey(header.rid, item));
  const QString table = row.schema().name;
  if (table == QStringLiteral("loan_duc")) {
    // With key K, item 3 and due date 5 January 2002, mindex_1 becomes K03 and mindex1 becomes
    // K20020105.
    row.setValue(QStringLiteral("mindex_1"), itemOrderedKey(header.mindex, item));
    row.setValue(QStringLiteral("mindex1"), dateOrderedKey(header.mindex, row.date(QStringLiteral("duedate"))));
    // The calendar row holds the interest rate in three columns and the penalty rate in two; all
    // start from the contract's own rates.
    for (const char* f : {"rate_s", "rate", "rate_n"})
      row.setValue(QString::fromLatin1(f), amount(header.rate));
    for (const char* f : {"rate_c", "rate_nc"})
      row.setValue(QString::fromLatin1(f), amount(header.rateC));
  } else if (table == QStringLiteral("loan_dus") || table == QStringLiteral("loan_iss")) {
    // rate_nc is not written for these two tables; only loan_duc takes it from the header.
    row.setValue(QStringLiteral("rate"), amount(header.rate));
    row.setValue(QStringLiteral("rate_n"), amount(header.rate));
    row.setValue(QStringLiteral("rate_c"), amount(header.rateC));
  }
  // A separate test, not another else branch, because loan_iss needs these two fields in addition
  // to the rates set above.
  if (table == QStringLiteral("loan_iss")) {
    row.setValue(QStringLiteral("principle"), amount(header.principle));
    row.setValue(QStringLiteral("trnf_date"), header.trnfDate);
  }
}

namespace {

// Shared by the two schedules so that an instalment gets the same item, date, amount and keys in
// both; the table name alone makes the difference, through the schema and the branches of
// applyHeader.
data::Record instalment(const QString& table, const ContractHeader& header, qint64 item, const QDate& due,
                        const common::Decimal& payrec, const Stamp& stamp) {
  data::Record r(data::tableSchema(table));
  r.setValue(QStringLiteral("item"), item);
  r.setValue(QStringLiteral("duedate"), due);
  r.setValue(QStringLiteral("payrec"), amount(payrec));
  // Must follow the setting of item, which rid_it is derived from.
  applyHeader(r, header);
  stampRow(r, stamp);
  return r;
}

} // namespace

data::Record currentInstalmentRow(const ContractHeader& header, qint64 item, const QDate& due,
                                  const common::Decimal& payrec, const Stamp& stamp) {
  return instalment(QStringLiteral("loan_dus"), header, item, due, payrec, stamp);
}

data::Record contractualInstalmentRow(const ContractHeader& header, qint64 item, const QDate& due,
                                      const common::Decimal& payrec, const Stamp& stamp) {
  return instalment(QStringLiteral("loan_due"), header, item, due, payrec, stamp);
}

data::Record disbursementRow(const ContractHeader& header, qint64 item, const QDate& paid,
                             const common::Decimal& amountPaid, const Stamp& stamp) {
  // The item goes in before applyHeader for the same reason as in instalment(); here applyHeader
  // also adds the rates, the principal and trnf_date.
  data::Record r(data::tableSchema(QStringLiteral("loan_iss")));
  r.setValue(QStringLiteral("item"), item);
  r.setValue(QStringLiteral("loandate"), paid);
  r.setValue(QStringLiteral("paid"), amount(amountPaid));
  applyHeader(r, header);
  stampRow(r, stamp);
  return r;
}

data::Record openingBalanceRow(const data::Record& contract, const Stamp& stamp) {
  data::Record r(data::tableSchema(QStringLiteral("loan_set")));
  // Only these fields are copied; the amount columns are not set here and keep the values a new
  // record starts with.
  for (const char* f : {"rid", "mdate", "mindex", "projcode", "projname", "rentno", "firstname", "pv_code"})
    r.setValue(QString::fromLatin1(f), contract.value(QString::fromLatin1(f)));
  stampRow(r, stamp);
  return r;
}

QList<data::Record> calculationDateRows(const data::Record& contract) {
  // One entry for each row to build: its tps number and the label stored in rcpno. The rows come
  // out in this order.
  const struct {
    int tps;
    const char* label;
  } markers[] = {{7, "วันที่คำนวณ"}, {8, "ประมวลผลสิ้นเดือน"}, {9, "ประมวลผลสิ้นงวด"}};
  QList<data::Record> rows;
  for (const auto& m : markers) {
    data::Record r(data::tableSchema(QStringLiteral("loan_date")));
    for (const char* f : {"rid", "mdate", "projcode", "projname", "code", "mindex", "pv_code", "prentno", "rentno",
                          "rate", "rate_c"})
      r.setValue(QString::fromLatin1(f), contract.value(QString::fromLatin1(f)));
    r.setValue(QStringLiteral("tps"), qint64(m.tps));
    // The labels are Thai, so they need fromUtf8; fromLatin1, which suits the plain field names
    // above, would garble them.
    r.setValue(QStringLiteral("rcpno"), QString::fromUtf8(m.label));
    rows << r;
  }
  return rows;
}

// Values used more than once or in derived fields are read into locals first, while the rest are
// copied by name. The principal fills three columns, since nothing has been repaid when the first
// line is made.
data::Record firstInvoiceLine(const data::Record& contract, const Stamp& stamp) {
  data::Record r(data::tableSchema(QStringLiteral("loan_adv")));
  const QDate mdate = contract.date(QStringLiteral("mdate"));
  const QDate rentdate = contract.date(QStringLiteral("rentdate"));
  const QString rentno = contract.text(QStringLiteral("rentno")).trimmed();
  const QString prentno = contract.text(QStringLiteral("prentno")).trimmed();
  const common::Decimal principle = contract.decimal(QStringLiteral("principle"));
  r.setValue(QStringLiteral("voucher"), contract.text(QStringLiteral("rid")).trimmed());
  r.setValue(QStringLiteral("mdate"), mdate);
  r.setValue(QStringLiteral("start_date"), mdate);
  for (const char* f : {"pv_code", "mindex", "projcode", "projname", "sex", "firstname", "lastname", "farmer", "loandate"})
    r.setValue(QString::fromLatin1(f), contract.value(QString::fromLatin1(f)));
  r.setValue(QStringLiteral("aname"), contract.text(QStringLiteral("firstname")).trimmed() + QStringLiteral("  ") +
                                          contract.text(QStringLiteral("lastname")).trimmed());
  r.setValue(QStringLiteral("ref_id"), FirstInvoiceNumber);
  r.setValue(QStringLiteral("ref_name"), common::tmonth(mdate));
  r.setValue(QStringLiteral("cmonth"), QStringLiteral("วันทำสัญญา"));
  // The serial part of the contract number as a number: "00042/2545" gives 42. If the first five
  // characters are not all digits, toLongLong fails and nrec is 0.
  r.setValue(QStringLiteral("nrec"), rentno.left(5).toLongLong());
  // addMonths moves to the last day of the month when the day does not exist there. Without a
  // valid contract date an empty QDate is stored.
  r.setValue(QStringLiteral("duedate"), rentdate.isValid() ? rentdate.addMonths(12) : QDate());
  r.setValue(QStringLiteral("prentno"), prentno);
  r.setValue(QStringLiteral("rentno"), rentno);
  r.setValue(QStringLiteral("rentdate"), rentdate);
  r.setValue(QStringLiteral("principle"), amount(principle));
  r.setValue(QStringLiteral("dcapital"), amount(principle));
  r.setValue(QStringLiteral("bcapital"), amount(principle));
  r.setValue(QStringLiteral("rate_n"), contract.value(QStringLiteral("rate")));
  // For prentno "123400042/2545" this gives "123400042/25450000/00001".
  r.setValue(QStringLiteral("pindex"), prentno + FirstInvoiceNumber);
  r.setValue(QStringLiteral("date"), stamp.when);
  r.setValue(QStringLiteral("date_e"), stamp.when);
  r.setValue(QStringLiteral("stu"), qint64(1));
  return r;
}

} // namespace contracts
