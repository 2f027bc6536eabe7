/*
 * Streams a ledger table of the data folder as LedgerRow values and derives the fiscal year of a
 * date. ledgerFile() touches no file itself: it returns a source that finds, checks and scans the
 * table when it is called with a visitor. readLedger() runs that same source with a visitor that
 * collects the rows.
 */
#include "reports/summary_ledger.h"

#include "data/record.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDir>


namespace reports {

LedgerSource ledgerFile(const QString& dataFolder, const QString& fileName) {
  // Folder and name are captured by value, so the source may outlive the arguments. Each call
  // looks the file up again and scans it from the start.
  return [dataFolder, fileName](const LedgerVisitor& visit) {
  const std::optional<QString> path = platform::tablefile::findIn(dataFolder, fileName);
  if (!path)
    return;
  // The files are large (every contract's events over the years): the rows
  // are read one at a time, only the fields taken here.
  static const QStringList fields{
      QStringLiteral("mindex"),    QStringLiteral("projcode"),  QStringLiteral("rentno"),   QStringLiteral("mid"),
      QStringLiteral("rcpno"),     QStringLiteral("date"),      QStringLiteral("payrec"),   QStringLiteral("payment"),
      QStringLiteral("credit"),    QStringLiteral("dcapital"),  QStringLiteral("dinterest"), QStringLiteral("pcapital"),
      QStringLiteral("pinterest"), QStringLiteral("pcharge"),   QStringLiteral("sinterest"), QStringLiteral("pint_0"),
      QStringLiteral("pcap0"),     QStringLiteral("scapital"),  QStringLiteral("paycharge"), QStringLiteral("a_capital"),
      QStringLiteral("pint_1")};
  // The position of a name in fields is the index used for it below, so a new field belongs at the
  // end of the list; inserted earlier, it would shift every later index.
  platform::tablefile::Scanner ledger(*path, fields);
  // Checked before the first row, so a visitor gets no rows from a table that lacks a field. The
  // message names just the first missing one.
  if (!ledger.missing().isEmpty())
    throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2").arg(QDir::toNativeSeparators(*path), ledger.missing().first()),
                              *path);
  while (ledger.next()) {
    const auto text = [&ledger](int i) { return ledger.text(i); };
    const auto amount = [&ledger](int i) { return ledger.decimal(i); };
    LedgerRow row;
    row.mindex = text(0);
    row.projcode = text(1);
    row.rentno = text(2);
    row.mid = text(3);
    row.rcpno = text(4);
    row.date = ledger.date(5);
    row.payrec = amount(6);
    row.payment = amount(7);
    row.credit = amount(8);
    row.dcapital = amount(9);
    row.dinterest = amount(10);
    row.pcapital = amount(11);
    row.pinterest = amount(12);
    row.pcharge = amount(13);
    row.sinterest = amount(14);
    row.pint0 = amount(15);
    row.pcap0 = amount(16);
    row.scapital = amount(17);
    row.paycharge = amount(18);
    row.aCapital = amount(19);
    row.pint1 = amount(20);
    // The row lives only for this pass of the loop; a visitor that needs it longer must copy it.
    visit(row);
  }
  };
}

QList<LedgerRow> readLedger(const QString& dataFolder, const QString& fileName) {
  QList<LedgerRow> rows;
  ledgerFile(dataFolder, fileName)([&rows](const LedgerRow& r) { rows << r; });
  return rows;
}

int buddhistFiscalYear(const QDate& date) {
  if (!date.isValid())
    return 0;
  // The fiscal year starts in October: 30 September 2024 gives 2567 and 1 October 2024 gives 2568.
  return date.year() + (date.month() >= 10 ? 544 : 543);
}

} // namespace reports
