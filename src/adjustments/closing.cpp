#include "adjustments/closing.h"

#include "data/bulk.h"
#include "data/record.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/value_limits.h"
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
const QStringList NotPayments{QStringLiteral("ปป"), QStringLiteral("ปน"), QStringLiteral("ปร"), QStringLiteral("บอ")};
const QStringList ClosingTables{QStringLiteral("loan_cnd"), QStringLiteral("loan_cnn"), QStringLiteral("loan_duc"),
                                QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")};
const QString Flag = QStringLiteral("finish_flag");

using platform::tablefile::cellText;

class LedgerReader {
public:
  LedgerReader(const QString& path, const data::Record& row) : m_path(path), m_row(row) {}

  [[nodiscard]] QString text(const char* field) const { return cellText(m_row.value(QString::fromLatin1(field))); }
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

bool isPeriodEnd(const QString& mid, const QString& rcpno) {
  return mid == QStringLiteral("9") && (rcpno == PeriodEndMarker || rcpno.startsWith(PeriodEndMarker + QLatin1Char(' ')));
}

bool isPayment(const QString& rcpno) {
  return std::none_of(NotPayments.begin(), NotPayments.end(), [&](const QString& p) { return rcpno.startsWith(p); });
}

// A value as a free query gives it: a Decimal as its exact text, which
// every field type reads (a whole-number field would not read the Decimal).
QVariant shown(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<Decimal>())
    return value.value<Decimal>().toString();
  return value;
}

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

QList<data::Record> closedContracts(data::Database& db) {
  return data::Table(db, QStringLiteral("loan_rec")).select(QStringLiteral("dcapital = ?"), {QVariant::fromValue(Decimal())},
                                                            QStringLiteral("mindex"));
}

QSet<QString> closedKeys(data::Database& db) {
  QSet<QString> keys;
  for (const data::Record& r : closedContracts(db))
    keys.insert(r.text(QStringLiteral("mindex")));
  return keys;
}

QHash<QString, QList<int>> rowsByField(const data::TableBuffer& b, const QString& field) {
  QHash<QString, QList<int>> rows;
  const int f = b.schema().indexOf(field);
  for (int i = 0; i < b.size(); ++i)
    rows[b.row(i).value(f).toString()] << i;
  return rows;
}

[[noreturn]] void rowGone(const QString& table) {
  throw data::DataError(data::DataError::Kind::Conflict,
                        QStringLiteral("ข้อมูลในตาราง %1 ถูกลบโดยผู้ใช้อื่นแล้ว").arg(table));
}

// The columns the closing reads of each table: keys first, then those it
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
  return {keys, {Flag}};
}

} // namespace

struct ClosingSet::Rows {
  const data::TableSchema* schema = nullptr;
  QList<data::Field> fields; // keys, then the written ones from `firstWritten` on
  int firstWritten = 0;
  struct Row {
    qint64 rowno = 0;
    QVariantList original; // as read
    QVariantList current;
  };
  QList<Row> rows;

  [[nodiscard]] int column(const QString& name) const {
    for (int c = 0; c < fields.size(); ++c)
      if (fields[c].name == name)
        return c;
    throw std::invalid_argument("column not read by the closing: " + name.toStdString());
  }
  [[nodiscard]] bool isChanged(const Row& row) const {
    for (int c = firstWritten; c < fields.size(); ++c)
      if (!data::sameValue(fields[c], row.original[c], row.current[c]))
        return true;
    return false;
  }
  [[nodiscard]] QHash<QString, QList<int>> byColumn(const QString& name) const {
    QHash<QString, QList<int>> found;
    const int c = column(name);
    for (int i = 0; i < rows.size(); ++i)
      found[rows[i].current[c].toString()] << i;
    return found;
  }
  // Every stored unmarked row's columns by its row number; on PostgreSQL
  // inside a transaction, `locked` holds the rows until it ends.
  [[nodiscard]] QHash<qint64, QVariantList> stored(data::Database& db, bool locked) const {
    QStringList names;
    for (const data::Field& f : fields)
      names << data::quoted(f.name);
    QString sql = QStringLiteral("SELECT _rowno, %1 FROM %2 WHERE _deleted = 0")
                      .arg(names.join(QStringLiteral(", ")), schema->storageName());
    if (locked && db.engine() == data::Engine::Postgres)
      sql += QStringLiteral(" FOR UPDATE");
    data::FastQuery q(db, sql);
    q.exec();
    QHash<qint64, QVariantList> result;
    while (q.next()) {
      QVariantList values;
      values.reserve(fields.size());
      for (int c = 0; c < fields.size(); ++c) {
        const data::Field& f = fields[c];
        switch (f.type) {
        case data::FieldType::Decimal:
          values << QVariant::fromValue(q.decimal(c + 1, f.decimals).rounded(f.decimals, common::Round::Exact));
          break;
        case data::FieldType::Logical:
          values << QVariant(q.integer(c + 1) != 0);
          break;
        default:
          values << QVariant(q.text(c + 1));
        }
      }
      result.insert(q.integer(0), values);
    }
    return result;
  }
};

namespace {

// A value checked against its field before anything is set, so a step that
// meets one its table cannot hold changes nothing.
struct PlannedValue {
  int row;
  int column;
  QVariant value;
};

PlannedValue planned(const ClosingSet::Rows& t, int row, const QString& field, const Decimal& value) {
  const int c = t.column(field);
  return {row, c, data::normalize(t.fields[c], QVariant::fromValue(value))};
}

void apply(ClosingSet::Rows& t, const QList<PlannedValue>& plan) {
  for (const PlannedValue& p : plan)
    t.rows[p.row].current[p.column] = p.value;
}

} // namespace

ClosingLedger readClosingLedger(const QString& dataFolder) {
  ClosingLedger ledger;
  const std::optional<QString> path = platform::tablefile::findIn(dataFolder, YearLedgerFile);
  if (!path)
    return ledger;
  ledger.fileFound = true;
  const platform::tablefile::Contents file = platform::tablefile::read(*path);
  for (const char* field : {"mid", "mindex", "rcpno", "date", "dcapital", "dinterest", "dcharge", "payrec", "pcapital",
                            "pcap1", "pcap2", "pint_1", "pint_2", "pcharge", "a_capital"})
    if (!file.schema->field(QString::fromLatin1(field)))
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2 อ่านข้อมูลไม่ได้").arg(*path, QString::fromLatin1(field)),
                                *path);

  QHash<QString, ClosingPeriodEnd> latest;
  for (const data::Record& r : file.records) {
    const LedgerReader row(*path, r);
    const QString rcpno = row.text("rcpno");
    if (isPeriodEnd(row.text("mid"), rcpno)) {
      ClosingPeriodEnd end{row.text("mindex"), row.date("date"), row.baht("dcapital"), row.baht("dinterest"),
                           row.baht("dcharge")};
      // A later row of the same date stands: the file's order is the run's.
      const auto known = latest.constFind(end.mindex);
      if (known == latest.constEnd() || !(end.date < known->date))
        latest.insert(end.mindex, end);
    }
    if (!isPayment(rcpno))
      continue;
    ClosingPayment payment{row.text("mindex"), rcpno,           row.baht("payrec"), row.baht("pcapital"),
                           row.baht("pcap1"),  row.baht("pcap2"), row.baht("pint_1"), row.baht("pint_2"),
                           row.baht("pcharge"), row.baht("a_capital")};
    (rcpno.isEmpty() ? ledger.unnumbered : ledger.payments) << payment;
  }
  ledger.periodEnds = latest.values();
  std::sort(ledger.periodEnds.begin(), ledger.periodEnds.end(),
            [](const ClosingPeriodEnd& a, const ClosingPeriodEnd& b) { return a.mindex < b.mindex; });
  std::stable_sort(ledger.payments.begin(), ledger.payments.end(),
                   [](const ClosingPayment& a, const ClosingPayment& b) { return a.rcpno < b.rcpno; });
  return ledger;
}

data::ResultTable storedClosedContracts(data::Database& db) {
  return resultOf(closedContracts(db), data::tableSchema(QStringLiteral("loan_rec")).fieldNames());
}

ClosingSet::ClosingSet(data::Database& db) : m_db(db) {}

ClosingSet::~ClosingSet() = default;

ClosingSet::Rows& ClosingSet::rows(const QString& table) {
  m_open = true;
  auto& t = m_tables[table];
  if (t)
    return *t;
  t = std::make_unique<Rows>();
  t->schema = &data::tableSchema(table);
  const Columns columns = columnsOf(table);
  for (const QString& name : columns.keys + columns.written)
    t->fields << *t->schema->field(name);
  t->firstWritten = int(columns.keys.size());
  const QHash<qint64, QVariantList> stored = t->stored(m_db, false);
  QList<qint64> order = stored.keys();
  std::sort(order.begin(), order.end());
  t->rows.reserve(order.size());
  for (qint64 rowno : order)
    t->rows << Rows::Row{rowno, stored.value(rowno), stored.value(rowno)};
  return *t;
}

int ClosingSet::takeYearEndBalances(const ClosingLedger& ledger) {
  Rows& rec = rows(QStringLiteral("loan_rec"));
  const auto byKey = rec.byColumn(QStringLiteral("mindex"));
  QList<PlannedValue> plan;
  int contracts = 0;
  for (const ClosingPeriodEnd& end : ledger.periodEnds) {
    const QList<int> found = byKey.value(end.mindex);
    contracts += found.isEmpty() ? 0 : 1;
    for (int i : found)
      plan << planned(rec, i, QStringLiteral("dcapital"), end.dcapital)
           << planned(rec, i, QStringLiteral("dinterest"), end.dinterest)
           << planned(rec, i, QStringLiteral("dcharge"), end.dcharge);
  }
  apply(rec, plan);
  return contracts;
}

int ClosingSet::takePaymentSplits(const ClosingLedger& ledger) {
  Rows& rcp = rows(QStringLiteral("loan_rcp"));
  QHash<QPair<QString, QString>, QList<int>> byNumber;
  const int key = rcp.column(QStringLiteral("mindex"));
  const int number = rcp.column(QStringLiteral("rcpno"));
  for (int i = 0; i < rcp.rows.size(); ++i)
    byNumber[qMakePair(rcp.rows[i].current[key].toString(), rcp.rows[i].current[number].toString())] << i;

  QList<PlannedValue> plan;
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
  Rows& rec = rows(QStringLiteral("loan_rec"));
  // The stored rows: splits still pending in this set count once saved.
  std::map<QString, Decimal> totals;
  data::FastQuery q(m_db, QStringLiteral("SELECT mindex, pcapital FROM loan_rcp"));
  q.exec();
  while (q.next())
    totals[q.text(0)] += q.decimal(1, 2).rounded(2, common::Round::Exact);

  const auto byKey = rec.byColumn(QStringLiteral("mindex"));
  QList<PlannedValue> plan;
  data::ResultTable shownTotals;
  shownTotals.columns = QStringList{QStringLiteral("mindex"), QStringLiteral("rpay")};
  for (const auto& [mindex, total] : totals) {
    for (int i : byKey.value(mindex))
      plan << planned(rec, i, QStringLiteral("rpay"), total);
    shownTotals.rows << QVariantList{mindex, total.toString()};
  }
  apply(rec, plan);
  return shownTotals;
}

int ClosingSet::closeRepaidContracts() {
  Rows& rec = rows(QStringLiteral("loan_rec"));
  const int balance = rec.column(QStringLiteral("dcapital"));
  const int flag = rec.column(Flag);
  int closed = 0;
  for (Rows::Row& row : rec.rows) {
    if (!row.current[balance].value<Decimal>().isZero() || row.current[flag].toBool())
      continue;
    row.current[flag] = true;
    ++closed;
  }
  return closed;
}

int ClosingSet::markClosedRows(const QString& table) {
  if (!ClosingTables.contains(table) || table == QStringLiteral("loan_rec"))
    throw std::invalid_argument("not a table of a closed contract's rows: " + table.toStdString());
  Rows& t = rows(table);
  const QSet<QString> closed = closedKeys(m_db);
  const int key = t.column(QStringLiteral("mindex"));
  const int flag = t.column(Flag);
  int marked = 0;
  for (Rows::Row& row : t.rows) {
    if (!closed.contains(row.current[key].toString()) || row.current[flag].toBool())
      continue;
    row.current[flag] = true;
    ++marked;
  }
  return marked;
}

data::ResultTable ClosingSet::contents(const QString& table) {
  const Rows& t = rows(table);
  data::ResultTable result;
  for (const data::Field& f : t.fields)
    result.columns << f.name;
  for (const Rows::Row& row : t.rows) {
    QVariantList values;
    for (const QVariant& v : row.current)
      values << shown(v);
    result.rows << values;
  }
  return result;
}

void ClosingSet::save(const data::ConflictResolver& resolve) {
  struct Plan {
    Rows* table;
    int row;
    QVariantList seen;   // the stored columns the questions were asked against
    QList<int> written;  // columns this save writes
  };
  struct Answer {
    QVariant theirs;
    bool keepMine = true;
  };
  QHash<QString, Answer> answers; // kept across attempts: one question per field and stored value
  QList<Rows*> tables;
  for (const QString& name : ClosingTables)
    if (const auto t = m_tables.find(name); t != m_tables.end())
      tables << t->second.get();

  // Another user may write between the questions and the write; then ask
  // again about what changed, a few times at most.
  for (int attempt = 0; attempt < 3; ++attempt) {
    QList<Plan> plans;
    for (Rows* t : tables) {
      QList<int> changed;
      for (int i = 0; i < t->rows.size(); ++i)
        if (t->isChanged(t->rows[i]))
          changed << i;
      if (changed.isEmpty())
        continue;
      const QHash<qint64, QVariantList> stored = t->stored(m_db, false);
      for (int i : changed) {
        const Rows::Row& row = t->rows[i];
        const auto now = stored.constFind(row.rowno);
        if (now == stored.constEnd())
          rowGone(t->schema->name);
        Plan plan{t, i, *now, {}};
        bool theirs = false;
        for (int c = t->firstWritten; c < t->fields.size() && !theirs; ++c) {
          const data::Field& f = t->fields[c];
          const QVariant& old = row.original[c];
          const QVariant& mine = row.current[c];
          const QVariant& their = (*now)[c];
          if (data::sameValue(f, old, mine))
            continue; // not changed here: the stored value stays, whoever wrote it
          if (data::sameValue(f, old, their) || data::sameValue(f, mine, their)) {
            plan.written << c;
            continue;
          }
          const QString key = QStringLiteral("%1/%2/%3").arg(t->schema->name).arg(row.rowno).arg(c);
          const auto asked = answers.constFind(key);
          if (asked == answers.constEnd() || !data::sameValue(f, asked->theirs, their))
            answers.insert(key, {their, !resolve || resolve({t->schema->name, i, f.name, mine, their})});
          if (answers.value(key).keepMine)
            plan.written << c;
          else
            theirs = true;
        }
        if (theirs)
          plan.written.clear();
        plans << plan;
      }
    }

    data::Transaction transaction(m_db);
    bool stale = false;
    for (Rows* t : tables) {
      if (stale)
        break;
      bool planned = false;
      for (const Plan& p : plans)
        planned = planned || p.table == t;
      if (!planned)
        continue;
      const QHash<qint64, QVariantList> now = t->stored(m_db, true);
      for (const Plan& p : plans) {
        if (p.table != t)
          continue;
        const auto found = now.constFind(t->rows[p.row].rowno);
        if (found == now.constEnd())
          rowGone(t->schema->name);
        for (int c = t->firstWritten; c < t->fields.size() && !stale; ++c)
          stale = !data::sameValue(t->fields[c], p.seen[c], (*found)[c]);
      }
    }
    if (stale)
      continue;
    for (const Plan& p : plans) {
      if (p.written.isEmpty())
        continue;
      const Rows::Row& row = p.table->rows[p.row];
      QStringList sets;
      QVariantList params;
      for (int c : p.written) {
        data::checkStorable(m_db.engine(), p.table->schema->name, p.table->fields[c], row.current[c]);
        sets << data::quoted(p.table->fields[c].name) + QStringLiteral(" = ?");
        params << row.current[c];
      }
      params << row.rowno;
      m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE _rowno = ?")
                    .arg(p.table->schema->storageName(), sets.join(QStringLiteral(", "))),
                params);
    }
    transaction.commit();
    m_tables.clear();
    m_open = false;
    return;
  }
  throw data::DataError(data::DataError::Kind::Conflict,
                        QStringLiteral("ข้อมูลถูกเปลี่ยนโดยผู้ใช้อื่นระหว่างบันทึก กรุณาบันทึกอีกครั้ง"));
}

void ClosingSet::discard() {
  m_tables.clear();
  m_open = false;
}

// The work copy.

namespace {

class WorkCopyLock {
public:
  explicit WorkCopyLock(const QString& path) : m_lock(path + QStringLiteral(".lck")) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!m_lock.tryLock(3000))
      throw platform::FileError(QStringLiteral("แฟ้ม %1 มีผู้ใช้อื่นใช้อยู่ กรุณาลองใหม่").arg(path), path);
  }

private:
  QLockFile m_lock;
};

const data::TableSchema& workCopySchema() { return data::tableSchema(QStringLiteral("loan_date")); }

QList<data::Record> workCopyRows(const QString& path) {
  QList<data::Record> rows;
  if (!QFileInfo::exists(path))
    return rows;
  const platform::tablefile::Contents file = platform::tablefile::read(path);
  const data::TableSchema& schema = workCopySchema();
  for (const data::Record& r : file.records) {
    data::Record row(schema);
    for (const data::Field& f : schema.fields)
      if (file.schema->field(f.name))
        row.setValue(f.name, shown(r.value(f.name)));
    rows << row;
  }
  return rows;
}

} // namespace

QString workCopyPath(const QString& root) { return QDir(root).filePath(QStringLiteral("dbf_w/loan_date.dbf")); }

void emptyWorkCopy(const QString& path) {
  const WorkCopyLock lock(path);
  platform::tablefile::write(path, workCopySchema(), QList<data::Record>());
}

int appendWorkCopyRows(data::Database& db, const QString& path, WorkCopyRows kind, const QDate& date) {
  const WorkCopyLock lock(path);
  QList<data::Record> rows = workCopyRows(path);
  const data::TableSchema& schema = workCopySchema();
  const QList<data::Record> contracts = data::Table(db, QStringLiteral("loan_rec")).select();
  const bool monthEnd = kind == WorkCopyRows::MonthEnd;
  const QDate dated = monthEnd ? QDate(date.year(), date.month(), date.daysInMonth()) : date;
  for (const data::Record& c : contracts) {
    data::Record row(schema);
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
  if (!QFileInfo::exists(path))
    return 0;
  QList<data::Record> rows = workCopyRows(path);
  const QSet<QString> closed = closedKeys(db);
  int marked = 0;
  for (data::Record& row : rows) {
    if (!closed.contains(row.text(QStringLiteral("mindex"))))
      continue;
    row.setValue(QStringLiteral("finish_f"), true);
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
    for (int i : byNumber.value(rentno))
      for (const char* field : {"rid", "mdate", "pv_code"})
        members.setValue(i, QString::fromLatin1(field), c.value(QString::fromLatin1(field)));
  }
  int changed = 0;
  for (int i = 0; i < members.size(); ++i)
    changed += members.isChanged(i) ? 1 : 0;
  data::saveBuffers(db, {&members}, resolve);
  return changed;
}

} // namespace adjustments
