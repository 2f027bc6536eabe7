/*
 * Reads the whole of loan_cnd in rid order, builds one record per row in memory and hands them all
 * to a single append at the end.
 */
#include "exchange/condition_twins.h"

#include "conditions/condition_rows.h"
#include "data/schema.h"
#include "data/table.h"
#include "exchange/table_rows.h"

namespace exchange {

void appendConditionTwins(data::Database& db) {
  const data::TableSchema& conditionTable = data::tableSchema(QStringLiteral("loan_cnd"));
  const data::TableSchema& twinTable = data::tableSchema(QStringLiteral("loan_cnn"));
  // The names come from loan_cnd's schema, so copyToTwin() is offered each condition column.
  QStringList fields;
  for (const data::Field& f : conditionTable.fields)
    fields << f.name;
  QList<data::Record> twins;
  for (const data::Record& condition : data::Table(db, conditionTable).select(QString(), {}, QStringLiteral("rid"))) {
    data::Record twin(twinTable);
    conditions::copyToTwin(condition, fields, twin);
    twins << twin;
  }
  appendRecords(db, twinTable, twins, QStringLiteral("loan_cnd"));
}

} // namespace exchange
