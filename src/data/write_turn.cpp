#include "data/write_turn.h"

#include "data/database.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace data {

Q_DECLARE_LOGGING_CATEGORY(dataLog)

QString writeTurnFile(const QString& databaseFile) { return databaseFile + QStringLiteral("-turn"); }

void (*turnStepHook)(TurnStep step) = nullptr;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The queue lies after the first 8 KB, which programs of the earlier
// version map: one of them still running keeps a sound map.
constexpr off_t QueueAt = 8192;
constexpr size_t QueueBytes = 4096;
constexpr off_t FileBytes = QueueAt + off_t(QueueBytes);
// The byte of the queue's own lock, far beyond anything written; the lock
// of place s is the byte LocksAt + 2 (s + 1), a byte apart so that the
// system never merges or splits one program's locks.
constexpr off_t LocksAt = off_t(1) << 40;

// The least time a save tries to take the queue's own lock, whatever its
// busy time: a loaded machine may keep the holder from running that long.
constexpr milliseconds LeastTrying(100);
// How long the end of a turn tries to take it to clear its place; a place
// left with its lock dropped is cleared by the next look anyway.
constexpr milliseconds LeaveTrying(50);
// The pauses between tries of the queue's lock, and between looks of a
// waiting save at the head of the queue: doubled from the first up to the
// longest, the longest bounding the time a turn stays unused when another
// program's ends.
constexpr microseconds FirstPause(20);
constexpr microseconds LongestPause(2000);

constexpr char Magic[8] = {'L', 'O', 'A', 'N', 'T', 'U', 'R', 'N'};
constexpr quint32 Version = 2;
constexpr quint64 HeaderMark = 0x6c6f616e74757221ULL;
constexpr quint64 SlotMark = 0x9e3779b97f4a7c15ULL;
constexpr quint64 LastTicket = quint64(1) << 62;

struct Header {
  char magic[8];
  quint32 version;
  quint32 bytes; // sizeof(Image)
  quint32 places; // Capacity
  quint32 unused;
  quint64 nextTicket; // no ticket given is below it
  quint64 check;      // headerCheck(*this)
};

// A place in the queue.
struct Slot {
  quint64 ticket; // 0: empty; else nanoseconds of CLOCK_MONOTONIC when asked, or the next after the last given
  quint64 check;  // slotCheck(its index, ticket)
};

constexpr quint32 Capacity = quint32((QueueBytes - sizeof(Header)) / sizeof(Slot));

// The queue as the file holds it at QueueAt.
struct Image {
  Header header;
  Slot places[Capacity];
};
static_assert(sizeof(Image) <= QueueBytes);

quint64 headerCheck(const Header& h) {
  return HeaderMark ^ h.nextTicket ^ (quint64(h.version) << 32 | h.bytes) ^ (quint64(h.places) << 16);
}

quint64 slotCheck(quint32 at, quint64 ticket) { return SlotMark * (at + 1) ^ ticket; }

bool isQueue(const Image& image) {
  const Header& h = image.header;
  // A next ticket near the end of its range would wrap to below the
  // tickets given; monotonic nanoseconds stay far below it.
  return std::memcmp(h.magic, Magic, sizeof Magic) == 0 && h.version == Version && h.bytes == sizeof(Image) &&
         h.places == Capacity && h.check == headerCheck(h) && h.nextTicket < LastTicket;
}

void setNextTicket(Image& image, quint64 next) {
  image.header.nextTicket = next;
  image.header.check = headerCheck(image.header);
}

void setSlot(Image& image, quint32 at, quint64 ticket) { image.places[at] = {ticket, slotCheck(at, ticket)}; }

// The ticket in place `at`; 0 for an empty place or a damaged one.
quint64 ticketAt(const Image& image, quint32 at) {
  const Slot& s = image.places[at];
  return s.check == slotCheck(at, s.ticket) ? s.ticket : 0;
}

Image freshImage() {
  Image image;
  std::memset(static_cast<void*>(&image), 0, sizeof image);
  std::memcpy(image.header.magic, Magic, sizeof Magic);
  image.header.version = Version;
  image.header.bytes = sizeof(Image);
  image.header.places = Capacity;
  setNextTicket(image, 0);
  for (quint32 at = 0; at < Capacity; ++at)
    setSlot(image, at, 0);
  return image;
}

quint64 monotonicNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return quint64(ts.tv_sec) * 1000000000ULL + quint64(ts.tv_nsec);
}

[[noreturn]] void fail(const QString& what, int error) {
  const QString detail = QStringLiteral("the queue of saves %1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)));
  qCWarning(dataLog).noquote() << detail;
  throw DataError(DataError::Kind::Failed, causeText(DataError::Kind::Failed), detail);
}

// The lock of the one byte at `at`, of `type`, for fcntl.
struct flock byteLock(short type, off_t at) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = at;
  l.l_len = 1;
  return l;
}

// Takes (F_WRLCK) or gives back (F_UNLCK) the lock of one byte through this
// open of the file, without waiting; false when another open holds it.
bool setLock(int fd, off_t at, short type) {
  struct flock l = byteLock(type, at);
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &l) == 0)
      return true;
    if (errno == EAGAIN || errno == EACCES)
      return false;
    if (errno != EINTR)
      fail(QStringLiteral("cannot be locked"), errno);
  }
}

// Gives back the lock of one byte; nothing to report when it was not held.
void unlockByte(int fd, off_t at) noexcept {
  struct flock l = byteLock(F_UNLCK, at);
  (void)::fcntl(fd, F_OFD_SETLK, &l);
}

// Whether another open of the file holds the lock of the byte. One that
// cannot be asked is taken for held: a wait then ends at its busy time.
bool heldElsewhere(int fd, off_t at) {
  struct flock l = byteLock(F_WRLCK, at);
  if (::fcntl(fd, F_OFD_GETLK, &l) != 0)
    return true;
  return l.l_type != F_UNLCK;
}

off_t slotLock(quint32 at) { return LocksAt + 2 * (off_t(at) + 1); }

// Counts the forks of this program: a child has none of its parent's locks
// and opens the queue anew (the opens it inherited are its parent's too).
std::atomic<unsigned> forks{0};

} // namespace

// One open of the queue file, or of this program's own queue in memory.
// The locks of its places are held through it, so the system drops them
// when the program ends.
struct TurnHandle {
  TurnHandle() = default;
  ~TurnHandle() {
    if (fd >= 0)
      ::close(fd);
  }
  TurnHandle(const TurnHandle&) = delete;
  TurnHandle& operator=(const TurnHandle&) = delete;

  int fd = -1;
  bool inMemory = false;
  dev_t device = 0;
  ino_t inode = 0;
  unsigned forksAtOpen = 0;
  std::bitset<Capacity> own; // the places whose locks this program holds through it
};

// One save's place: its ticket, and where it is written.
struct TurnEntry {
  quint64 ticket = 0;
  std::shared_ptr<TurnHandle> handle; // the open whose queue holds it
  int slot = -1;                      // -1: not in that queue (yet, or any more)
};

// This program's hold on the queue of one database file.
struct TurnQueue {
  QString file;
  QByteArray path;
  mode_t mode = 0600; // the database's, which the queue file gets
  // Guards what follows; the queue's own lock through handle is held only
  // by the thread that holds it.
  std::timed_mutex guard;
  std::shared_ptr<TurnHandle> handle;
  std::vector<TurnEntry*> entries; // the saves of this program that wait or hold a turn
  // Counts the turns of this program that ended or were given up, for its
  // own waiting saves to look at once.
  std::mutex endGuard;
  std::condition_variable ended;
  quint64 ends = 0;
};

namespace {

// The queue of this program alone, in its memory: for a folder that gives
// no queue file.
std::shared_ptr<TurnHandle> ownQueue(const TurnQueue& q, const char* what, int error) {
  qCWarning(dataLog).noquote() << QStringLiteral("the queue file %1 %2 (%3): only this program's saves take turns")
                                      .arg(q.file, QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(error)));
  auto handle = std::make_shared<TurnHandle>();
  handle->inMemory = true;
  handle->forksAtOpen = forks.load();
  handle->fd = ::memfd_create("loan-turn", MFD_CLOEXEC);
  if (handle->fd < 0)
    fail(QStringLiteral("cannot be kept in memory"), errno);
  return handle;
}

std::shared_ptr<TurnHandle> openHandle(const TurnQueue& q) {
  // Without the access time, a look at the queue writes nothing to the
  // disk's journal; the system allows that to the file's owner only.
  int fd = ::open(q.path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOATIME, q.mode);
  if (fd < 0 && errno == EPERM)
    fd = ::open(q.path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, q.mode);
  if (fd < 0)
    return ownQueue(q, "cannot be opened", errno);
  auto handle = std::make_shared<TurnHandle>();
  handle->fd = fd;
  handle->forksAtOpen = forks.load();
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return ownQueue(q, "cannot be read", errno);
  // Never more than the database gives; a file of an earlier version was
  // open to everyone.
  if ((st.st_mode & 07777) != q.mode && st.st_uid == ::geteuid())
    (void)::fchmod(fd, q.mode);
  handle->device = st.st_dev;
  handle->inode = st.st_ino;
  struct flock probe = byteLock(F_WRLCK, LocksAt);
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
    return ownQueue(q, "cannot be locked", errno);
  return handle;
}

// Whether `handle` is still the queue of this program that q.path names.
bool stillNamed(const TurnQueue& q, const TurnHandle& handle) {
  if (handle.forksAtOpen != forks.load())
    return false;
  if (handle.inMemory)
    return true;
  struct stat st {};
  return ::stat(q.path.constData(), &st) == 0 && st.st_dev == handle.device && st.st_ino == handle.inode;
}

// Gives back the lock of e's place, which then holds nothing for anyone.
void giveUpPlace(TurnEntry& e) noexcept {
  if (e.slot >= 0 && e.handle && e.handle->forksAtOpen == forks.load()) {
    e.handle->own.reset(size_t(e.slot));
    unlockByte(e.handle->fd, slotLock(quint32(e.slot)));
  }
  e.slot = -1;
}

// Opens the file q.path names now (the one open was removed or replaced),
// or, in a child of a fork, the queue anew; this program's saves take their
// places in it at the next look, with the tickets they have.
void follow(TurnQueue& q) {
  if (q.handle && q.handle->forksAtOpen != forks.load())
    q.entries.clear(); // the parent's saves, which go on there
  for (TurnEntry* e : q.entries)
    giveUpPlace(*e);
  q.handle = openHandle(q);
  for (TurnEntry* e : q.entries)
    e->handle = q.handle;
}

// A free place in the queue, its lock taken: empty, and not held by a save
// whose entry was lost with a file written afresh. -1 when none.
int takePlace(TurnHandle& handle, const Image& image) {
  for (quint32 at = 0; at < Capacity; ++at) {
    if (!handle.own[at] && ticketAt(image, at) == 0 && setLock(handle.fd, slotLock(at), F_WRLCK)) {
      handle.own.set(at);
      return int(at);
    }
  }
  return -1;
}

// Clears every place whose lock no program holds: its program ended, at
// whatever instruction. False when there was none.
bool clearEnded(const TurnHandle& handle, Image& image) {
  bool cleared = false;
  for (quint32 at = 0; at < Capacity; ++at) {
    const Slot& s = image.places[at];
    if (handle.own[at] || (s.ticket == 0 && s.check == slotCheck(at, 0)))
      continue;
    if (ticketAt(image, at) == 0 || !heldElsewhere(handle.fd, slotLock(at))) {
      setSlot(image, at, 0);
      cleared = true;
    }
  }
  return cleared;
}

// The place of the turn being served: the least ticket, then the first
// place. -1 when the queue is empty.
int headOf(const Image& image) {
  int head = -1;
  quint64 least = 0;
  for (quint32 at = 0; at < Capacity; ++at) {
    const quint64 t = ticketAt(image, at);
    if (t != 0 && (head < 0 || t < least)) {
      head = int(at);
      least = t;
    }
  }
  return head;
}

// The queue's own lock held, and the queue read and checked: written
// afresh when the file holds no queue, with this program's saves written
// back in their places wherever they are missing. Changes to `image` are
// written by write() and when the look ends. Whatever it throws, it has
// given the lock back first.
class Look {
public:
  explicit Look(TurnQueue& q) : m_q(q), m_inProcess(q.guard, std::defer_lock) {}
  ~Look() {
    try {
      end();
    } catch (const DataError&) {
      // Logged; the places' locks say the rest.
    }
  }
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;

  // Takes the lock, trying until `until`; false when another program held
  // it all that time. `waitInProcess`: waits for this program's other
  // threads without a limit (they hold it for a moment only).
  bool take(Clock::time_point until, bool waitInProcess = false) {
    try {
      if (!lock(until, waitInProcess))
        return false;
      read();
      return true;
    } catch (...) {
      release();
      throw;
    }
  }

  // Writes what changed, keeping the lock.
  void write() {
    if (!m_changed)
      return;
    m_changed = false;
    if (::pwrite(m_q.handle->fd, &image, sizeof image, QueueAt) != ssize_t(sizeof image)) {
      const int error = errno;
      release();
      fail(QStringLiteral("cannot be written in %1").arg(m_q.file), error);
    }
  }

  // Writes what changed and gives the lock back.
  void end() {
    if (!m_held)
      return;
    write();
    release();
  }

  // Gives the lock back, writing nothing.
  void release() noexcept {
    if (m_held)
      unlockByte(m_q.handle->fd, LocksAt);
    m_held = false;
    m_changed = false;
    if (m_inProcess.owns_lock())
      m_inProcess.unlock();
  }

  void changed() { m_changed = true; }
  [[nodiscard]] TurnHandle& handle() const { return *m_q.handle; }

  // Takes e's place in the queue (a new save's, or one lost with the file
  // written afresh or left in a file replaced); false when none is free.
  bool place(TurnEntry& e) {
    e.handle = m_q.handle;
    e.slot = takePlace(*e.handle, image);
    if (e.slot < 0 && clearEnded(*e.handle, image)) {
      changed();
      e.slot = takePlace(*e.handle, image);
    }
    return e.slot >= 0;
  }

  Image image;

private:
  bool lock(Clock::time_point until, bool waitInProcess) {
    microseconds pause = FirstPause;
    for (;;) {
      if (waitInProcess)
        m_inProcess.lock();
      else if (!m_inProcess.try_lock_until(until))
        return false;
      // Before any lock through it: an open a fork's child inherited is
      // its parent's too.
      if (!m_q.handle || m_q.handle->forksAtOpen != forks.load())
        follow(m_q);
      const int fd = m_q.handle->fd;
      const bool locked = setLock(fd, LocksAt, F_WRLCK);
      if (locked && stillNamed(m_q, *m_q.handle)) {
        m_held = true;
        if (turnStepHook)
          turnStepHook(TurnStep::QueueLocked);
        return true;
      }
      if (locked)
        unlockByte(fd, LocksAt);
      if (!stillNamed(m_q, *m_q.handle)) {
        follow(m_q);
        m_inProcess.unlock();
        continue;
      }
      m_inProcess.unlock();
      if (Clock::now() >= until)
        return false;
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, LongestPause);
    }
  }

  void read() {
    const int fd = m_q.handle->fd;
    if (::pread(fd, &image, sizeof image, QueueAt) != ssize_t(sizeof image) || !isQueue(image)) {
      image = freshImage();
      changed();
      struct stat st {};
      // Never shorter than the earlier version's map.
      if (::fstat(fd, &st) == 0 && st.st_size != FileBytes && ::ftruncate(fd, FileBytes) != 0)
        fail(QStringLiteral("cannot be written in %1").arg(m_q.file), errno);
    }
    quint64 next = image.header.nextTicket;
    for (TurnEntry* e : m_q.entries) {
      if (e->slot < 0 && !place(*e))
        continue;
      if (ticketAt(image, quint32(e->slot)) != e->ticket) {
        setSlot(image, quint32(e->slot), e->ticket);
        changed();
      }
      next = std::max(next, e->ticket + 1);
    }
    if (next != image.header.nextTicket) {
      setNextTicket(image, next);
      changed();
    }
  }

  TurnQueue& m_q;
  std::unique_lock<std::timed_mutex> m_inProcess;
  bool m_held = false;
  bool m_changed = false;
};

// Whether e holds the turn: the head of the queue, once the places of
// programs that ended are cleared.
bool atHead(Look& look, const TurnEntry& e) {
  for (;;) {
    const int head = headOf(look.image);
    if (head < 0 || e.slot < 0)
      return false;
    if (head == e.slot)
      return true;
    if (look.handle().own[size_t(head)] || heldElsewhere(look.handle().fd, slotLock(quint32(head))))
      return false;
    if (!clearEnded(look.handle(), look.image))
      return false;
    look.changed();
  }
}

// Takes e out of this program's saves, giving its place's lock back.
void forget(TurnQueue& q, TurnEntry& e) noexcept {
  giveUpPlace(e);
  q.entries.erase(std::remove(q.entries.begin(), q.entries.end(), &e), q.entries.end());
}

// Takes e out of this program's saves and out of the queue of the look
// (when held), giving its place's lock back.
void leave(TurnQueue& q, Look& look, bool held, TurnEntry& e) {
  if (held && e.slot >= 0 && e.handle == q.handle && ticketAt(look.image, quint32(e.slot)) == e.ticket) {
    setSlot(look.image, quint32(e.slot), 0);
    look.changed();
  }
  forget(q, e);
}

void tellEnded(TurnQueue& q) {
  {
    const std::lock_guard<std::mutex> hold(q.endGuard);
    ++q.ends;
  }
  q.ended.notify_all();
}

std::shared_ptr<TurnQueue> openQueue(const QString& databaseFile) {
  static const int registered = ::pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1); });
  (void)registered;
  auto queue = std::make_shared<TurnQueue>();
  queue->file = writeTurnFile(databaseFile);
  queue->path = queue->file.toLocal8Bit();
  struct stat st {};
  if (::stat(databaseFile.toLocal8Bit().constData(), &st) == 0)
    queue->mode = st.st_mode & 0666;
  return queue;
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
    queue = openQueue(key);
    slot = queue;
  }
  return queue;
}

WriteTurn::WriteTurn(const QString& databaseFile, int limitMs) : WriteTurn(turnQueueOf(databaseFile), limitMs) {}

WriteTurn::WriteTurn(std::shared_ptr<TurnQueue> queue, int limitMs)
    : m_queue(std::move(queue)), m_entry(std::make_unique<TurnEntry>()) {
  TurnQueue& q = *m_queue;
  TurnEntry& e = *m_entry;
  const Clock::time_point deadline = Clock::now() + milliseconds(std::max(limitMs, 0));
  const auto refuse = [&](const QString& message, const QString& why) {
    const QString detail = QStringLiteral("database is locked: %1 [%2]").arg(why, q.file);
    qCWarning(dataLog).noquote() << detail;
    throw DataError(DataError::Kind::Locked, message, detail);
  };
  const auto unanswered = [&] {
    refuse(QStringLiteral("โปรแกรมอื่นที่กำลังบันทึกข้อมูลชุดนี้ไม่ตอบสนอง กรุณาปิดหรือสั่งจบโปรแกรมนั้น แล้วลองใหม่"),
           QStringLiteral("another program held the queue's own lock past the busy time of %1 ms").arg(limitMs));
  };
  const auto take = [&](Look& look) { return look.take(std::max(deadline, Clock::now() + LeastTrying)); };

  Look look(q);
  if (!take(look))
    unanswered();
  if (!look.place(e)) {
    look.end();
    refuse(causeText(DataError::Kind::Locked), QStringLiteral("%1 saves wait already").arg(Capacity));
  }
  if (turnStepHook)
    turnStepHook(TurnStep::SlotLocked);
  e.ticket = std::max(look.image.header.nextTicket, monotonicNs());
  setNextTicket(look.image, e.ticket + 1);
  setSlot(look.image, quint32(e.slot), e.ticket);
  look.changed();
  q.entries.push_back(&e);
  try {
    look.write();
    if (turnStepHook)
      turnStepHook(TurnStep::Joined);
    microseconds pause = FirstPause;
    for (;;) {
      if (atHead(look, e))
        return;
      if (Clock::now() >= deadline) {
        leave(q, look, true, e);
        look.end();
        refuse(causeText(DataError::Kind::Locked), QStringLiteral("the saves ahead did not end within %1 ms").arg(limitMs));
      }
      std::unique_lock<std::mutex> ends(q.endGuard);
      const quint64 seen = q.ends;
      ends.unlock();
      look.end();
      ends.lock();
      q.ended.wait_until(ends, std::min(deadline, Clock::now() + pause), [&] { return q.ends != seen; });
      ends.unlock();
      pause = std::min(pause * 2, LongestPause);
      if (!take(look))
        unanswered();
    }
  } catch (...) {
    // Its place's lock given back, whatever is left of it in the file is
    // cleared as an ended save's.
    look.release();
    {
      const std::lock_guard<std::timed_mutex> hold(q.guard);
      leave(q, look, false, e);
    }
    tellEnded(q);
    throw;
  }
}

WriteTurn::~WriteTurn() {
  TurnQueue& q = *m_queue;
  TurnEntry& e = *m_entry;
  {
    const std::lock_guard<std::timed_mutex> hold(q.guard);
    // Its place emptied under the queue's lock when that is had soon,
    // without reading the queue: the place is this save's by its lock.
    // Left, it is cleared by the next look as any ended save's.
    if (e.slot >= 0 && e.handle->forksAtOpen == forks.load()) {
      const int fd = e.handle->fd;
      const Clock::time_point until = Clock::now() + LeaveTrying;
      microseconds pause = FirstPause;
      try {
        bool locked = false;
        while (!(locked = setLock(fd, LocksAt, F_WRLCK)) && Clock::now() < until) {
          std::this_thread::sleep_for(pause);
          pause = std::min(pause * 2, LongestPause);
        }
        if (locked) {
          const Slot empty{0, slotCheck(quint32(e.slot), 0)};
          (void)!::pwrite(fd, &empty, sizeof empty, QueueAt + off_t(offsetof(Image, places) + sizeof(Slot) * size_t(e.slot)));
          unlockByte(fd, LocksAt);
        }
      } catch (const DataError&) {
        // Logged; giving back its place's lock is enough.
      }
    }
    forget(q, e);
  }
  tellEnded(q);
}

} // namespace data
