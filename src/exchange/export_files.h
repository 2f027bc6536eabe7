#pragma once

#include "common/prompter.h"
#include "data/record.h"
#include "data/schema.h"
#include "platform/tablefile/table_file.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The table files of a province export: the folder upload/<office code>/ in
// the installation root, holding dBase tables whose fields carry the names
// of the loan tables' fields.
namespace exchange {

// One table of an export and the table it fills.
struct ExportTable {
  QString target;   // table of the office database, e.g. "loan_cnd"
  QString file;     // file name without extension, e.g. "XYZWcnd"
};

// A table file read whole and checked against its target's declaration.
struct ExportContents {
  ExportTable table;
  QString path;
  platform::tablefile::Contents contents;
};

// The export folder of an office: <root>/upload/<office> in its on-disk
// spelling. Throws platform::FileError when the office code is not four
// letters or digits (nothing is built from it then) or the folder is missing.
[[nodiscard]] QString exportFolder(const QString& root, const QString& office);

// The record tables of an export (conditions, both schedules, receipts,
// contracts, disbursements), the members and the opening balances, each
// named by the office code and its suffix.
[[nodiscard]] QList<ExportTable> recordTables(const QString& office);
[[nodiscard]] ExportTable memberTable(const QString& office);
[[nodiscard]] ExportTable openingBalanceTable(const QString& office);
// "projects" and "projitms".
[[nodiscard]] QList<ExportTable> projectTables();

// Reads every listed table file from the folder (the name matched in any
// case, extension .dbf) before anything is written anywhere. Each file's
// fields that carry a name of the target's fields, whole or as a table file
// holds it (tablefile::fieldsInFile()), must hold values of a kind that
// field stores (a date-time also as text), and the file must share at least
// one field with its target; other fields are ignored. Throws platform::FileError naming
// the file when one is missing, damaged, or fails that check.
[[nodiscard]] QList<ExportContents> readExport(const QString& folder, const QList<ExportTable>& tables);

// Each listed table file of the folder with the records it holds, those
// marked deleted left out, counted without reading them into records: what
// an append of them adds. Throws platform::FileError naming a file that is
// missing or damaged.
[[nodiscard]] QList<common::Removal> exportRowCounts(const QString& folder, const QList<ExportTable>& tables);

// Export tables read by one step and kept for the next, so that a check
// before emptying and the append after it read each file once. A kept table
// is used only while its file's size and time stay the same, and only once.
class ExportCache {
public:
  // As readExport(), taking kept tables where they are still current and
  // keeping every table read when `keep`.
  [[nodiscard]] QList<ExportContents> read(const QString& folder, const QList<ExportTable>& tables, bool keep);

private:
  struct Kept {
    qint64 size = 0;
    QDateTime modified;
    ExportContents contents;
  };
  QHash<QString, Kept> m_kept; // by file name in lower case
};

} // namespace exchange
