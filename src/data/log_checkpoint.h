#pragma once

#include "data/database.h"

namespace data {

// What cutting the write-ahead log left behind.
struct LogCut {
  bool cut = false;         // every page is back in the file and the log is empty
  qint64 logFrames = 0;     // pages the log held when the cut stopped
  qint64 leftFrames = 0;    // of those, pages a reader still held in the log
};

// After a big write has committed (a restore, an upload, a stored card
// run, a conversion): on an embedded database in write-ahead-log mode,
// writes every page of the log back into the file and cuts the log to
// nothing (a truncating checkpoint), on a connection of its own, so that
// the next clerk's commit has no log of the big write's size to cut. Waits
// up to `waitMs` for other connections' writes and reads to let it; when a
// reader still holds pages of the log then, the pages it can are written
// back, the log stays as it is and the cut is left to the commits after
// (as without this). Never throws: the big write it follows has stored,
// and a cut that cannot be made is only logged (category "loan.data").
// Nothing on PostgreSQL, which keeps its own log.
LogCut cutWriteAheadLog(const ConnectionSettings& settings, int waitMs = 5000);

} // namespace data
