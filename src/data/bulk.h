#pragma once

#include "common/decimal.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/transaction.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The data layer's fast path, for card tables and bulk programs: typed
// values bound straight through the engine's own library (SQLite's prepared
// statements, PostgreSQL's COPY and pipelined statements) instead of
// through a QVariant and its text per value. A row stored here reads back
// exactly as the same row stored by Table::insert(), and the other way
// round: both paths store the same representation.
namespace data {

// Appends rows to one table, every field in declaration order, in batches.
// A batch is one transaction (a savepoint inside the caller's): any failure
// in it, a refused value included, rolls the whole batch back, so nothing of
// it is stored. The engine's statements are prepared once and reused for
// every batch, several rows per statement.
//
// Values come in their field's canonical form: QString for text (trimmed,
// within the width; a longer or untrimmed text is normalised as the generic
// path does), Decimal for numbers (rounded to the field's decimals only
// when exact), qint64 for integers, bool for logical fields, QDate and
// QDateTime (an invalid one is stored empty). Every value must pass
// checkStorable(); one that does not throws DataError::BadValue naming the
// field. Not copyable; one writer per connection and table.
class BulkWriter {
public:
  BulkWriter(Database& db, const TableSchema& table);
  ~BulkWriter();
  BulkWriter(const BulkWriter&) = delete;
  BulkWriter& operator=(const BulkWriter&) = delete;

  // Opens a batch. With emptyFirst the table's rows are removed first, in
  // the same transaction (TRUNCATE on PostgreSQL, which leaves no dead rows
  // behind). Throws DataError.
  void begin(bool emptyFirst = false);

  // The next value of the current row. A type that does not suit the field
  // throws DataError::BadValue.
  BulkWriter& operator<<(const QString& text);
  BulkWriter& operator<<(const common::Decimal& number);
  BulkWriter& operator<<(qint64 whole);
  BulkWriter& operator<<(bool logical);
  BulkWriter& operator<<(const QDate& date);
  BulkWriter& operator<<(const QDateTime& time);
  // Ends the current row; it must have a value for every field.
  void endRow();

  // Stores the rows still buffered and commits the batch; returns how many
  // rows the batch stored. Throws DataError, the batch rolled back then.
  qint64 commit();
  // Drops the batch and everything it stored.
  void rollback();

  [[nodiscard]] const TableSchema& table() const { return m_table; }

  class Engine;

private:
  const Field& nextField();
  [[noreturn]] void fail(const DataError& error);

  Database& m_db;
  const TableSchema& m_table;
  std::unique_ptr<Engine> m_engine;
  std::optional<Transaction> m_batch;
  int m_field = 0;      // position of the next value in the row
  qint64 m_rows = 0;    // rows of the open batch
};

// A prepared SELECT read column by column into typed values, without a
// QVariant per value. Parameters are the statement's '?' marks, bound by
// position. Number columns are selected as they are: SQLite's binary
// fractions are read back exactly at their field's scale (or through their
// shortest text when that is not exact). Reuse one query for many
// executions; several queries can be run together in one round trip to the
// server with execAll(). A query kept while its database's connection is
// opened again (Database::reopenCount()) is prepared again on the new
// connection at its next run, its parameters kept; the connection it was
// prepared on is never touched again. The database outlives its queries.
class FastQuery {
public:
  FastQuery(Database& db, const QString& statement);
  ~FastQuery();
  FastQuery(const FastQuery&) = delete;
  FastQuery& operator=(const FastQuery&) = delete;

  // The parameters of the next execution.
  void bind(int index, const QString& text);
  void bind(int index, const QDate& date);
  void bind(int index, qint64 whole);

  // Runs the statement with the bound parameters. Throws DataError; as
  // every statement of the database, DataError::Unreachable when the
  // connection is gone (leaving it lost) or is lost and cannot be opened
  // again (Database::connectionLost()).
  void exec();
  // Runs several queries of one database, on PostgreSQL in one round trip.
  // Throws DataError as exec() does.
  static void execAll(std::initializer_list<FastQuery*> queries);

  // Moves to the next row; false after the last.
  bool next();
  // A column of the current row: text as stored, a number exactly (0 for
  // empty; scale is its field's decimals, or -1 when unknown), a date
  // (invalid for empty), a whole number.
  [[nodiscard]] QString text(int column) const;
  // A text column's stored bytes (UTF-8), valid until the next row; a null
  // view for an empty column. Lets a reader skip decoding a repeated value.
  [[nodiscard]] QByteArrayView bytes(int column) const;
  [[nodiscard]] common::Decimal decimal(int column, int scale = -1) const;
  [[nodiscard]] QDate date(int column) const;
  [[nodiscard]] qint64 integer(int column) const;
  // Lets go of the rows not read; the next exec() starts afresh.
  void finish();

  class Engine;

private:
  // Opens a lost connection again and prepares the statement on it when
  // the connection changed since it was prepared. Throws DataError.
  void onCurrentConnection();
  // Whether the connection the statement was prepared on is gone.
  [[nodiscard]] bool preparedOnOldConnection() const {
    return m_db.connectionLost() || m_prepared != m_db.reopenCount();
  }
  // Leaves the connection lost when the error says it is gone; rethrows it.
  [[noreturn]] void fail(const DataError& error);

  Database& m_db;
  std::unique_ptr<Engine> m_engine;
  int m_prepared; // the database's reopenCount() the statement was prepared at
};

} // namespace data
