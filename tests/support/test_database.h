#pragma once

#include "data/database.h"

#include <QString>
#include <QTemporaryDir>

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

} // namespace support
