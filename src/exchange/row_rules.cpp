/*
 * Rules applied to rows held in memory, with the results written back through RowPatch or, for
 * fields taken from contracts, by one UPDATE inside the database. orderBy() is the base:
 * itemsAlong() counts along an order like the one it returns, and contractsByKey() and
 * setProjectCodes() rely on its stable sort to decide which of several equal keys wins.
 * Renumbering members has a fixed order: the clash check, then clearNumbers(), then the caller's
 * real numbers.
 */
#include "exchange/row_rules.h"

#include "data/schema.h"
#include "data/table.h"
#include "exchange/table_rows.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace exchange {

using data::DataError;

// The result holds positions in `rows`, not row numbers: keys b, a, a give 1, 2, 0. Keys are built
// once per row beforehand, so the sort does not call `key` for every comparison.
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

std::vector<qint64> itemsAlong(const TableRows& rows, const std::vector<int>& order, int mindex,
                               const common::Progress& progress) {
  constexpr size_t ReportEvery = 1024;
  std::vector<qint64> items(size_t(rows.size()), 0);
  QString previous;
  qint64 item = 0;
  const auto walked = qint64(order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    const QString key = rows.text(order[n], mindex).trimmed();
    // Only neighbouring rows are compared, so `order` must bring a contract's rows together: keys
    // 7, 7, 9, 7 number as 1, 2, 1, 1.
    item = (n == 0 || key != previous) ? 1 : item + 1;
    previous = key;
    // Stored by row position, not by place in the walk, so the result lines up with `rows`.
    items[size_t(order[n])] = item;
    // Tells every 1024th row and the last one: 2500 rows report at 1024, 2048 and 2500.
    if (n % ReportEvery == ReportEvery - 1 || n + 1 == order.size())
      progress.counter(item, qint64(n + 1), walked);
  }
  return items;
}

// Only a unique index on rid alone counts; one that combines rid with other fields allows the same
// rid twice.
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
  // Swapping numbers 1 and 2 would fail at the first row written, as the other still holds the
  // number. Row 17 waits as "~17", and distinct row numbers keep these stand-by values distinct.
  for (qint64 rowno : rownos)
    patch.set(rowno, {QStringLiteral("~%1").arg(rowno)});
  patch.apply();
}

// Checks the numbers as they will be, not as they are: moving a member from 1 to 2 is refused only
// if the holder of 2 keeps it or a new row takes it too.
void refuseSharedNumbers(data::Database& db, const QHash<qint64, QString>& renumbered, const QStringList& added) {
  const TableRows members = readRows(db, QStringLiteral("loan_cus"), {QStringLiteral("rid")});
  QSet<QString> seen;
  QStringList all = added;
  for (int i = 0; i < members.size(); ++i)
    all << renumbered.value(members.rownos[size_t(i)], members.text(i, 0).trimmed());
  for (const QString& rid : all) {
    // A blank number is no number, so several members may have none.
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
  // insert() replaces an earlier entry, so among equal names the project stored last gives the
  // code. Names are trimmed on both sides of the match.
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
  const data::TableSchema& contracts = data::tableSchema(QStringLiteral("loan_rec"));
  const data::TableSchema& target = data::tableSchema(child);
  // Contract fields travel under the aliases v0, v1 and so on, by position in `fields`, so they
  // cannot clash with the child's own column names and one contract field may fill two targets.
  QStringList picked{QStringLiteral("mindex AS contract_key")};
  QStringList assignments;
  QStringList written;
  for (int i = 0; i < fields.size(); ++i) {
    const data::Field* from = contracts.field(QLatin1String(fields[i].from));
    const data::Field* to = target.field(QLatin1String(fields[i].field));
    if (!from || !to)
      throw DataError(DataError::Kind::Failed, QStringLiteral("ตาราง %1 ไม่มีช่อง %2")
                                                   .arg(from ? target.name : contracts.name,
                                                        QLatin1String(from ? fields[i].field : fields[i].from)));
    refuseNarrower(*from, contracts, *to, target);
    picked << QStringLiteral("%1 AS v%2").arg(data::quoted(from->name)).arg(i);
    assignments << QStringLiteral("%1 = c.v%2").arg(data::quoted(to->name)).arg(i);
    written << to->name;
  }
  // Stored keys are trimmed; of contracts sharing a key the last stored stands.
  const QString last = QStringLiteral("SELECT %1 FROM %2 AS r WHERE _deleted = 0 AND _rowno = "
                                      "(SELECT max(_rowno) FROM %2 AS x WHERE x._deleted = 0 AND x.mindex = r.mindex)")
                           .arg(picked.join(QStringLiteral(", ")), contracts.storageName());
  const QString storage = target.storageName();
  // Counts by the same key match as the UPDATE below, for updateRows(). A null key equals nothing
  // in SQL, so such rows are neither counted nor changed.
  QSqlQuery count = db.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE _deleted = 0 AND mindex IN (SELECT mindex FROM %2)")
                                .arg(storage, contracts.name));
  const qint64 rows = count.next() ? count.value(0).toLongLong() : 0;
  count.finish();
  if (rows == 0)
    return;
  updateRows(db, child, written, rows,
             QStringLiteral("UPDATE %1 SET %2 FROM (%3) AS c WHERE %1._deleted = 0 AND %1.mindex = c.contract_key")
                 .arg(storage, assignments.join(QStringLiteral(", ")), last));
}

} // namespace exchange
