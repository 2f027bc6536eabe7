/*
 * Adds up the bytes SQLite reads and writes for the FileWork objects living on the calling thread,
 * through a default VFS that hands the work on to the system's own. countFileWork() registers it
 * once; after that vfsOpen() wraps each file in a CountedFile and gives it a method table that
 * forwards to the real file. Successful reads and writes are reported to FileWorkCounter, which
 * walks the thread's chain of FileWork objects, calls the innermost one's callback and may sync
 * the file early. A failure of such a sync waits in the CountedFile until fileSync() returns it.
 */
#include "data/file_work.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace data {

namespace {

// The innermost FileWork on this thread, or null; m_outer leads from it to the ones around it. As
// each thread has its own, the chain needs no lock.
thread_local FileWork* current = nullptr;

// The system's own layer, under the counting one.
sqlite3_vfs* below = nullptr;

// How often `working` is called, in bytes read and written.
constexpr qint64 CallEvery = 1024 * 1024;

// A file opened through the counting layer: the system layer's own file
// follows it in the same allocation.
struct CountedFile {
  // Must stay the first member: the engine's sqlite3_file pointer is cast straight to CountedFile
  // and back.
  sqlite3_file base;
  sqlite3_file* real;
  qint64 unsynced; // bytes written since the file's last sync
  int earlySyncFailed; // what an early sync returned, kept for the engine's own
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f)->real; }
const sqlite3_io_methods* methodsOf(sqlite3_file* f) { return realOf(f)->pMethods; }

} // namespace

struct FileWorkCounter {
  // Called from inside the engine, which no exception may cross: a count
  // that cannot be told is left for the next call.
  static void call(FileWork& work) {
    // Reset before the callback runs, so a callback that throws does not get called again at the
    // very next read or write.
    work.m_sinceCall = 0;
    try {
      work.m_working();
    } catch (...) {
    }
  }

  static void read(qint64 bytes) {
    if (FileWork* work = current) {
      for (FileWork* w = work; w; w = w->m_outer)
        w->m_read += bytes;
      moved(*work, bytes);
    }
  }
  static void written(CountedFile* file, qint64 bytes) {
    FileWork* work = current;
    if (!work)
      return;
    for (FileWork* w = work; w; w = w->m_outer)
      w->m_written += bytes;
    // unsynced grows only while syncEvery is above 0. With syncEvery at 4 MiB and writes of 4096
    // bytes, the 1024th write since the last sync reaches the limit and syncs. The count belongs
    // to the file, so it carries over from one FileWork to the next.
    if (work->m_syncEvery > 0 && (file->unsynced += bytes) >= work->m_syncEvery) {
      // A failed sync is told to the engine at its own next sync: the
      // system may report a lost write only once.
      const int rc = file->real->pMethods->xSync(file->real, SQLITE_SYNC_NORMAL);
      // The first failure is the one kept; a later early sync, good or bad, does not replace it.
      if (rc != SQLITE_OK && file->earlySyncFailed == SQLITE_OK)
        file->earlySyncFailed = rc;
      // Reset after a failed sync too, or every following write would try another one.
      file->unsynced = 0;
      // Called at once, whatever m_sinceCall had reached; returning here keeps these bytes from
      // counting again towards the next call.
      call(*work);
      return;
    }
    moved(*work, bytes);
  }
  static void synced(CountedFile* file) { file->unsynced = 0; }

private:
  static void moved(FileWork& work, qint64 bytes) {
    // With reads of 4096 bytes the 256th reaches 1 MiB and makes the call. A single 3 MiB transfer
    // makes one call, not three.
    if ((work.m_sinceCall += bytes) >= CallEvery)
      call(work);
  }
};

namespace {

int fileClose(sqlite3_file* f) {
  sqlite3_file* real = realOf(f);
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  const int rc = methodsOf(f)->xRead(realOf(f), buffer, amount, offset);
  // A short read returns its own error code, so its bytes are not counted.
  if (rc == SQLITE_OK)
    FileWorkCounter::read(amount);
  return rc;
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  const int rc = methodsOf(f)->xWrite(realOf(f), buffer, amount, offset);
  if (rc == SQLITE_OK)
    FileWorkCounter::written(reinterpret_cast<CountedFile*>(f), amount);
  return rc;
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return methodsOf(f)->xTruncate(realOf(f), size); }
int fileSync(sqlite3_file* f, int flags) {
  auto* file = reinterpret_cast<CountedFile*>(f);
  // A kept failure is returned in place of a sync and cleared, so it is told once and the call
  // after it syncs the file again.
  if (const int failed = file->earlySyncFailed; failed != SQLITE_OK) {
    file->earlySyncFailed = SQLITE_OK;
    return failed;
  }
  const int rc = methodsOf(f)->xSync(realOf(f), flags);
  if (rc == SQLITE_OK)
    FileWorkCounter::synced(reinterpret_cast<CountedFile*>(f));
  return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return methodsOf(f)->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return methodsOf(f)->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return methodsOf(f)->xUnlock(realOf(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return methodsOf(f)->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return methodsOf(f)->xFileControl(realOf(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return methodsOf(f)->xSectorSize(realOf(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return methodsOf(f)->xDeviceCharacteristics(realOf(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** at) {
  return methodsOf(f)->xShmMap(realOf(f), region, size, extend, at);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return methodsOf(f)->xShmLock(realOf(f), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { methodsOf(f)->xShmBarrier(realOf(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return methodsOf(f)->xShmUnmap(realOf(f), deleteFlag); }
// Pages the engine gets through memory mapping do not pass fileRead(), so they are not in the byte
// counts.
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** at) {
  return methodsOf(f)->xFetch(realOf(f), offset, amount, at);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* at) { return methodsOf(f)->xUnfetch(realOf(f), offset, at); }

// One table of methods for each version the system layer's files may
// have: the engine asks a file's version before it calls a later method.
sqlite3_io_methods methodsOfVersion(int version) {
  sqlite3_io_methods m{};
  m.iVersion = version;
  m.xClose = fileClose;
  m.xRead = fileRead;
  m.xWrite = fileWrite;
  m.xTruncate = fileTruncate;
  m.xSync = fileSync;
  m.xFileSize = fileSize;
  m.xLock = fileLock;
  m.xUnlock = fileUnlock;
  m.xCheckReservedLock = fileCheckReservedLock;
  m.xFileControl = fileControl;
  m.xSectorSize = fileSectorSize;
  m.xDeviceCharacteristics = fileDeviceCharacteristics;
  if (version >= 2) {
    m.xShmMap = fileShmMap;
    m.xShmLock = fileShmLock;
    m.xShmBarrier = fileShmBarrier;
    m.xShmUnmap = fileShmUnmap;
  }
  if (version >= 3) {
    m.xFetch = fileFetch;
    m.xUnfetch = fileUnfetch;
  }
  return m;
}

// Indexed by version minus 1: a file of version 2 takes entry 1, and vfsOpen() clamps a version
// above 3 to entry 2. Open files point into this array, so it has to outlive them.
const sqlite3_io_methods fileMethods[3] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<CountedFile*>(f);
  // Null until the system layer's open has given its file methods; otherwise the engine would
  // close a file that was never opened.
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->unsynced = 0;
  file->earlySyncFailed = SQLITE_OK;
  // The system layer gets its own VFS pointer, not the counting one, since it may read its private
  // data through it. The other vfs functions do the same.
  const int rc = below->xOpen(below, name, file->real, flags, outFlags);
  // The engine closes only a file that has methods: one the system layer
  // opened must be closed through them, even when its open failed.
  if (file->real->pMethods)
    file->base.pMethods = &fileMethods[std::clamp(file->real->pMethods->iVersion, 1, 3) - 1];
  return rc;
}

int vfsRemove(sqlite3_vfs*, const char* name, int syncDir) { return below->xDelete(below, name, syncDir); }
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return below->xAccess(below, name, flags, out); }
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) { return below->xFullPathname(below, name, size, out); }
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return below->xDlOpen(below, name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { below->xDlError(below, size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* library, const char* symbol))(void) { return below->xDlSym(below, library, symbol); }
void vfsDlClose(sqlite3_vfs*, void* library) { below->xDlClose(below, library); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return below->xRandomness(below, size, out); }
int vfsSleep(sqlite3_vfs*, int microseconds) { return below->xSleep(below, microseconds); }
int vfsCurrentTime(sqlite3_vfs*, double* now) { return below->xCurrentTime(below, now); }
int vfsLastError(sqlite3_vfs*, int size, char* out) { return below->xGetLastError(below, size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return below->xCurrentTimeInt64(below, now); }
int vfsSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
  return below->xSetSystemCall(below, name, call);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* name) { return below->xGetSystemCall(below, name); }
const char* vfsNextSystemCall(sqlite3_vfs*, const char* name) { return below->xNextSystemCall(below, name); }

// SQLite keeps the pointer it is given, not a copy, so this must have static storage.
sqlite3_vfs counted{};

} // namespace

// An early return also counts as the one run: if the system's VFS is too old or registration
// fails, later calls do not try again and the engine goes on with the system's layer.
void countFileWork() {
  static std::once_flag once;
  std::call_once(once, [] {
    below = sqlite3_vfs_find(nullptr);
    // The layer copies what the system's own can do, version by version.
    if (!below || below->iVersion < 2)
      return;
    counted.iVersion = std::min(below->iVersion, 3);
    // The engine allocates this many bytes for a file, which makes the room behind CountedFile
    // where vfsOpen() places the real one.
    counted.szOsFile = int(sizeof(CountedFile)) + below->szOsFile;
    counted.mxPathname = below->mxPathname;
    counted.zName = "loan-counted";
    counted.xOpen = vfsOpen;
    counted.xDelete = vfsRemove;
    counted.xAccess = vfsAccess;
    counted.xFullPathname = vfsFullPathname;
    counted.xDlOpen = vfsDlOpen;
    counted.xDlError = vfsDlError;
    counted.xDlSym = vfsDlSym;
    counted.xDlClose = vfsDlClose;
    counted.xRandomness = vfsRandomness;
    counted.xSleep = vfsSleep;
    counted.xCurrentTime = vfsCurrentTime;
    counted.xGetLastError = vfsLastError;
    counted.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    if (counted.iVersion >= 3) {
      counted.xSetSystemCall = vfsSetSystemCall;
      counted.xGetSystemCall = vfsGetSystemCall;
      counted.xNextSystemCall = vfsNextSystemCall;
    }
    // The 1 makes this the default VFS, so connections opened without naming one go through it.
    // Those opened earlier keep the system's.
    if (sqlite3_vfs_register(&counted, 1) != SQLITE_OK)
      below = nullptr;
  });
}

FileWork::FileWork(std::function<void()> working, qint64 syncEvery)
    : m_working(std::move(working)), m_syncEvery(syncEvery), m_outer(current) {
  current = this;
}

// Restores the one around it, so FileWork objects must go in the reverse order of their making and
// on the thread that made them, as local variables do.
FileWork::~FileWork() { current = m_outer; }

} // namespace data
