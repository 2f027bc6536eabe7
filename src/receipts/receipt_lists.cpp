/*
 * Builds two printable tables by joining rows in memory. Each list first indexes the tables it
 * joins in hashes, then walks its main rows and appends joined values in the order in which the
 * column names were appended. Names and values are matched by position alone, so a column added on
 * one side needs its value at the same place on the other. Finished rows wait in a local struct
 * beside their sort keys, and only the rows reach the result. Passing year-run rows switches both
 * lists to a second layout with extra columns, replaced balances and another sort order.
 */
#include "receipts/receipt_lists.h"

#include "common/decimal.h"
#include "data/table.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace receipts {

namespace {

using Columns = QList<QPair<QString, QString>>; // printed name, field of the row

// Year 2015 starts on 2014-10-01 and ends on 2015-09-30; the comparisons below include both days.
QDate fiscalStart(int year) { return QDate(year - 1, 10, 1); }
QDate fiscalEnd(int year) { return QDate(year, 9, 30); }

// Splits at each single space, so a doubled or trailing space would produce an empty field name.
// Lists broken over several literals need the space kept at the break.
QStringList split(const char* names) { return QString::fromLatin1(names).split(QLatin1Char(' ')); }

// The contracts by key; the first stored row of a key answers for it.
QHash<QString, data::Record> contractsByKey(data::Database& db) {
  // QHash::insert replaces an existing entry, so the contains test is what keeps the first row.
  // Keys are stored untrimmed and have to be looked up with the same text.
  QHash<QString, data::Record> byKey;
  for (const data::Record& c : data::Table(db, QStringLiteral("loan_rec")).select())
    if (!byKey.contains(c.text(QStringLiteral("mindex"))))
      byKey.insert(c.text(QStringLiteral("mindex")), c);
  return byKey;
}

// The two address lines of a contract: house number, village number as a
// number without leading zeros (0 when it holds none) and sub-district;
// then district and province.
QVariantList addressLines(const data::Record& c) {
  const auto t = [&c](const char* f) { return c.text(QString::fromLatin1(f)).trimmed(); };
  bool ok = false;
  // The whole text must be a number: "05" prints as 5, while "5/1" fails to convert and prints as
  // 0.
  const int moo = t("moo").toInt(&ok);
  return {t("no") + QStringLiteral(" ม.") + QString::number(ok ? moo : 0) + QStringLiteral(" ต.") + t("tbone"),
          QStringLiteral("อ.") + t("aphur") + QStringLiteral(" จ.") + t("jwat")};
}

// Without a record it still returns one null per field, which keeps the row as wide as the column
// list and the later columns aligned.
QVariantList valuesOf(const std::optional<data::Record>& r, const QStringList& fields) {
  QVariantList values;
  for (const QString& f : fields)
    values << (r ? r->value(f) : QVariant());
  return values;
}

// The year-run rows by their trimmed receipt number; the first stored row
// of a number answers for it, and a row without a number never does.
QHash<QString, data::Record> yearRunByReceipt(const data::Table* yearRun) {
  // A null table gives an empty hash, so callers can build the index without testing for the
  // year-run form first.
  QHash<QString, data::Record> byNumber;
  if (!yearRun)
    return byNumber;
  for (const data::Record& r : yearRun->select()) {
    const QString rcpno = r.text(QStringLiteral("rcpno")).trimmed();
    if (!rcpno.isEmpty() && !byNumber.contains(rcpno))
      byNumber.insert(rcpno, r);
  }
  return byNumber;
}

// The hash keys are trimmed, so the number is trimmed here too before the lookup.
std::optional<data::Record> yearRunOf(const QHash<QString, data::Record>& byNumber, const QString& rcpno) {
  const auto found = byNumber.constFind(rcpno.trimmed());
  return found != byNumber.cend() ? std::optional<data::Record>(*found) : std::nullopt;
}

bool inYear(const data::Record& r, int fiscalYear) {
  const QDate date = r.value(QStringLiteral("date")).toDate();
  return date.isValid() && date >= fiscalStart(fiscalYear) && date <= fiscalEnd(fiscalYear);
}

} // namespace

// rcpno is the join key; dcapital is read by both lists, and the three a_ amounts are added up in
// receiptDateList.
QStringList yearRunListFields() { return split("rcpno dcapital a_capital a_interest a_charge"); }

// The invoice line drives the join: a line with two receipts gives two rows that repeat the line's
// values, and a line with none gives one.
data::ResultTable bankPaymentList(data::Database& db, int fiscalYear, const data::Table* yearRun) {
  const QStringList lineFields = split("voucher mdate start_date pv_code mindex projcode projname sex firstname "
                                       "lastname aname farmer ref_id duedate rentno rentdate principle payrec "
                                       "credit bcapital binterest sinterest prentno loandate pint_1 pint_2 rate_n "
                                       "pindex");
  QStringList receiptFields = split("item ldate date rcpno pcapital pint_1 pint_2");
  if (yearRun)
    receiptFields << QStringLiteral("stu");
  // Renaming by index works because the columns are still exactly lineFields at this point. It
  // also frees the names pint_1, pint_2 and, in the year-run form, bcapital for the columns
  // appended later.
  data::ResultTable out;
  out.columns = lineFields;
  out.columns[lineFields.indexOf(QStringLiteral("pint_1"))] = QStringLiteral("ref_print_1");
  out.columns[lineFields.indexOf(QStringLiteral("pint_2"))] = QStringLiteral("ref_print_2");
  if (yearRun)
    out.columns[lineFields.indexOf(QStringLiteral("bcapital"))] = QStringLiteral("bcapital1");
  out.columns << split("addr addr1 rate") << receiptFields;
  if (yearRun)
    out.columns << QStringLiteral("bcapital");

  // Without year-run rows a receipt of any date is kept, so a line can stand beside a payment
  // dated outside the fiscal year.
  QHash<QString, QList<data::Record>> receiptsByLine;
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rcp")).select(QStringLiteral("stu = ?"), {1}))
    if (!yearRun || inYear(r, fiscalYear))
      receiptsByLine[r.text(QStringLiteral("pindex"))] << r;
  const QHash<QString, data::Record> balances = yearRunByReceipt(yearRun);
  struct Listed {
    QVariant stu;
    QString projname;
    QVariantList row;
  };
  QList<Listed> listed;
  const QHash<QString, data::Record> contracts = contractsByKey(db);
  const QList<data::Record> lines =
      data::Table(db, QStringLiteral("loan_adv"))
          .select(QStringLiteral("r_date >= ? AND r_date <= ?"), {fiscalStart(fiscalYear), fiscalEnd(fiscalYear)},
                  QStringLiteral("mindex"));
  for (const data::Record& line : lines) {
    QVariantList row = valuesOf(line, lineFields);
    const auto contract = contracts.constFind(line.text(QStringLiteral("mindex")));
    if (contract != contracts.cend())
      row << addressLines(*contract) << contract->value(QStringLiteral("rate"));
    else
      row << QVariant() << QVariant() << QVariant();
    // A line without a pindex counts as unpaid; looking up the empty key would join it to every
    // receipt that also lacks one.
    const QString pindex = line.text(QStringLiteral("pindex"));
    const QList<data::Record> paid = pindex.isEmpty() ? QList<data::Record>() : receiptsByLine.value(pindex);
    const QString projname = line.text(QStringLiteral("projname"));
    // The null stu marks a line without a receipt for the sort below. The row is padded with nulls
    // for the receipt fields and, in the year-run form, for the closing bcapital.
    if (paid.isEmpty())
      listed << Listed{QVariant(), projname,
                       row + valuesOf(std::nullopt, receiptFields) + (yearRun ? QVariantList{QVariant()} : QVariantList())};
    for (const data::Record& receipt : paid) {
      QVariantList full = row + valuesOf(receipt, receiptFields);
      if (yearRun) {
        const auto balance = yearRunOf(balances, receipt.text(QStringLiteral("rcpno")));
        full << (balance ? balance->value(QStringLiteral("dcapital")) : QVariant());
      }
      listed << Listed{receipt.value(QStringLiteral("stu")), projname, full};
    }
  }
  // The edit screen's list keeps contract-key order; code-point order for the names.
  if (yearRun)
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
      // A null stu converts to 0, so null is tested before the values are compared. The receipts
      // were all selected with stu 1 and tie on it, which leaves the project name to decide; the
      // stable sort then keeps contract-key order among equal names.
      if (a.stu.isNull() != b.stu.isNull())
        return a.stu.isNull();
      if (a.stu.toLongLong() != b.stu.toLongLong())
        return a.stu.toLongLong() < b.stu.toLongLong();
      return a.projname < b.projname;
    });
  for (const Listed& l : listed)
    out.rows << l.row;
  return out;
}

// The receipt drives this join: each selected receipt gives exactly one row, and a missing month
// or contract leaves nulls instead of dropping it.
data::ResultTable receiptDateList(data::Database& db, int fiscalYear, const data::Table* yearRun) {
  const QStringList receiptFields = split("rid mdate ldate ref_id rcpno payment pcapital pcap_1 pcap_2 pint_1 "
                                          "pint_2 pay int charge pother date rate_n stu s_flag");
  const QStringList contractFields =
      split("dcapital prentno loandate rentno rentdate principle pv_code mindex projcode projname farmer rate");
  data::ResultTable out;
  out.columns = receiptFields;
  out.columns[receiptFields.indexOf(QStringLiteral("pother"))] = QStringLiteral("other");
  out.columns << QStringLiteral("tm") << QStringLiteral("mmm") << QStringLiteral("fiscal_mt") << contractFields
              << QStringLiteral("aname") << QStringLiteral("addr") << QStringLiteral("addr1");
  out.columns[out.columns.indexOf(QStringLiteral("dcapital"))] = QStringLiteral("bcapital");
  if (yearRun)
    out.columns << QStringLiteral("bcapital1");
  // These positions are looked up after the renames and also index the row values. Counted from 0,
  // other is column 14 and bcapital column 22, after 19 receipt fields and three month columns.
  const int otherColumn = int(out.columns.indexOf(QStringLiteral("other")));
  const int balanceColumn = int(out.columns.indexOf(QStringLiteral("bcapital")));
  const QHash<QString, data::Record> balances = yearRunByReceipt(yearRun);

  // Keyed by the calendar month as text. The lookup uses two digits, so January is found under
  // "01" and not under "1".
  QHash<QString, data::Record> months;
  for (const data::Record& m : data::Table(db, QStringLiteral("gl_fisca")).select())
    if (!months.contains(m.text(QStringLiteral("fiscal_pm"))))
      months.insert(m.text(QStringLiteral("fiscal_pm")), m);
  const QHash<QString, data::Record> contracts = contractsByKey(db);

  struct Listed {
    qint64 stu;
    QVariant mmm;
    QString projname, rentno;
    QVariantList row;
  };
  QList<Listed> listed;
  for (const data::Record& r :
       data::Table(db, QStringLiteral("loan_rcp"))
           .select(QStringLiteral("s_flag = ? AND \"date\" >= ? AND \"date\" <= ?"),
                   {0, fiscalStart(fiscalYear), fiscalEnd(fiscalYear)})) {
    const QString tm = r.value(QStringLiteral("date")).toDate().toString(QStringLiteral("MM"));
    const auto month = months.constFind(tm);
    const QVariant mmm = month != months.cend() ? month->value(QStringLiteral("fiscal_p")) : QVariant();
    const auto found = contracts.constFind(r.text(QStringLiteral("mindex")));
    const std::optional<data::Record> contract =
        found != contracts.cend() ? std::optional<data::Record>(*found) : std::nullopt;
    QVariantList row = valuesOf(r, receiptFields);
    // These three values fill tm, mmm and fiscal_mt, so they must come before the contract's
    // fields.
    row << tm << mmm << (month != months.cend() ? month->value(QStringLiteral("fiscal_mt")) : QVariant());
    row << valuesOf(contract, contractFields);
    if (contract) {
      const auto t = [&contract](const char* f) { return contract->text(QString::fromLatin1(f)).trimmed(); };
      // sex and firstname are joined without a space, and two spaces precede lastname. The name
      // and the two address lines fill aname, addr and addr1 in that order.
      row << t("sex") + t("firstname") + QStringLiteral("  ") + t("lastname") << addressLines(*contract);
    } else {
      row << QVariant() << QVariant() << QVariant();
    }
    if (yearRun) {
      // bcapital1 is the last column, so its value is appended before the two earlier cells are
      // overwritten in place.
      row << (contract ? contract->value(QStringLiteral("bcapital")) : QVariant());
      const auto balance = yearRunOf(balances, r.text(QStringLiteral("rcpno")));
      // Dereferences balance without a test, so it may be called only when a year-run row was
      // found; the conditional below ensures that.
      const auto d = [&balance](const char* f) { return balance->value(QString::fromLatin1(f)).value<common::Decimal>(); };
      // Replaces the contract's dcapital already in this cell, even with null when the receipt
      // number has no year-run row.
      row[balanceColumn] = balance ? balance->value(QStringLiteral("dcapital")) : QVariant();
      // Replaces the receipt's own pother. Parts of 100, 20 and 5 give 125.
      row[otherColumn] = QVariant::fromValue(balance ? d("a_capital") + d("a_interest") + d("a_charge") : common::Decimal());
    }
    // A receipt without a stored contract gets empty sort names, which places it before named
    // projects of the same kind and month.
    listed << Listed{r.value(QStringLiteral("stu")).toLongLong(), mmm, contract ? contract->text(QStringLiteral("projname")) : QString(),
                     contract ? contract->text(QStringLiteral("rentno")) : QString(), row};
  }
  // Code-point order for the names; a receipt without a fiscal month first within its kind.
  // The bank-receipt screen's form leaves the contract number out of the order.
  const bool byRentno = !yearRun;
  // Each key is compared only when the ones before it are equal. In the year-run form the last
  // step returns false, so receipts alike in kind, month and project keep the order in which they
  // were read.
  std::stable_sort(listed.begin(), listed.end(), [byRentno](const Listed& a, const Listed& b) {
    if (a.stu != b.stu)
      return a.stu < b.stu;
    if (a.mmm.isNull() != b.mmm.isNull())
      return a.mmm.isNull();
    if (a.mmm.toLongLong() != b.mmm.toLongLong())
      return a.mmm.toLongLong() < b.mmm.toLongLong();
    if (a.projname != b.projname)
      return a.projname < b.projname;
    return byRentno && a.rentno < b.rentno;
  });
  for (const Listed& l : listed)
    out.rows << l.row;
  return out;
}

} // namespace receipts
