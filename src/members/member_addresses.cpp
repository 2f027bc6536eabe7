/*
 * Reads the sub-district pick lists from one table, whole or narrowed by the beginning of the
 * province name.
 */
#include "members/member_addresses.h"

#include "codes/lookups.h"
#include "data/table.h"

namespace members {

QList<data::Record> allSubDistricts(data::Database& db) {
  return data::Table(db, QStringLiteral("tumbones")).select({}, {}, codes::codePointOrder(db, QStringLiteral("tb_code")));
}

QList<data::Record> subDistrictsBeginning(data::Database& db, const QString& province) {
  const QString text = province.trimmed();
  if (text.isEmpty())
    return allSubDistricts(db);
  // Compares as many leading characters as were typed, hence the text bound twice; unlike with
  // LIKE, % and _ have no special meaning.
  return data::Table(db, QStringLiteral("tumbones"))
      .select(QStringLiteral("substr(tb_pv_name, 1, length(?)) = ?"), {text, text},
              codes::codePointOrder(db, QStringLiteral("tb_code")));
}

} // namespace members
