#pragma once

#include <QString>

#include <memory>

namespace data {

// The file beside an embedded office database (`loan.db-lock` beside
// `loan.db`) that the programs writing it lock, one at a time, before they
// write. It holds nothing and is never removed: a program waiting on it
// would otherwise wait on a file no other program locks.
[[nodiscard]] QString writeLockFile(const QString& databaseFile);

struct FileGate;

// One connection's turn at the write lock of an embedded office database,
// held from before its outermost write transaction begins until after it
// ends. Within one program the turns of all connections to one file
// (however its path is spelled) are given in the order they were asked
// for; between programs each turn also holds the operating system's lock
// of writeLockFile(), which a program waits for blocked, so that it is
// woken as soon as the other program lets go instead of asking again now
// and then. Not copyable; the turn ends when the object goes.
class WriteTurn {
public:
  // Waits for the turn to write `databaseFile` (an existing file), up to
  // `limitMs` for the turns asked for before it. Throws DataError::Locked,
  // with the data layer's message, when they do not end within it; nothing
  // is waited for then any more. Where the folder or its file system
  // gives no lock file, the turn is this program's alone.
  WriteTurn(const QString& databaseFile, int limitMs);
  ~WriteTurn();
  WriteTurn(const WriteTurn&) = delete;
  WriteTurn& operator=(const WriteTurn&) = delete;

private:
  std::shared_ptr<FileGate> m_gate;
};

} // namespace data
