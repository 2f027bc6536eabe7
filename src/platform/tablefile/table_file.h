#pragma once

#include "data/record.h"
#include "data/result.h"
#include "common/decimal.h"
#include "data/schema.h"

#include <QDate>

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::tablefile {

// What reading does with the records a table file marks deleted.
enum class Deleted {
  Skip,   // leave them out
  Marked, // return them with Record::isMarked()
};

// The rows of a table file with their declaration. Every record refers to
// *schema, which the shared pointer keeps alive however the rows are copied.
struct Contents {
  std::shared_ptr<const data::TableSchema> schema;
  QList<data::Record> records;
};

// Reads a dBase table file whole (dBase III/IV, FoxPro 2, Visual FoxPro),
// with its memo file (.dbt or .fpt beside it, the extension in either case).
// The schema is named tableNameOf(path); field names are lower-cased and
// map as C → Text(width), N/F → Decimal(width, decimals), I → Integer,
// L → Logical, D → Date, T → DateTime (rounded to the nearest second),
// Y → Decimal(19, 4), B → Decimal read through the double's 15 significant
// digits (decimals: the declared ones, or more when a value needs them),
// M → Memo. Text is code page 874, trailing blanks trimmed; empty numbers
// read as zero, empty dates as the null date; Visual FoxPro null values
// read as the field's empty value and its hidden _NullFlags column is left
// out.
// Throws FileError naming the file when it is missing or unreadable, and
// when it is damaged: a short or inconsistent header, a record count beyond
// the file's size, an unknown field type, a value that cannot be read, a
// memo pointer outside the memo file or a memo file that is missing.
[[nodiscard]] Contents read(const QString& path, Deleted deleted = Deleted::Skip);

// Reads chosen fields of a table file record by record, without building
// records or holding the file in memory: for the big tables that a program
// sums over. Records marked deleted are passed over. Values are as read()
// gives them before they are put in a record (text trimmed, numbers as
// Decimal, empty dates null), but not fitted to a declaration.
//
//   Scanner ledger(path, {"mindex", "pcapital"});
//   while (ledger.next())
//     sum[ledger.text(0)] += ledger.decimal(1);
class Scanner {
public:
  // Opens the file and reads its header; `fields` are named in any case.
  // A field the file lacks is listed by missing() and reads as empty. Only
  // the records from `first` (counted from 0 in stored order, deleted ones
  // included) up to but not including `end` are read; an `end` below 0 or
  // past the last record reads to the last. Throws FileError, as read()
  // does, for a missing, unreadable or damaged file.
  Scanner(const QString& path, const QStringList& fields, qint64 first = 0, qint64 end = -1);
  ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // The fields asked for that the file lacks, in the order asked.
  [[nodiscard]] const QStringList& missing() const;
  // The records the header declares, those marked deleted included.
  [[nodiscard]] qint64 declared() const;
  // The current record's number, from 0 in stored order.
  [[nodiscard]] qint64 position() const;
  // Moves to the next record not marked deleted, in stored order; false
  // after the last. Throws FileError when the file ends before its
  // declared records; records before the damage have been handed over.
  bool next();

  // The values of field i (its place in `fields`) in the current record.
  // value(): as read() gives it; invalid for a missing field or a Visual
  // FoxPro null. text(): as cellText() gives it. decimal(): a number field's
  // value, zero when empty, missing or null; throws FileError for a field
  // that holds no numbers. date(): a date field's value, null when empty or
  // missing; throws FileError for a field of another kind. Throws FileError
  // for a value that cannot be read, naming field and record.
  [[nodiscard]] QVariant value(int i) const;
  [[nodiscard]] QString text(int i) const;
  [[nodiscard]] common::Decimal decimal(int i) const;
  [[nodiscard]] QDate date(int i) const;

private:
  struct State;
  std::unique_ptr<State> d;
};

// The names the fields of `schema` carry in a table file, whose field names
// hold at most 10 characters, in declaration order and lower case: a name
// that fits stays; a longer one becomes its first 10 characters, unless
// another field would carry them too; then a name ending in digits keeps
// them after as many of its first characters as fit (ltype_code1 →
// ltype_cod1), and otherwise takes its first 9 characters and the first
// digit from 1 that no field carries (8 and two digits past 9). The same schema always gives the same names, so a file
// written from a table is read back into it field for field.
[[nodiscard]] QStringList fileFieldNames(const data::TableSchema& schema);
// For each field of `table`, where it lies in a file of declaration `file`:
// the file's field of the same name, else the one of its file name (see
// fileFieldNames()), names in any case; -1 when the file has neither.
[[nodiscard]] QList<int> fieldsInFile(const data::TableSchema& file, const data::TableSchema& table);

// Writes a dBase III table (version 0x03, or 0x83 with a .dbt memo file of
// 512-byte blocks beside it, .DBT when the table's extension is upper case)
// in code page 874. Text → C (the field's width, widened to the longest
// value, at most 254 bytes), Decimal → N (the field's width widened to the
// longest value's text, sign and point included; its decimals), Integer →
// N(20, 0), Logical → L, Date → D, DateTime → C(19) "yyyy-MM-dd HH:mm:ss",
// Memo → M. Field names must be letters, digits or '_'; they are written
// upper-case under their fileFieldName(). Record values are taken by field
// name (fields a record lacks are written empty); marked records are
// written deleted.
// Both files go through QSaveFile, the memo file committed first.
// Throws FileError, and leaves the old files, when a name, a value (text
// outside cp874, text over 254 bytes, a memo holding the end-of-memo byte
// 0x1A) or the disk refuses.
void write(const QString& path, const data::TableSchema& schema, const QList<data::Record>& records);
// As above for the rows of a query: each column goes to the field of its
// name, each value normalized to that field (text is never cut).
void write(const QString& path, const data::TableSchema& schema, const data::ResultTable& rows);

// The table name of a file: its base name in lower case, every character
// other than a–z, 0–9 and '_' turned into '_', with "t_" before a name that
// would start with a digit or be empty.
[[nodiscard]] QString tableNameOf(const QString& path);

// The path of the table file `fileName` in `folder`, its name matched in
// any case; none when the folder holds no such file.
[[nodiscard]] std::optional<QString> findIn(const QString& folder, const QString& fileName);

// A text or number cell of a table file as text, blanks trimmed: "9" for
// N(1,0) as for C(1).
[[nodiscard]] QString cellText(const QVariant& value);

} // namespace platform::tablefile
