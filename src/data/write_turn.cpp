#include "data/write_turn.h"

#include "data/database.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace data {

Q_DECLARE_LOGGING_CATEGORY(dataLog)

QString writeLockFile(const QString& databaseFile) { return databaseFile + QStringLiteral("-lock"); }

// The turns of this program at one database file, and its hold on the
// file's operating-system lock.
struct FileGate {
  explicit FileGate(QString lock) : lockFile(std::move(lock)) {}
  ~FileGate() {
    if (fd >= 0)
      ::close(fd);
  }
  FileGate(const FileGate&) = delete;
  FileGate& operator=(const FileGate&) = delete;

  // The operating system's lock of the lock file: not yet opened, free,
  // asked for by the asking thread, held by this program, or none to be
  // had (the turn is then this program's alone).
  enum class Os { Unopened, Free, Asking, Held, None };

  const QString lockFile;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<quint64> waiting; // the turns asked for, first asked first
  quint64 nextTicket = 0;
  bool taken = false;          // a connection of this program has the turn
  Os os = Os::Unopened;
  int fd = -1;
};

namespace {

using Clock = std::chrono::steady_clock;

// The one gate of this program for the file, whatever the spelling of its path.
std::shared_ptr<FileGate> gateOf(const QString& databaseFile) {
  static std::mutex guard;
  static std::map<QString, std::weak_ptr<FileGate>> gates;
  const QFileInfo file(databaseFile);
  const QString canonical = file.canonicalFilePath();
  const QString key = canonical.isEmpty() ? file.absoluteFilePath() : canonical;
  const std::lock_guard<std::mutex> hold(guard);
  for (auto it = gates.begin(); it != gates.end();)
    it = it->second.expired() ? gates.erase(it) : std::next(it);
  std::weak_ptr<FileGate>& slot = gates[key];
  std::shared_ptr<FileGate> gate = slot.lock();
  if (!gate) {
    gate = std::make_shared<FileGate>(writeLockFile(key));
    slot = gate;
  }
  return gate;
}

void noOsLock(FileGate& gate, const char* what, int error) {
  gate.os = FileGate::Os::None;
  qCWarning(dataLog).noquote() << QStringLiteral("the lock file %1 %2 (%3): only this program's writers take turns")
                                      .arg(gate.lockFile, QString::fromLatin1(what),
                                           QString::fromLocal8Bit(std::strerror(error)));
}

// The asking thread: waits, blocked, for the operating system's lock, and
// keeps it for the turn at the head of the queue, or lets it go when
// nobody waits any more.
void askOs(std::shared_ptr<FileGate> gate) {
  int rc = 0;
  do
    rc = ::flock(gate->fd, LOCK_EX);
  while (rc != 0 && errno == EINTR);
  const int error = errno;
  const std::lock_guard<std::mutex> hold(gate->mutex);
  if (rc != 0) {
    noOsLock(*gate, "cannot be locked", error);
  } else if (gate->waiting.empty()) {
    ::flock(gate->fd, LOCK_UN);
    gate->os = FileGate::Os::Free;
  } else {
    gate->os = FileGate::Os::Held;
  }
  gate->changed.notify_all();
}

// Whether this program holds the operating system's lock (or there is
// none); otherwise sees that the asking thread waits for it. Called with
// the gate's mutex held.
bool haveOsLock(const std::shared_ptr<FileGate>& gate) {
  FileGate& g = *gate;
  if (g.os == FileGate::Os::Unopened) {
    // Read-only suffices for the lock: another user of the computer may
    // have made the file.
    g.fd = ::open(g.lockFile.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (g.fd < 0)
      g.fd = ::open(g.lockFile.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (g.fd < 0) {
      noOsLock(g, "cannot be opened", errno);
      return true;
    }
    g.os = FileGate::Os::Free;
  }
  switch (g.os) {
  case FileGate::Os::Held:
  case FileGate::Os::None:
    return true;
  case FileGate::Os::Asking:
    return false;
  default:
    break;
  }
  if (::flock(g.fd, LOCK_EX | LOCK_NB) == 0) {
    g.os = FileGate::Os::Held;
    return true;
  }
  if (errno != EWOULDBLOCK && errno != EINTR) {
    noOsLock(g, "cannot be locked", errno);
    return true;
  }
  // Another program holds it. A blocked wait cannot be given up at a
  // deadline, so one thread waits while the turns wait with theirs; it
  // ends once the other program lets go, even after this one's turns
  // gave up, and never blocks the program's end.
  try {
    std::thread(askOs, gate).detach();
    g.os = FileGate::Os::Asking;
  } catch (const std::system_error&) {
    // No thread to be had: asked again at the next change of the queue.
  }
  return false;
}

} // namespace

WriteTurn::WriteTurn(const QString& databaseFile, int limitMs) : m_gate(gateOf(databaseFile)) {
  FileGate& g = *m_gate;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(limitMs, 0));
  std::unique_lock<std::mutex> hold(g.mutex);
  const quint64 ticket = g.nextTicket++;
  g.waiting.push_back(ticket);
  while (g.taken || g.waiting.front() != ticket || !haveOsLock(m_gate)) {
    if (Clock::now() >= deadline) {
      g.waiting.erase(std::find(g.waiting.begin(), g.waiting.end(), ticket));
      // The turn behind may now be at the head.
      g.changed.notify_all();
      const QString detail =
          QStringLiteral("database is locked: the saves ahead did not end within %1 ms [%2]").arg(limitMs).arg(g.lockFile);
      qCWarning(dataLog).noquote() << detail;
      throw DataError(DataError::Kind::Locked, causeText(DataError::Kind::Locked), detail);
    }
    g.changed.wait_until(hold, deadline);
  }
  g.waiting.pop_front();
  g.taken = true;
}

WriteTurn::~WriteTurn() {
  FileGate& g = *m_gate;
  const std::lock_guard<std::mutex> hold(g.mutex);
  g.taken = false;
  // Let go at every turn: the turn next in this program asks again, beside
  // the other programs' waiting ones.
  if (g.os == FileGate::Os::Held) {
    ::flock(g.fd, LOCK_UN);
    g.os = FileGate::Os::Free;
  }
  g.changed.notify_all();
}

} // namespace data
