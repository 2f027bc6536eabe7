#pragma once

#include "data/result.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::xls {

// How the cells of one column are written; Inferred (the default) lets
// the column's values decide, see inferredKind().
struct ColumnKind {
  enum class Type { Inferred, Text, Number, Date };
  Type type = Type::Inferred;
  int decimals = 0; // Number only: fraction digits the cell format shows, 0–15

  [[nodiscard]] static ColumnKind inferred() { return {}; }
  [[nodiscard]] static ColumnKind text() { return {Type::Text, 0}; }
  [[nodiscard]] static ColumnKind number(int decimals) { return {Type::Number, decimals}; }
  [[nodiscard]] static ColumnKind date() { return {Type::Date, 0}; }
  friend bool operator==(const ColumnKind&, const ColumnKind&) = default;
};

// What a worksheet can hold: rows counting the heading row, columns, and
// bytes of one text cell in code page 874.
constexpr int MaxRows = 16384;
constexpr int MaxColumns = 256;
constexpr int MaxTextBytes = 255;

// The kind an Inferred column gets: Number when every non-empty value is
// a Decimal or a whole number (showing the most fraction digits any Decimal
// of the column carries, at most 15), Date when every one is a QDate, Text
// otherwise (and for a column with no values). Numbers that a query hands
// over as text stay Text: name their kind.
[[nodiscard]] ColumnKind inferredKind(const data::ResultTable& table, int column);

// One worksheet of the table: the column names in the first row (bold),
// one row for each result row. kinds[i] says how column i is written; an
// Inferred column, and one past the end of kinds, gets inferredKind().
// Text is stored in code page 874 (CODEPAGE 874). A Number column takes
// Decimals, whole numbers and numeric text and stores binary doubles shown
// with the column's decimals; a Date column takes QDate and "yyyy-MM-dd"
// text and stores date serials of the 1900 date system with a dd/mm/yyyy
// format. Empty and NULL values leave the cell empty.
//
// writeExcel5 writes an Excel 5 workbook: a BIFF5 stream "Book" in an OLE2
// compound file, with one sheet named sheetName (at most 31 characters,
// none of : \ / ? * [ ]). writeExcel2 writes an Excel 2.0 worksheet: one
// plain BIFF2 stream whose cells name their font and format through XF
// records, as Excel 2.1 writes them.
//
// Throws FileError with a Thai message, and writes nothing, when the table
// exceeds MaxRows, MaxColumns or MaxTextBytes ("ข้อมูลเกินขีดจำกัดของแฟ้ม
// Excel: …"), a text has a character without a cp874 byte, a value does not
// fit its column's kind, a date lies outside 1900-01-01..9999-12-31, or the
// file cannot be written; an existing file at path is then left as it was.
void writeExcel5(const QString& path, const data::ResultTable& table, const QList<ColumnKind>& kinds = {},
                 const QString& sheetName = QStringLiteral("Sheet1"));
void writeExcel2(const QString& path, const data::ResultTable& table, const QList<ColumnKind>& kinds = {});

// The bytes writeExcel5 / writeExcel2 would write, with the same refusals.
[[nodiscard]] QByteArray excel5Workbook(const data::ResultTable& table, const QList<ColumnKind>& kinds = {},
                                        const QString& sheetName = QStringLiteral("Sheet1"));
[[nodiscard]] QByteArray excel2Worksheet(const data::ResultTable& table, const QList<ColumnKind>& kinds = {});

} // namespace platform::xls
