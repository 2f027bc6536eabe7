/*
 * Reads the condition types of conditn and keeps a loan_cnn twin row in step with its loan_cnd
 * row. The field lists say what is copied: sharedFields() for a new condition, editedFields() for
 * a changed one. copyToTwin() takes such a list, copies the values and then works out the twin's
 * own keys from what the twin now holds.
 */
#include "conditions/condition_rows.h"

#include "data/schema.h"
#include "data/table.h"

namespace conditions {

namespace {

ConditionCode codeOf(const data::Record& r) {
  return {r.text(QStringLiteral("cd_code")), r.text(QStringLiteral("cd_name")), r.text(QStringLiteral("cd_desc")),
          r.integer(QStringLiteral("tps")), r.integer(QStringLiteral("tps_"))};
}

} // namespace

QList<ConditionCode> conditionCodes(data::Database& db) {
  QList<ConditionCode> codes;
  for (const data::Record& r : data::Table(db, QStringLiteral("conditn")).select({}, {}, QStringLiteral("cd_code")))
    codes << codeOf(r);
  return codes;
}

std::optional<ConditionCode> conditionCode(data::Database& db, const QString& code) {
  const QString wanted = code.trimmed();
  if (wanted.isEmpty())
    return std::nullopt;
  if (const auto r = data::Table(db, QStringLiteral("conditn")).first(QStringLiteral("cd_code = ?"), {wanted}))
    return codeOf(*r);
  return std::nullopt;
}

QString twoDigits(qint64 item) { return QStringLiteral("%1").arg(item % 100, 2, 10, QLatin1Char('0')); }

const QStringList& editedFields() {
  // Built once on the first call, so the returned reference stays good for the rest of the run.
  static const QStringList fields{
      QStringLiteral("mdate"),    QStringLiteral("projname"), QStringLiteral("projcode"),  QStringLiteral("rentno"),
      QStringLiteral("prentno"),  QStringLiteral("mindex"),   QStringLiteral("cmdno"),     QStringLiteral("cmddate"),
      QStringLiteral("startdate"), QStringLiteral("enddate"), QStringLiteral("types"),     QStringLiteral("rate_s"),
      QStringLiteral("rate_c"),   QStringLiteral("rate"),     QStringLiteral("rate_n"),    QStringLiteral("rate_nc"),
      QStringLiteral("item"),     QStringLiteral("amount"),   QStringLiteral("pv_code")};
  return fields;
}

QStringList sharedFields() {
  QStringList fields;
  const data::TableSchema& twin = data::tableSchema(QStringLiteral("loan_cnn"));
  // Filled only by the data conversion or by other screens: no add-save writes them.
  static const QStringList notCopied{QStringLiteral("ref_id"), QStringLiteral("rate_o"), QStringLiteral("date"),
                                     QStringLiteral("mindex_1")};
  // Both schemas are consulted, so a field added to the two tables is copied without a change here
  // unless notCopied names it.
  for (const data::Field& f : data::tableSchema(QStringLiteral("loan_cnd")).fields)
    if (twin.field(f.name) && !notCopied.contains(f.name))
      fields << f.name;
  return fields;
}

void copyToTwin(const data::Record& condition, const QStringList& fields, data::Record& twin) {
  // Names the twin lacks are skipped, so a caller may pass a list written for the condition row.
  for (const QString& f : fields)
    if (twin.schema().field(f) && f != QLatin1String("ref_id"))
      twin.setValue(f, condition.value(f));
  // Read from the twin after the copy: an edit's list has no rid, and the key then builds on the
  // rid the twin already holds.
  const QString rid = twin.text(QStringLiteral("rid"));
  const QString mindex = twin.text(QStringLiteral("mindex"));
  const QString item = twoDigits(twin.integer(QStringLiteral("item")));
  const QDate start = twin.date(QStringLiteral("startdate"));
  // Rid "12346701/00001" with item 3 gives "12346701/0000103".
  twin.setValue(QStringLiteral("rid_it"), rid + item);
  twin.setValue(QStringLiteral("date"), start);
  // Key "A1" starting 15 January 2024 gives "A120240115"; without a valid start date the key
  // stands alone.
  twin.setValue(QStringLiteral("mindex1"), mindex + (start.isValid() ? start.toString(QStringLiteral("yyyyMMdd")) : QString()));
  twin.setValue(QStringLiteral("mindex_1"), mindex + item);
}

} // namespace conditions
