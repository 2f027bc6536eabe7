#include "data/schema/tables.h"

namespace data::schema {

// A table file, not a database table: the lines of the last bank file read,
// cut by position into five columns (aldat.dbf in the installation root).
TableSchema aldat() {
  return {QStringLiteral("aldat"),
          {
              text(QStringLiteral("column1"), 84),
              text(QStringLiteral("column2"), 20),
              text(QStringLiteral("column3"), 20),
              text(QStringLiteral("column4"), 20),
              text(QStringLiteral("column5"), 100),
          },
          {}};
}

// A table file, not a database table: the payments of the last bank file
// uploaded (upload/p_up.dbf); the converted payment tables have its fields.
TableSchema pUp() {
  return {QStringLiteral("p_up"),
          {
              date(QStringLiteral("mdate")),
              text(QStringLiteral("name"), 50),
              text(QStringLiteral("pindex"), 25),
              number(QStringLiteral("mpay"), 16, 2),
          },
          {}};
}

// The bank files whose receipts were saved, by content, so that a renamed
// copy of one is refused as well as its stamp.
TableSchema bankImp() {
  return {QStringLiteral("bank_imp"),
          {
              text(QStringLiteral("digest"), 64),
              text(QStringLiteral("bank_file"), 12),
              date(QStringLiteral("date")),
              integer(QStringLiteral("receipts")),
              dateTime(QStringLiteral("date_e")),
              text(QStringLiteral("cuserid"), 20),
          },
          {{QStringLiteral("digest"), {QStringLiteral("digest")}}}};
}

// The check list that the table programs empty; nothing else reads it.
TableSchema chkfile() {
  return {QStringLiteral("chkfile"),
          {
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("remarks"), 100),
          },
          {}};
}

} // namespace data::schema
