#pragma once

#include "common/progress.h"
#include "platform/file_error.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <stdexcept>

namespace platform {

// Thrown when an archive cannot be written or read; message() is Thai and
// names the file.
using ArchiveError = FileError;

// One entry of a zip archive. Folder names end in '/'.
struct ArchiveEntry {
  QString name;           // path inside the archive, '/' separated
  qint64 size = 0;        // uncompressed bytes; 0 for a folder
  QDateTime modified;     // as stored (local time, two-second steps)
  [[nodiscard]] bool isFolder() const { return name.endsWith(QLatin1Char('/')); }
};

// Writes every file and folder below folder (recursively, hidden ones too)
// into the zip archive zipFile, under names relative to folder. The archive
// is written under a temporary name beside zipFile and renamed over it only
// when complete, so on any failure an old zipFile stays as it was and no part
// is left behind. The archive itself is skipped when it lies inside folder.
// Throws ArchiveError when folder is missing, a file cannot be read, or the
// archive cannot be written.
// Files are deflated at zlib's usual level 6. `progress` is told the bytes of
// the folder's files compressed so far, of their sum (rows of its current
// step).
void writeFolderArchive(const QString& folder, const QString& zipFile, const common::Progress& progress = {});

// The entries of zipFile in their stored order. Throws ArchiveError when it
// cannot be opened or is not a zip archive.
[[nodiscard]] QList<ArchiveEntry> archiveEntries(const QString& zipFile);

// Copies the file `name` stored in zipFile to `target`, through QSaveFile;
// `progress` is told the bytes written of the stored file's size. Throws
// ArchiveError naming the archive when it cannot be read or holds no file
// of that name, and naming `target` when that cannot be written.
void extractArchiveFile(const QString& zipFile, const QString& name, const QString& target,
                        const common::Progress& progress = {});

// Whether the file `name` stored in zipFile holds exactly the bytes of the
// file `file`, read back through the archive's own checksum; `progress` is
// told the bytes compared of the stored file's size. Throws ArchiveError
// naming the archive when it cannot be read (a checksum that fails
// included), and naming `file` when that cannot be read.
[[nodiscard]] bool archiveFileEquals(const QString& zipFile, const QString& name, const QString& file,
                                     const common::Progress& progress = {});

} // namespace platform
