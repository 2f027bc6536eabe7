#pragma once

#include <QString>

#include <functional>

namespace exchange {

// Test-only: called by writeOfficeBackup() on its own thread after a step
// has made its file, when set; never set in the program. Step 2 is the
// database copy, at `file`; step 3 the archive, at `file`, before it is read
// back. A test damages the file there to see the backup's checks refuse it.
extern std::function<void(int step, const QString& file)> backupStepHook;

// Test-only: called by restoreOfficeBackup() as each unit of its work
// begins, on the thread that does it, with the step under way, when set;
// never set in the program. The units are a stretch of a table's rows
// checked (step 2) and a thousand or so of the engine's steps while the
// rows are replaced (step 3). A test slows each unit there to see the
// step's count move between them.
extern std::function<void(int step)> restoreWorkHook;

} // namespace exchange
