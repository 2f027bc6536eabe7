#include "common/work_folder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace common {

namespace {

// The file in a work folder whose lock says a running program uses it.
const QString InUse = QStringLiteral(".in-use");

int openFile(const QString& path, int flags) {
  int fd = -1;
  do
    fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

int lockFile(int fd, int how) {
  int rc = 0;
  do
    rc = ::flock(fd, how);
  while (rc != 0 && errno == EINTR);
  return rc;
}

// The lock of a kind's folders in their parent, held while one is made and
// the abandoned ones are removed: a folder made and not yet locked is then
// never taken for an abandoned one. Where the lock file cannot be had (a
// folder of another user), nothing is removed.
class KindLock {
public:
  explicit KindLock(const QString& path) : m_fd(openFile(path, O_RDWR | O_CREAT)) {
    // Another user of the computer may have made the file: reading is enough for the lock.
    if (m_fd < 0)
      m_fd = openFile(path, O_RDONLY);
    if (m_fd >= 0 && lockFile(m_fd, LOCK_EX) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~KindLock() {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  KindLock(const KindLock&) = delete;
  KindLock& operator=(const KindLock&) = delete;
  [[nodiscard]] bool held() const { return m_fd >= 0; }

private:
  int m_fd;
};

// Whether no running program holds the folder. Under the kind's lock a
// folder without its lock file is one whose program ended before it locked it.
bool abandoned(const QString& folder) {
  const int fd = openFile(QDir(folder).filePath(InUse), O_RDONLY);
  if (fd < 0)
    return errno == ENOENT;
  const bool free = lockFile(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

void removeAbandoned(const QString& kind, const QString& parent) {
  const QDir in(parent);
  const QFileInfoList folders = in.entryInfoList({kind + QStringLiteral("-??????")},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo& folder : folders)
    if (folder.ownerId() == ::getuid() && abandoned(folder.absoluteFilePath()))
      QDir(folder.absoluteFilePath()).removeRecursively();
}

} // namespace

WorkFolder::WorkFolder(const QString& kind, const QString& parent) {
  const KindLock kindLock(QDir(parent).filePath(kind + QStringLiteral(".lock")));
  if (kindLock.held())
    removeAbandoned(kind, parent);
  m_folder.emplace(QDir(parent).filePath(kind + QStringLiteral("-XXXXXX")));
  if (!m_folder->isValid()) {
    m_error = m_folder->errorString();
    m_folder.reset();
    return;
  }
  m_held = openFile(m_folder->filePath(InUse), O_RDWR | O_CREAT);
  if (m_held < 0 || lockFile(m_held, LOCK_EX | LOCK_NB) != 0) {
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    if (m_held >= 0)
      ::close(m_held);
    m_held = -1;
    m_folder.reset();
  }
}

WorkFolder::~WorkFolder() {
  // Removed while still held, so that no other program removes it meanwhile.
  m_folder.reset();
  if (m_held >= 0)
    ::close(m_held);
}

bool WorkFolder::isValid() const { return m_folder.has_value(); }
QString WorkFolder::errorString() const { return m_error; }
QString WorkFolder::path() const { return m_folder ? m_folder->path() : QString(); }
QString WorkFolder::filePath(const QString& name) const { return m_folder ? m_folder->filePath(name) : QString(); }

} // namespace common
