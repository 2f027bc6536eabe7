#include "exchange/row_rules.h"

#include "data/schema.h"
#include "exchange/table_rows.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace exchange {

using data::DataError;

std::vector<int> orderBy(const TableRows& rows, const std::function<QString(int)>& key) {
  std::vector<QString> keys(size_t(rows.size()));
  for (int i = 0; i < rows.size(); ++i)
    keys[size_t(i)] = key(i);
  std::vector<int> order(size_t(rows.size()));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&keys](int a, int b) { return codePointLess(keys[size_t(a)], keys[size_t(b)]); });
  return order;
}

std::vector<qint64> itemsAlong(const TableRows& rows, const std::vector<int>& order, int mindex) {
  std::vector<qint64> items(size_t(rows.size()), 0);
  QString previous;
  qint64 item = 0;
  for (size_t n = 0; n < order.size(); ++n) {
    const QString key = rows.text(order[n], mindex).trimmed();
    item = (n == 0 || key != previous) ? 1 : item + 1;
    previous = key;
    items[size_t(order[n])] = item;
  }
  return items;
}

bool uniqueNumbers(const QString& table) {
  for (const data::Index& ix : data::tableSchema(table).indexes)
    if (ix.unique && ix.fields == QStringList{QStringLiteral("rid")})
      return true;
  return false;
}

void clearNumbers(data::Database& db, const QString& table, const std::vector<qint64>& rownos) {
  if (!uniqueNumbers(table))
    return;
  RowPatch patch(db, table, {QStringLiteral("rid")});
  for (qint64 rowno : rownos)
    patch.set(rowno, {QStringLiteral("~%1").arg(rowno)});
  patch.apply();
}

void refuseSharedNumbers(data::Database& db, const QHash<qint64, QString>& renumbered, const QStringList& added) {
  const TableRows members = readRows(db, QStringLiteral("loan_cus"), {QStringLiteral("rid")});
  QSet<QString> seen;
  QStringList all = added;
  for (int i = 0; i < members.size(); ++i)
    all << renumbered.value(members.rownos[size_t(i)], members.text(i, 0).trimmed());
  for (const QString& rid : all) {
    if (rid.isEmpty())
      continue;
    if (seen.contains(rid))
      throw DataError(DataError::Kind::Duplicate,
                      QStringLiteral("สมาชิกสองรายจะได้เลขที่ %1 ซ้ำกัน ไม่ได้เปลี่ยนเลขที่สมาชิก").arg(rid));
    seen.insert(rid);
  }
}

QHash<QString, int> contractsByKey(const TableRows& contracts, int mindex) {
  QHash<QString, int> byKey;
  for (int i : orderBy(contracts, [&](int r) { return contracts.text(r, mindex).trimmed(); }))
    byKey.insert(contracts.text(i, mindex).trimmed(), i);
  return byKey;
}

void setProjectCodes(data::Database& db, const QString& list, const QString& target) {
  const TableRows projects = readRows(db, list, {QStringLiteral("pj_code"), QStringLiteral("pj_name")});
  QHash<QString, QString> codeOf;
  for (int i : orderBy(projects, [&](int r) { return projects.text(r, 1).trimmed(); }))
    codeOf.insert(projects.text(i, 1).trimmed(), projects.text(i, 0));
  const TableRows rows = readRows(db, target, {QStringLiteral("projname"), QStringLiteral("projcode")});
  RowPatch patch(db, target, {QStringLiteral("projcode")});
  for (int i = 0; i < rows.size(); ++i) {
    const auto found = codeOf.constFind(rows.text(i, 0).trimmed());
    if (found != codeOf.cend() && *found != rows.text(i, 1))
      patch.set(rows.rownos[size_t(i)], {*found});
  }
  patch.apply();
}

void copyFromContracts(data::Database& db, const QString& child, const QList<FieldFromContract>& fields) {
  QStringList from{QStringLiteral("mindex")};
  QStringList to;
  for (const FieldFromContract& f : fields) {
    if (!from.contains(QLatin1String(f.from)))
      from << QLatin1String(f.from);
    to << QLatin1String(f.field);
  }
  const TableRows contracts = readRows(db, QStringLiteral("loan_rec"), from);
  const QHash<QString, int> byKey = contractsByKey(contracts, 0);
  const TableRows rows = readRows(db, child, {QStringLiteral("mindex")});
  RowPatch patch(db, child, to);
  for (int i = 0; i < rows.size(); ++i) {
    const auto found = byKey.constFind(rows.text(i, 0).trimmed());
    if (found == byKey.cend())
      continue;
    QVariantList values;
    for (const FieldFromContract& f : fields)
      values << contracts.values[size_t(*found)][int(from.indexOf(QLatin1String(f.from)))];
    patch.set(rows.rownos[size_t(i)], values);
  }
  patch.apply();
}

} // namespace exchange
