#pragma once

#include <QtGlobal>

#include <functional>

namespace data {

// Puts a counting layer under the embedded engine, once for the program,
// before its first connection opens: every file the engine reads and
// writes goes through it to the system's own, unchanged unless a FileWork
// lives on the thread that does the work. Database::open() calls it.
void countFileWork();

// While it lives, the bytes that the engine reads and writes on this
// thread, through any connection of the program, are counted, and
// `working` is called on this thread every few megabytes of them, also
// inside a single call of the engine that reports nothing itself (a whole
// table emptied, a commit, a checkpoint). `working` must not use a
// connection. With `syncEvery` > 0 a file is also synced each time that
// many bytes were written to it since its last sync, so that the one sync
// at the end of a big write comes instead as pieces the count can follow;
// it writes nothing that the engine did not write, and only sooner.
// Another FileWork made on the thread while one lives takes the calls and
// the syncing until it goes; the bytes count in both. Not copyable.
class FileWork {
public:
  explicit FileWork(std::function<void()> working, qint64 syncEvery = 0);
  ~FileWork();
  FileWork(const FileWork&) = delete;
  FileWork& operator=(const FileWork&) = delete;

  [[nodiscard]] qint64 bytesRead() const { return m_read; }
  [[nodiscard]] qint64 bytesWritten() const { return m_written; }

private:
  friend struct FileWorkCounter;
  std::function<void()> m_working;
  qint64 m_syncEvery;
  qint64 m_read = 0;
  qint64 m_written = 0;
  qint64 m_sinceCall = 0;
  FileWork* m_outer;
};

} // namespace data
