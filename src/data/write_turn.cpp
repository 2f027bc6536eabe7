#include "data/write_turn.h"

#include "data/database.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace data {

Q_DECLARE_LOGGING_CATEGORY(dataLog)

QString writeTurnFile(const QString& databaseFile) { return databaseFile + QStringLiteral("-turn"); }

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the head of the queue may stay the same before a waiter looks
// whether its program still runs.
constexpr milliseconds LookAtHead(100);

constexpr char Magic[8] = {'L', 'O', 'A', 'N', 'T', 'U', 'R', 'N'};
constexpr quint32 Version = 1;
constexpr quint32 Capacity = 256;

struct Waiter {
  quint64 ticket;
  quint64 started; // the program's start, in clock ticks after the computer's (0: not known)
  qint32 pid;
  quint32 unused;
};

// The queue as it lies in the mapped file; every field but the magic is
// read and written with the mutex held.
struct SharedQueue {
  char magic[8];
  quint32 version;
  quint32 bytes; // sizeof(SharedQueue): another build's layout differs
  pthread_mutex_t mutex; // process-shared and robust
  quint32 changes;       // bumped, and its waiters woken, whenever the head leaves
  quint32 count;         // waiting[0] is the turn being served, then the others in order asked
  quint64 nextTicket;
  Waiter waiting[Capacity];
};

// A program's start time and state, from /proc/<pid>/stat.
struct ProcessState {
  char state;
  quint64 started;
};

std::optional<ProcessState> processState(pid_t pid) {
  char path[32];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  char text[1024];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0)
    return std::nullopt;
  text[n] = '\0';
  // The name in parentheses may hold spaces and parentheses itself.
  const char* at = std::strrchr(text, ')');
  if (!at)
    return std::nullopt;
  ProcessState s{'?', 0};
  int field = 2;
  for (const char* p = at + 1; *p; ++p) {
    if (*p != ' ')
      continue;
    ++field;
    if (field == 3)
      s.state = p[1];
    else if (field == 22)
      s.started = std::strtoull(p + 1, nullptr, 10);
  }
  return s;
}

quint64 ownStart() {
  static const quint64 started = [] {
    const auto s = processState(::getpid());
    return s ? s->started : 0;
  }();
  return started;
}

// Whether the program that asked for the turn still runs: a program killed
// and not yet reaped by its parent holds nothing any more, and its number
// given to a later program is told apart by the start time.
bool stillRuns(const Waiter& w) {
  if (w.pid == ::getpid())
    return true;
  if (::kill(w.pid, 0) != 0 && errno == ESRCH)
    return false;
  const auto s = processState(w.pid);
  if (!s)
    return errno != ENOENT;
  if (s->state == 'Z' || s->state == 'X')
    return false;
  return w.started == 0 || s->started == 0 || w.started == s->started;
}

void wakeAll(quint32* word) { ::syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

void waitForChange(quint32* word, quint32 seen, Clock::duration timeout) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(timeout, Clock::duration::zero())).count();
  const timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
  ::syscall(SYS_futex, word, FUTEX_WAIT, seen, &ts, nullptr, 0);
}

void initialise(SharedQueue& q) {
  std::memset(static_cast<void*>(&q), 0, sizeof q);
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&q.mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  q.version = Version;
  q.bytes = sizeof q;
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  std::memcpy(q.magic, Magic, sizeof Magic);
}

bool isQueue(const SharedQueue& q) {
  return std::memcmp(q.magic, Magic, sizeof Magic) == 0 && q.version == Version && q.bytes == sizeof q;
}

// Mends what a program killed in the middle of a change left: a count out
// of range, or a waiter copied twice while the queue moved up.
void mend(SharedQueue& q) {
  if (q.count > Capacity)
    q.count = 0;
  quint32 kept = 0;
  for (quint32 i = 0; i < q.count; ++i) {
    const bool seen = std::any_of(q.waiting, q.waiting + kept, [&](const Waiter& w) { return w.ticket == q.waiting[i].ticket; });
    if (!seen)
      q.waiting[kept++] = q.waiting[i];
  }
  q.count = kept;
}

// The queue's mutex, held for one look or change of the queue.
class Hold {
public:
  explicit Hold(SharedQueue& q) : m_q(q) { lock(); }
  ~Hold() {
    if (m_held)
      pthread_mutex_unlock(&m_q.mutex);
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  void lock() {
    const int rc = pthread_mutex_lock(&m_q.mutex);
    if (rc == EOWNERDEAD) {
      pthread_mutex_consistent(&m_q.mutex);
      mend(m_q);
    } else if (rc != 0) {
      throw DataError(DataError::Kind::Failed, causeText(DataError::Kind::Failed),
                      QStringLiteral("the queue of saves cannot be locked: %1").arg(QString::fromLocal8Bit(std::strerror(rc))));
    }
    m_held = true;
  }
  void unlock() {
    m_held = false;
    pthread_mutex_unlock(&m_q.mutex);
  }

private:
  SharedQueue& m_q;
  bool m_held = false;
};

int indexOf(const SharedQueue& q, quint64 ticket) {
  for (quint32 i = 0; i < q.count; ++i)
    if (q.waiting[i].ticket == ticket)
      return int(i);
  return -1;
}

void drop(SharedQueue& q, int at) {
  std::memmove(static_cast<void*>(q.waiting + at), q.waiting + at + 1, (q.count - quint32(at) - 1) * sizeof(Waiter));
  --q.count;
  if (at == 0) {
    __atomic_add_fetch(&q.changes, 1, __ATOMIC_SEQ_CST);
    wakeAll(&q.changes);
  }
}

} // namespace

// This program's hold on the queue of one database file: the queue file
// mapped, and a shared lock of the operating system on it that says the
// file is in use; or, where the file cannot be had, a queue in this
// program's own memory.
struct TurnQueue {
  TurnQueue() = default;
  ~TurnQueue() {
    if (shared)
      ::munmap(shared, sizeof(SharedQueue));
    if (fd >= 0)
      ::close(fd);
  }
  TurnQueue(const TurnQueue&) = delete;
  TurnQueue& operator=(const TurnQueue&) = delete;

  QString file;
  int fd = -1;
  SharedQueue* shared = nullptr;
};

namespace {

void* mapQueue(int fd) {
  void* at = ::mmap(nullptr, sizeof(SharedQueue), PROT_READ | PROT_WRITE, fd < 0 ? MAP_SHARED | MAP_ANONYMOUS : MAP_SHARED, fd, 0);
  return at == MAP_FAILED ? nullptr : at;
}

// The queue in this program's memory, for a folder that gives no queue file.
void ownQueue(TurnQueue& queue, const char* what, int error) {
  qCWarning(dataLog).noquote() << QStringLiteral("the queue file %1 %2 (%3): only this program's saves take turns")
                                      .arg(queue.file, QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(error)));
  if (queue.fd >= 0)
    ::close(queue.fd);
  queue.fd = -1;
  queue.shared = static_cast<SharedQueue*>(mapQueue(-1));
  if (!queue.shared)
    throw DataError(DataError::Kind::Failed, causeText(DataError::Kind::Failed), QStringLiteral("no memory for the queue of saves"));
  initialise(*queue.shared);
}

int lockFile(int fd, int how) {
  int rc = 0;
  do
    rc = ::flock(fd, how);
  while (rc != 0 && errno == EINTR);
  return rc;
}

std::shared_ptr<TurnQueue> openQueue(const QString& file) {
  auto queue = std::make_shared<TurnQueue>();
  queue->file = file;
  const QByteArray path = file.toLocal8Bit();
  queue->fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (queue->fd < 0) {
    ownQueue(*queue, "cannot be opened", errno);
    return queue;
  }
  // Every user of the computer saves through it, whoever made it first.
  (void)::fchmod(queue->fd, 0666);
  // Twice at most: a program that was writing the file afresh may have
  // ended half-way, and the file is then written afresh here.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (lockFile(queue->fd, LOCK_EX | LOCK_NB) == 0) {
      // No other program has it mapped: whatever it holds is left over.
      if (::ftruncate(queue->fd, 0) != 0 || ::ftruncate(queue->fd, sizeof(SharedQueue)) != 0) {
        ownQueue(*queue, "cannot be written", errno);
        return queue;
      }
      queue->shared = static_cast<SharedQueue*>(mapQueue(queue->fd));
      if (!queue->shared) {
        ownQueue(*queue, "cannot be mapped", errno);
        return queue;
      }
      initialise(*queue->shared);
      lockFile(queue->fd, LOCK_SH);
      return queue;
    }
    if (errno != EWOULDBLOCK) {
      ownQueue(*queue, "cannot be locked", errno);
      return queue;
    }
    // Other programs use it; waits only while one writes it afresh.
    if (lockFile(queue->fd, LOCK_SH) != 0) {
      ownQueue(*queue, "cannot be locked", errno);
      return queue;
    }
    struct stat st {};
    if (::fstat(queue->fd, &st) == 0 && st.st_size == off_t(sizeof(SharedQueue))) {
      queue->shared = static_cast<SharedQueue*>(mapQueue(queue->fd));
      if (!queue->shared) {
        ownQueue(*queue, "cannot be mapped", errno);
        return queue;
      }
      if (isQueue(*queue->shared))
        return queue;
      ::munmap(queue->shared, sizeof(SharedQueue));
      queue->shared = nullptr;
    }
    lockFile(queue->fd, LOCK_UN);
  }
  const QString detail = QStringLiteral("the queue file %1 holds something else while other programs use it").arg(file);
  qCWarning(dataLog).noquote() << detail;
  throw DataError(DataError::Kind::Failed,
                  QStringLiteral("แฟ้ม %1 ใช้ร่วมกับโปรแกรมรุ่นอื่นไม่ได้ กรุณาปิดโปรแกรมอื่นที่ใช้ข้อมูลนี้แล้วลองใหม่")
                      .arg(QFileInfo(file).fileName()),
                  detail);
}

} // namespace

std::shared_ptr<TurnQueue> turnQueueOf(const QString& databaseFile) {
  static std::mutex guard;
  static std::map<QString, std::weak_ptr<TurnQueue>> queues;
  const QFileInfo file(databaseFile);
  const QString canonical = file.canonicalFilePath();
  const QString key = canonical.isEmpty() ? file.absoluteFilePath() : canonical;
  const std::lock_guard<std::mutex> hold(guard);
  for (auto it = queues.begin(); it != queues.end();)
    it = it->second.expired() ? queues.erase(it) : std::next(it);
  std::weak_ptr<TurnQueue>& slot = queues[key];
  std::shared_ptr<TurnQueue> queue = slot.lock();
  if (!queue) {
    queue = openQueue(writeTurnFile(key));
    slot = queue;
  }
  return queue;
}

WriteTurn::WriteTurn(const QString& databaseFile, int limitMs) : WriteTurn(turnQueueOf(databaseFile), limitMs) {}

WriteTurn::WriteTurn(std::shared_ptr<TurnQueue> queue, int limitMs) : m_queue(std::move(queue)) {
  SharedQueue& q = *m_queue->shared;
  const Clock::time_point deadline = Clock::now() + milliseconds(std::max(limitMs, 0));
  Hold hold(q);
  const auto refuse = [&](const QString& why) {
    const QString detail = QStringLiteral("database is locked: %1 [%2]").arg(why, m_queue->file);
    qCWarning(dataLog).noquote() << detail;
    throw DataError(DataError::Kind::Locked, causeText(DataError::Kind::Locked), detail);
  };
  const auto join = [&](const Waiter& w) {
    if (q.count >= Capacity)
      refuse(QStringLiteral("%1 saves wait already").arg(Capacity));
    q.waiting[q.count++] = w;
  };
  m_ticket = q.nextTicket++;
  const Waiter own{m_ticket, ownStart(), qint32(::getpid()), 0};
  join(own);
  quint64 head = m_ticket;
  Clock::time_point headSince = Clock::now();
  for (;;) {
    const int at = indexOf(q, m_ticket);
    if (at == 0)
      break;
    if (at < 0) // mended away after a program died changing the queue
      join(own);
    const Clock::time_point now = Clock::now();
    if (q.waiting[0].ticket != head) {
      head = q.waiting[0].ticket;
      headSince = now;
    } else if (now - headSince >= LookAtHead) {
      headSince = now;
      if (!stillRuns(q.waiting[0])) {
        drop(q, 0);
        continue;
      }
    }
    if (now >= deadline) {
      drop(q, indexOf(q, m_ticket));
      refuse(QStringLiteral("the saves ahead did not end within %1 ms").arg(limitMs));
    }
    const quint32 seen = q.changes;
    hold.unlock();
    waitForChange(&q.changes, seen, std::min<Clock::duration>(deadline - now, LookAtHead));
    hold.lock();
  }
}

WriteTurn::~WriteTurn() {
  SharedQueue& q = *m_queue->shared;
  try {
    const Hold hold(q);
    const int at = indexOf(q, m_ticket);
    if (at >= 0)
      drop(q, at);
  } catch (const DataError&) {
    // A queue that cannot be locked any more is left to the others' look
    // at this program: it is dropped once it ends.
  }
}

} // namespace data
