#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace data {

class Database;

// The rows of a free query: column names and raw values (numbers as exact
// text or integers, dates as text or QDate; read them with asDecimal() and
// asDate()). What row windows show and report layouts print.
struct ResultTable {
  QStringList columns;
  QList<QVariantList> rows;
  // What a row window heads each column with where it is not the column's
  // name; a column past its end, or with an empty heading, is headed by its name.
  QStringList headings{};

  // The heading of a column, as a row window shows it.
  [[nodiscard]] QString heading(int column) const;

  // Position of a column by name, case-insensitively; -1 if absent.
  [[nodiscard]] int column(const QString& name) const;
  // The value of a column in a row; a null QVariant for a missing column.
  [[nodiscard]] QVariant value(int row, const QString& column) const;
};

// Runs a SELECT with bound parameters and returns all of its rows.
[[nodiscard]] ResultTable query(Database& db, const QString& statement, const QVariantList& params = {});

} // namespace data
