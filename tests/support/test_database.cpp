/*
 * Gives tests their own installation folders, databases and servers, and tools to force saves to
 * overlap. freshDatabase() picks the engine from the environment; on PostgreSQL it creates a
 * database, notes it in a list shared by the whole process, and an exit handler drops the listed
 * ones. OwnPostgresServer drives a script that starts and stops a separate server. AtSaveStep puts
 * an action into the global save hook, and runConcurrentWriters() uses it to hold each writer
 * between its checks and its write.
 */
#include "support/test_database.h"

#include "support/busy_time.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace support {

TempInstallation::TempInstallation() {
  QDir root(m_dir.path());
  root.mkpath(QStringLiteral("loan"));
  // The address list every installation ships, cut to two sub-districts.
  root.mkpath(QStringLiteral("data/address"));
  QFile addresses(root.filePath(QStringLiteral("data/address/thai_addresses.tsv")));
  if (addresses.open(QIODevice::WriteOnly))
    addresses.write(QStringLiteral("tb_code\ttb_name\tam_code\tam_name\tpv_code\tpv_name\tpostal\n"
                                   "550101\tในเวียง\t5501\tเมืองน่าน\t55\tน่าน\t55000\n"
                                   "550102\tบ่อ\t5501\tเมืองน่าน\t55\tน่าน\t55000\n")
                        .toUtf8());
}

QString TempInstallation::dataFolder() const { return QDir(m_dir.path()).filePath(QStringLiteral("loan")); }

data::Engine testEngine() {
  return qEnvironmentVariable("LOAN_TEST_ENGINE") == QLatin1String("postgres") ? data::Engine::Postgres
                                                                               : data::Engine::Sqlite;
}

namespace {

// Reads one value from text such as "host=/tmp port=5433": the key "port" gives "5433". A missing
// key gives an empty string, which toInt() turns into 0 for a port. Values cannot contain spaces,
// as the text is split at them.
QString option(const QString& server, const QString& key) {
  for (const QString& part : server.split(' ', Qt::SkipEmptyParts))
    if (part.startsWith(key + '='))
      return part.mid(key.size() + 1);
  return {};
}

// The databases this test program made on the server, dropped when it ends,
// so that a whole suite's run does not fill the server's disk.
struct MadeDatabases {
  std::mutex lock;
  QByteArray server; // connection text of the server's own database
  QList<QByteArray> names;
};

MadeDatabases& madeDatabases() {
  static MadeDatabases* made = new MadeDatabases; // outlives every static destructor
  return *made;
}

// Runs at program exit, after the tests. It uses libpq directly, so it needs neither a Qt
// application object nor a Qt database connection at that point.
void dropMadeDatabases() {
  MadeDatabases& made = madeDatabases();
  const std::lock_guard hold(made.lock);
  if (made.names.isEmpty())
    return;
  // Several at once: each drop waits for a checkpoint of the whole server
  // and for every other session to take note, which on a loaded machine
  // takes seconds; drops running side by side share those waits, so a
  // program that made a database for each of its hundreds of tests still
  // ends in a few of them.
  constexpr int AtOnce = 8;
  std::atomic<qsizetype> next = 0;
  std::vector<std::thread> dropping;
  for (int w = 0; w < std::min<qsizetype>(AtOnce, made.names.size()); ++w)
    dropping.emplace_back([&made, &next] {
      PGconn* c = PQconnectdb(made.server.constData());
      // A worker that cannot connect claims no names and leaves them to the others. The shared
      // atomic counter gives each index to one worker only, and the names are not changed while
      // the workers run.
      if (PQstatus(c) == CONNECTION_OK)
        for (qsizetype i = next++; i < made.names.size(); i = next++)
          PQclear(PQexec(c, ("DROP DATABASE IF EXISTS " + made.names[i] + " WITH (FORCE)").constData()));
      PQfinish(c);
    });
  for (std::thread& t : dropping)
    t.join();
}

void rememberMade(const data::ConnectionSettings& s) {
  MadeDatabases& made = madeDatabases();
  const std::lock_guard hold(made.lock);
  // The first database settles the server text and registers the exit handler, so the handler is
  // registered once. Later databases are dropped through the same server text.
  if (made.server.isEmpty()) {
    made.server = QStringLiteral("host=%1 port=%2 user=%3 dbname=postgres").arg(s.host).arg(s.port).arg(s.user).toUtf8();
    std::atexit(dropMadeDatabases);
  }
  made.names << s.database.toUtf8();
}

} // namespace

data::ConnectionSettings freshDatabase(const TempInstallation& installation) {
  data::ConnectionSettings s;
  // SQLite needs only a path inside the installation folder; no file is made here.
  if (testEngine() == data::Engine::Sqlite) {
    s.sqliteFile = QDir(installation.dataFolder()).filePath(QStringLiteral("loan.db"));
    return s;
  }
  const QString server = qEnvironmentVariable("LOAN_TEST_PG");
  if (server.isEmpty()) {
    ADD_FAILURE() << "LOAN_TEST_PG is not set: run the suite through scripts/test, which starts the server";
    throw std::runtime_error("no PostgreSQL test server");
  }
  s.engine = data::Engine::Postgres;
  s.host = option(server, QStringLiteral("host"));
  s.port = option(server, QStringLiteral("port")).toInt();
  s.user = option(server, QStringLiteral("user"));
  // The process id keeps test programs running side by side apart, and the counter keeps the
  // databases of one program apart: process 4711 makes t4711_0, then t4711_1.
  static QAtomicInteger<int> counter;
  s.database = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
  (void)makeServerDatabase(s, s.database);
  // Noted only after the database was made: if makeServerDatabase() throws, there is nothing to
  // drop.
  rememberMade(s);
  return s;
}

bool makeServerDatabase(const data::ConnectionSettings& s, const QString& name) {
  bool there = false;
  {
    // The inner block ends the lives of the connection handle and the query before
    // removeDatabase(), which Qt requires: a connection removed while still in use makes its
    // queries invalid and draws a warning.
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pg-admin"));
    admin.setHostName(s.host);
    admin.setPort(s.port);
    admin.setUserName(s.user);
    admin.setDatabaseName(QStringLiteral("postgres"));
    if (!admin.open())
      throw std::runtime_error(admin.lastError().text().toStdString());
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(name);
    there = q.exec() && q.next();
    // A database name cannot be a bound value in CREATE DATABASE, so it goes into the text
    // unquoted and must be a plain lower-case name. template0 lets the encoding be chosen whatever
    // the server's default template uses.
    if (!there && !q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name)))
      throw std::runtime_error(q.lastError().text().toStdString());
  }
  QSqlDatabase::removeDatabase(QStringLiteral("pg-admin"));
  return there;
}

namespace {

QString runServerScript(const QString& verb, const QString& dir) {
  QProcess script;
  script.start(QStringLiteral(LOAN_PG_TEST_SERVER), {verb, dir});
  // Waits up to two minutes. A timeout, a crash and a non-zero exit code all end in the same
  // exception, which carries the script's error output.
  if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
    throw std::runtime_error(QStringLiteral("pg-test-server %1 failed: %2")
                                 .arg(verb, QString::fromLocal8Bit(script.readAllStandardError()))
                                 .toStdString());
  return QString::fromLocal8Bit(script.readAllStandardOutput()).trimmed();
}

} // namespace

OwnPostgresServer::OwnPostgresServer() {
  // The script's "start" prints the connection text, which is taken apart in the same way as
  // LOAN_TEST_PG.
  const QString server = runServerScript(QStringLiteral("start"), m_dir.path());
  m_settings.engine = data::Engine::Postgres;
  m_settings.host = option(server, QStringLiteral("host"));
  m_settings.port = option(server, QStringLiteral("port")).toInt();
  m_settings.user = option(server, QStringLiteral("user"));
  m_settings.database = QStringLiteral("postgres");
}

OwnPostgresServer::~OwnPostgresServer() {
  try {
    runServerScript(QStringLiteral("stop"), m_dir.path());
  } catch (const std::exception&) {
    // The folder goes with m_dir; a server left running has nothing of worth.
  }
}

void OwnPostgresServer::halt() { runServerScript(QStringLiteral("halt"), m_dir.path()); }
void OwnPostgresServer::resume() { runServerScript(QStringLiteral("resume"), m_dir.path()); }

AtSaveStep::AtSaveStep(data::SaveStep step, std::function<void()> action, bool everyTime) {
  // A std::function may be copied, and the flag is shared so that all copies of the hook agree on
  // whether the action has run.
  auto fired = std::make_shared<bool>(false);
  data::saveStepHook = [step, action = std::move(action), everyTime, fired](data::SaveStep now) {
    if (now != step || (!everyTime && *fired))
      return;
    // Set before the action runs, so that a save made by the action itself returns at the check
    // above instead of starting the action again.
    if (!everyTime)
      *fired = true;
    action();
  };
}

// There is one global hook: a second AtSaveStep replaces the action of the first, and the end of
// either clears it. They are therefore used one at a time.
AtSaveStep::~AtSaveStep() { data::saveStepHook = nullptr; }

// Both settings are in milliseconds, so a waiting writer gives up after one minute.
void waitWithoutEnd(data::Database& db) {
  db.exec(db.engine() == data::Engine::Sqlite ? QStringLiteral("PRAGMA busy_timeout = 60000")
                                              : QStringLiteral("SET lock_timeout = 60000"));
}

WritersOutcome runConcurrentWriters(const data::ConnectionSettings& settings, int writers,
                                    const std::function<void(data::Database&, int)>& save) {
  // The hook must be in place before the first thread starts and stay until the last has been
  // joined. Being declared first, it is destroyed after the joins.
  const AtSaveStep linger(data::SaveStep::AfterChecks, [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); },
                          true);
  WritersOutcome outcome;
  std::mutex lock;
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w)
    threads.emplace_back([&, w] {
      // An exception that leaves a std::thread ends the whole program, so refusals and data errors
      // are caught here and become part of the outcome. The lock covers only the outcome, not the
      // save, so that the saves can overlap.
      try {
        auto connection = data::Database::open(settings);
        waitWithoutEnd(*connection);
        save(*connection, w);
        const std::lock_guard<std::mutex> hold(lock);
        ++outcome.stored;
      } catch (const data::CheckRefused& e) {
        const std::lock_guard<std::mutex> hold(lock);
        outcome.refusals << e.message();
      } catch (const data::DataError& e) {
        const std::lock_guard<std::mutex> hold(lock);
        outcome.failures << e.message() + QStringLiteral(": ") + e.detail();
      }
    });
  for (std::thread& t : threads)
    t.join();
  return outcome;
}

} // namespace support
