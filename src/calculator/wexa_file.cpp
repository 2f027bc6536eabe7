/*
 * Moves calculator data between memory and the table files of a data folder. readInputs gathers
 * one contract's rows from the input tables into the Inputs a run takes, and writeWexa stores the
 * resulting ledger. The paid and status rows made from a ledger go to their own files through
 * appendToFile, which reads the old rows, adds the new ones and writes the whole table again.
 * Input columns are checked by name and kind before a row is used, and a mismatch throws
 * FileError.
 */
#include "calculator/wexa_file.h"

#include "common/paths.h"
#include "data/schema/tables.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace calculator {

QString wexaPath(const QString& dataFolder) {
  return QDir(dataFolder).filePath(QStringLiteral("wexa.dbf"));
}

namespace {

// Whether a file's field can hold what the declared field holds.
bool sameKind(const data::Field& declared, const data::Field& found) {
  using data::FieldType;
  // Numbers may be stored as Decimal or Integer and dates as Date or DateTime, and each pair
  // counts as one kind. Every other type has to match exactly.
  switch (declared.type) {
  case FieldType::Decimal:
  case FieldType::Integer:
    return found.type == FieldType::Decimal || found.type == FieldType::Integer;
  case FieldType::Date:
  case FieldType::DateTime:
    return found.type == FieldType::Date || found.type == FieldType::DateTime;
  default:
    return found.type == declared.type;
  }
}

// The contract's rows of one input table file; none when the file is missing.
// The rows point at the file's schema, so the schema is handed back with them.
platform::tablefile::Contents contractRows(const QString& dataFolder, const data::TableSchema& declared,
                                           const Contract& contract) {
  const QString name = declared.name;
  const auto path = platform::tablefile::findIn(dataFolder, name + QStringLiteral(".dbf"));
  // A missing file means the contract has no such rows, so the run goes on with an empty list. A
  // file that is there but lacks a column is an error instead.
  if (!path)
    return {};
  const platform::tablefile::Contents contents = platform::tablefile::read(*path);
  // Every declared column is checked, even when the contract turns out to have no rows, so a wrong
  // file is reported rather than read as empty.
  for (const data::Field& f : declared.fields) {
    const data::Field* found = contents.schema->field(f.name);
    if (!found || !sameKind(f, *found))
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2 หรือเก็บข้อมูลคนละชนิด")
                                    .arg(QDir::toNativeSeparators(*path), f.name),
                                *path);
  }
  platform::tablefile::Contents kept{contents.schema, {}};
  // A row belongs to the contract only when both projname and rentno match; the contract's values
  // are trimmed before the comparison.
  for (const data::Record& r : contents.records)
    if (r.text(QStringLiteral("projname")) == contract.projname.trimmed() &&
        r.text(QStringLiteral("rentno")) == contract.rentno.trimmed())
      kept.records.append(r);
  return kept;
}

} // namespace

Inputs readInputs(const QString& dataFolder, const Contract& contract, bool withOpening) {
  Inputs in;
  // The loop binds to a member of the returned temporary, which keeps the whole Contents alive,
  // including the schema its records point at. The braces below fill the structs by position, so
  // their order has to follow the members in calculator.h.
  for (const data::Record& r : contractRows(dataFolder, data::schema::projiss(), contract).records)
    in.issues.push_back({r.date(QStringLiteral("loandate")), r.decimal(QStringLiteral("paid"))});
  for (const data::Record& r : contractRows(dataFolder, data::schema::projdus(), contract).records)
    in.dues.push_back({r.date(QStringLiteral("duedate")), r.decimal(QStringLiteral("payrec"))});
  for (const data::Record& r : contractRows(dataFolder, data::schema::projrcp(), contract).records)
    in.receipts.push_back({r.date(QStringLiteral("date")), r.text(QStringLiteral("rcpno")),
                           r.decimal(QStringLiteral("pay")), r.decimal(QStringLiteral("int")),
                           r.decimal(QStringLiteral("charge"))});
  for (const data::Record& r : contractRows(dataFolder, data::schema::projcnd(), contract).records)
    in.conditions.push_back({r.text(QStringLiteral("cmdno")), r.date(QStringLiteral("cmddate")),
                             r.date(QStringLiteral("startdate")), r.date(QStringLiteral("enddate")),
                             r.text(QStringLiteral("types")), r.decimal(QStringLiteral("rate")),
                             r.decimal(QStringLiteral("amount"))});
  // Without withOpening the projset table is not opened at all and in.opening stays unset, which
  // is different from an opening row holding zeros.
  if (withOpening) {
    // The opening row must also match firstname. The first match wins and later ones are ignored.
    for (const data::Record& r : contractRows(dataFolder, data::schema::projset(), contract).records) {
      if (r.text(QStringLiteral("firstname")) != contract.firstname.trimmed())
        continue;
      in.opening = Opening{r.decimal(QStringLiteral("capital")),
                           r.decimal(QStringLiteral("interest")),
                           r.decimal(QStringLiteral("charge"))};
      break;
    }
  }
  return in;
}

namespace {

// Rewrites the table file `path` in `schema` with the rows it held (deleted ones
// kept deleted) and `added` after them.
void appendToFile(const QString& path, const data::TableSchema& schema, const QList<data::Record>& added) {
  QList<data::Record> records;
  if (QFileInfo::exists(path)) {
    for (const data::Record& old : platform::tablefile::read(path, platform::tablefile::Deleted::Marked).records) {
      data::Record r(schema);
      // Values are copied by name, so the old file's column order does not matter. A schema column
      // the old file lacks stays unset, and an old column outside the schema is not carried over.
      for (const data::Field& f : schema.fields)
        if (old.schema().field(f.name))
          r.setValue(f.name, old.value(f.name));
      // The mark is not one of the fields, so it has to be copied separately; without this,
      // deleted rows would come back as live ones.
      r.setMarked(old.isMarked());
      records.append(r);
    }
  }
  records.append(added);
  // The write happens even when `added` is empty, so a call without rows still creates a missing
  // file or rewrites an existing one.
  platform::tablefile::write(path, schema, records);
}

void setKey(data::Record& r, const ContractKey& key) {
  r.setValue(QStringLiteral("mindex"), key.mindex);
  r.setValue(QStringLiteral("projcode"), key.projcode);
  r.setValue(QStringLiteral("projname"), key.projname);
  r.setValue(QStringLiteral("pv_code"), key.pv_code);
  r.setValue(QStringLiteral("rentno"), key.rentno);
}

QVariant money(const Decimal& value) { return QVariant::fromValue(value); }

} // namespace

void appendPaidRowsFile(const QString& dataFolder, const std::vector<PaidRow>& rows) {
  const data::TableSchema schema = data::schema::projstp();
  QList<data::Record> added;
  for (const PaidRow& p : rows) {
    data::Record r(schema);
    setKey(r, p.key);
    r.setValue(QStringLiteral("date"), p.date);
    r.setValue(QStringLiteral("rcpno"), p.rcpno);
    r.setValue(QStringLiteral("pcapital"), money(p.pcapital));
    r.setValue(QStringLiteral("pintr_01"), money(p.pintr_01));
    r.setValue(QStringLiteral("pintr_02"), money(p.pintr_02));
    r.setValue(QStringLiteral("pcharge"), money(p.pcharge));
    // The row kind is an int in memory and is stored as a Decimal, like the amounts.
    r.setValue(QStringLiteral("tps"), money(Decimal(p.tps)));
    added.append(r);
  }
  const auto existing = platform::tablefile::findIn(dataFolder, QStringLiteral("projstp.dbf"));
  appendToFile(existing.value_or(QDir(dataFolder).filePath(QStringLiteral("projstp.dbf"))), schema, added);
}

namespace {
// The order is shared with the values array in appendStatusFile, which pairs with it by index. A
// new amount needs its name here and its member there at the same position.
const char* const statusAmounts[] = {"credit",   "intr",      "bcapital", "binterest", "acapital",
                                     "acharge",  "rcapital",  "rinterest", "rcharge",  "scapital",
                                     "sinterest", "scharge",  "tcapital", "tinterest", "tcharge"};
} // namespace

data::TableSchema statusTable(const QString& name) {
  using data::date;
  using data::number;
  using data::text;
  // The key columns come first and the amounts are added after them, each 12 wide with 2 decimals.
  data::TableSchema schema{name,
                           {text(QStringLiteral("rid"), 15), date(QStringLiteral("mdate")),
                            text(QStringLiteral("mindex"), 21), text(QStringLiteral("projcode"), 5),
                            text(QStringLiteral("pv_code"), 4), text(QStringLiteral("projname"), 100),
                            text(QStringLiteral("rentno"), 12), date(QStringLiteral("date"))},
                           {}};
  for (const char* f : statusAmounts)
    schema.fields.push_back(number(QString::fromLatin1(f), 12, 2));
  return schema;
}

void appendStatusFile(const QString& dataFolder, const QString& name, const std::vector<StatusRow>& rows) {
  // A table name is a letter followed by at most 29 letters, digits or underscores, so it cannot
  // hold a path separator or a dot of its own.
  static const QRegularExpression tableFile(QStringLiteral("[A-Za-z][A-Za-z0-9_]{0,29}\\.dbf"));
  const std::optional<QString> path = common::checkedChild(dataFolder, name + QStringLiteral(".dbf"),
                                                           tableFile);
  // Thrown before any file is read or written, so a refused name leaves the folder as it was.
  if (!path)
    throw platform::FileError(QStringLiteral("ชื่อตาราง \"%1\" ไม่ถูกต้อง").arg(name));
  const data::TableSchema schema = statusTable(name.toLower());
  QList<data::Record> added;
  for (const StatusRow& s : rows) {
    data::Record r(schema);
    r.setValue(QStringLiteral("rid"), s.rid);
    r.setValue(QStringLiteral("mdate"), s.mdate);
    setKey(r, s.key);
    r.setValue(QStringLiteral("date"), s.date);
    const Decimal* values[] = {&s.credit,    &s.intr,     &s.bcapital,  &s.binterest, &s.acapital,
                               &s.acharge,   &s.rcapital, &s.rinterest, &s.rcharge,   &s.scapital,
                               &s.sinterest, &s.scharge,  &s.tcapital,  &s.tinterest, &s.tcharge};
    for (std::size_t i = 0; i < std::size(values); ++i)
      r.setValue(QString::fromLatin1(statusAmounts[i]), money(*values[i]));
    added.append(r);
  }
  // A file already in the folder is rewritten under the path findIn reports; the checked path
  // serves only for a new table.
  const auto existing = platform::tablefile::findIn(dataFolder, name + QStringLiteral(".dbf"));
  appendToFile(existing.value_or(*path), schema, added);
}

// Unlike the two append functions, this does not read the old file: wexa.dbf afterwards holds just
// this ledger, in the order of the vector.
void writeWexa(const QString& dataFolder, const std::vector<Row>& ledger) {
  const data::TableSchema schema = data::schema::wexa();
  QList<data::Record> records;
  records.reserve(static_cast<qsizetype>(ledger.size()));
  for (const Row& row : ledger) {
    data::Record r(schema);
    r.setValue(QStringLiteral("date"), row.date);
    r.setValue(QStringLiteral("rcpno"), row.rcpno);
    // The Decimal columns come from amountFields(), which pairs each column name with its member.
    // The date, texts, flag and the two int kinds are not Decimal members, so they are set one by
    // one.
    for (const AmountField& f : amountFields())
      r.setValue(QString::fromLatin1(f.name), QVariant::fromValue(row.*f.member));
    r.setValue(QStringLiteral("tps"), QVariant::fromValue(Decimal(row.tps)));
    r.setValue(QStringLiteral("appendflgs"), row.appendflgs);
    r.setValue(QStringLiteral("tps_"), QVariant::fromValue(Decimal(row.tps_)));
    r.setValue(QStringLiteral("remarks"), row.remarks);
    records.append(r);
  }
  platform::tablefile::write(wexaPath(dataFolder), schema, records);
}

} // namespace calculator
