#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace data {

class Database;
class WriteTurn;

// One level of a transaction: the outermost level is a database
// transaction, each nested level a savepoint. Not copyable. commit() makes
// the level's work part of the enclosing level (durable at the outermost);
// a level destroyed without commit() is rolled back, so an exception or an
// early return leaves nothing behind. On the embedded database the
// outermost Immediate level first waits for its turn at the file's write
// lock (WriteTurn), behind the writers that asked before it, and holds it
// until it ends. Throws DataError::Locked when the database is in use by
// another writer, or the turns ahead do not end within the busy time. A transaction whose connection was
// lost is gone on the server: commit() throws DataError::Unreachable and
// rolling back sends nothing.
class Transaction {
public:
  // How the outermost level starts on SQLite: Immediate takes the database's
  // write lock at once; Deferred takes a lock only on what it first touches,
  // for a transaction that writes the session's own temporary tables alone
  // and so must not hold up the other users' writes.
  enum class Start { Immediate, Deferred };
  explicit Transaction(Database& db, Start start = Start::Immediate);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  void rollback();
  [[nodiscard]] bool isOpen() const { return m_open; }

private:
  [[nodiscard]] bool cut() const;
  Database& m_db;
  int m_level = 0;
  int m_connection = 0; // the database's reopenCount() when this level began
  bool m_open = false;
  std::unique_ptr<WriteTurn> m_turn; // the outermost level's, on the embedded database
};

// Exclusive use of some tables for a maintenance step (packing, emptying,
// replacing): a transaction that also takes the engine's lock on each table
// (SQLite takes the database write lock; PostgreSQL LOCK TABLE … NOWAIT).
// Throws DataError::Locked ("table in use") when another user holds them.
class ExclusiveUse {
public:
  ExclusiveUse(Database& db, const QStringList& tables);
  void commit() { m_transaction->commit(); }

private:
  std::optional<Transaction> m_transaction;
};

// Makes the writers of each (table, value) wait for each other until the
// enclosing transaction ends; call inside a Transaction. SQLite's
// transaction already holds the database's write lock; PostgreSQL takes a
// transaction-level advisory lock per pair, in a fixed order, so two
// writers never wait on each other in a circle.
void lockWriters(Database& db, const QList<QPair<QString, QString>>& tableValues);

} // namespace data
