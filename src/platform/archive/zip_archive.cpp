#include "platform/archive/zip_archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include <zip.h>

#ifdef __linux__
#include <fcntl.h>
#endif

namespace platform {

namespace {

QString libzipText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

QString libzipText(zip_t* archive) { return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(archive))); }

[[noreturn]] void failWrite(const QString& zipFile, const QString& detail) {
  throw ArchiveError(QStringLiteral("เขียนแฟ้มบีบอัด %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(zipFile), detail));
}

// An archive with no entries: libzip removes such a file on close instead of
// writing it, so it is written here (the end-of-central-directory record).
void writeEmptyArchive(const QString& zipFile) {
  QByteArray record(22, '\0');
  record[0] = 'P';
  record[1] = 'K';
  record[2] = 5;
  record[3] = 6;
  QSaveFile file(zipFile);
  if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size() || !file.commit())
    failWrite(zipFile, file.errorString());
}

struct Source {
  QString name;     // archive name; folders end in '/'
  QString path;     // absolute path on disk
  QDateTime modified;
};

QList<Source> collect(const QString& folder, const QString& skip) {
  const QDir base(folder);
  QList<Source> sources;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (!info.isDir() && !info.isFile())
      continue; // sockets, pipes and devices have no content to keep
    if (!skip.isEmpty() && info.absoluteFilePath() == skip)
      continue;
    QString name = base.relativeFilePath(info.absoluteFilePath());
    if (info.isDir())
      name += QLatin1Char('/');
    sources.append({name, info.absoluteFilePath(), info.lastModified()});
  }
  std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.name < b.name; });
  return sources;
}

} // namespace

void writeFolderArchive(const QString& folder, const QString& zipFile, const common::Progress& progress) {
  const QFileInfo source(folder);
  if (!source.isDir())
    throw ArchiveError(QStringLiteral("ไม่พบโฟลเดอร์ %1 ที่จะบีบอัด").arg(QDir::toNativeSeparators(folder)));
  const QFileInfo target(zipFile);
  if (target.isDir())
    failWrite(zipFile, QStringLiteral("มีโฟลเดอร์ชื่อนี้อยู่แล้ว"));
  if (!target.absoluteDir().exists())
    failWrite(zipFile, QStringLiteral("ไม่พบโฟลเดอร์ปลายทาง"));

  const QList<Source> sources = collect(source.absoluteFilePath(), target.absoluteFilePath());
  if (sources.isEmpty()) {
    writeEmptyArchive(zipFile);
    return;
  }

  // libzip writes the archive to a temporary file beside zipFile on close
  // and renames it over zipFile only when everything was written.
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(target.absoluteFilePath()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive)
    failWrite(zipFile, libzipText(code));
  auto discard = [&](const QString& detail) {
    zip_discard(archive);
    failWrite(zipFile, detail);
  };
  qint64 bytes = 0;
  for (const Source& s : sources)
    if (!s.name.endsWith(QLatin1Char('/')))
      bytes += QFileInfo(s.path).size();
  progress.rows(0, bytes);
  // libzip tells the share of the work done, in steps of a thousandth.
  struct Told {
    const common::Progress* progress;
    qint64 bytes;
  } told{&progress, bytes};
  zip_register_progress_callback_with_state(
      archive, 0.001,
      [](zip_t*, double share, void* on) {
        const auto* t = static_cast<const Told*>(on);
        t->progress->rows(std::min(t->bytes, qint64(share * double(t->bytes))), t->bytes);
      },
      nullptr, &told);

  for (const Source& s : sources) {
    const QByteArray name = s.name.toUtf8();
    zip_int64_t index;
    if (s.name.endsWith(QLatin1Char('/'))) {
      index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* data = zip_source_file(archive, QFile::encodeName(s.path).constData(), 0, 0);
      if (!data)
        discard(QStringLiteral("อ่านแฟ้ม %1 ไม่ได้ (%2)").arg(QDir::toNativeSeparators(s.path), libzipText(archive)));
      index = zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index < 0)
        zip_source_free(data);
    }
    if (index < 0)
      discard(QStringLiteral("เพิ่ม %1 ไม่ได้ (%2)").arg(s.name, libzipText(archive)));
    // libzip's own default is the slowest level, several times longer on a
    // database for a few hundredths less.
    if (!s.name.endsWith(QLatin1Char('/')) && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0)
      discard(QStringLiteral("เพิ่ม %1 ไม่ได้ (%2)").arg(s.name, libzipText(archive)));
    if (s.modified.isValid())
      zip_file_set_mtime(archive, zip_uint64_t(index), time_t(s.modified.toSecsSinceEpoch()), 0);
  }

  if (zip_close(archive) != 0)
    discard(libzipText(archive));
  progress.rows(bytes, bytes);
}

namespace {

using OpenArchive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

OpenArchive openToRead(const QString& zipFile) {
  int code = 0;
  zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &code);
  if (!archive)
    throw ArchiveError(QStringLiteral("เปิดแฟ้มบีบอัด %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(zipFile), libzipText(code)));
  return OpenArchive(archive, [](zip_t* a) { zip_discard(a); });
}

// Reads the file `name` stored in zipFile a piece at a time to its end, so
// that libzip checks its checksum, handing `begin` its stored size first and
// then each piece to `take`; either returns false to stop. Throws
// ArchiveError naming the archive when it cannot be read.
void readArchiveFile(const QString& zipFile, const QString& name, const std::function<bool(qint64)>& begin,
                     const std::function<bool(const char*, qint64)>& take) {
  const OpenArchive archive = openToRead(zipFile);
  const auto unreadable = [&](const QString& detail) {
    return ArchiveError(QStringLiteral("อ่าน %1 ในแฟ้มบีบอัด %2 ไม่ได้: %3").arg(name, QDir::toNativeSeparators(zipFile), detail));
  };
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(archive.get(), name.toUtf8().constData(), ZIP_FL_ENC_UTF_8, &st) != 0)
    throw unreadable(libzipText(archive.get()));
  zip_file_t* entry = zip_fopen_index(archive.get(), st.index, 0);
  if (!entry)
    throw unreadable(libzipText(archive.get()));
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closing(entry, zip_fclose);
  if (!begin((st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1))
    return;
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  for (;;) {
    const zip_int64_t n = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
    if (n < 0)
      throw unreadable(QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(entry))));
    if (n == 0 || !take(buffer.constData(), n))
      return;
  }
}

// Starts writing the changed pages of the open file `fd` between byte
// `from` and byte `to` to the disk, and returns at once: the sync at the end
// of a big file then finds little left to write. Nothing where the system
// has no such call.
void startWritingBack(int fd, qint64 from, qint64 to) {
#ifdef __linux__
  if (fd >= 0 && to > from)
    (void)::sync_file_range(fd, from, to - from, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)from;
  (void)to;
#endif
}

} // namespace

void extractArchiveFile(const QString& zipFile, const QString& name, const QString& target,
                        const common::Progress& progress) {
  QSaveFile out(target);
  const auto cannotWrite = [&] {
    return ArchiveError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
  };
  qint64 size = 0, written = 0, sent = 0;
  // The disk is set writing as the file grows: the sync of a big copy at
  // its end would otherwise hold the count still while it writes it all.
  constexpr qint64 SentAtOnce = 16 * 1024 * 1024;
  readArchiveFile(
      zipFile, name,
      [&](qint64 stored) {
        if (!out.open(QIODevice::WriteOnly))
          throw cannotWrite();
        size = qMax<qint64>(stored, 0);
        progress.rows(0, size);
        return true;
      },
      [&](const char* piece, qint64 n) {
        if (out.write(piece, n) != n)
          throw cannotWrite();
        progress.rows(written += n, qMax(size, written));
        if (written - sent >= SentAtOnce && out.flush()) {
          startWritingBack(out.handle(), sent, written);
          sent = written;
        }
        return true;
      });
  if (!out.commit())
    throw cannotWrite();
}

bool archiveFileEquals(const QString& zipFile, const QString& name, const QString& file, const common::Progress& progress) {
  QFile against(file);
  if (!against.open(QIODevice::ReadOnly))
    throw ArchiveError(QStringLiteral("อ่านแฟ้ม %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(file), against.errorString()));
  qint64 size = 0, compared = 0;
  bool same = true;
  QByteArray held;
  readArchiveFile(
      zipFile, name,
      [&](qint64 stored) {
        size = stored < 0 ? against.size() : stored;
        same = size == against.size();
        progress.rows(0, size);
        return same;
      },
      [&](const char* piece, qint64 n) {
        held.resize(n);
        same = against.read(held.data(), n) == n && std::memcmp(piece, held.constData(), size_t(n)) == 0;
        progress.rows(compared += n, size);
        return same;
      });
  return same && compared == size && against.atEnd();
}

QList<ArchiveEntry> archiveEntries(const QString& zipFile) {
  const OpenArchive guard = openToRead(zipFile);
  zip_t* archive = guard.get();

  QList<ArchiveEntry> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0)
      throw ArchiveError(QStringLiteral("อ่านรายการในแฟ้มบีบอัด %1 ไม่ได้: %2")
                             .arg(QDir::toNativeSeparators(zipFile), libzipText(archive)));
    ArchiveEntry entry;
    entry.name = QString::fromUtf8(st.name);
    if (st.valid & ZIP_STAT_SIZE)
      entry.size = qint64(st.size);
    if (st.valid & ZIP_STAT_MTIME)
      entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
    entries.append(entry);
  }
  return entries;
}

} // namespace platform
