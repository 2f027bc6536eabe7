/*
 * Selects stored loan requests for printing, either all those of one national ID or the one with a
 * given request number. Both functions trim the key, query loan_req through data::Table and let
 * members::rowsOf() turn the records into a result table with the listed fields.
 */
#include "requests/request_prints.h"

#include "data/table.h"
#include "members/member_prints.h"

namespace requests {

data::ResultTable requestAnnex(data::Database& db, const QString& farmer) {
  const QStringList fields{QStringLiteral("rid"),       QStringLiteral("mdate"),    QStringLiteral("ref_id"),
                           QStringLiteral("principle"), QStringLiteral("farmer"),   QStringLiteral("sex"),
                           QStringLiteral("firstname"), QStringLiteral("lastname"), QStringLiteral("address"),
                           QStringLiteral("no"),        QStringLiteral("moo"),      QStringLiteral("tbone"),
                           QStringLiteral("aphur"),     QStringLiteral("jwat"),     QStringLiteral("postal"),
                           QStringLiteral("age")};
  const QString id = farmer.trimmed();
  // Returns before the query, since a blank key would otherwise match requests stored with a blank
  // farmer.
  if (id.isEmpty())
    return members::rowsOf({}, fields);
  return members::rowsOf(data::Table(db, QStringLiteral("loan_req"))
                             .select(QStringLiteral("farmer = ?"), {id}, QStringLiteral("rid")),
                         fields);
}

data::ResultTable requestRecord(data::Database& db, const QString& refId) {
  // The table is opened even for a blank key, because its schema supplies the column names; a
  // field added to the schema is thus printed without a change here.
  data::Table requests(db, QStringLiteral("loan_req"));
  const QString id = refId.trimmed();
  const QList<data::Record> rows = id.isEmpty() ? QList<data::Record>{} : requests.select(QStringLiteral("ref_id = ?"), {id});
  return members::rowsOf(rows, requests.schema().fieldNames());
}

} // namespace requests
