#include "reports/summary_ledger.h"

#include "data/record.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDir>

namespace reports {

namespace {

using common::Decimal;

int fieldIndex(const data::TableSchema& schema, const QString& path, const char* name) {
  const QString wanted = QString::fromLatin1(name);
  for (int i = 0; i < schema.fields.size(); ++i)
    if (schema.fields[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
      return i;
  throw platform::FileError(
      QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2").arg(QDir::toNativeSeparators(path), wanted), path);
}

} // namespace

QList<LedgerRow> readLedger(const QString& dataFolder, const QString& fileName) {
  const std::optional<QString> path = platform::tablefile::findIn(dataFolder, fileName);
  if (!path)
    return {};
  const platform::tablefile::Contents file = platform::tablefile::read(*path);
  const data::TableSchema& s = *file.schema;
  const auto at = [&](const char* name) { return fieldIndex(s, *path, name); };
  const int mindex = at("mindex"), projcode = at("projcode"), rentno = at("rentno"), mid = at("mid"),
            rcpno = at("rcpno"), date = at("date"), payrec = at("payrec"), payment = at("payment"),
            credit = at("credit"), dcapital = at("dcapital"), dinterest = at("dinterest"),
            pcapital = at("pcapital"), pinterest = at("pinterest"), pcharge = at("pcharge"),
            sinterest = at("sinterest"), pint0 = at("pint_0"), pcap0 = at("pcap0"), scapital = at("scapital"),
            paycharge = at("paycharge"), aCapital = at("a_capital");
  const auto text = [](const data::Record& r, int i) { return platform::tablefile::cellText(r.value(i)); };
  const auto amount = [](const data::Record& r, int i) { return data::asDecimal(r.value(i)); };
  QList<LedgerRow> rows;
  rows.reserve(file.records.size());
  for (const data::Record& r : file.records) {
    LedgerRow row;
    row.mindex = text(r, mindex);
    row.projcode = text(r, projcode);
    row.rentno = text(r, rentno);
    row.mid = text(r, mid);
    row.rcpno = text(r, rcpno);
    row.date = data::asDate(r.value(date));
    row.payrec = amount(r, payrec);
    row.payment = amount(r, payment);
    row.credit = amount(r, credit);
    row.dcapital = amount(r, dcapital);
    row.dinterest = amount(r, dinterest);
    row.pcapital = amount(r, pcapital);
    row.pinterest = amount(r, pinterest);
    row.pcharge = amount(r, pcharge);
    row.sinterest = amount(r, sinterest);
    row.pint0 = amount(r, pint0);
    row.pcap0 = amount(r, pcap0);
    row.scapital = amount(r, scapital);
    row.paycharge = amount(r, paycharge);
    row.aCapital = amount(r, aCapital);
    rows << std::move(row);
  }
  return rows;
}

int buddhistFiscalYear(const QDate& date) {
  if (!date.isValid())
    return 0;
  return date.year() + (date.month() >= 10 ? 544 : 543);
}

} // namespace reports
