#pragma once

#include <QList>
#include <QString>

namespace codes {

// One code table as its readers see it: the code field, whose index tag
// bears the same name where the table has one, the name field, and for
// the loan kinds the note.
struct CodeTable {
  QString table;
  QString codeField;
  QString nameField;
  QString noteField; // empty where the table has none
};

// Every code table that gives names to stored codes.
[[nodiscard]] const QList<CodeTable>& codeTables();

// The description of one code table; throws std::invalid_argument for a
// table that is not a code table.
[[nodiscard]] const CodeTable& codeTable(const QString& table);

} // namespace codes
