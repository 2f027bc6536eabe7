/*
 * Selects loan contracts by code and status, totals them and lays them out as sheets. The
 * condition from selectionCondition() goes to selectedContracts(), and the records it returns suit
 * the totals and both sheet functions, which work on lists already in memory. Headings and values
 * are built separately, both in schema field order, and that shared order keeps each value under
 * its heading.
 */
#include "inspection/contract_list.h"

#include "data/table.h"

namespace inspection {

using common::Decimal;

const QStringList& selectionFields() {
  static const QStringList fields{"code", "projcode1", "type", "plan", "obj_code", "typeplan", "cus_code"};
  return fields;
}

ContractCondition selectionCondition(const QMap<QString, QString>& codes, ContractStatus status) {
  QStringList parts;
  QVariantList params;
  for (const QString& field : selectionFields()) {
    const QString code = codes.value(field).trimmed();
    if (code.isEmpty())
      continue;
    // The code is bound twice, for the length and for the comparison, so params must gain two
    // entries per part. Comparing a prefix this way gives % and _ no special meaning, as LIKE
    // would: "01" selects "01" and "0102" but not "10".
    parts << QStringLiteral("substr(%1, 1, length(?)) = ?").arg(data::quoted(field));
    params << code << code;
  }
  if (status == ContractStatus::Open)
    parts << QStringLiteral("\"finish_flag\" = 0");
  else if (status == ContractStatus::Paid)
    parts << QStringLiteral("\"finish_flag\" <> 0");
  // With no codes and status Any, both the fragment and params are empty.
  return {parts.join(QStringLiteral(" AND ")), params};
}

QList<data::Record> selectedContracts(data::Database& db, const ContractCondition& condition) {
  // The "C" collation makes PostgreSQL compare bytes instead of following the database's locale,
  // and _rowno gives contracts with equal keys a fixed order.
  const QString byKey = db.engine() == data::Engine::Postgres ? QStringLiteral("\"mindex\" COLLATE \"C\", _rowno")
                                                              : QStringLiteral("\"mindex\", _rowno");
  return data::Table(db, QStringLiteral("loan_rec")).select(condition.where, condition.params, byKey);
}

ContractTotals contractTotals(const QList<data::Record>& contracts, bool leaveOutCourtCodes) {
  ContractTotals t;
  for (const data::Record& r : contracts) {
    const QString code = r.text(QStringLiteral("code"));
    if (leaveOutCourtCodes && (code == QStringLiteral("07") || code == QStringLiteral("08")))
      continue;
    ++t.count;
    t.remaining += r.decimal(QStringLiteral("dcapital"));
    t.principal += r.decimal(QStringLiteral("principle"));
  }
  return t;
}

namespace {

// Walks the record's own schema while fieldNames() reads loan_rec's, so the records passed in must
// be whole loan_rec rows.
QVariantList rowValues(const data::Record& r) {
  QVariantList values;
  for (int f = 0; f < r.schema().fields.size(); ++f)
    values << r.value(f);
  return values;
}

QStringList fieldNames() {
  QStringList names;
  for (const data::Field& f : data::tableSchema(QStringLiteral("loan_rec")).fields)
    names << f.name;
  return names;
}

// A Decimal mid is compared as a number; any other type is compared as trimmed text, so an empty
// mid never matches.
bool isPeriodEnd(const data::Record& r) {
  const QVariant mid = r.value(QStringLiteral("mid"));
  if (mid.userType() == qMetaTypeId<Decimal>())
    return mid.value<Decimal>() == Decimal::fromUnits(9, 0);
  return mid.toString().trimmed() == QStringLiteral("9");
}

} // namespace

data::ResultTable contractSheet(const QList<data::Record>& contracts) {
  data::ResultTable t;
  t.columns = fieldNames();
  for (const data::Record& r : contracts)
    t.rows << rowValues(r);
  return t;
}

data::ResultTable openContractSheet(const QList<data::Record>& contracts, const QList<data::Record>& yearLedger) {
  QMultiHash<QString, QVariant> interest;
  // The ledger's rows in file order; a multi-hash gives them back last first.
  for (qsizetype i = yearLedger.size() - 1; i >= 0; --i)
    if (isPeriodEnd(yearLedger[i]))
      interest.insert(yearLedger[i].text(QStringLiteral("mindex")), yearLedger[i].value(QStringLiteral("p_intr")));
  data::ResultTable t;
  t.columns = fieldNames() << QStringLiteral("p_intr");
  for (const data::Record& r : contracts) {
    // Since the ledger was inserted backwards, this list is in file order: rows A then B go in as
    // B, A and come back as A, B.
    const QList<QVariant> paid = interest.values(r.text(QStringLiteral("mindex")));
    // The empty value keeps the row as wide as the headings; the loop below then adds nothing.
    if (paid.isEmpty())
      t.rows << (rowValues(r) << QVariant());
    for (const QVariant& p : paid)
      t.rows << (rowValues(r) << p);
  }
  return t;
}

} // namespace inspection
