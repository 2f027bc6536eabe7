#pragma once

#include "data/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>
#include <stdexcept>

namespace data {

// Every failure of the data layer. `message()` is a Thai text fit for the
// screens' "บันทึกข้อมูลไม่สำเร็จ" message, naming the cause; `detail()` is
// the engine's own text, which also goes to the log (category "loan.data").
class DataError : public std::runtime_error {
public:
  enum class Kind {
    Failed,       // any other failure of a statement
    CannotOpen,   // the database cannot be opened or created
    Locked,       // the database or a table is in use by another user
    Duplicate,    // a unique index refused a second row with the same key
    Conflict,     // another user changed a row between check and write
    BadValue,     // a value does not fit its field
    DiskFull,     // the disk that holds the database has no room left
    ReadOnly,     // the database's folder or file cannot be written
    Unreachable,  // the database server cannot be reached (the connection is gone)
  };
  DataError(Kind kind, const QString& message, const QString& detail = {});
  [[nodiscard]] Kind kind() const { return m_kind; }
  [[nodiscard]] QString message() const { return m_message; }
  [[nodiscard]] QString detail() const { return m_detail; }

private:
  Kind m_kind;
  QString m_message;
  QString m_detail;
};

// The data layer's message for a failure of kind, naming its cause; folder
// is the SQLite database's folder, which a ReadOnly message names.
[[nodiscard]] QString causeText(DataError::Kind kind, const QString& folder = {});

// Whether a PostgreSQL SQLSTATE says the session with the server is over: a
// connection exception (08…), or the server ended the session, shuts down
// or is starting (57P01 to 57P03). A statement failing so is Unreachable.
[[nodiscard]] bool isSessionEndedState(const QString& sqlstate);

enum class Engine { Sqlite, Postgres };

// On SQLite, the page size in bytes of the session's temporary database and
// of the scratch files a stored card run's parts are written in: a project's
// card is millions of rows copied from the one into the other, and large
// pages take a fraction of the reads and writes of the default ones.
inline constexpr int SessionPageBytes = 32768;

// Where the database is. For PostgreSQL the password is never given here:
// the client library takes it from the user's password file or service.
struct ConnectionSettings {
  Engine engine = Engine::Sqlite;
  QString sqliteFile;      // absolute path of loan.db
  QString host;
  int port = 5432;
  QString database;
  QString user;
  QString service;         // optional PostgreSQL service name
  // SQLite: the file is the office's own, kept in write-ahead-log mode, so
  // that a reader (a backup's copy, a long report) never holds a save; an
  // earlier version's file is switched at its first opening. False leaves a
  // file's journal as it is: a scratch file or a copy only one connection uses.
  bool writeAheadLog = true;
};

// Reads loan/database.ini under the installation root's data folder. With
// no file the embedded database loan/loan.db is used. A file must hold one
// [server] section naming a host or a service, with the keys host, port
// (1 to 65535), database, user and service; section and keys in any case,
// a UTF-8 byte-order mark and CRLF line ends allowed. Any other section,
// key or line, and a password in any case (passwords live only in
// PostgreSQL's own password file or service file), throws
// DataError::BadValue naming the file and the line.
[[nodiscard]] ConnectionSettings readConnectionSettings(const QString& dataFolder);

// One connection to the office database. All statements take their input
// as bound parameters. Not copyable; one per running program (and one more
// per simulated user in tests).
class WriteTurn;
struct TurnQueue;

class Database {
public:
  // Opens (and for SQLite creates) the database. Throws DataError
  // CannotOpen with a Thai message when the file or server cannot be used.
  static std::unique_ptr<Database> open(const ConnectionSettings& settings);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  [[nodiscard]] Engine engine() const { return m_engine; }
  [[nodiscard]] QSqlDatabase& sql() { return m_db; }
  // Where this connection goes; open() with them gives another connection
  // to the same database, for a worker thread (a connection is used only
  // on the thread that opened it).
  [[nodiscard]] const ConnectionSettings& settings() const { return m_settings; }

  // Prepares and runs one statement with positional (?) parameters,
  // converted by toSql(). Throws DataError on any failure.
  QSqlQuery exec(const QString& statement, const QVariantList& params = {});
  // The first column of every row the statement selects, as whole numbers
  // (empty: 0), in its order; parameters as exec() takes them. Read through
  // the fast query (FastQuery) when every parameter is a text or a whole
  // number, without a QVariant a row: a screen reads the row numbers of ten
  // thousand rows as it opens. Throws DataError.
  [[nodiscard]] std::vector<qint64> integers(const QString& statement, const QVariantList& params = {});
  // The same in two halves, for a statement run many times: prepare()
  // once, then run() with each set of parameters (as many as the statement
  // has marks). Both throw DataError as exec() does.
  [[nodiscard]] QSqlQuery prepare(const QString& statement);
  void run(QSqlQuery& query, const QVariantList& params);

  // Current nesting depth of transactions on this connection (0 = none).
  [[nodiscard]] int transactionDepth() const { return m_depth; }

  // A statement that fails because the server connection is gone throws
  // DataError::Unreachable and leaves the connection lost: every further
  // statement of a transaction begun before throws the same (a cut
  // transaction is never continued on a new connection), and the first
  // statement outside a transaction opens the connection again, with the
  // same settings (the password again from PostgreSQL's own files), and
  // creates the connection's work tables again. While the server stays
  // away that statement throws DataError::Unreachable.
  [[nodiscard]] bool connectionLost() const { return m_lost; }
  // How many times the connection was opened again; a transaction begun at
  // another count was cut.
  [[nodiscard]] int reopenCount() const { return m_reopened; }
  // Remembers work tables made on this connection, for a reopening.
  void keepSessionTables(const QList<TableSchema>& tables);
  // Gives back what the session's own tables no longer use, after a write
  // to them has ended: on SQLite, where more than 4 MB of the temporary
  // database lie free (a large card replaced by a smaller one), its free
  // pages (its file shrinks to the rows it holds) and the connection's
  // unused cache memory. Nothing inside a transaction, nor on PostgreSQL,
  // which gives room back itself. Throws DataError.
  void returnTemporaryStore();

  // SQLite: writes the whole database into the new file `path` as one state
  // of it (the saves committed before it began, none after), while other
  // connections go on saving. `working` is called now and then while it
  // works, on this thread; it must not use this connection. Throws DataError
  // (a file that cannot be written, a disk that is full).
  void copyInto(const QString& path, const std::function<void()>& working);

  // SQLite: from now on `working` is called now and then while a statement
  // of this connection works (every thousand or so of the engine's steps),
  // on this thread, until it is called again with none; it must not use
  // this connection. Nothing on PostgreSQL, whose statements run on the
  // server.
  void callWhileWorking(std::function<void()> working);

private:
  friend class Transaction;
  friend class FastQuery;
  friend class BulkWriter;
  Database(ConnectionSettings settings, QSqlDatabase db, QString connectionName);
  void startSession();
  // SQLite: puts the office file into write-ahead-log mode (once) with
  // every commit synced; throws DataError::ReadOnly when the file stays in
  // another mode (a file or folder that cannot be written).
  void useWriteAheadLog();
  void ensureConnected();
  // Leaves the connection lost when `error` says the server cannot be
  // reached: for a failure met outside exec() (the engine's own client).
  void leaveLostBy(const DataError& error) {
    if (error.kind() == DataError::Kind::Unreachable)
      m_lost = true;
  }
  // Begins an outermost write transaction on SQLite (BEGIN IMMEDIATE),
  // first taking the turn at the office file's write lock. The turn and
  // SQLite's own wait behind a writer outside the queue (an older program)
  // share the connection's one busy time. Returns the turn; none for a
  // scratch file or a copy that only one connection uses. Throws
  // DataError::Locked when the busy time ends first.
  [[nodiscard]] std::unique_ptr<WriteTurn> beginImmediate();
  [[noreturn]] void statementFailed(const QSqlQuery& q, const QString& statement);
  ConnectionSettings m_settings;
  Engine m_engine;
  QSqlDatabase m_db;
  QString m_connectionName;
  int m_depth = 0;
  bool m_lost = false;
  int m_reopened = 0;
  QList<TableSchema> m_sessionTables;
  std::shared_ptr<TurnQueue> m_turnQueue; // taken at the first write transaction
  std::function<void()> m_working; // callWhileWorking()'s, where SQLite calls it
};

// Converts a value for binding: Decimal → its exact text (without the
// point and zeros after it when it is a whole number of 64-bit range), QDate →
// "yyyy-MM-dd", QDateTime → "yyyy-MM-dd HH:mm:ss", bool → 0/1; a null date
// stays NULL. Other values pass unchanged.
[[nodiscard]] QVariant toSql(const QVariant& value);

} // namespace data
