/*
 * Locates the dBase files of a province export whatever the case of their names, reads them whole
 * and checks their fields against the loan tables. A caller takes the folder from exportFolder()
 * and a table list built from the office code, then passes both to readExport(), exportRowCounts()
 * or ExportCache::read(). The first and last resolve every path they must read before starting one
 * thread a file, so a missing file stops them before any is loaded. Results keep the order of the
 * requested list.
 */
#include "exchange/export_files.h"

#include "common/paths.h"
#include "platform/file_error.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <future>
#include <optional>
#include <vector>

namespace exchange {

using data::FieldType;
using platform::FileError;

namespace {

// The entry of folder named `name` in any case, or nullopt.
std::optional<QString> entryInAnyCase(const QString& folder, const QString& name, QDir::Filters filter) {
  // The listing is compared by hand, so the result has the on-disk spelling on case-sensitive file
  // systems too. A folder that does not exist lists nothing and gives nullopt. Of two names
  // differing only in case, the first listed is taken.
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(filter | QDir::Hidden))
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
      return dir.filePath(entry);
  return std::nullopt;
}

// Whether values of a file's field fit a target field. Integer goes into Decimal freely, but
// Decimal goes into Integer only without decimals: a field with 2 is refused, one with 0 passes.
bool storable(FieldType target, const data::Field& source) {
  switch (target) {
  case FieldType::Text:
  case FieldType::Memo:
    return source.type == FieldType::Text || source.type == FieldType::Memo;
  case FieldType::Decimal:
    return source.type == FieldType::Decimal || source.type == FieldType::Integer;
  case FieldType::Integer:
    return source.type == FieldType::Integer || (source.type == FieldType::Decimal && source.decimals == 0);
  case FieldType::Logical:
    return source.type == FieldType::Logical;
  case FieldType::Date:
    return source.type == FieldType::Date || source.type == FieldType::DateTime;
  case FieldType::DateTime:
    // A dBase III file keeps a date-time as its text (see tablefile::write()).
    return source.type == FieldType::Date || source.type == FieldType::DateTime || source.type == FieldType::Text;
  }
  return false;
}

void checkFields(const QString& path, const data::TableSchema& file, const data::TableSchema& target) {
  bool shared = false;
  // at runs parallel to target.fields and holds the field's index in the file, negative where the
  // file lacks it. Such target fields are passed over.
  const QList<int> at = platform::tablefile::fieldsInFile(file, target);
  for (int i = 0; i < target.fields.size(); ++i) {
    if (at[i] < 0)
      continue;
    shared = true;
    const data::Field& f = file.fields[at[i]];
    if (!storable(target.fields[i].type, f))
      throw FileError(QStringLiteral("แฟ้ม %1 ช่อง %2 เก็บข้อมูลคนละชนิดกับช่องของตาราง %3")
                          .arg(QDir::toNativeSeparators(path), f.name, target.name),
                      path);
  }
  // A file sharing no field would pass the loop above without a single type check, so it is
  // refused here.
  if (!shared)
    throw FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่องใดของตาราง %2").arg(QDir::toNativeSeparators(path), target.name),
                    path);
}

} // namespace

QString exportFolder(const QString& root, const QString& office) {
  const common::SearchPath search(root);
  const QString upload = search.resolve(QStringLiteral("upload"));
  // The result serves only as a test of the code; the path itself comes from the folder listing
  // below.
  if (!common::checkedChild(upload, office, common::officeCodePattern()))
    throw FileError(QStringLiteral("รหัสสำนักงาน \"%1\" ไม่ถูกต้อง ต้องเป็นตัวอักษรหรือตัวเลข 4 ตัว").arg(office));
  const std::optional<QString> folder = entryInAnyCase(upload, office, QDir::Dirs | QDir::NoDotAndDotDot);
  if (!folder)
    throw FileError(QStringLiteral("ไม่พบโฟลเดอร์ข้อมูลจังหวัด %1")
                        .arg(QDir::toNativeSeparators(QDir(upload).filePath(office))),
                    QDir(upload).filePath(office));
  return *folder;
}

QList<ExportTable> recordTables(const QString& office) {
  QList<ExportTable> tables;
  // The suffix joins both names: for office XYZW, "cnd" gives target loan_cnd and file XYZWcnd.
  for (const char* suffix : {"cnd", "due", "dus", "rcp", "rec", "iss"})
    tables << ExportTable{QStringLiteral("loan_") + QLatin1String(suffix), office + QLatin1String(suffix)};
  return tables;
}

ExportTable memberTable(const QString& office) { return {QStringLiteral("loan_cus"), office + QStringLiteral("cus")}; }

ExportTable openingBalanceTable(const QString& office) {
  return {QStringLiteral("loan_set"), office + QStringLiteral("set")};
}

QList<ExportTable> projectTables() {
  return {{QStringLiteral("projects"), QStringLiteral("projects")},
          {QStringLiteral("projitms"), QStringLiteral("projitms")}};
}

namespace {

QString exportPath(const QString& folder, const ExportTable& table) {
  const QString wanted = table.file + QStringLiteral(".dbf");
  const std::optional<QString> path = entryInAnyCase(folder, wanted, QDir::Files);
  if (!path)
    throw FileError(QStringLiteral("ไม่พบแฟ้ม %1").arg(QDir::toNativeSeparators(QDir(folder).filePath(wanted))),
                    QDir(folder).filePath(wanted));
  return *path;
}

// Runs on several threads at once, so everything called from here must bear concurrent use. An
// exception travels through the future to readTables().
ExportContents readTable(const QString& path, const ExportTable& table) {
  ExportContents contents{table, path, platform::tablefile::read(path)};
  checkFields(path, *contents.contents.schema, data::tableSchema(table.target));
  return contents;
}

// Reads the tables side by side, one thread a file, since each file stands alone;
// the first failure in the caller's order is thrown once every read has ended.
QList<ExportContents> readTables(const QList<QPair<QString, ExportTable>>& files) {
  std::vector<std::future<ExportContents>> pending;
  pending.reserve(size_t(files.size()));
  // std::launch::async rules out deferred tasks, which would run one by one at get(). The path and
  // table are copied into each task.
  for (const auto& [path, table] : files)
    pending.push_back(std::async(std::launch::async, [path, table] { return readTable(path, table); }));
  QList<ExportContents> read;
  std::exception_ptr failure;
  for (auto& f : pending) {
    try {
      read << f.get();
    } catch (...) {
      if (!failure)
        failure = std::current_exception();
    }
  }
  if (failure)
    std::rethrow_exception(failure);
  return read;
}

} // namespace

QList<ExportContents> readExport(const QString& folder, const QList<ExportTable>& tables) {
  QList<QPair<QString, ExportTable>> files;
  for (const ExportTable& table : tables)
    files.append({exportPath(folder, table), table});
  return readTables(files);
}

// Goes through the files one after another and leaves their fields unchecked, so a count that
// succeeds does not promise that readExport() will accept the file.
QList<common::Removal> exportRowCounts(const QString& folder, const QList<ExportTable>& tables) {
  QList<common::Removal> counts;
  for (const ExportTable& table : tables) {
    platform::tablefile::Scanner records(exportPath(folder, table), {});
    qint64 rows = 0;
    while (records.next())
      ++rows;
    counts << common::Removal{table.target, rows};
  }
  return counts;
}

QList<ExportContents> ExportCache::read(const QString& folder, const QList<ExportTable>& tables, bool keep) {
  // One slot per requested table, in order; an empty slot marks a file that still has to be read.
  QList<std::optional<ExportContents>> found;
  QList<QPair<QString, ExportTable>> toRead;
  for (const ExportTable& table : tables) {
    const QString path = exportPath(folder, table);
    const QFileInfo info(path);
    const QString name = path.toLower();
    const auto kept = m_kept.constFind(name);
    // The target is compared as well, because the kept contents were checked against that table's
    // fields only.
    if (kept != m_kept.cend() && kept->size == info.size() && kept->modified == info.lastModified() &&
        kept->contents.table.target == table.target) {
      // Copied before remove(), which ends the entry that kept points to. A table taken here is
      // not put back if a later read throws; the next call reads it from disk.
      found << kept->contents;
      m_kept.remove(name);
      continue;
    }
    found << std::nullopt;
    toRead.append({path, table});
  }
  const QList<ExportContents> fresh = readTables(toRead);
  QList<ExportContents> read;
  // fresh holds only the empty slots' tables, in the same order. With A and C kept and B not,
  // found is A, empty, C, and fresh[0] fills the middle.
  qsizetype next = 0;
  for (const std::optional<ExportContents>& f : found)
    read << (f ? *f : fresh[next++]);
  // Reached only when every read succeeded, so a failed call adds nothing to the cache.
  if (keep)
    for (const ExportContents& c : read) {
      const QFileInfo info(c.path);
      m_kept.insert(c.path.toLower(), Kept{info.size(), info.lastModified(), c});
    }
  return read;
}

} // namespace exchange
