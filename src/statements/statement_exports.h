#pragma once

#include "data/database.h"
#include "data/record.h"
#include "data/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The statement exports and the comparisons with the office's statement
// file. Nothing here changes loan_stt or the file.
namespace statements {

// "stt" followed by the date as yyyyMMdd: the name of both exports.
[[nodiscard]] QString exportName(const QDate& day);

// Every loan_stt field of the rows, in order, amounts as exact text.
[[nodiscard]] data::ResultTable statementSheet(const QList<data::Record>& rows);

// The stored unmarked statement rows whose yearno begins with `yearText`
// (trimmed; empty: every row), ordered by `order` (a field), stored order
// among equal values.
[[nodiscard]] QList<data::Record> storedStatements(data::Database& db, const QString& yearText, const QString& order);

// The office statement file upload/<office>/<office>stt.dbf under `root`,
// its names matched in any letter case; none when the office code is not
// four letters or digits.
[[nodiscard]] std::optional<QString> officeStatementFile(const QString& root, const QString& officeCode);

// The six comparisons, by their buttons.
enum class Comparison {
  ClosingPrincipal,       // Command9: partner year the previous year, sorted by bcapital00
  OpeningPrincipal,       // Command10: no partner year, sorted by dcapital00
  PaidOffInFile,          // Command11: only file rows with bcapital 0, sorted by dcapital00
  OpeningPrincipalFilled, // Command12: unmatched rows filled with the statement's own values
  OpeningInterest,        // Command13: partner year the year itself, yearno from the file
  ClosingInterest,        // Command14: partner year the previous year, sorted by binterest00
};

// The comparison of the statement rows with the file rows (both every row
// of their table; each side's rows of `yearText` are taken here), joined on
// the pair of project name and contract number, each trimmed, every
// difference file minus statement. Rows without a file row have empty file
// columns and empty differences, except OpeningPrincipalFilled. Sorted
// ascending, empty differences first. `joined`, when given, receives
// OpeningPrincipalFilled's rows in join order before sorting.
[[nodiscard]] data::ResultTable compareStatements(const QList<data::Record>& file, const QList<data::Record>& statement,
                                                  Comparison kind, const QString& yearText,
                                                  const QString& previousYearText, data::ResultTable* joined = nullptr);

// Writes a comparison result as the table file at `path` (vstt), each
// column's name cut to the ten characters a field name can hold
// (dinterest00 as dinterest0). Throws platform::FileError.
void writeComparison(const QString& path, const data::ResultTable& result);

// The previous-year box's text for a fiscal-year box: the number minus
// one; "-1" for an empty or non-numeric box.
[[nodiscard]] QString previousYear(const QString& yearText);

} // namespace statements
