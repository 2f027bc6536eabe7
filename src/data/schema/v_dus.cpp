#include "data/schema/tables.h"

namespace data::schema {

// The current schedule in due-date order, replaced whole by the conversion of imported data each time it builds the
// calculation calendar.
TableSchema vDus() {
  TableSchema t = loanDus();
  t.name = QStringLiteral("v_dus");
  t.indexes.clear();
  return t;
}

} // namespace data::schema
