/*
 * Answers read-only questions about codes, projects, places and fiscal months for the rest of the
 * program. Most functions trim their key, return an empty result for a blank one without a query,
 * and otherwise select by equality through data::Table. Two functions build their own SQL from
 * table and field names, and these check the names against the declared schema first. Sorting by
 * code or name goes through codePointOrder(), so both database engines give the same order.
 */
#include "codes/lookups.h"

#include "codes/code_tables.h"
#include "data/table.h"

#include <QSqlQuery>

#include <stdexcept>

namespace codes {

namespace {

// Field names cannot be bound as SQL parameters and end up in the statement text, so a name the
// schema does not declare is stopped here. Callers that need just the check ignore the returned
// field.
const data::Field& declaredField(const data::TableSchema& schema, const QString& field) {
  const data::Field* f = schema.field(field);
  if (!f)
    throw std::invalid_argument(QStringLiteral("%1 has no field %2").arg(schema.name, field).toStdString());
  return *f;
}

// Builds a condition with the value left as a placeholder; the caller must bind exactly one value
// to it.
QString equalTo(const QString& field) { return data::quoted(field) + QStringLiteral(" = ?"); }

} // namespace

QList<CodeRow> pickList(data::Database& db, const QString& table, PickOrder order) {
  const CodeTable& t = codeTable(table);
  const data::Table rows(db, table);
  QList<CodeRow> list;
  // The empty noteField is tested first so that a table without notes gives an empty note and is
  // not asked for a field it lacks.
  for (const data::Record& r :
       rows.select({}, {}, order == PickOrder::ByCode ? codePointOrder(db, t.codeField) : QString()))
    list << CodeRow{r.text(t.codeField), r.text(t.nameField), t.noteField.isEmpty() ? QString() : r.text(t.noteField)};
  return list;
}

// A blank code and an unknown code both give an empty string, so the result does not tell them
// apart. A table missing from the code table list throws even when the code is blank, because it
// is looked up first.
QString nameOf(data::Database& db, const QString& table, const QString& code) {
  const CodeTable& t = codeTable(table);
  const QString key = code.trimmed();
  if (key.isEmpty())
    return {};
  const auto row = data::Table(db, table).first(equalTo(t.codeField), {key});
  return row ? row->text(t.nameField) : QString();
}

QList<data::Record> officeProjects(data::Database& db, const QString& officeCode) {
  const QString office = officeCode.trimmed();
  if (office.isEmpty())
    return {};
  return data::Table(db, QStringLiteral("projitms"))
      .select(equalTo(QStringLiteral("pj_pv_code")), {office}, codePointOrder(db, QStringLiteral("pj_code")));
}

// The values fill ProjectDefaults by position. They are all text, so swapping two of them would
// still compile and put a value under the wrong member.
ProjectDefaults projectDefaults(const data::Record& p) {
  const auto t = [&p](const char* field) { return p.text(QString::fromLatin1(field)); };
  return {t("pj_code"),     t("pj_name"),     t("pj_code1"),    t("pj_name1"),    t("pj_pl_code"),
          t("pj_po_code"),  t("pj_pt_code"),  t("pj_obj_code"), t("pj_cus_code"), t("pj_plan"),
          t("pj_pl_name"),  t("pj_po_name"),  t("pj_pt_name"),  t("pj_obj_name"), t("pj_cus_name")};
}

// The match is on the province name copied into the sub-district row, not on pv_code, so the
// caller must pass the name as spelled there.
QList<data::Record> subDistricts(data::Database& db, const QString& provinceName, SubDistrictOrder order) {
  const QString name = provinceName.trimmed();
  if (name.isEmpty())
    return {};
  return data::Table(db, QStringLiteral("tumbones"))
      .select(equalTo(QStringLiteral("tb_pv_name")), {name},
              codePointOrder(db, order == SubDistrictOrder::ByName ? QStringLiteral("tb_name") : QStringLiteral("tb_code")));
}

QList<data::Record> provinces(data::Database& db) { return data::Table(db, QStringLiteral("province")).select(); }

QList<data::Record> districts(data::Database& db) { return data::Table(db, QStringLiteral("amphurs")).select(); }

// The office code is compared with pvscode, a field apart from the pv_code that addresses use.
QString provinceNameOfOffice(data::Database& db, const QString& officeCode) {
  const QString office = officeCode.trimmed();
  if (office.isEmpty())
    return {};
  const auto row = data::Table(db, QStringLiteral("province")).first(equalTo(QStringLiteral("pvscode")), {office});
  return row ? row->text(QStringLiteral("pv_name")) : QString();
}

std::optional<FiscalMonth> fiscalMonth(data::Database& db, const QString& month) {
  const QString key = month.trimmed();
  if (key.isEmpty())
    return std::nullopt;
  const auto row = data::Table(db, QStringLiteral("gl_fisca")).first(equalTo(QStringLiteral("fiscal_pm")), {key});
  if (!row)
    return std::nullopt;
  return FiscalMonth{int(row->integer(QStringLiteral("fiscal_p"))), row->text(QStringLiteral("fiscal_mt"))};
}

// Pads the month to the two digits that fiscal_pm holds: 3 becomes "03", as a bare "3" would not
// match. 0 and 13 return nothing without a query.
std::optional<FiscalMonth> fiscalMonth(data::Database& db, int month) {
  if (month < 1 || month > 12)
    return std::nullopt;
  return fiscalMonth(db, QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
}

// Returns a piece of an ORDER BY clause, not a field name. In this order "10" comes before "9" and
// "Z" before "a". The field is quoted but not checked against a schema here.
QString codePointOrder(const data::Database& db, const QString& field) {
  // PostgreSQL sorts by the database's locale unless told otherwise;
  // SQLite's default comparison of UTF-8 text already follows code points.
  return db.engine() == data::Engine::Postgres ? data::quoted(field) + QStringLiteral(" COLLATE \"C\"")
                                               : data::quoted(field);
}

std::optional<qint64> firstBeginningWith(data::Database& db, const QString& table, const QString& field,
                                         const QString& text) {
  const data::TableSchema& schema = data::tableSchema(table);
  declaredField(schema, field);
  const QString key = text.trimmed();
  // The key is bound twice, once for its length and once for the comparison: "01" keeps rows whose
  // first two characters are "01". Unlike with LIKE, "%" and "_" in the key stand for themselves.
  // A blank key has length 0 and matches any row whose field is not null, so the first row in
  // order is returned. Among equal values the lowest _rowno wins.
  QSqlQuery q = db.exec(QStringLiteral("SELECT _rowno FROM %1 WHERE substr(%2, 1, length(?)) = ? ORDER BY %3, _rowno")
                            .arg(schema.name, data::quoted(field), codePointOrder(db, field)),
                        {key, key});
  if (!q.next())
    return std::nullopt;
  return q.value(0).toLongLong();
}

data::ResultTable allRows(data::Database& db, const QString& table, const QString& orderField) {
  const data::TableSchema& schema = data::tableSchema(table);
  declaredField(schema, orderField);
  QStringList columns;
  // The selected column may be an expression, so AS gives it back the field's name; the columns
  // come out in schema order.
  for (const data::Field& f : schema.fields)
    columns << data::selectedColumn(db, f) + QStringLiteral(" AS ") + data::quoted(f.name);
  return data::query(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, _rowno")
                             .arg(columns.join(QStringLiteral(", ")), schema.name, codePointOrder(db, orderField)));
}

} // namespace codes
