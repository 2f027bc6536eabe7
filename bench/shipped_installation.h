#pragma once

// The files every installation ships, put into a benchmark's installation
// folder from this source tree: the address list (data/address/, 7,475
// sub-districts) and the report layouts (report_loan/, report_loan1/), so
// that a benchmark measures what an office runs on. Code tables come from
// codes::loadInstallationData over the copied data folder.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace bench {

// Copies the shipped folders from the source tree (`source`, the checkout)
// into the installation root `root`, replacing files of the same name;
// stops the program when a file cannot be copied, so that no figure is
// taken on a partial installation.
inline void copyShippedFiles(const QString& source, const QString& root) {
  for (const char* folder : {"data/address", "report_loan", "report_loan1"}) {
    const QDir from(QDir(source).filePath(QString::fromLatin1(folder)));
    const QDir to(QDir(root).filePath(QString::fromLatin1(folder)));
    QDirIterator files(from.path(), QDir::Files, QDirIterator::Subdirectories);
    bool any = false;
    while (files.hasNext()) {
      const QString file = files.next();
      const QString target = to.filePath(from.relativeFilePath(file));
      QDir().mkpath(QFileInfo(target).path());
      QFile::remove(target);
      if (!QFile::copy(file, target)) {
        std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(file), qPrintable(target));
        std::exit(1);
      }
      any = true;
    }
    if (!any) {
      std::fprintf(stderr, "the shipped folder %s is missing or empty\n", qPrintable(from.path()));
      std::exit(1);
    }
  }
}

} // namespace bench
