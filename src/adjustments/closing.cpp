/*
 * Reads the yearly ledger into period-end and payment rows, then carries them into the loan tables
 * through buffers that hold all changes in memory until save(). The steps that carry amounts first
 * plan and check their values, then set them. Order matters: takePrincipalRepaid() and
 * markClosedRows() read the stored tables, so they see pending splits and balances only after a
 * save, while closeRepaidContracts() judges the pending balances. The work copy functions stand
 * outside the change set and rewrite their file whole under a lock. The member fix-up loads and
 * saves a buffer of its own.
 */
#include "adjustments/closing.h"

#include "data/bulk.h"
#include "data/record.h"
#include "data/schema.h"
#include "data/table.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSet>

#include <algorithm>

namespace adjustments {

using common::Decimal;

namespace {

const QString PeriodEndMarker = QStringLiteral("ประมวลผลสิ้นงวด");
// Tested as beginnings of a number, not as whole numbers.
const QStringList NotPayments{QStringLiteral("ปป"), QStringLiteral("ปน"), QStringLiteral("ปร"), QStringLiteral("บอ")};
// The order here is the order in which save() hands over the buffers and reports the rows.
// markClosedRows() also takes its permitted tables from this list, less loan_rec.
const QStringList ClosingTables{QStringLiteral("loan_cnd"), QStringLiteral("loan_cnn"), QStringLiteral("loan_duc"),
                                QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")};
// The loan tables use this name for the flag; the work copy has its own field, finish_f.
const QString Flag = QStringLiteral("finish_flag");

using platform::tablefile::cellText;

// Keeps references to the path and the record, so both must outlive it. readClosingLedger() makes
// one per row inside the loop.
class LedgerReader {
public:
  LedgerReader(const QString& path, const data::Record& row) : m_path(path), m_row(row) {}

  [[nodiscard]] QString text(const char* field) const { return cellText(m_row.value(QString::fromLatin1(field))); }
  // Reads the amount without rounding it away: 100.25 passes, 100.255 is refused. A refusal
  // becomes a FileError with file, field and value, which ends the whole read.
  [[nodiscard]] Decimal baht(const char* field) const {
    const QVariant v = m_row.value(QString::fromLatin1(field));
    try {
      return data::asDecimal(v).rounded(2, common::Round::Exact);
    } catch (const std::exception&) {
      // DecimalError for a third decimal, DataError for text that is no number.
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ช่อง %2 มีค่า %3 ที่ไม่ใช่จำนวนเงินบาท")
                                    .arg(m_path, QString::fromLatin1(field), cellText(v)),
                                m_path);
    }
  }
  [[nodiscard]] QDate date(const char* field) const { return data::asDate(m_row.value(QString::fromLatin1(field))); }

private:
  const QString& m_path;
  const data::Record& m_row;
};

// The blank after the marker keeps a longer word apart: the marker followed by " 12" counts, the
// marker followed directly by "12" does not.
bool isPeriodEnd(const QString& mid, const QString& rcpno) {
  return mid == QStringLiteral("9") && (rcpno == PeriodEndMarker || rcpno.startsWith(PeriodEndMarker + QLatin1Char(' ')));
}

// An empty number begins with none of the prefixes and so counts as a payment. The period-end
// marker itself begins with "ปร", so a period-end row is never a payment as well.
bool isPayment(const QString& rcpno) {
  return std::none_of(NotPayments.begin(), NotPayments.end(), [&](const QString& p) { return rcpno.startsWith(p); });
}

// A value as a free query gives it: a Decimal as its exact text.
QVariant shown(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<Decimal>())
    return value.value<Decimal>().toString();
  return value;
}

// Each row's values follow the order of `columns`, so captions and values stay aligned.
data::ResultTable resultOf(const QList<data::Record>& rows, const QStringList& columns) {
  data::ResultTable result;
  result.columns = columns;
  for (const data::Record& r : rows) {
    QVariantList values;
    for (const QString& c : columns)
      values << shown(r.value(c));
    result.rows << values;
  }
  return result;
}

// Queries the database and not the pending buffers: a balance brought to zero in an open
// ClosingSet is not found here until it is saved.
QList<data::Record> closedContracts(data::Database& db) {
  return data::Table(db, QStringLiteral("loan_rec")).select(QStringLiteral("dcapital = ?"), {QVariant::fromValue(Decimal())},
                                                            QStringLiteral("mindex"));
}

// Collected once per run, so that marking a table needs one query and then a set lookup per row.
QSet<QString> closedKeys(data::Database& db) {
  QSet<QString> keys;
  for (const data::Record& r : closedContracts(db))
    keys.insert(r.text(QStringLiteral("mindex")));
  return keys;
}

// Maps each value of the field to a list of row indexes, because several rows may share it. The
// indexes are positions in this buffer and hold while its rows stay in place.
QHash<QString, QList<int>> rowsByField(const data::TableBuffer& b, const QString& field) {
  QHash<QString, QList<int>> rows;
  const int f = b.schema().indexOf(field);
  for (int i = 0; i < b.size(); ++i)
    rows[b.row(i).value(f).toString()] << i;
  return rows;
}

// The columns the closing shows of each table: keys first, then those it
// writes.
struct Columns {
  QStringList keys;
  QStringList written;
};

Columns columnsOf(const QString& table) {
  const QStringList keys{QStringLiteral("mindex"), QStringLiteral("rid"), QStringLiteral("rentno")};
  if (table == QStringLiteral("loan_rec"))
    return {keys + QStringList{QStringLiteral("name")},
            {QStringLiteral("dcapital"), QStringLiteral("dinterest"), QStringLiteral("dcharge"), QStringLiteral("rpay"),
             Flag}};
  if (table == QStringLiteral("loan_rcp"))
    return {keys + QStringList{QStringLiteral("rcpno")},
            {QStringLiteral("pcapital"), QStringLiteral("pcap_1"), QStringLiteral("pcap_2"), QStringLiteral("pint_1"),
             QStringLiteral("pint_2"), QStringLiteral("pcharge"), QStringLiteral("payment"), QStringLiteral("pother"),
             Flag}};
  // The remaining tables receive nothing from the closing but the flag.
  return {keys, {Flag}};
}

} // namespace

namespace {

// A value checked against its field before anything is set, so a step that
// meets one its table cannot hold changes nothing.
struct PlannedValue {
  int row;
  int field;
  QVariant value;
};

// normalize() is where a value that does not fit its field is refused. Calling it while the plan
// is built means the exception comes before the first setValue().
PlannedValue planned(const data::TableBuffer& b, int row, const QString& field, const Decimal& value) {
  const int f = b.schema().indexOf(field);
  return {row, f, data::normalize(b.schema().fields[f], QVariant::fromValue(value))};
}

// Runs in plan order, so when two entries name the same cell the later one stands.
void apply(data::TableBuffer& b, const QList<PlannedValue>& plan) {
  for (const PlannedValue& p : plan)
    b.setValue(p.row, p.field, p.value);
}

} // namespace

ClosingLedger readClosingLedger(const QString& dataFolder) {
  ClosingLedger ledger;
  const std::optional<QString> path = platform::tablefile::findIn(dataFolder, YearLedgerFile);
  // fileFound stays false here, which lets the caller tell a missing ledger from one without
  // matching rows.
  if (!path)
    return ledger;
  ledger.fileFound = true;
  const platform::tablefile::Contents file = platform::tablefile::read(*path);
  // Checked before any row is read, so a ledger without one of these fields is refused even when
  // it has no rows.
  for (const char* field : {"mid", "mindex", "rcpno", "date", "dcapital", "dinterest", "dcharge", "payrec", "pcapital",
                            "pcap1", "pcap2", "pint_1", "pint_2", "pcharge", "a_capital"})
    if (!file.schema->field(QString::fromLatin1(field)))
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2 อ่านข้อมูลไม่ได้").arg(*path, QString::fromLatin1(field)),
                                *path);

  QHash<QString, ClosingPeriodEnd> latest;
  for (const data::Record& r : file.records) {
    const LedgerReader row(*path, r);
    const QString rcpno = row.text("rcpno");
    // Amounts are parsed just for rows of the two kinds read here, so an odd amount in another row
    // does not stop the read.
    if (isPeriodEnd(row.text("mid"), rcpno)) {
      ClosingPeriodEnd end{row.text("mindex"), row.date("date"), row.baht("dcapital"), row.baht("dinterest"),
                           row.baht("dcharge")};
      // A later row of the same date stands: the file's order is the run's.
      const auto known = latest.constFind(end.mindex);
      // "Not earlier" also admits an equal date: of two rows dated 30 September the second
      // replaces the first, and a 31 March row after them is ignored.
      if (known == latest.constEnd() || !(end.date < known->date))
        latest.insert(end.mindex, end);
    }
    // Period-end rows drop out here too, through the "ปร" prefix.
    if (!isPayment(rcpno))
      continue;
    // Rows with an empty number are kept apart in `unnumbered`, and takePaymentSplits() does not
    // touch them.
    ClosingPayment payment{row.text("mindex"), rcpno,           row.baht("payrec"), row.baht("pcapital"),
                           row.baht("pcap1"),  row.baht("pcap2"), row.baht("pint_1"), row.baht("pint_2"),
                           row.baht("pcharge"), row.baht("a_capital")};
    (rcpno.isEmpty() ? ledger.unnumbered : ledger.payments) << payment;
  }
  ledger.periodEnds = latest.values();
  // A QHash gives its values in no fixed order. Each key occurs once here, so a plain sort settles
  // the order fully.
  std::sort(ledger.periodEnds.begin(), ledger.periodEnds.end(),
            [](const ClosingPeriodEnd& a, const ClosingPeriodEnd& b) { return a.mindex < b.mindex; });
  // Must be stable: rows with the same number keep their file order, and that order decides which
  // split stands in takePaymentSplits().
  std::stable_sort(ledger.payments.begin(), ledger.payments.end(),
                   [](const ClosingPayment& a, const ClosingPayment& b) { return a.rcpno < b.rcpno; });
  return ledger;
}

data::ResultTable storedClosedContracts(data::Database& db) {
  return resultOf(closedContracts(db), data::tableSchema(QStringLiteral("loan_rec")).fieldNames());
}

ClosingSet::ClosingSet(data::Database& db) : m_db(db) {}

ClosingSet::~ClosingSet() = default;

// Hands out the same buffer until save() or discard(), so each step sees what earlier steps left
// pending. Every call marks the set open, that of contents() included. A returned reference ends
// with the next save() or discard().
data::TableBuffer& ClosingSet::buffer(const QString& table) {
  m_open = true;
  auto& b = m_buffers[table];
  if (!b) {
    b = std::make_unique<data::TableBuffer>(m_db, table);
    b->load();
  }
  return *b;
}

int ClosingSet::takeYearEndBalances(const ClosingLedger& ledger) {
  data::TableBuffer& rec = buffer(QStringLiteral("loan_rec"));
  const auto byKey = rowsByField(rec, QStringLiteral("mindex"));
  QList<PlannedValue> plan;
  int contracts = 0;
  for (const ClosingPeriodEnd& end : ledger.periodEnds) {
    const QList<int> found = byKey.value(end.mindex);
    // Counts a period-end row once when its contract exists, however many loan_rec rows carry the
    // key; a key without a contract is passed over.
    contracts += found.isEmpty() ? 0 : 1;
    for (int i : found)
      plan << planned(rec, i, QStringLiteral("dcapital"), end.dcapital)
           << planned(rec, i, QStringLiteral("dinterest"), end.dinterest)
           << planned(rec, i, QStringLiteral("dcharge"), end.dcharge);
  }
  // Nothing has been set before this point, so a refused value above leaves the buffer as it was.
  apply(rec, plan);
  return contracts;
}

int ClosingSet::takePaymentSplits(const ClosingLedger& ledger) {
  data::TableBuffer& rcp = buffer(QStringLiteral("loan_rcp"));
  // A receipt is matched by contract and number together; the same number under another contract
  // is left alone.
  QHash<QPair<QString, QString>, QList<int>> byNumber;
  const int key = rcp.schema().indexOf(QStringLiteral("mindex"));
  const int number = rcp.schema().indexOf(QStringLiteral("rcpno"));
  for (int i = 0; i < rcp.size(); ++i)
    byNumber[qMakePair(rcp.row(i).value(key).toString(), rcp.row(i).value(number).toString())] << i;

  QList<PlannedValue> plan;
  // A set, so a receipt met by two ledger rows counts once. If both give a split for contract A
  // and number 5, the later row's amounts stand and the result is 1.
  QSet<int> changed;
  for (const ClosingPayment& p : ledger.payments) {
    for (int i : byNumber.value(qMakePair(p.mindex, p.rcpno))) {
      const QList<QPair<QString, Decimal>> values{
          {QStringLiteral("pcapital"), p.pcapital}, {QStringLiteral("pcap_1"), p.pcap1},
          {QStringLiteral("pcap_2"), p.pcap2},       {QStringLiteral("pint_1"), p.pint1},
          {QStringLiteral("pint_2"), p.pint2},       {QStringLiteral("pcharge"), p.pcharge},
          {QStringLiteral("payment"), p.payrec},     {QStringLiteral("pother"), p.aCapital}};
      for (const auto& [field, value] : values)
        plan << planned(rcp, i, field, value);
      changed.insert(i);
    }
  }
  apply(rcp, plan);
  return int(changed.size());
}

data::ResultTable ClosingSet::takePrincipalRepaid() {
  data::TableBuffer& rec = buffer(QStringLiteral("loan_rec"));
  // The stored rows: splits still pending in this set count once saved.
  std::map<QString, Decimal> totals;
  data::FastQuery q(m_db, QStringLiteral("SELECT mindex, pcapital FROM loan_rcp"));
  q.exec();
  // Adds up per contract: receipts of 1000.00 and 250.50 give 1250.50. Exact refuses a third
  // decimal instead of rounding it into the total.
  while (q.next())
    totals[q.text(0)] += q.decimal(1, 2).rounded(2, common::Round::Exact);

  const auto byKey = rowsByField(rec, QStringLiteral("mindex"));
  QList<PlannedValue> plan;
  data::ResultTable shownTotals;
  shownTotals.columns = QStringList{QStringLiteral("mindex"), QStringLiteral("rpay")};
  // The std::map delivers the keys in order. A total whose key has no contract is still listed but
  // sets nothing, and a contract without receipts keeps the rpay it has.
  for (const auto& [mindex, total] : totals) {
    for (int i : byKey.value(mindex))
      plan << planned(rec, i, QStringLiteral("rpay"), total);
    shownTotals.rows << QVariantList{mindex, total.toString()};
  }
  apply(rec, plan);
  return shownTotals;
}

int ClosingSet::closeRepaidContracts() {
  data::TableBuffer& rec = buffer(QStringLiteral("loan_rec"));
  const int balance = rec.schema().indexOf(QStringLiteral("dcapital"));
  const int flag = rec.schema().indexOf(Flag);
  int closed = 0;
  for (int i = 0; i < rec.size(); ++i) {
    // Looks at the balance in the buffer, so balances just taken from the ledger count before any
    // save. Rows already flagged are skipped, which makes a second run return 0.
    if (!rec.row(i).value(balance).value<Decimal>().isZero() || rec.row(i).value(flag).toBool())
      continue;
    rec.setValue(i, flag, true);
    ++closed;
  }
  return closed;
}

int ClosingSet::markClosedRows(const QString& table) {
  // loan_rec is refused because its flag follows the pending balance in closeRepaidContracts(),
  // not the stored one used here.
  if (!ClosingTables.contains(table) || table == QStringLiteral("loan_rec"))
    throw std::invalid_argument("not a table of a closed contract's rows: " + table.toStdString());
  data::TableBuffer& b = buffer(table);
  const QSet<QString> closed = closedKeys(m_db);
  const int key = b.schema().indexOf(QStringLiteral("mindex"));
  const int flag = b.schema().indexOf(Flag);
  int marked = 0;
  for (int i = 0; i < b.size(); ++i) {
    // Rows flagged earlier are not counted again, and a flag on a row of a contract that is not
    // closed is left as it is.
    if (!closed.contains(b.row(i).value(key).toString()) || b.row(i).value(flag).toBool())
      continue;
    b.setValue(i, flag, true);
    ++marked;
  }
  return marked;
}

// Loads the table if no step has needed it yet; otherwise the rows include the pending values.
data::ResultTable ClosingSet::contents(const QString& table) {
  const data::TableBuffer& b = buffer(table);
  const Columns columns = columnsOf(table);
  QList<data::Record> rows;
  rows.reserve(b.size());
  for (int i = 0; i < b.size(); ++i)
    rows << b.row(i);
  return resultOf(rows, columns.keys + columns.written);
}

QList<QPair<QString, qint64>> ClosingSet::save(const data::ConflictResolver& resolve) {
  // `buffers` and `tables` are filled side by side, so rows[i] belongs to tables[i]. The pointers
  // refer into m_buffers, which must stay filled until saveBuffers() returns.
  QList<data::TableBuffer*> buffers;
  QStringList tables;
  for (const QString& table : ClosingTables)
    if (const auto b = m_buffers.find(table); b != m_buffers.end()) {
      buffers << b->second.get();
      tables << table;
    }
  // Counted after the save: a row kept as another user stored it was not written.
  const QList<qint64> rows = data::saveBuffers(m_db, buffers, resolve);
  QList<QPair<QString, qint64>> written;
  for (int i = 0; i < tables.size(); ++i)
    if (rows[i] > 0)
      written << qMakePair(tables[i], rows[i]);
  // Reached only when saveBuffers() did not throw. After a failure the buffers and the open mark
  // remain, so save() can be called again or the set discarded.
  m_buffers.clear();
  m_open = false;
  return written;
}

void ClosingSet::discard() {
  m_buffers.clear();
  m_open = false;
}

// The work copy.

namespace {

// Held from before the file is read until after it is written, so two users cannot both start from
// the same rows and lose one another's changes. Going out of scope releases it.
class WorkCopyLock {
public:
  explicit WorkCopyLock(const QString& path) : m_lock(path + QStringLiteral(".lck")) {
    // The lock file lies beside the table, so the folder has to exist before the lock is tried.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Waits up to three seconds for another holder before reporting the file as in use.
    if (!m_lock.tryLock(3000))
      throw platform::FileError(QStringLiteral("แฟ้ม %1 มีผู้ใช้อื่นใช้อยู่ กรุณาลองใหม่").arg(path), path);
  }

private:
  QLockFile m_lock;
};

const data::TableSchema& workCopySchema() { return data::tableSchema(QStringLiteral("loan_date")); }

// Takes no lock itself; the functions that write the file hold one around this call.
QList<data::Record> workCopyRows(const QString& path) {
  QList<data::Record> rows;
  if (!QFileInfo::exists(path))
    return rows;
  const platform::tablefile::Contents file = platform::tablefile::read(path);
  const data::TableSchema& schema = workCopySchema();
  for (const data::Record& r : file.records) {
    // Each row is rebuilt on the current schema. A field the file lacks keeps the new record's
    // initial value, and a field the schema lacks is gone after the next write.
    data::Record row(schema);
    for (const data::Field& f : schema.fields)
      if (file.schema->field(f.name))
        row.setValue(f.name, r.value(f.name));
    rows << row;
  }
  return rows;
}

} // namespace

QString workCopyPath(const QString& root) { return QDir(root).filePath(QStringLiteral("dbf_w/loan_date.dbf")); }

void emptyWorkCopy(const QString& path) {
  const WorkCopyLock lock(path);
  // Writes a table without rows, which also creates the file when it was missing.
  platform::tablefile::write(path, workCopySchema(), QList<data::Record>());
}

int appendWorkCopyRows(data::Database& db, const QString& path, WorkCopyRows kind, const QDate& date) {
  const WorkCopyLock lock(path);
  // The existing rows are kept and the new ones follow them, so running the same kind twice gives
  // two sets of rows.
  QList<data::Record> rows = workCopyRows(path);
  const data::TableSchema& schema = workCopySchema();
  const QList<data::Record> contracts = data::Table(db, QStringLiteral("loan_rec")).select();
  const bool monthEnd = kind == WorkCopyRows::MonthEnd;
  // For the month end just the day changes: 10 February 2024 becomes 29 February 2024.
  const QDate dated = monthEnd ? QDate(date.year(), date.month(), date.daysInMonth()) : date;
  for (const data::Record& c : contracts) {
    data::Record row(schema);
    // Copies the fields both tables have by name. The values set below must come after this loop,
    // as they replace whatever a shared name brought along.
    for (const data::Field& f : schema.fields)
      if (c.schema().field(f.name))
        row.setValue(f.name, c.value(f.name));
    row.setValue(QStringLiteral("date"), dated);
    row.setValue(QStringLiteral("tps"), qint64(kind));
    row.setValue(QStringLiteral("rcpno"), monthEnd ? QStringLiteral("ประมวลผลสิ้นเดือน") : QStringLiteral("วันที่คำนวณ"));
    row.setValue(QStringLiteral("rate_s"), c.value(QStringLiteral("rate")));
    row.setValue(QStringLiteral("rate_n"), c.value(QStringLiteral("rate")));
    row.setValue(QStringLiteral("finish_f"), false);
    rows << row;
  }
  platform::tablefile::write(path, schema, rows);
  return int(contracts.size());
}

int markWorkCopy(data::Database& db, const QString& path) {
  const WorkCopyLock lock(path);
  // Tested before the write at the end, which would otherwise create the file.
  if (!QFileInfo::exists(path))
    return 0;
  QList<data::Record> rows = workCopyRows(path);
  const QSet<QString> closed = closedKeys(db);
  int marked = 0;
  for (data::Record& row : rows) {
    if (!closed.contains(row.text(QStringLiteral("mindex"))))
      continue;
    row.setValue(QStringLiteral("finish_f"), true);
    // Counts rows, not contracts, and includes rows marked before: a closed contract with a row of
    // each kind adds 2 on every run.
    ++marked;
  }
  platform::tablefile::write(path, workCopySchema(), rows);
  return marked;
}

data::ResultTable workCopyContents(const QString& path) { return resultOf(workCopyRows(path), workCopySchema().fieldNames()); }

int fixUpMembers(data::Database& db, const data::ConflictResolver& resolve) {
  data::TableBuffer members(db, QStringLiteral("loan_cus"));
  members.load();
  const auto byNumber = rowsByField(members, QStringLiteral("rentno"));
  const QList<data::Record> contracts =
      data::Table(db, QStringLiteral("loan_rec")).select({}, {}, QStringLiteral("rentno"));
  for (const data::Record& c : contracts) {
    const QString rentno = c.text(QStringLiteral("rentno"));
    if (rentno.isEmpty())
      continue; // an empty number names no member
    // Each contract writes over what an earlier one of the same number gave. Member rows whose
    // number matches no contract are not touched.
    for (int i : byNumber.value(rentno))
      for (const char* field : {"rid", "mdate", "pv_code"})
        members.setValue(i, QString::fromLatin1(field), c.value(QString::fromLatin1(field)));
  }
  int changed = 0;
  // Counted before the save, so a row that a No answer then leaves to the other user is included,
  // unlike in ClosingSet::save().
  for (int i = 0; i < members.size(); ++i)
    changed += members.isChanged(i) ? 1 : 0;
  data::saveBuffers(db, {&members}, resolve);
  return changed;
}

} // namespace adjustments
