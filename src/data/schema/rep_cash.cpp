#include "data/schema/tables.h"

namespace data::schema {

// A copy of the contracts table, emptied and refilled whole by its maintenance program; no index, no unique number.
TableSchema repCash() {
  TableSchema t = loanRec();
  t.name = QStringLiteral("rep_cash");
  t.indexes.clear();
  return t;
}

} // namespace data::schema
