#include "data/schema/tables.h"

namespace data {

const QList<TableSchema>& allTables() {
  static const QList<TableSchema> tables{
      schema::profile(),
      schema::users(),
  };
  return tables;
}

} // namespace data
