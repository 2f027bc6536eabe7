#pragma once

#include <QString>

#include <functional>

namespace data {

// Test-only: called with each statement that Database::exec() is about to
// run, on the running thread, when set; never set in the program. A race
// test lets a second connection write at the moment a given read is about
// to run.
extern std::function<void(const QString& statement)> statementHook;

} // namespace data
