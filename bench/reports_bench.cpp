// The summary reports over a generated office on SQLite: 5,000 contracts of
// ten projects in three categories, each with a schedule of twenty yearly
// instalments, a disbursement and twenty receipts, and twenty years of
// ledger rows: the yearly ledger holds per year the instalment due, its
// payment and the fiscal-year end (300,000 rows), the monthly ledger the
// same events and the month-end processing rows (1,400,000 rows).
//
// Measured, each from the tables and files as they stand: the debt status
// by category and project (the heaviest), per contract and per project, the
// payment detail of a year, the contract balance lists A and E, the ledger
// sums by contract and fiscal year of both ledgers. Peak memory is reported
// as the counter maxRssMiB (the process's high-water mark so far).
//
// It leaves out the shipped address list, code tables and layouts: the
// reports are given their periods and read the generated rows; the fiscal
// periods name one report's months, a table of twelve rows.

#include "bench_appender.h"
#include "data/migrate.h"
#include "data/transaction.h"
#include "platform/codepage.h"
#include "reports/debt_status.h"
#include "reports/summary_balance.h"
#include "reports/summary_payments.h"
#include "reports/summary_totals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using bench::Appender;
using common::Decimal;

namespace {

constexpr int Contracts = 5000;
constexpr int Years = 20;
constexpr int FirstYear = 2005; // the fiscal year of the first instalment

QString key(int i) { return QStringLiteral("1234P%1%2/2547").arg(i % 10, 4, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0')); }
QString project(int i) { return QStringLiteral("P%1").arg(i % 10, 4, 10, QLatin1Char('0')); }
Decimal money(qint64 satang) { return Decimal::fromUnits(satang, 2); }

// A dBase III file written record by record, so that a ledger of a million
// rows never stands whole in memory.
class LedgerFile {
public:
  struct Row {
    QString mindex, projcode, rentno, mid, rcpno;
    QDate date;
    qint64 amounts[14] = {}; // satang, in the order of Amounts
  };
  static constexpr const char* Amounts[14] = {"payrec", "payment",  "credit", "dcapital", "dinterest",
                                              "pcapital", "pinterest", "pcharge", "sinterest", "pint_0",
                                              "pcap0",  "scapital", "paycharge", "a_capital"};

  LedgerFile(const QString& path, quint32 count) : m_file(path), m_count(count) {
    if (!m_file.open(QIODevice::WriteOnly))
      throw std::runtime_error("cannot write " + path.toStdString());
    QList<std::pair<QByteArray, std::pair<char, int>>> fields{
        {"MINDEX", {'C', 21}}, {"PROJCODE", {'C', 5}}, {"RENTNO", {'C', 12}}, {"MID", {'C', 2}},
        {"RCPNO", {'C', 30}},  {"DATE", {'D', 8}}};
    for (const char* a : Amounts)
      fields.append({QByteArray(a).toUpper(), {'N', 16}});
    int recordLength = 1;
    for (const auto& f : fields)
      recordLength += f.second.second;
    m_recordLength = recordLength;
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray header(32, '\0');
    header[0] = 0x03;
    header[1] = char(125);
    header[2] = 1;
    header[3] = 1;
    qToLittleEndian<quint32>(count, header.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), header.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), header.data() + 10);
    header[29] = char(0x7C);
    for (const auto& f : fields) {
      QByteArray d(32, '\0');
      d.replace(0, f.first.size(), f.first);
      d[11] = f.second.first;
      d[16] = char(f.second.second);
      d[17] = f.second.first == 'N' ? 2 : 0;
      header += d;
    }
    header += char(0x0D);
    m_file.write(header);
  }

  void add(const Row& r) {
    QByteArray rec(m_recordLength, ' ');
    int at = 1;
    const auto put = [&](const QByteArray& bytes, int width, bool right) {
      const QByteArray cut = bytes.left(width);
      rec.replace(right ? at + width - int(cut.size()) : at, int(cut.size()), cut);
      at += width;
    };
    put(platform::toCp874(r.mindex), 21, false);
    put(platform::toCp874(r.projcode), 5, false);
    put(platform::toCp874(r.rentno), 12, false);
    put(r.mid.toLatin1(), 2, false);
    put(platform::toCp874(r.rcpno), 30, false);
    put(r.date.toString(QStringLiteral("yyyyMMdd")).toLatin1(), 8, false);
    for (qint64 a : r.amounts)
      put(Decimal::fromUnits(a, 2).toString().toLatin1(), 16, true);
    m_file.write(rec);
    ++m_written;
  }

  ~LedgerFile() {
    m_file.write("\x1A", 1);
    m_file.close();
  }

private:
  QFile m_file;
  quint32 m_count;
  int m_recordLength = 0;
  quint32 m_written = 0;
};

struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  [[nodiscard]] QString dataFolder() const { return QDir(dir.path()).filePath(QStringLiteral("loan")); }
};

// The rows of one contract's year: an instalment, its payment a month
// later and the year end; the monthly ledger adds the twelve month ends.
void contractYear(int i, int y, bool monthly, LedgerFile& file) {
  const qint64 principal = 2000000 + 1000 * (i % 50); // satang
  const qint64 instalment = principal / Years;
  const qint64 left = principal - instalment * y;
  const QDate due(FirstYear - 1 + y, 11, 15);
  const auto row = [&](const char* mid, QDate date) {
    LedgerFile::Row r{key(i), project(i), key(i).mid(9), QString::fromLatin1(mid), {}, date, {}};
    r.amounts[3] = left;         // dcapital
    r.amounts[4] = left / 100;   // dinterest
    r.amounts[8] = 5000 * (y + 1); // sinterest
    r.amounts[10] = left;        // pcap0
    return r;
  };
  if (monthly)
    for (int m = 0; m < 12; ++m) {
      LedgerFile::Row end = row("9", QDate(FirstYear - 2 + y, 10, 1).addMonths(m + 1).addDays(-1));
      end.rcpno = QStringLiteral("ประมวลผลสิ้นเดือน ");
      file.add(end);
    }
  LedgerFile::Row dueRow = row("7", due);
  dueRow.amounts[0] = instalment;
  dueRow.amounts[2] = instalment;
  file.add(dueRow);
  LedgerFile::Row paid = row("9", due.addMonths(1));
  paid.rcpno = QStringLiteral("2%1/%2").arg(y, 3, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0'));
  paid.amounts[0] = instalment + 5000;
  paid.amounts[1] = instalment + 5000;
  paid.amounts[5] = instalment;
  paid.amounts[6] = 5000;
  paid.amounts[9] = 1000;
  paid.amounts[2] = i % 7 == 0 ? -10000 : 0;
  file.add(paid);
  LedgerFile::Row end = row("8", QDate(FirstYear - 1 + y + 1, 9, 30));
  end.amounts[3] = left - instalment;
  end.amounts[10] = left - instalment;
  end.amounts[9] = 2000;
  file.add(end);
}

std::unique_ptr<Office> generateOffice() {
  auto office = std::make_unique<Office>();
  QDir(office->dir.path()).mkpath(QStringLiteral("loan"));
  data::ConnectionSettings settings;
  settings.sqliteFile = QDir(office->dataFolder()).filePath(QStringLiteral("loan.db"));
  office->db = data::Database::open(settings);
  data::Database& db = *office->db;
  data::ensureSchema(db);
  {
    data::Transaction t(db);
    Appender types(db, "pjtypes", {"pt_code", "pt_name"});
    for (int c = 0; c < 3; ++c)
      types({QStringLiteral("0%1").arg(c + 1), QStringLiteral("ประเภท %1").arg(c + 1)});
    Appender rec(db, "loan_rec", {"mindex", "rid", "rentno", "prentno", "projcode", "projname", "pv_code", "code",
                                  "farmer", "firstname", "principle", "loandate"});
    Appender due(db, "loan_due", {"mindex", "rid", "rentno", "projcode", "pv_code", "duedate", "payrec"});
    Appender dus(db, "loan_dus", {"mindex", "rid", "rentno", "projcode", "pv_code", "duedate", "payrec"});
    Appender iss(db, "loan_iss", {"mindex", "rid", "pv_code", "loandate", "principle", "paid"});
    Appender rcp(db, "loan_rcp", {"mindex", "rid", "rcpno", "pv_code", "projcode", "date", "pay", "int"});
    for (int i = 0; i < Contracts; ++i) {
      const QString k = key(i), no = k.mid(9);
      const qint64 principal = 2000000 + 1000 * (i % 50);
      rec({k, QStringLiteral("R%1").arg(i), no, QStringLiteral("1234") + no, project(i), QStringLiteral("โครงการ %1").arg(i % 10),
           QStringLiteral("1234"), QStringLiteral("0%1").arg(i % 10 % 3 + 1), QStringLiteral("3100100%1").arg(i, 6, 10, QLatin1Char('0')),
           QStringLiteral("สมชาย"), money(principal), QDate(FirstYear - 1, 10, 1)});
      iss({k, QStringLiteral("I%1").arg(i), QStringLiteral("1234"), QDate(FirstYear - 1, 10, 1), money(principal), money(principal)});
      for (int y = 0; y < Years; ++y) {
        const QDate d(FirstYear - 1 + y, 11, 15);
        due({k, QStringLiteral("D%1").arg(i * Years + y), no, project(i), QStringLiteral("1234"), d, money(principal / Years)});
        dus({k, QStringLiteral("S%1").arg(i * Years + y), no, project(i), QStringLiteral("1234"), d, money(principal / Years)});
        rcp({k, QStringLiteral("C%1").arg(i * Years + y), QStringLiteral("%1").arg(i * Years + y), QStringLiteral("1234"),
             project(i), d.addMonths(1), money(principal / Years), money(5000)});
      }
    }
    for (Appender* a : {&rcp, &iss, &dus, &due, &rec, &types})
      a->commit();
    t.commit();
  }
  {
    LedgerFile year(QDir(office->dataFolder()).filePath(QStringLiteral("wexas_y.dbf")), Contracts * Years * 3);
    LedgerFile month(QDir(office->dataFolder()).filePath(QStringLiteral("wexas_m.dbf")), Contracts * Years * 15);
    for (int i = 0; i < Contracts; ++i)
      for (int y = 0; y < Years; ++y) {
        contractYear(i, y, false, year);
        contractYear(i, y, true, month);
      }
  }
  return office;
}

Office& office() {
  static const std::unique_ptr<Office> generated = generateOffice();
  return *generated;
}

void reportMemory(benchmark::State& state, qsizetype rows) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["rows"] = double(rows);
  state.counters["maxRssMiB"] = double(usage.ru_maxrss) / 1024.0;
}

reports::LedgerSource yearLedger() { return reports::ledgerFile(office().dataFolder(), reports::YearLedger); }

void debtStatus(benchmark::State& state, reports::DebtStatusShape shape) {
  Office& o = office();
  qsizetype rows = 0;
  for (auto _ : state) {
    const data::ResultTable t =
        reports::debtStatus(*o.db, yearLedger(), {shape, {}, QDate(2014, 10, 1), QDate(2015, 9, 30)});
    rows = t.rows.size();
  }
  reportMemory(state, rows);
}

// Reading the yearly ledger alone, the floor under every report of it.
void readYearLedger(benchmark::State& state) {
  office();
  qsizetype rows = 0;
  for (auto _ : state) {
    rows = 0;
    yearLedger()([&rows](const reports::LedgerRow&) { ++rows; });
  }
  reportMemory(state, rows);
}

void debtStatusByCategoryAndProject(benchmark::State& state) { debtStatus(state, reports::DebtStatusShape::PerCategory); }
void debtStatusPerContract(benchmark::State& state) { debtStatus(state, reports::DebtStatusShape::PerContract); }
void debtStatusPerProject(benchmark::State& state) { debtStatus(state, reports::DebtStatusShape::PerProjectPrint); }

void paymentDetail(benchmark::State& state) {
  Office& o = office();
  qsizetype rows = 0;
  for (auto _ : state)
    rows = reports::paymentDetail(*o.db, yearLedger(), {}, QDate(2014, 10, 1), QDate(2015, 9, 30)).rows.size();
  reportMemory(state, rows);
}

void balanceList(benchmark::State& state) {
  Office& o = office();
  const reports::BalanceVariant v = reports::balanceVariant(char(state.range(0)));
  qsizetype rows = 0;
  for (auto _ : state)
    rows = reports::contractBalanceList(*o.db, yearLedger(), v, {QStringLiteral("1234"), {}, QDate(2015, 9, 30)}).rows.size();
  reportMemory(state, rows);
}

void ledgerYearSums(benchmark::State& state) {
  const QString file = state.range(0) == 0 ? reports::YearLedger : reports::MonthLedger;
  qsizetype rows = 0;
  for (auto _ : state)
    rows = reports::ledgerYearSums(reports::ledgerFile(office().dataFolder(), file), QStringLiteral("1234"), true, true)
               .rows.size();
  reportMemory(state, rows);
}

} // namespace

BENCHMARK(readYearLedger)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(debtStatusByCategoryAndProject)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(debtStatusPerContract)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(debtStatusPerProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(paymentDetail)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(balanceList)->Arg('A')->Arg('E')->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ledgerYearSums)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
