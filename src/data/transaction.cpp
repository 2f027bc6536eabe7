#include "data/transaction.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/write_turn.h"

#include <QScopeGuard>

namespace data {

Transaction::Transaction(Database& db, Start start) : m_db(db) {
  const int level = m_db.m_depth + 1;
  const bool immediate = m_db.engine() == Engine::Sqlite && start == Start::Immediate;
  if (level == 1 && immediate) {
    // Taken in turn before SQLite's own lock, whose busy wait asks again
    // now and then: a writer that just committed would take it again
    // before the ones that waited.
    m_turn = m_db.beginImmediate();
  } else if (level == 1)
    m_db.exec(QStringLiteral("BEGIN"));
  else
    m_db.exec(QStringLiteral("SAVEPOINT level%1").arg(level));
  m_level = level;
  m_connection = m_db.reopenCount();
  m_db.m_depth = level;
  m_open = true;
}

bool Transaction::cut() const { return m_db.connectionLost() || m_db.reopenCount() != m_connection; }

Transaction::~Transaction() {
  if (!m_open)
    return;
  try {
    rollback();
  } catch (...) {
    // A destructor must not throw; the connection's own close rolls back.
  }
}

void Transaction::commit() {
  if (!m_open)
    return;
  if (m_db.m_depth != m_level)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ลำดับการบันทึกผิดพลาด"),
                    QStringLiteral("an inner transaction level is still open"));
  if (m_level == 1) {
    m_db.exec(QStringLiteral("COMMIT"));
    m_turn.reset();
  } else {
    m_db.exec(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_level));
  }
  m_open = false;
  m_db.m_depth = m_level - 1;
}

void Transaction::rollback() {
  if (!m_open)
    return;
  m_open = false;
  m_db.m_depth = m_level - 1;
  // The turn goes with the transaction, whether the rollback runs or not.
  const auto endTurn = qScopeGuard([this] { m_turn.reset(); });
  if (cut())
    return; // the server ended the transaction with the connection
  if (m_level == 1) {
    m_db.exec(QStringLiteral("ROLLBACK"));
  } else {
    m_db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT level%1").arg(m_level));
    m_db.exec(QStringLiteral("RELEASE SAVEPOINT level%1").arg(m_level));
  }
}

void lockWriters(Database& db, const QList<QPair<QString, QString>>& tableValues) {
  if (db.engine() == Engine::Sqlite || tableValues.isEmpty())
    return;
  if (db.transactionDepth() == 0)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ลำดับการบันทึกผิดพลาด"),
                    QStringLiteral("writers locked outside a transaction"));
  QStringList keys;
  for (const auto& [table, value] : tableValues)
    keys << table + QChar(0x1f) + value; // a separator no table name holds
  keys.sort();
  keys.removeDuplicates();
  for (const QString& key : keys)
    db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(CAST(? AS text)))"), {key});
}

ExclusiveUse::ExclusiveUse(Database& db, const QStringList& tables) {
  const QString inUse = QStringLiteral("ตาราง %1 กำลังถูกใช้งานโดยผู้ใช้อื่น").arg(tables.join(QStringLiteral(", ")));
  if (db.engine() == Engine::Sqlite) {
    // BEGIN IMMEDIATE takes SQLite's write lock; a maintenance step asks
    // once, briefly, instead of waiting out the usual busy time.
    db.exec(QStringLiteral("PRAGMA busy_timeout = 200"));
    try {
      m_transaction.emplace(db);
    } catch (const DataError& e) {
      db.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
      throw DataError(DataError::Kind::Locked, inUse, e.detail());
    }
    db.exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    return;
  }
  m_transaction.emplace(db);
  for (const QString& table : tables) {
    try {
      db.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE NOWAIT").arg(TableSchema::storageNameOf(table)));
    } catch (const DataError& e) {
      throw DataError(DataError::Kind::Locked, inUse, e.detail());
    }
  }
}

} // namespace data
