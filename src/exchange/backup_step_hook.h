#pragma once

#include <QString>

#include <functional>

namespace exchange {

// Test-only: called by writeOfficeBackup() on its own thread after a step
// has made its file, when set; never set in the program. Step 2 is the
// database copy, at `file`; step 3 the archive, at `file`, before it is read
// back. A test damages the file there to see the backup's checks refuse it.
extern std::function<void(int step, const QString& file)> backupStepHook;

} // namespace exchange
