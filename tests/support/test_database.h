#pragma once

#include "data/buffer.h"
#include "data/database.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace support {

// A fresh installation folder for one test: a temporary root with its own
// data folder loan/ and a two-line address list in data/address/. Removed
// when the test ends.
class TempInstallation {
public:
  TempInstallation();
  [[nodiscard]] QString root() const { return m_dir.path(); }
  [[nodiscard]] QString dataFolder() const;

private:
  QTemporaryDir m_dir;
};

// The engine a suite runs on: PostgreSQL when LOAN_TEST_ENGINE=postgres,
// SQLite otherwise.
[[nodiscard]] data::Engine testEngine();

// Settings of a new, empty database for one test: loan/loan.db inside the
// installation on SQLite; on PostgreSQL a database created for the test on
// the server that LOAN_TEST_PG names ("host=… port=… user=…"). Open it as
// many times as a test needs users.
[[nodiscard]] data::ConnectionSettings freshDatabase(const TempInstallation& installation);

// Makes the database `name` (a plain lower-case name) on the PostgreSQL
// server of `s` unless it is there; true when it was there already.
// Throws std::runtime_error.
bool makeServerDatabase(const data::ConnectionSettings& s, const QString& name);

// A PostgreSQL server of this test's own (scripts/pg-test-server), so that
// the test can stop and start it under its connections; stopped and removed
// when the object goes. `settings()` names its database "postgres".
class OwnPostgresServer {
public:
  OwnPostgresServer();
  ~OwnPostgresServer();
  OwnPostgresServer(const OwnPostgresServer&) = delete;
  OwnPostgresServer& operator=(const OwnPostgresServer&) = delete;

  [[nodiscard]] data::ConnectionSettings settings() const { return m_settings; }
  void halt();    // stops the server; its data stays
  void resume();  // starts it again on the same port

private:
  QTemporaryDir m_dir;
  data::ConnectionSettings m_settings;
};

// Runs `action` at a step of the saves made while it lives: at the first
// such step only, or at every one (from any thread) when `everyTime`. The
// action may save on another connection; its own saves do not re-enter it.
class AtSaveStep {
public:
  AtSaveStep(data::SaveStep step, std::function<void()> action, bool everyTime = false);
  ~AtSaveStep();
  AtSaveStep(const AtSaveStep&) = delete;
  AtSaveStep& operator=(const AtSaveStep&) = delete;
};

// What concurrent writers came to: the saves stored, the messages of the
// saves a check under the write lock refused, and every other failure.
struct WritersOutcome {
  int stored = 0;
  QStringList refusals;
  QStringList failures;
};

// Runs `writers` threads at once, each on its own connection to the
// database, each calling `save(connection, index)`. Every writer lingers
// between its checks and its write, so writers not made to wait for each
// other would all pass the same check. Each waits for the others without
// the usual busy time's end (waitWithoutEnd()).
[[nodiscard]] WritersOutcome runConcurrentWriters(const data::ConnectionSettings& settings, int writers,
                                                  const std::function<void(data::Database&, int)>& save);

} // namespace support
