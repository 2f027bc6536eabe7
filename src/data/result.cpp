/*
 * Runs a statement and copies its whole result into memory, column names first and then each row
 * by position, so that cells can later be found by column name.
 */
#include "data/result.h"

#include "data/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace data {

int ResultTable::column(const QString& name) const {
  // Where two columns share a name the first one wins; the later one can be reached only by its
  // position.
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QString ResultTable::heading(int c) const {
  if (c < headings.size() && !headings[c].isEmpty())
    return headings[c];
  return c < columns.size() ? columns[c] : QString();
}

QVariant ResultTable::value(int row, const QString& name) const {
  const int c = column(name);
  return c < 0 ? QVariant() : rows[row][c];
}

ResultTable query(Database& db, const QString& statement, const QVariantList& params) {
  QSqlQuery q = db.exec(statement, params);
  ResultTable result;
  const QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i)
    result.columns << rec.fieldName(i);
  while (q.next()) {
    QVariantList row;
    row.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
      row << q.value(i);
    result.rows << row;
  }
  return result;
}

} // namespace data
