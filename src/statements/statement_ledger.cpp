/*
 * Reads the yearly ledger's table file into LedgerRow values, tells processing-date rows from
 * payments, and works out fiscal years. Two lists pairing field names with row members drive the
 * reading, and the amounts list also supplies the schema's amount fields. wantedFields fixes the
 * column order that readPart then uses by number. readLedger checks the fields, has one or more
 * readPart calls fill a row per record, and only after all have ended drops deleted records and
 * numbers the rest.
 */
#include "statements/statement_ledger.h"

#include "data/record.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QFileInfo>
#include <QThread>

#include <exception>
#include <future>
#include <vector>

namespace statements {

using common::Decimal;

namespace {

// A null member marks a field that belongs to the file's layout but is not read into the row.
struct Amount {
  const char* field;
  Decimal LedgerRow::*member;
};

// Every amount field of the file, with its member where the row keeps it.
const QList<Amount>& amounts() {
  // The order here is the order of the amount fields in ledgerSchema(). Giving an entry a member
  // is enough to have it read as well.
  static const QList<Amount> list{
      {"payrec", &LedgerRow::payrec},       {"principle", nullptr},              {"payment", &LedgerRow::payment},
      {"payintr", nullptr},                 {"paycharge", nullptr},              {"intrpaid", nullptr},
      {"chrgpaid", nullptr},                {"unpaid", nullptr},                 {"unpaid1", nullptr},
      {"unpaid2", nullptr},                 {"credit", &LedgerRow::credit},       {"dcapital", &LedgerRow::dcapital},
      {"dinterest", &LedgerRow::dinterest}, {"dcharge", &LedgerRow::dcharge},     {"bcapital", &LedgerRow::bcapital},
      {"binterest", &LedgerRow::binterest}, {"bcharge", &LedgerRow::bcharge},     {"pcapital", &LedgerRow::pcapital},
      {"pinterest", &LedgerRow::pinterest}, {"pcharge", &LedgerRow::pcharge},     {"minterest", &LedgerRow::minterest},
      {"sinterest", nullptr},               {"pcap0", &LedgerRow::pcap0},         {"pcap1", &LedgerRow::pcap1},
      {"pcap2", &LedgerRow::pcap2},         {"pcap_02", nullptr},                {"pint_0", nullptr},
      {"pint_1", &LedgerRow::pint_1},       {"pint_2", &LedgerRow::pint_2},       {"a_capital", &LedgerRow::aCapital},
      {"a_interest", &LedgerRow::aInterest}, {"a_charge", &LedgerRow::aCharge},   {"j_capital", &LedgerRow::jCapital},
      {"j_interest", &LedgerRow::jInterest}, {"j_charge", &LedgerRow::jCharge},   {"c_capital", &LedgerRow::cCapital},
      {"c_interest", &LedgerRow::cInterest}, {"c_charge", &LedgerRow::cCharge},   {"k_capital", &LedgerRow::kCapital},
      {"k_interest", &LedgerRow::kInterest}, {"k_charge", &LedgerRow::kCharge},   {"scapital", nullptr},
      {"p_pay", nullptr},                   {"p_intr", nullptr},                 {"p_charge", nullptr},
      {"rate", nullptr},                    {"rate_n", nullptr},
  };
  return list;
}

// The amounts the row keeps.
const QList<Amount>& keptAmounts() {
  // Parts reading side by side share this list; a local static is initialised once even if several
  // threads reach it together.
  static const QList<Amount> list = [] {
    QList<Amount> kept;
    for (const Amount& a : amounts())
      if (a.member)
        kept << a;
    return kept;
  }();
  return list;
}

struct Text {
  const char* field;
  QString LedgerRow::*member;
};

// Every entry needs a member, as readPart does not test for null. ledgerSchema() names its text
// fields itself, so a new one has to be added in both places.
const QList<Text>& texts() {
  static const QList<Text> list{{"mid", &LedgerRow::mid},         {"mindex", &LedgerRow::mindex},
                                {"projcode", &LedgerRow::projcode}, {"projname", &LedgerRow::projname},
                                {"rentno", &LedgerRow::rentno},   {"remarks", &LedgerRow::remarks},
                                {"rcpno", &LedgerRow::rcpno}};
  return list;
}

// A marker counts only at the very start of the number.
bool startsWithMarker(const QString& rcpno) {
  return rcpno.startsWith(MonthRunMarker) || rcpno.startsWith(PeriodRunMarker);
}

} // namespace

// Processing-date rows and payments carry the same mid and are told apart by rcpno alone; a row
// with any other mid is neither.
bool LedgerRow::isProcessingDate() const { return mid == ProcessingEvent && startsWithMarker(rcpno); }

bool LedgerRow::isPayment() const { return mid == ProcessingEvent && !startsWithMarker(rcpno); }

// The full layout, including amounts the rows do not keep; wantedFields is the shorter list used
// for reading.
const data::TableSchema& ledgerSchema() {
  static const data::TableSchema schema = [] {
    QList<data::Field> fields{data::text(QStringLiteral("mid"), 2),       data::text(QStringLiteral("mindex"), 21),
                              data::text(QStringLiteral("projcode"), 5),  data::text(QStringLiteral("projname"), 100),
                              data::text(QStringLiteral("rentno"), 12),   data::date(QStringLiteral("date")),
                              data::date(QStringLiteral("paydate")),      data::text(QStringLiteral("remarks"), 60),
                              data::text(QStringLiteral("rcpno"), 30)};
    for (const Amount& a : amounts())
      fields << data::number(QString::fromLatin1(a.field), 16, 2);
    return data::TableSchema{QStringLiteral("wexas_y"), fields, {}};
  }();
  return schema;
}

namespace {

// The fields read, in this order: the two dates, the texts, the amounts kept.
QStringList wantedFields() {
  // readPart fetches by position, so a change in this order must be matched there.
  QStringList wanted{QStringLiteral("date"), QStringLiteral("paydate")};
  for (const Text& t : texts())
    wanted << QString::fromLatin1(t.field);
  for (const Amount& a : keptAmounts())
    wanted << QString::fromLatin1(a.field);
  return wanted;
}

// Reads records first … end - 1 into out[record]; a deleted record's row
// keeps order -1.
void readPart(const QString& path, qint64 first, qint64 end, LedgerRow* out) {
  platform::tablefile::Scanner ledger(path, wantedFields(), first, end);
  // Columns 0 and 1 are the dates, the seven texts take 2 to 8, and the amounts start at 9.
  const int firstText = 2;
  const int firstAmount = firstText + int(texts().size());
  while (ledger.next()) {
    // The position counts from the start of the file, not of the part, so `out` must point at the
    // row of record 0. Parts cover separate ranges and never write the same row, hence no lock.
    LedgerRow& row = out[ledger.position()];
    // Only marks the row as read; readLedger assigns the real number later.
    row.order = 0;
    row.date = ledger.date(0);
    row.paydate = ledger.date(1);
    for (int i = 0; i < texts().size(); ++i)
      row.*(texts()[i].member) = ledger.text(firstText + i);
    for (int i = 0; i < keptAmounts().size(); ++i) {
      const Decimal value = ledger.decimal(firstAmount + i);
      try {
        // Brings every kept amount to two decimals, 12.5 to 12.50. A value that exact rounding
        // refuses ends the reading with an error naming file, field and value, so no amount is
        // altered silently.
        row.*(keptAmounts()[i].member) = value.scale() == 2 ? value : value.rounded(2, common::Round::Exact);
      } catch (const std::exception&) {
        throw platform::FileError(QStringLiteral("แฟ้ม %1 ช่อง %2 มีค่า %3 ที่ไม่ใช่จำนวนเงินบาท")
                                      .arg(path, QString::fromLatin1(keptAmounts()[i].field), value.toString()),
                                  path);
      }
    }
  }
}

} // namespace

// A missing file gives an empty list, which the caller cannot tell from a ledger without records.
QList<LedgerRow> readLedger(const QString& path) {
  if (!QFileInfo::exists(path))
    return {};
  // The big ledger is read field by field without building records; a field
  // the file lacks stays empty, except the three every row needs.
  const qint64 declared = [&path] {
    // Opened just to check the fields and get the record count; it is closed again before the
    // parts open their own scanners.
    const platform::tablefile::Scanner ledger(path, wantedFields());
    for (const char* field : {"mid", "mindex", "date"})
      if (ledger.missing().contains(QString::fromLatin1(field), Qt::CaseInsensitive))
        throw platform::FileError(
            QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2 อ่านข้อมูลไม่ได้").arg(path, QString::fromLatin1(field)), path);
    return ledger.declared();
  }();
  // One row per declared record, deleted ones included, so that a record's number is its index.
  // The list must not be resized while the parts write through `out`.
  QList<LedgerRow> rows(declared);
  for (LedgerRow& row : rows)
    row.order = -1;
  // A big file is read in parts side by side, each into its own rows; the
  // first part's error is the one reported, as a reading in order would.
  const int parts = declared < 50000 ? 1 : qBound(1, QThread::idealThreadCount() / 2, 4);
  LedgerRow* out = rows.data();
  std::vector<std::future<void>> reads;
  // The calling thread reads part 0 itself. Multiplying before dividing makes neighbouring parts
  // share their boundary: 100001 records in four parts split at 25000, 50000 and 75000 and end at
  // 100001.
  for (int i = 1; i < parts; ++i)
    reads.push_back(std::async(std::launch::async, readPart, path, declared * i / parts, declared * (i + 1) / parts, out));
  std::exception_ptr failure;
  try {
    readPart(path, 0, declared / parts, out);
  } catch (...) {
    // Held back so that the other parts are waited for before the error leaves.
    failure = std::current_exception();
  }
  for (std::future<void>& read : reads) {
    try {
      // Waits for the part and rethrows its error. The loop goes on after a failure, since the
      // remaining parts still write into `rows`.
      read.get();
    } catch (...) {
      if (!failure)
        failure = std::current_exception();
    }
  }
  if (failure)
    std::rethrow_exception(failure);
  // Numbers are given after the removal and so have no gaps: if the second of three records is
  // deleted, the others get 0 and 1.
  rows.removeIf([](const LedgerRow& row) { return row.order < 0; });
  for (qsizetype i = 0; i < rows.size(); ++i)
    rows[i].order = int(i);
  return rows;
}

// The fiscal year starts in October and is named after the year it ends in: September 2024 gives
// 2024, October 2024 gives 2025. No Buddhist-era offset is added, and an invalid date gives 0.
int fiscalYear(const QDate& date) {
  if (!date.isValid())
    return 0;
  return date.month() >= 10 ? date.year() + 1 : date.year();
}

} // namespace statements
