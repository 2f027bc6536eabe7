#include "ledger/court_openings.h"

#include "data/bulk.h"
#include "data/database.h"
#include "data/schema/tables.h"
#include "data/table.h"

#include <memory>

namespace ledger {

CourtOpeningReader courtOpeningsIn(data::Database& db, const QString& table) {
  // Prepared at the first read, so the work table may be attached after the
  // reader is made; kept for every contract after that.
  auto query = std::make_shared<std::unique_ptr<data::FastQuery>>();
  return [&db, table, query](const QString& mindex) {
    static const data::TableSchema schema = data::schema::loanSet0();
    if (!*query)
      *query = std::make_unique<data::FastQuery>(
          db, QStringLiteral("SELECT \"date\", capital, interest, charge FROM %1 WHERE mindex = ? ORDER BY _rowno")
                  .arg(data::quoted(table)));
    data::FastQuery& q = **query;
    q.bind(0, mindex.trimmed());
    q.exec();
    QList<CourtOpeningRow> rows;
    const int scale = schema.field(QStringLiteral("capital"))->decimals;
    while (q.next()) {
      CourtOpeningRow r;
      r.date = q.date(0);
      r.capital = q.decimal(1, scale);
      r.interest = q.decimal(2, scale);
      r.charge = q.decimal(3, scale);
      rows << r;
    }
    return rows;
  };
}

} // namespace ledger
