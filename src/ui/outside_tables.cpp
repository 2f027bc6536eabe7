/*
 * Finds table files in the session's data folder and attaches one of them as a work table.
 * attachCourtOpenings takes its path from dataFolderTableFile, which reports a missing file on the
 * status line but still returns a path.
 */
#include "ui/outside_tables.h"

#include "common/paths.h"
#include "data/schema/tables.h"
#include "platform/tablefile/work_table.h"
#include "ui/status_line.h"

#include <QDir>

namespace ui {

QString dataFolderTableFile(const ScreenContext& context, const QString& fileName) {
  const QDir folder(common::SearchPath(context.root).resolve(context.session.ramdrv));
  // Comparing entries finds LOAN_SET0.DBF for loan_set0.dbf even on a case-sensitive file system,
  // and returns the spelling on disk.
  for (const QString& entry : folder.entryList(QDir::Files))
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
      return folder.filePath(entry);
  const QString path = folder.filePath(fileName);
  tellStatus(context.window, missingFile(path));
  return path;
}

QString missingFile(const QString& path) { return QStringLiteral("ไม่พบแฟ้ม ") + QDir::toNativeSeparators(path); }

std::unique_ptr<platform::WorkTable> attachCourtOpenings(ScreenContext& context) {
  const data::TableSchema openings = data::schema::loanSet0();
  return std::make_unique<platform::WorkTable>(context.db, dataFolderTableFile(context, QStringLiteral("loan_set0.dbf")),
                                               openings.name, openings.fields);
}

} // namespace ui
