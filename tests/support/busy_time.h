#pragma once

namespace data {
class Database;
}

namespace support {

// Gives the connection a busy time (SQLite's wait for the write lock,
// PostgreSQL's lock timeout) that no queue of saves reaches on a loaded
// machine: for the tests that check who waits for whom, not how fast the
// disk syncs. The refusal at the end of the usual busy time is tested
// apart, with a lock held.
void waitWithoutEnd(data::Database& db);

} // namespace support
