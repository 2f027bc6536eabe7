// The bank import on SQLite: a bank file of 5,000 payments, one per
// contract, through Check, Upload, Transfer and Save, over an office of
// 5,000 contracts with an invoice line, a stored receipt and a processing
// row each; and the merge of an exchange set of 5,000 contracts (a
// disbursement and four receipts each) into an office holding half of them.
// LOAN_BENCH_CONTRACTS makes both smaller for a quick look.
//
// It leaves out the shipped address list, code tables and layouts: the import
// and the merge read only the contract, invoice, receipt and processing rows
// generated here.

#include "bank/bank_file.h"
#include "bank/exchange_merge.h"
#include "bank/bank_receipts.h"
#include "bench_appender.h"
#include "data/migrate.h"
#include "data/transaction.h"
#include "platform/tablefile/table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The code leads every contract key made here (contract 1 is BNCH-00001), names the exchange set's
// folder, and is handed to the import and the merge, so all of them have to use this one constant.
const QString OfficeCode = QStringLiteral("BNCH");
// The bank lines write this same day out as the text 03112014; the ledger rows, the import run and
// the merge's date range take it from here. Change the text along with the constant.
const QDate ReceiptDay(2014, 11, 3);

// An unset, unreadable, zero or negative setting falls back to 5,000.
int contractCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS", &ok);
  return ok && n > 0 ? n : 5000;
}

// Pads to five digits, so 7 becomes 00007. The width is a minimum: 100,000 takes six digits and
// would widen the bank line built from it.
QString number(int i) { return QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')); }
QString mindex(int i) { return OfficeCode + QStringLiteral("-") + number(i); }

// A new office in a temporary folder: the database and day ledger under loan, the bank file under
// upload. The root is declared before the database because members are destroyed in reverse order:
// the database closes first, then its folder is deleted.
struct Installation {
  QTemporaryDir root;
  std::unique_ptr<data::Database> db;
  QString file;

  explicit Installation(int contracts) {
    QDir(root.path()).mkpath(QStringLiteral("loan"));
    data::ConnectionSettings s;
    s.sqliteFile = QDir(root.path()).filePath(QStringLiteral("loan/loan.db"));
    db = data::Database::open(s);
    data::ensureSchema(*db);
    {
      // Declared ahead of the appenders, so it outlives them; each appender begins its own batch
      // inside it as soon as it is constructed.
      data::Transaction t(*db);
      bench::Appender adv(*db, QStringLiteral("loan_adv"),
                          {QStringLiteral("pindex"), QStringLiteral("ref_id"), QStringLiteral("mindex"),
                           QStringLiteral("prentno"), QStringLiteral("rentno")});
      bench::Appender rec(*db, QStringLiteral("loan_rec"),
                          {QStringLiteral("rid"), QStringLiteral("mindex"), QStringLiteral("code")});
      bench::Appender rcp(*db, QStringLiteral("loan_rcp"),
                          {QStringLiteral("rid"), QStringLiteral("mindex"), QStringLiteral("date"),
                           QStringLiteral("item"), QStringLiteral("rcpno"), QStringLiteral("rcpno1"),
                           QStringLiteral("rate")});
      for (int i = 1; i <= contracts; ++i) {
        // Contract 1 gets BNCH00001/2557, followed in the first field by 2558/00012. The bank line
        // below carries the same number, year and invoice number without slashes or office code,
        // so the two places must change together.
        const QString prentno = OfficeCode + number(i) + QStringLiteral("/2557");
        adv({prentno + QStringLiteral("2558/00012"), QStringLiteral("2558/00012"), mindex(i), prentno,
             number(i) + QStringLiteral("/2557")});
        rec({QStringLiteral("R") + number(i), mindex(i), QStringLiteral("01")});
        // The stored receipt is a month older than the receipt day. Its id has 05710 where the
        // exchange set's ids have 05711, so the two sets of receipt ids never meet.
        rcp({OfficeCode + QStringLiteral("05710/") + number(i), mindex(i), QDate(2014, 10, 1), qint64(1),
             QStringLiteral("2558/") + number(i).rightJustified(7, QLatin1Char('0')),
             QStringLiteral("2558/") + number(i).rightJustified(7, QLatin1Char('0')),
             common::Decimal::fromUnits(300, 2)});
      }
      // The batches nest: the last begun ends first.
      (void)rcp.commit();
      (void)rec.commit();
      (void)adv.commit();
      t.commit();
    }
    // This table is described by hand with six fields, and the same description serves both the
    // records and the file written from them.
    data::TableSchema ledger{QStringLiteral("wexas_d"),
                             {data::text(QStringLiteral("mid"), 1), data::date(QStringLiteral("date")),
                              data::text(QStringLiteral("mindex"), 21), data::number(QStringLiteral("dcapital"), 12, 2),
                              data::number(QStringLiteral("dinterest"), 12, 2),
                              data::number(QStringLiteral("pint_0"), 12, 2)},
                             {}};
    QList<data::Record> rows;
    QByteArray content("H000001BAAC\r\n");
    for (int i = 1; i <= contracts; ++i) {
      data::Record r(ledger);
      r.setValue(QStringLiteral("mid"), QStringLiteral("9"));
      r.setValue(QStringLiteral("date"), ReceiptDay);
      r.setValue(QStringLiteral("mindex"), mindex(i));
      // Units are hundredths: 50,000.00 here, then 800.00 and 500.00, the same for every contract.
      r.setValue(QStringLiteral("dcapital"), QVariant::fromValue(common::Decimal::fromUnits(5000000, 2)));
      r.setValue(QStringLiteral("dinterest"), QVariant::fromValue(common::Decimal::fromUnits(80000, 2)));
      r.setValue(QStringLiteral("pint_0"), QVariant::fromValue(common::Decimal::fromUnits(50000, 2)));
      rows << r;
      // The line is laid out by position: 20 characters, eight for the date, six more digits, 50
      // and 20, the reference in 20, 32 blanks and the amount in 20, making 176 before the line
      // end. Padding does not cut, so a longer value would shift everything after it.
      QByteArray d = QByteArray("D0000001").leftJustified(20, ' ') + "03112014" + "101500";
      d += QByteArray("NAME").leftJustified(50, ' ') + QByteArray(20, ' ');
      // Contract 1 gives 000012557255800012, 18 characters padded to 20.
      d += (number(i).toLatin1() + "2557" + "2558" + "00012").leftJustified(20, ' ');
      // The amount digits grow with the contract, 100001 for the first, so no two payments are
      // alike.
      d += QByteArray(32, ' ') + QByteArray::number(100000 + i).rightJustified(20, '0') + "\r\n";
      content += d;
    }
    platform::tablefile::write(QDir(root.path()).filePath(QStringLiteral("loan/wexas_d.dbf")), ledger, rows);
    file = QDir(root.path()).filePath(QStringLiteral("upload/qd296048.dat"));
    // Opening a file for writing does not create its folder, so the folder has to come first.
    QDir(root.path()).mkpath(QStringLiteral("upload"));
    // The file is flushed and closed when the constructor ends, before a benchmark reads it.
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(content);
  }
};

// What the bank file screen runs, without its lists.
void importBankFile(benchmark::State& state) {
  const int contracts = contractCount();
  for (auto _ : state) {
    // Generating the office takes no part in the measured time.
    state.PauseTiming();
    Installation office(contracts);
    state.ResumeTiming();
    const QString root = office.root.path();
    // The first reading stands for Check, which leaves the lines and an empty payment list behind;
    // Upload then reads the file again, so the measured time holds two readings.
    const bank::BankFile checked = bank::readBankFile(office.file);
    bank::writeLines(root, checked);
    bank::writePayments(root, {});
    // The office was made for this pass alone, so a match here would mean that the measurement is
    // not of a first import, and the result is marked as an error.
    if (bank::importedBefore(*office.db, bank::fileStamp(office.file), checked.digest))
      state.SkipWithError("imported before");
    const bank::BankFile file = bank::readBankFile(office.file);
    bank::writeLines(root, file);
    // The office code is passed in because the bank line holds only the contract number, years and
    // invoice number.
    const bank::ParsedPayments parsed = bank::parsePayments(file, OfficeCode);
    bank::writePayments(root, parsed.payments);
    (void)bank::postPayments(*office.db, bank::sumByKey(parsed.payments));
    // The payments are posted before the receipts are staged. The run gets the stamp and digest of
    // the file, the same two values the earlier question about a previous import was asked with.
    bank::ReceiptRun run = bank::stageReceipts(
        *office.db, bank::readDayLedger(QDir(root).filePath(QStringLiteral("loan"))),
        {OfficeCode, QStringLiteral("bench"), QStringLiteral("bench"), bank::fileStamp(office.file), file.digest,
         ReceiptDay});
    bank::saveReceipts(*office.db, run);
    // Reported beside the time, so that a run that made no receipts is not mistaken for a fast
    // one.
    state.counters["receipts"] = double(run.receipts.size());
  }
}

// The exchange set of the merge: every contract with a disbursement and
// four receipts, all stamped on the merge day; half of the contracts and
// their rows are stored already (overwritten), the other half are new.
void writeExchangeSet(const QString& root, int contracts) {
  const QString folder = QDir(root).filePath(QStringLiteral("upload/") + OfficeCode);
  QDir().mkpath(folder);
  // Nine in the morning of the receipt day, inside the one-day range the merge is given.
  const QDateTime stamp(ReceiptDay, QTime(9, 0));
  // Narrows a table's schema to the named fields, in the order given, keeping their types and
  // widths. Each name must exist in the table, since the lookup is dereferenced directly.
  const auto part = [](const QString& table, const QStringList& fields) {
    const data::TableSchema& full = data::tableSchema(table);
    data::TableSchema t{table, {}, {}};
    for (const QString& f : fields)
      t.fields << *full.field(f);
    return t;
  };
  const data::TableSchema rec = part(QStringLiteral("loan_rec"), {QStringLiteral("rid"), QStringLiteral("mindex"),
                                                                  QStringLiteral("dcapital"), QStringLiteral("date_e")});
  const data::TableSchema iss = part(QStringLiteral("loan_iss"), {QStringLiteral("rid"), QStringLiteral("rid_it"),
                                                                  QStringLiteral("mindex"), QStringLiteral("principle"),
                                                                  QStringLiteral("date_e")});
  const data::TableSchema rcp = part(QStringLiteral("loan_rcp"),
                                     {QStringLiteral("rid"), QStringLiteral("rid_it"), QStringLiteral("mindex"),
                                      QStringLiteral("rcpno"), QStringLiteral("pay"), QStringLiteral("date_e")});
  QList<data::Record> recRows, issRows, rcpRows;
  // Ids R00001 onwards are also the ones Installation stores. With 5,000 contracts, the first
  // 2,500 meet a stored contract row and the rest are new; an odd count leaves the extra one new.
  for (int i = 1; i <= contracts; ++i) {
    data::Record c(rec);
    c.setValue(QStringLiteral("rid"), QStringLiteral("R") + number(i));
    c.setValue(QStringLiteral("mindex"), mindex(i));
    // Contract 1 gets 40,000.01, a value the stored row lacks, so overwriting really changes it.
    c.setValue(QStringLiteral("dcapital"), QVariant::fromValue(common::Decimal::fromUnits(4000000 + i, 2)));
    c.setValue(QStringLiteral("date_e"), stamp);
    recRows << c;
    data::Record d(iss);
    d.setValue(QStringLiteral("rid"), QStringLiteral("R") + number(i));
    d.setValue(QStringLiteral("rid_it"), QStringLiteral("R") + number(i) + QStringLiteral("01"));
    d.setValue(QStringLiteral("mindex"), mindex(i));
    d.setValue(QStringLiteral("principle"), QVariant::fromValue(common::Decimal::fromUnits(5000000, 2)));
    d.setValue(QStringLiteral("date_e"), stamp);
    issRows << d;
    for (int n = 1; n <= 4; ++n) {
      data::Record r(rcp);
      // The running number i * 4 + n gives contract 1 the numbers 5 to 8 and contract 2 the
      // numbers 9 to 12, without gaps or repeats. Five digits hold the 20,004 that 5,000 contracts
      // reach.
      r.setValue(QStringLiteral("rid"), OfficeCode + QStringLiteral("05711/") + number(i * 4 + n).right(5));
      r.setValue(QStringLiteral("rid_it"), QStringLiteral("X") + number(i) + QString::number(n));
      r.setValue(QStringLiteral("mindex"), mindex(i));
      r.setValue(QStringLiteral("rcpno"), QStringLiteral("2558/") + QString::number(i * 4 + n).rightJustified(7, QLatin1Char('0')));
      r.setValue(QStringLiteral("pay"), QVariant::fromValue(common::Decimal::fromUnits(100000, 2)));
      r.setValue(QStringLiteral("date_e"), stamp);
      rcpRows << r;
    }
  }
  platform::tablefile::write(QDir(folder).filePath(QStringLiteral("loan_rec.dbf")), rec, recRows);
  platform::tablefile::write(QDir(folder).filePath(QStringLiteral("loan_iss.dbf")), iss, issRows);
  platform::tablefile::write(QDir(folder).filePath(QStringLiteral("loan_rcp.dbf")), rcp, rcpRows);
}

// The merge of the contract and receipt groups from the exchange set.
void mergeExchangeSet(benchmark::State& state) {
  const int contracts = contractCount();
  for (auto _ : state) {
    state.PauseTiming();
    // Only half the contracts are stored, while the exchange set has them all, so both overwriting
    // and appending are measured.
    Installation office(contracts / 2);
    writeExchangeSet(office.root.path(), contracts);
    state.ResumeTiming();
    // The contracts are merged before their receipts, each over a range that begins and ends on
    // the receipt day.
    const bank::MergeOutcome rec = bank::mergeGroup(*office.db, office.root.path(), OfficeCode,
                                                    bank::MergeGroup::Contracts, ReceiptDay, ReceiptDay);
    const bank::MergeOutcome rcp = bank::mergeGroup(*office.db, office.root.path(), OfficeCode,
                                                    bank::MergeGroup::Receipts, ReceiptDay, ReceiptDay);
    state.counters["rows updated"] = double(rec.updated + rcp.updated);
    state.counters["rows appended"] = double(rec.appended + rcp.appended);
  }
}

} // namespace

// One pass is enough, as each builds a whole office first. Real time is used so that waiting for
// the disk counts too.
BENCHMARK(mergeExchangeSet)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(importBankFile)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
  // Created before any benchmark runs, since parts of Qt expect an application object, and it
  // lives until they have finished.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
