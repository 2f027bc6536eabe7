#include "data/bulk.h"

#include "data/record.h"
#include "data/table.h"
#include "data/value_limits.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QStringEncoder>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace data {

using common::Decimal;

namespace {

constexpr qint64 Powers[] = {1LL,
                             10LL,
                             100LL,
                             1000LL,
                             10000LL,
                             100000LL,
                             1000000LL,
                             10000000LL,
                             100000000LL,
                             1000000000LL,
                             10000000000LL,
                             100000000000LL,
                             1000000000000LL,
                             10000000000000LL,
                             100000000000000LL,
                             1000000000000000LL,
                             10000000000000000LL,
                             100000000000000000LL,
                             1000000000000000000LL};

[[noreturn]] void failed(const QString& message, const QString& detail) {
  throw DataError(DataError::Kind::Failed, message, detail);
}

const QString writeFailed = QStringLiteral("บันทึกข้อมูลไม่สำเร็จ");
const QString readFailed = QStringLiteral("อ่านข้อมูลไม่สำเร็จ");

sqlite3* sqliteHandle(Database& db) {
  const QVariant h = db.sql().driver()->handle();
  if (db.engine() != Engine::Sqlite || !h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
    return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

PGconn* postgresHandle(Database& db) {
  const QVariant h = db.sql().driver()->handle();
  // PGconn is libpq's typedef of struct pg_conn.
  if (db.engine() != Engine::Postgres || !h.isValid() ||
      (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
    return nullptr;
  return *static_cast<PGconn* const*>(h.constData());
}

[[noreturn]] void sqliteFailed(sqlite3* db, const QString& message) {
  const int code = sqlite3_extended_errcode(db);
  const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
  if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
    throw DataError(DataError::Kind::Duplicate, QStringLiteral("มีข้อมูลเลขที่นี้แล้ว"), detail);
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
    throw DataError(DataError::Kind::Locked, QStringLiteral("ข้อมูลกำลังถูกใช้งานโดยผู้ใช้อื่น กรุณาลองใหม่"), detail);
  failed(message, detail);
}

QString postgresError(PGconn* conn, const PGresult* r) {
  const char* text = r ? PQresultErrorMessage(r) : nullptr;
  return QString::fromUtf8(text && *text ? text : PQerrorMessage(conn)).trimmed();
}

// A read or a write that failed on PostgreSQL, with the result that says
// why, if any, and libpq's text: DataError::Unreachable with the data
// layer's message when the session with the server is over (libpq reports
// the connection broken, or the server ended it), Failed with `message`
// otherwise.
[[noreturn]] void postgresFailed(PGconn* conn, const PGresult* r, const QString& message, const QString& detail) {
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  if (PQstatus(conn) == CONNECTION_BAD || (state && isSessionEndedState(QString::fromLatin1(state))))
    throw DataError(DataError::Kind::Unreachable, causeText(DataError::Kind::Unreachable), detail);
  failed(message, detail);
}

[[noreturn]] void postgresReadFailed(PGconn* conn, const PGresult* r, const QString& detail) {
  postgresFailed(conn, r, readFailed, detail);
}

// "-12.30" from units at scale: the text Decimal::toString() gives.
int formatUnits(qint64 units, int scale, char* out) {
  char digits[24];
  unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : units;
  int n = 0;
  do {
    digits[n++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  while (n <= scale)
    digits[n++] = '0';
  int len = 0;
  if (units < 0)
    out[len++] = '-';
  for (int i = n - 1; i >= 0; --i) {
    out[len++] = digits[i];
    if (i == scale && scale > 0)
      out[len++] = '.';
  }
  return len;
}

// "yyyy-MM-dd", and " HH:mm:ss" after it for a time.
int formatDate(const QDate& d, char* out) {
  int y, m, day;
  d.getDate(&y, &m, &day);
  out[0] = char('0' + y / 1000);
  out[1] = char('0' + y / 100 % 10);
  out[2] = char('0' + y / 10 % 10);
  out[3] = char('0' + y % 10);
  out[4] = '-';
  out[5] = char('0' + m / 10);
  out[6] = char('0' + m % 10);
  out[7] = '-';
  out[8] = char('0' + day / 10);
  out[9] = char('0' + day % 10);
  return 10;
}

int formatDateTime(const QDateTime& t, char* out) {
  int len = formatDate(t.date(), out);
  const QTime time = t.time();
  const int parts[] = {time.hour(), time.minute(), time.second()};
  const char separators[] = {' ', ':', ':'};
  for (int i = 0; i < 3; ++i) {
    out[len++] = separators[i];
    out[len++] = char('0' + parts[i] / 10);
    out[len++] = char('0' + parts[i] % 10);
  }
  return len;
}

// A number as SQLite's CAST or PostgreSQL's output gives it: plain digits
// with an optional sign and point; anything else (an exponent) goes through
// the full reader.
Decimal parseNumber(const char* text, int len) {
  const auto parsed = Decimal::parseLatin1(QByteArrayView(text, len));
  if (parsed)
    return *parsed;
  const QString whole = QString::fromLatin1(text, len).trimmed();
  if (whole.isEmpty())
    return Decimal();
  failed(readFailed, QStringLiteral("not a number: ") + whole);
}

QDate parseDate(const char* text, int len) {
  if (len < 10)
    return {};
  auto number = [&](int from, int count) {
    int n = 0;
    for (int i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9')
        return -1;
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  return QDate(number(0, 4), number(5, 2), number(8, 2));
}

} // namespace

// ---------------------------------------------------------------------------
// Writing.

class BulkWriter::Engine {
public:
  virtual ~Engine() = default;
  virtual void empty() = 0;
  // The batch has ended, stored or rolled back. Does not throw.
  virtual void end() {}
  virtual void null() = 0;
  virtual void integer(qint64 value) = 0;
  virtual void logical(bool value) = 0;
  // A number as whole units at the field's scale.
  virtual void number(qint64 units, int scale) = 0;
  // A valid date or time within the years 1 to 9999.
  virtual void date(const QDate& date) = 0;
  virtual void dateTime(const QDateTime& time) = 0;
  virtual void text(const QString& text) = 0;
  virtual void endRow() = 0;
  // Stores every buffered row.
  virtual void flush() = 0;
  // Forgets the buffered rows; the batch is being rolled back.
  virtual void discard() = 0;
};

namespace {

QString insertPrefix(const TableSchema& t) {
  QStringList cols;
  for (const Field& f : t.fields)
    cols << quoted(f.name);
  return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(t.storageName(), cols.join(QStringLiteral(", ")));
}

// SQLite: rows buffered as cells and bound to a statement of 2^k rows, the
// statements prepared once for the writer's life.
class SqliteWriter : public BulkWriter::Engine {
public:
  SqliteWriter(Database& db, sqlite3* handle, const TableSchema& t) : m_db(db), m_handle(handle), m_table(t) {
    m_fields = int(t.fields.size());
    const int limit = sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    while (m_levels > 1 && (1 << (m_levels - 1)) * m_fields > limit)
      --m_levels;
    m_chunk = 1 << (m_levels - 1);
    m_statements.fill(nullptr);
  }
  ~SqliteWriter() override {
    for (sqlite3_stmt* s : m_statements)
      sqlite3_finalize(s);
  }

  void empty() override { m_db.exec(QStringLiteral("DELETE FROM %1").arg(m_table.storageName())); }
  void end() override {
    // A cache left larger costs only memory: a failure here is not the batch's.
    // Inside a caller's transaction it stays raised until the next batch
    // ends outside one: shrinking it there would push the transaction's
    // changed pages out to the file.
    if (m_cacheRaised && sqlite3_get_autocommit(m_handle) != 0)
      sqlite3_exec(m_handle, (cachePragma() + " = " + QByteArray::number(m_cacheSize)).constData(),
                   nullptr, nullptr, nullptr);
    if (sqlite3_get_autocommit(m_handle) != 0)
      m_cacheRaised = false;
    m_batchRows = 0;
  }
  void null() override { m_cells.push_back(Cell::of(Cell::Null, qint64(0))); }
  void integer(qint64 value) override { m_cells.push_back(Cell::of(Cell::Int, value)); }
  void logical(bool value) override { integer(value ? 1 : 0); }
  void number(qint64 units, int scale) override {
    const qint64 unit = Powers[scale];
    // Money's scale divides by a constant, far cheaper than by a variable.
    const qint64 whole = scale == 2 ? units / 100 : units / unit;
    // A number column turns whole-valued text into an integer itself; the
    // integer bound directly is the same stored value.
    if (whole * unit == units) {
      integer(whole);
      return;
    }
    const auto magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    if (magnitude < (1ULL << 53)) {
      // The one place a decimal becomes a double, and exactly so: the units
      // (below 2^53) and the power of ten (10^18 at most; up to 10^22 they
      // are exact) are exact doubles, and IEEE division rounds correctly,
      // so the quotient is the double nearest the decimal: the REAL that a
      // correct reading of its text stores.
      m_cells.push_back(Cell::of(Cell::Real, double(units) / double(unit)));
      return;
    }
    char digits[32];
    ascii(digits, formatUnits(units, scale, digits));
  }
  void date(const QDate& d) override {
    char digits[16];
    ascii(digits, formatDate(d, digits));
  }
  void dateTime(const QDateTime& t) override {
    char digits[24];
    ascii(digits, formatDateTime(t, digits));
  }
  void text(const QString& text) override {
    // UTF-8, the database's own encoding, spares SQLite a conversion.
    const size_t at = m_bytes.size();
    m_bytes.resize(at + size_t(text.size()) * 3);
    char* out = m_bytes.data() + at;
    char* end = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(out, text);
    m_bytes.resize(at + size_t(end - out));
    m_cells.push_back(Cell::text(at, int(end - out)));
  }
  void endRow() override {
    if (++m_buffered == m_chunk)
      flush();
  }
  void flush() override {
    // A long batch touches more pages than the default page cache holds;
    // spilling them to the file and reading them back would cost more than
    // the rows themselves. The cache is raised for the batch only, once the
    // batch becomes long.
    const bool becomesLong = m_batchRows < LongBatch && m_batchRows + m_buffered >= LongBatch;
    m_batchRows += m_buffered;
    if (becomesLong && !m_cacheRaised && !journalOff()) {
      m_cacheSize = pragmaValue(cachePragma().constData());
      // A cache the caller made larger already is left as it is, never shrunk.
      const qint64 kib = m_cacheSize < 0 ? -m_cacheSize : m_cacheSize * pragmaValue("PRAGMA page_size") / 1024;
      if (kib < RaisedCacheKiB) {
        pragma(cachePragma() + " = -" + QByteArray::number(RaisedCacheKiB));
        m_cacheRaised = true;
      }
    }
    int row = 0;
    for (int level = m_levels - 1; level >= 0; --level)
      while (m_buffered - row >= (1 << level)) {
        execute(level, row);
        row += 1 << level;
      }
    discard();
  }
  void discard() override {
    m_cells.clear();
    m_bytes.clear();
    m_buffered = 0;
  }

private:
  struct Cell {
    enum Kind : quint8 { Null, Int, Real, Text8 } kind;
    int len; // of a text
    union {
      qint64 value;
      double real;
      size_t offset; // of a text in m_bytes
    };
    static Cell of(Kind kind, qint64 v) {
      Cell c{kind, 0, {}};
      c.value = v;
      return c;
    }
    static Cell of(Kind kind, double v) {
      Cell c{kind, 0, {}};
      c.real = v;
      return c;
    }
    static Cell text(size_t offset, int len) {
      Cell c{Text8, len, {}};
      c.offset = offset;
      return c;
    }
  };
  static constexpr int LongBatch = 4096;
  static constexpr qint64 RaisedCacheKiB = 65536;

  // The cache of the database the table lies in: a session's own table lies
  // in the temporary one, whose cache is its own.
  QByteArray cachePragma() const {
    return m_table.sessionPrivate ? QByteArrayLiteral("PRAGMA temp.cache_size") : QByteArrayLiteral("PRAGMA cache_size");
  }
  // A database without a journal (a scratch file) writes a spilled page
  // once, as its commit would: a larger cache would only cost memory.
  bool journalOff() {
    sqlite3_stmt* s = nullptr;
    bool off = false;
    if (sqlite3_prepare_v2(m_handle, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      off = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "off") == 0;
    sqlite3_finalize(s);
    return off;
  }
  void ascii(const char* text, int len) {
    m_cells.push_back(Cell::text(m_bytes.size(), len));
    m_bytes.insert(m_bytes.end(), text, text + len);
  }
  void pragma(const QByteArray& sql) {
    if (sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
      sqliteFailed(m_handle, writeFailed);
  }
  // The value a reading pragma gives; 0 when it gives none.
  qint64 pragmaValue(const char* sql) {
    sqlite3_stmt* s = nullptr;
    qint64 value = 0;
    if (sqlite3_prepare_v2(m_handle, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
  }

  sqlite3_stmt* statement(int level) {
    sqlite3_stmt*& s = m_statements[size_t(level)];
    if (!s) {
      QStringList marks;
      for (int i = 0; i < m_fields; ++i)
        marks << QStringLiteral("?");
      const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
      QStringList rows;
      for (int i = 0; i < (1 << level); ++i)
        rows << row;
      const QByteArray sql = (insertPrefix(m_table) + rows.join(QLatin1Char(','))).toUtf8();
      if (sqlite3_prepare_v3(m_handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
          SQLITE_OK)
        sqliteFailed(m_handle, writeFailed);
    }
    return s;
  }

  void execute(int level, int firstRow) {
    sqlite3_stmt* s = statement(level);
    sqlite3_reset(s);
    const int count = (1 << level) * m_fields;
    const Cell* cells = m_cells.data() + size_t(firstRow) * size_t(m_fields);
    for (int p = 0; p < count; ++p) {
      const Cell& c = cells[p];
      int rc = SQLITE_OK;
      switch (c.kind) {
      case Cell::Null:
        rc = sqlite3_bind_null(s, p + 1);
        break;
      case Cell::Int:
        rc = sqlite3_bind_int64(s, p + 1, c.value);
        break;
      case Cell::Real:
        rc = sqlite3_bind_double(s, p + 1, c.real);
        break;
      case Cell::Text8:
        rc = sqlite3_bind_text(s, p + 1, m_bytes.data() + c.offset, c.len, SQLITE_STATIC);
        break;
      }
      if (rc != SQLITE_OK)
        sqliteFailed(m_handle, writeFailed);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
      sqliteFailed(m_handle, writeFailed);
  }

  Database& m_db;
  sqlite3* m_handle;
  const TableSchema& m_table;
  int m_fields = 0;
  int m_levels = 6; // statements of 1, 2, 4 … 32 rows
  int m_chunk = 32;
  int m_buffered = 0;
  qint64 m_batchRows = 0;
  bool m_cacheRaised = false;
  qint64 m_cacheSize = -2000;
  std::array<sqlite3_stmt*, 6> m_statements;
  std::vector<Cell> m_cells;
  std::vector<char> m_bytes;
};

// PostgreSQL: rows in COPY's binary form, sent in pieces of about a
// megabyte. The server takes numbers, dates and times in their own binary
// form without parsing any text.
class PostgresWriter : public BulkWriter::Engine {
public:
  PostgresWriter(Database& db, const TableSchema& t) : m_db(db), m_table(t) {
    QStringList cols;
    for (const Field& f : t.fields)
      cols << quoted(f.name);
    m_copy = copyStatement(cols);
    m_fields = quint16(t.fields.size());
    m_given.assign(m_fields, false);
  }

  void empty() override {
    // TRUNCATE gives the table new files and changes the catalog, which for
    // a session's own table, most often holding one contract's card, costs
    // the server more than the rows. Deleted rows keep their room until a
    // TRUNCATE, done once that many rows were written since the last.
    if (m_table.sessionPrivate && m_rowsSinceTruncate < DeleteBelowRows) {
      m_db.exec(QStringLiteral("DELETE FROM %1").arg(m_table.storageName()));
      return;
    }
    m_db.exec(QStringLiteral("TRUNCATE %1").arg(m_table.storageName()));
    m_rowsSinceTruncate = 0;
  }
  void null() override {
    // Only a date or time column has NULL for its default.
    const FieldType type = m_table.fields[startValue()].type;
    if (type != FieldType::Date && type != FieldType::DateTime)
      given();
    put32(-1);
  }
  void integer(qint64 v) override { // BIGINT
    startValue();
    if (v != 0)
      given();
    put32(8);
    put64(v);
  }
  void logical(bool v) override { // INTEGER
    startValue();
    if (v)
      given();
    put32(4);
    put32(v ? 1 : 0);
  }
  void number(qint64 units, int scale) override {
    // NUMERIC: base-10000 digits, most significant first, the weight of the
    // first (in powers of 10000), the sign and the scale shown. The units
    // are aligned to a whole digit's worth of decimals first.
    const int groups = (scale + 3) / 4;
    const unsigned long long own =
        units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    const auto pad = static_cast<unsigned long long>(Powers[groups * 4 - scale]);
    quint16 digits[12];
    int n = 0; // digits[0] is the least significant
    unsigned long long aligned = 0;
    if (!__builtin_mul_overflow(own, pad, &aligned)) {
      // 64-bit division where it suffices: the 128-bit one is a library call.
      for (; aligned; aligned /= 10000)
        digits[n++] = quint16(aligned % 10000);
    } else {
      for (unsigned __int128 wide = static_cast<unsigned __int128>(own) * pad; wide; wide /= 10000)
        digits[n++] = quint16(wide % 10000);
    }
    int low = 0;
    while (low < n && digits[low] == 0)
      ++low;
    startValue();
    // Zero at the field's scale is what the column's default gives.
    if (n > 0)
      given();
    char* at = m_buffer.room(12 + 2 * size_t(n - low));
    put32(at, 8 + 2 * (n - low));
    put16(at + 4, quint16(n - low));
    put16(at + 6, quint16(n == 0 ? 0 : n - 1 - groups));
    put16(at + 8, units < 0 ? 0x4000 : 0);
    put16(at + 10, quint16(scale));
    at += 12;
    for (int i = n - 1; i >= low; --i, at += 2)
      put16(at, digits[i]);
  }
  void date(const QDate& d) override { // days from 2000-01-01
    startValue();
    given();
    put32(4);
    put32(qint32(d.toJulianDay() - PostgresEpoch));
  }
  void dateTime(const QDateTime& t) override { // TIMESTAMP(0): microseconds from 2000-01-01
    startValue();
    given();
    put32(8);
    const qint64 seconds = (t.date().toJulianDay() - PostgresEpoch) * 86400 + t.time().msecsSinceStartOfDay() / 1000;
    put64(seconds * 1000000);
  }
  void text(const QString& text) override {
    startValue();
    if (!text.isEmpty())
      given();
    const size_t most = 4 + size_t(text.size()) * 3;
    char* at = m_buffer.room(most);
    char* end = QStringEncoder(QStringEncoder::Utf8).appendToBuffer(at + 4, text);
    m_buffer.size -= most - size_t(end - at);
    put32(at, qint32(end - at - 4));
  }
  void endRow() override {
    m_rowStarted = false;
    ++m_rowsSinceTruncate;
    if (m_buffer.size >= (1 << 20))
      flush();
  }
  // Each piece is a COPY of its own, so that writers of several tables can
  // take turns on one connection.
  void flush() override {
    if (m_buffer.size == 0)
      return;
    const QByteArray copy = leaveOutDefaults();
    // The connection's own: one opened again since the writer was made
    // has another.
    PGconn* conn = postgresHandle(m_db);
    if (!conn)
      failed(writeFailed, QStringLiteral("the connection gives no engine handle"));
    {
      const std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn, copy.constData()), &PQclear);
      if (PQresultStatus(r.get()) != PGRES_COPY_IN)
        postgresFailed(conn, r.get(), writeFailed, postgresError(conn, r.get()));
    }
    // The signature, no flags, no header extension; the rows; the end mark.
    static const char header[] = "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0";
    static const char trailer[] = {'\xff', '\xff'};
    const bool sent = PQputCopyData(conn, header, sizeof header - 1) == 1 &&
                      PQputCopyData(conn, m_buffer.data.get(), int(m_buffer.size)) == 1 &&
                      PQputCopyData(conn, trailer, sizeof trailer) == 1;
    m_buffer.size = 0;
    PQputCopyEnd(conn, sent ? nullptr : "not sent");
    finishCopy(conn);
    if (!sent)
      postgresFailed(conn, nullptr, writeFailed, postgresError(conn, nullptr));
  }
  void discard() override {
    m_buffer.size = 0;
    m_rowStarted = false;
    m_given.assign(m_fields, false);
  }

private:
  static constexpr qint64 PostgresEpoch = 2451545; // the Julian day of 2000-01-01
  static constexpr qint64 DeleteBelowRows = 5000;

  // The position of the value in its row.
  int startValue() {
    if (!m_rowStarted) {
      put16(m_fields);
      m_value = 0;
    }
    m_rowStarted = true;
    return m_value++;
  }
  // The current value is not its column's default.
  void given() { m_given[size_t(m_value - 1)] = true; }

  QByteArray copyStatement(const QStringList& columns) const {
    return QStringLiteral("COPY %1 (%2) FROM STDIN (FORMAT binary)")
        .arg(m_table.storageName(), columns.join(QStringLiteral(", ")))
        .toUtf8();
  }
  // The server spends much of a row on its values: a column that holds its
  // default in every buffered row is left out of the COPY, and the server
  // fills in that same default. Returns the COPY for the columns kept, the
  // buffer rewritten to them; the buffer is kept for the next rows.
  QByteArray leaveOutDefaults() {
    std::vector<bool> keep = std::exchange(m_given, std::vector<bool>(m_fields, false));
    // A COPY names one column at least.
    keep[0] = true;
    QStringList kept;
    for (int i = 0; i < m_fields; ++i)
      if (keep[size_t(i)])
        kept << quoted(m_table.fields[i].name);
    if (kept.size() == m_fields)
      return m_copy;
    // A row is its count of values, then each value's length (-1 for NULL)
    // and bytes.
    const char* in = m_buffer.data.get();
    const char* end = in + m_buffer.size;
    char* out = m_buffer.data.get();
    while (in < end) {
      in += 2;
      put16(out, quint16(kept.size()));
      out += 2;
      for (int i = 0; i < m_fields; ++i) {
        const qint32 len = get32(in);
        const size_t bytes = 4 + size_t(len < 0 ? 0 : len);
        if (keep[size_t(i)]) {
          std::memmove(out, in, bytes);
          out += bytes;
        }
        in += bytes;
      }
    }
    m_buffer.size = size_t(out - m_buffer.data.get());
    return copyStatement(kept);
  }
  static qint32 get32(const char* at) {
    return qint32(quint32(quint8(at[0])) << 24 | quint32(quint8(at[1])) << 16 | quint32(quint8(at[2])) << 8 |
                  quint32(quint8(at[3])));
  }
  // A growing buffer written in place: appending to a QByteArray piece by
  // piece cost more than encoding the values.
  struct Bytes {
    std::unique_ptr<char[]> data;
    size_t size = 0, capacity = 0;
    char* room(size_t n) {
      if (size + n > capacity) {
        capacity = std::max(capacity * 2, size + n + (1 << 16));
        auto larger = std::make_unique<char[]>(capacity);
        // memcpy from the empty buffer's null pointer is undefined even for 0 bytes.
        if (size > 0)
          std::memcpy(larger.get(), data.get(), size);
        data = std::move(larger);
      }
      char* at = data.get() + size;
      size += n;
      return at;
    }
  };
  static void put16(char* at, quint16 v) {
    at[0] = char(v >> 8);
    at[1] = char(v);
  }
  static void put32(char* at, qint32 v) {
    const auto u = quint32(v);
    at[0] = char(u >> 24);
    at[1] = char(u >> 16);
    at[2] = char(u >> 8);
    at[3] = char(u);
  }
  void put16(quint16 v) { put16(m_buffer.room(2), v); }
  void put32(qint32 v) { put32(m_buffer.room(4), v); }
  void put64(qint64 v) {
    char* at = m_buffer.room(8);
    put32(at, qint32(quint64(v) >> 32));
    put32(at + 4, qint32(quint64(v) & 0xffffffffU));
  }
  static void finishCopy(PGconn* conn) {
    // The first result that failed says why.
    std::unique_ptr<PGresult, decltype(&PQclear)> refused(nullptr, &PQclear);
    while (PGresult* r = PQgetResult(conn)) {
      if (PQresultStatus(r) != PGRES_COMMAND_OK && !refused)
        refused.reset(r);
      else
        PQclear(r);
    }
    if (!refused)
      return;
    const QString error = postgresError(conn, refused.get());
    const char* state = PQresultErrorField(refused.get(), PG_DIAG_SQLSTATE);
    if (state && qstrcmp(state, "23505") == 0)
      throw DataError(DataError::Kind::Duplicate, QStringLiteral("มีข้อมูลเลขที่นี้แล้ว"), error);
    postgresFailed(conn, refused.get(), writeFailed, error);
  }

  Database& m_db;
  const TableSchema& m_table;
  QByteArray m_copy;
  Bytes m_buffer;
  quint16 m_fields = 0;
  bool m_rowStarted = false;
  int m_value = 0;            // values of the current row so far
  std::vector<bool> m_given;  // of each field: a buffered row holds another value than its default
  // Rows written (kept or not) since this writer last truncated the table;
  // at first as if the table were full.
  qint64 m_rowsSinceTruncate = DeleteBelowRows;
};

} // namespace

BulkWriter::BulkWriter(Database& db, const TableSchema& table) : m_db(db), m_table(table) {
  if (sqlite3* h = sqliteHandle(db))
    m_engine = std::make_unique<SqliteWriter>(db, h, table);
  else if (postgresHandle(db))
    m_engine = std::make_unique<PostgresWriter>(db, table);
  else
    failed(writeFailed, QStringLiteral("the connection gives no engine handle"));
}

BulkWriter::~BulkWriter() {
  try {
    rollback();
  } catch (...) {
    // A destructor must not throw; the transaction's own end rolls back.
  }
}

void BulkWriter::begin(bool emptyFirst) {
  rollback();
  m_batch.emplace(m_db, m_table.sessionPrivate ? Transaction::Start::Deferred : Transaction::Start::Immediate);
  try {
    if (emptyFirst)
      m_engine->empty();
  } catch (const DataError& e) {
    fail(e);
  }
}

void BulkWriter::fail(const DataError& error) {
  // The rollback then sends nothing on the ended session.
  m_db.leaveLostBy(error);
  rollback();
  throw error;
}

const Field& BulkWriter::nextField() {
  if (!m_batch)
    failed(writeFailed, QStringLiteral("no batch is open"));
  if (m_field >= m_table.fields.size())
    fail(DataError(DataError::Kind::Failed, writeFailed,
                   QStringLiteral("more values than the fields of %1").arg(m_table.name)));
  return m_table.fields[m_field++];
}

namespace {

[[noreturn]] void wrongType(const TableSchema& table, const Field& field) {
  throw DataError(DataError::Kind::BadValue, QStringLiteral("ค่าของช่อง %1 ไม่ถูกต้อง").arg(field.name),
                  QStringLiteral("a value of another type for %1.%2").arg(table.name, field.name));
}

bool canonicalText(const Field& field, const QString& text) {
  if (field.type == FieldType::Text && text.size() > field.width)
    return false;
  return field.type == FieldType::Memo || text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace());
}

} // namespace

BulkWriter& BulkWriter::operator<<(const QString& value) {
  const Field& f = nextField();
  try {
    if (f.type != FieldType::Text && f.type != FieldType::Memo)
      wrongType(m_table, f);
    const QString text = canonicalText(f, value) ? value : normalize(f, value).toString();
    if (text.contains(QChar(0)))
      checkStorable(m_db.engine(), m_table.name, f, text);
    m_engine->text(text);
  } catch (const DataError& e) {
    fail(e);
  }
  return *this;
}

BulkWriter& BulkWriter::operator<<(const Decimal& value) {
  const Field& f = nextField();
  try {
    if (f.type != FieldType::Decimal)
      wrongType(m_table, f);
    if (value.isZero()) {
      m_engine->number(0, f.decimals);
      return *this;
    }
    qint64 units = 0;
    try {
      if (value.scale() <= f.decimals && f.decimals <= 18) {
        // The mantissa as it stands, padded to the field's scale: no division.
        const qint64 own = value.toUnits(value.scale(), common::Round::Exact);
        const qint64 factor = Powers[f.decimals - value.scale()];
        if (__builtin_mul_overflow(own, factor, &units))
          throw common::DecimalError("beyond 64-bit units");
      } else {
        units = value.toUnits(f.decimals, common::Round::Exact);
      }
    } catch (const common::DecimalError&) {
      // Inexact at the field's scale, or beyond 64 bits: the generic
      // reading refuses it with its own message.
      (void)normalize(f, QVariant::fromValue(value));
      throw DataError(DataError::Kind::BadValue, QStringLiteral("ค่าของช่อง %1 ไม่ถูกต้อง").arg(f.name),
                      value.toString());
    }
    const auto magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    if (f.width > 0 && f.width <= 18 && magnitude >= static_cast<unsigned long long>(Powers[f.width]))
      (void)normalize(f, QVariant::fromValue(value)); // throws: wider than the field
    if (magnitude >= static_cast<unsigned long long>(Powers[SqliteExactDigits]))
      checkStorable(m_db.engine(), m_table.name, f, QVariant::fromValue(Decimal::fromUnits(units, f.decimals)));
    m_engine->number(units, f.decimals);
  } catch (const DataError& e) {
    fail(e);
  }
  return *this;
}

BulkWriter& BulkWriter::operator<<(qint64 value) {
  const Field& f = nextField();
  if (f.type != FieldType::Integer) {
    try {
      wrongType(m_table, f);
    } catch (const DataError& e) {
      fail(e);
    }
  }
  m_engine->integer(value);
  return *this;
}

BulkWriter& BulkWriter::operator<<(bool value) {
  const Field& f = nextField();
  if (f.type != FieldType::Logical) {
    try {
      wrongType(m_table, f);
    } catch (const DataError& e) {
      fail(e);
    }
  }
  m_engine->logical(value);
  return *this;
}

BulkWriter& BulkWriter::operator<<(const QDate& value) {
  const Field& f = nextField();
  try {
    if (f.type != FieldType::Date)
      wrongType(m_table, f);
    if (!value.isValid()) {
      m_engine->null();
      return *this;
    }
    if (value.year() < 1 || value.year() > 9999)
      checkStorable(m_db.engine(), m_table.name, f, value);
    m_engine->date(value);
  } catch (const DataError& e) {
    fail(e);
  }
  return *this;
}

BulkWriter& BulkWriter::operator<<(const QDateTime& value) {
  const Field& f = nextField();
  try {
    if (f.type != FieldType::DateTime)
      wrongType(m_table, f);
    if (!value.isValid()) {
      m_engine->null();
      return *this;
    }
    if (value.date().year() < 1 || value.date().year() > 9999)
      checkStorable(m_db.engine(), m_table.name, f, value);
    m_engine->dateTime(value);
  } catch (const DataError& e) {
    fail(e);
  }
  return *this;
}

void BulkWriter::endRow() {
  if (m_field != m_table.fields.size())
    fail(DataError(DataError::Kind::Failed, writeFailed,
                   QStringLiteral("%1 of the %2 values of a %3 row").arg(m_field).arg(m_table.fields.size()).arg(m_table.name)));
  m_field = 0;
  try {
    m_engine->endRow();
  } catch (const DataError& e) {
    fail(e);
  }
  ++m_rows;
}

qint64 BulkWriter::commit() {
  if (!m_batch)
    return 0;
  if (m_field != 0)
    fail(DataError(DataError::Kind::Failed, writeFailed, QStringLiteral("a row was left unfinished")));
  try {
    m_engine->flush();
    m_batch->commit();
  } catch (const DataError& e) {
    fail(e);
  }
  m_batch.reset();
  m_engine->end();
  const qint64 rows = m_rows;
  m_rows = 0;
  return rows;
}

void BulkWriter::rollback() {
  m_engine->discard();
  m_engine->end();
  m_field = 0;
  m_rows = 0;
  if (!m_batch)
    return;
  try {
    m_batch->rollback();
  } catch (...) {
    m_batch.reset();
    throw;
  }
  m_batch.reset();
}

// ---------------------------------------------------------------------------
// Reading.

class FastQuery::Engine {
public:
  virtual ~Engine() = default;
  virtual void bind(int index, const QByteArray& utf8) = 0;
  virtual void bind(int index, qint64 value) = 0;
  virtual void exec() = 0;
  virtual bool next() = 0;
  // The raw column: null, or its bytes as UTF-8 text.
  virtual bool isNull(int column) const = 0;
  virtual std::pair<const char*, int> bytes(int column) const = 0;
  virtual QString text(int column) const = 0;
  virtual qint64 integer(int column) const = 0;
  // A number column at the given scale, when the engine can hand it over
  // exactly without text.
  virtual std::optional<Decimal> number(int column, int scale) const { return std::nullopt; }
  virtual void finish() = 0;
  // The connection the statement was prepared on is gone: lets go of the
  // rows without using that connection, which is never used again.
  virtual void forsake() = 0;
  // Prepares the statement again on the database's current connection,
  // after forsake(); the bound parameters stay. Throws DataError.
  virtual void prepareAgain(Database& db) = 0;
};

namespace {

[[noreturn]] void noEngineHandle() { failed(readFailed, QStringLiteral("the connection gives no engine handle")); }

class SqliteQuery : public FastQuery::Engine {
public:
  SqliteQuery(sqlite3* handle, const QString& statement) : m_handle(handle) {
    const QByteArray sql = statement.toUtf8();
    if (sqlite3_prepare_v3(handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
        SQLITE_OK)
      sqliteFailed(handle, readFailed);
  }
  ~SqliteQuery() override { sqlite3_finalize(m_stmt); }

  // The embedded database's connection is never opened again: none of its
  // failures leaves it lost.
  void forsake() override {}
  void prepareAgain(Database&) override {
    failed(readFailed, QStringLiteral("an embedded database's connection is never opened again"));
  }

  void bind(int index, const QByteArray& utf8) override {
    sqlite3_reset(m_stmt);
    if (sqlite3_bind_text(m_stmt, index + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
      sqliteFailed(m_handle, readFailed);
  }
  void bind(int index, qint64 value) override {
    sqlite3_reset(m_stmt);
    if (sqlite3_bind_int64(m_stmt, index + 1, value) != SQLITE_OK)
      sqliteFailed(m_handle, readFailed);
  }
  void exec() override { sqlite3_reset(m_stmt); }
  bool next() override {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
      return true;
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
      sqliteFailed(m_handle, readFailed);
    return false;
  }
  bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
  std::pair<const char*, int> bytes(int column) const override {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return {text, sqlite3_column_bytes(m_stmt, column)};
  }
  QString text(int column) const override {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
  }
  std::optional<Decimal> number(int column, int scale) const override {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
      return Decimal(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT: {
      // A number column holds a fraction as the double nearest to it. The
      // units at the field's scale are exact when they give that double back.
      const double x = sqlite3_column_double(m_stmt, column);
      if (scale < 0 || scale > 15 || !(std::abs(x) < 1e15))
        return std::nullopt;
      const double scaled = x * double(Powers[scale]);
      const qint64 units = std::llround(scaled);
      if (double(units) / double(Powers[scale]) != x)
        return std::nullopt;
      return Decimal::fromUnits(units, scale);
    }
    default:
      return std::nullopt;
    }
  }
  qint64 integer(int column) const override { return sqlite3_column_int64(m_stmt, column); }
  void finish() override { sqlite3_reset(m_stmt); }

private:
  sqlite3* m_handle;
  sqlite3_stmt* m_stmt = nullptr;
};

class PostgresQuery : public FastQuery::Engine {
public:
  PostgresQuery(PGconn* conn, const QString& statement) : m_conn(conn) {
    static QAtomicInteger<int> counter;
    m_name = QByteArrayLiteral("loan_fast_") + QByteArray::number(counter.fetchAndAddRelaxed(1));
    QString sql;
    int n = 0;
    bool quoted = false;
    for (const QChar c : statement) {
      if (c == QLatin1Char('\''))
        quoted = !quoted;
      if (c == QLatin1Char('?') && !quoted)
        sql += QLatin1Char('$') + QString::number(++n);
      else
        sql += c;
    }
    m_values.resize(size_t(n));
    m_sql = sql.toUtf8();
    prepareOn(conn);
  }
  ~PostgresQuery() override {
    finish();
    if (!m_conn)
      return;
    const QByteArray sql = "DEALLOCATE " + m_name;
    PQclear(PQexec(m_conn, sql.constData()));
  }

  // The rows are the client's own; the connection may be freed already.
  void forsake() override {
    finish();
    m_conn = nullptr;
  }
  void prepareAgain(Database& db) override {
    PGconn* conn = postgresHandle(db);
    if (!conn)
      noEngineHandle();
    // The statement's name is free on a new connection.
    prepareOn(conn);
    m_conn = conn;
  }

  void bind(int index, const QByteArray& utf8) override { at(index) = utf8; }
  void bind(int index, qint64 value) override { at(index) = QByteArray::number(value); }
  void exec() override {
    finish();
    std::vector<const char*> values = pointers();
    if (PQsendQueryPrepared(m_conn, m_name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0) != 1)
      postgresReadFailed(m_conn, nullptr, postgresError(m_conn, nullptr));
    collect();
    check();
  }
  std::optional<QByteArray>& at(int index) {
    if (index < 0 || size_t(index) >= m_values.size())
      failed(readFailed, QStringLiteral("the statement has no parameter %1").arg(index + 1));
    return m_values[size_t(index)];
  }
  bool send() {
    std::vector<const char*> values = pointers();
    return PQsendQueryPrepared(m_conn, m_name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0) ==
           1;
  }
  // Takes every result of the statement sent: one, or one per row when
  // the connection is still in the single-row mode Qt's driver last set.
  void collect() {
    finish();
    while (PGresult* r = PQgetResult(m_conn))
      m_results.push_back(r);
  }
  void check() {
    for (PGresult* r : m_results) {
      const ExecStatusType status = PQresultStatus(r);
      if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE)
        postgresReadFailed(m_conn, r, postgresError(m_conn, r));
    }
    if (m_results.empty())
      postgresReadFailed(m_conn, nullptr, postgresError(m_conn, nullptr));
  }
  bool next() override {
    while (m_result < m_results.size()) {
      if (m_row + 1 < PQntuples(m_results[m_result])) {
        ++m_row;
        return true;
      }
      ++m_result;
      m_row = -1;
    }
    return false;
  }
  bool isNull(int column) const override { return PQgetisnull(current(), m_row, column); }
  std::pair<const char*, int> bytes(int column) const override {
    return {PQgetvalue(current(), m_row, column), PQgetlength(current(), m_row, column)};
  }
  QString text(int column) const override {
    return QString::fromUtf8(PQgetvalue(current(), m_row, column), PQgetlength(current(), m_row, column));
  }
  qint64 integer(int column) const override {
    const auto [text, len] = bytes(column);
    qint64 v = 0;
    std::from_chars(text, text + len, v);
    return v;
  }
  void finish() override {
    for (PGresult* r : m_results)
      PQclear(r);
    m_results.clear();
    m_result = 0;
    m_row = -1;
  }

  PGconn* connection() const { return m_conn; }

private:
  void prepareOn(PGconn* conn) {
    const std::unique_ptr<PGresult, decltype(&PQclear)> r(
        PQprepare(conn, m_name.constData(), m_sql.constData(), int(m_values.size()), nullptr), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
      postgresReadFailed(conn, r.get(), postgresError(conn, r.get()));
  }

  std::vector<const char*> pointers() const {
    std::vector<const char*> v;
    for (const std::optional<QByteArray>& value : m_values)
      v.push_back(value ? value->constData() : nullptr);
    return v;
  }

  PGconn* m_conn; // null once the connection is gone, until prepared again
  QByteArray m_name;
  QByteArray m_sql;
  std::vector<std::optional<QByteArray>> m_values;
  PGresult* current() const { return m_results[m_result]; }

  std::vector<PGresult*> m_results;
  size_t m_result = 0; // the result holding the current row
  int m_row = -1;
};

// Runs the statements of one connection in one round trip.
void execPipelined(const std::vector<PostgresQuery*>& pg) {
  PGconn* conn = pg.front()->connection();
  if (PQenterPipelineMode(conn) != 1) {
    // Qt's driver can leave the end of a query it has finished unread.
    while (PGresult* left = PQgetResult(conn))
      PQclear(left);
    if (PQenterPipelineMode(conn) != 1)
      postgresReadFailed(conn, nullptr, QStringLiteral("the connection is busy: ") + postgresError(conn, nullptr));
  }
  QString error;
  size_t sent = 0;
  for (PostgresQuery* q : pg) {
    if (!q->send()) {
      error = QString::fromUtf8(PQerrorMessage(conn));
      break;
    }
    ++sent;
  }
  if (PQpipelineSync(conn) != 1 && error.isEmpty())
    error = QString::fromUtf8(PQerrorMessage(conn));
  // Each statement's results end with a null result.
  for (size_t i = 0; i < sent; ++i)
    pg[i]->collect();
  PQclear(PQgetResult(conn)); // the pipeline's sync
  PQexitPipelineMode(conn);
  if (!error.isEmpty())
    postgresReadFailed(conn, nullptr, error);
  for (PostgresQuery* q : pg)
    q->check();
}

} // namespace

FastQuery::FastQuery(Database& db, const QString& statement) : m_db(db) {
  m_db.ensureConnected();
  m_prepared = m_db.reopenCount();
  try {
    if (sqlite3* h = sqliteHandle(db))
      m_engine = std::make_unique<SqliteQuery>(h, statement);
    else if (PGconn* c = postgresHandle(db))
      m_engine = std::make_unique<PostgresQuery>(c, statement);
    else
      noEngineHandle();
  } catch (const DataError& e) {
    fail(e);
  }
}

FastQuery::~FastQuery() {
  if (preparedOnOldConnection())
    m_engine->forsake();
}

void FastQuery::onCurrentConnection() {
  if (!preparedOnOldConnection())
    return;
  m_db.ensureConnected();
  if (m_prepared == m_db.reopenCount())
    return;
  m_engine->forsake();
  try {
    m_engine->prepareAgain(m_db);
  } catch (const DataError& e) {
    fail(e);
  }
  m_prepared = m_db.reopenCount();
}

void FastQuery::fail(const DataError& error) {
  m_db.leaveLostBy(error);
  throw error;
}

void FastQuery::bind(int index, const QString& text) { m_engine->bind(index, text.toUtf8()); }

void FastQuery::bind(int index, const QDate& date) {
  char text[16];
  const int len = date.isValid() ? formatDate(date, text) : 0;
  m_engine->bind(index, QByteArray(text, len));
}

void FastQuery::bind(int index, qint64 whole) { m_engine->bind(index, whole); }

void FastQuery::exec() {
  onCurrentConnection();
  try {
    m_engine->exec();
  } catch (const DataError& e) {
    fail(e);
  }
}

void FastQuery::execAll(std::initializer_list<FastQuery*> queries) {
  std::vector<PostgresQuery*> pg;
  for (FastQuery* q : queries)
    if (auto* p = dynamic_cast<PostgresQuery*>(q->m_engine.get()))
      pg.push_back(p);
  if (pg.size() != queries.size() || pg.empty()) {
    for (FastQuery* q : queries)
      q->exec();
    return;
  }
  for (FastQuery* q : queries)
    q->onCurrentConnection();
  try {
    execPipelined(pg);
  } catch (const DataError& e) {
    (*queries.begin())->fail(e);
  }
}

bool FastQuery::next() { return m_engine->next(); }

void FastQuery::finish() { m_engine->finish(); }

QString FastQuery::text(int column) const { return m_engine->isNull(column) ? QString() : m_engine->text(column); }

QByteArrayView FastQuery::bytes(int column) const {
  if (m_engine->isNull(column))
    return {};
  const auto [text, len] = m_engine->bytes(column);
  return {text, len};
}

Decimal FastQuery::decimal(int column, int scale) const {
  if (m_engine->isNull(column))
    return Decimal();
  if (const std::optional<Decimal> exact = m_engine->number(column, scale))
    return *exact;
  const auto [text, len] = m_engine->bytes(column);
  return parseNumber(text, len);
}

QDate FastQuery::date(int column) const {
  if (m_engine->isNull(column))
    return {};
  const auto [text, len] = m_engine->bytes(column);
  return parseDate(text, len);
}

qint64 FastQuery::integer(int column) const { return m_engine->isNull(column) ? 0 : m_engine->integer(column); }

} // namespace data
