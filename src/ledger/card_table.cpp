#include "ledger/card_table.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSqlError>

namespace ledger {

namespace {

const QString& storage() {
  static const QString name = data::TableSchema::storageNameOf(QStringLiteral("rcp_m"));
  return name;
}

// Text fields with their width in code points.
const QList<QPair<int, int>>& textWidths() {
  static const QList<QPair<int, int>> widths = [] {
    QList<QPair<int, int>> w;
    const data::TableSchema& t = data::tableSchema(QStringLiteral("rcp_m"));
    for (int i = 0; i < t.fields.size(); ++i)
      if (t.fields[i].type == data::FieldType::Text)
        w << qMakePair(i, t.fields[i].width);
    return w;
  }();
  return widths;
}

[[noreturn]] void failed(const QSqlQuery& q) {
  throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("บันทึกบัตรลูกหนี้ไม่สำเร็จ"), q.lastError().text());
}

} // namespace

CardTable::CardTable(data::Database& db) : m_db(db) {}

void CardTable::replace(const QList<CardRow>& rows) {
  if (!m_insert) {
    QStringList cols{QStringLiteral("_deleted")}, marks{QStringLiteral("0")};
    for (const QString& f : cardRowFields()) {
      cols << data::quoted(f);
      marks << QStringLiteral("?");
    }
    m_insert.emplace(m_db.sql());
    if (!m_insert->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(storage(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
      failed(*m_insert);
    m_bound.clear();
  }
  data::Transaction transaction(m_db);
  // The table is this session's alone: the previous card goes for good.
  m_db.exec(QStringLiteral("DELETE FROM %1").arg(storage()));
  const QVariant zero = qint64(0);
  const data::TableSchema& schema = data::tableSchema(QStringLiteral("rcp_m"));
  for (const CardRow& row : rows) {
    QVariantList values = cardRowValues(row);
    for (const auto& [index, width] : textWidths())
      if (values[index].toString().size() > width)
        values[index] = data::normalize(schema.fields[index], values[index]);
    m_bound.resize(values.size());
    for (int i = 0; i < values.size(); ++i) {
      const QVariant& v = values.at(i);
      const QVariant sql = (v.metaType() == QMetaType::fromType<common::Decimal>() && v.value<common::Decimal>().isZero())
                               ? zero
                               : data::toSql(v);
      // A bound value stays bound for the next execution; most fields of a
      // card repeat from row to row, and binding is the costly part.
      if (m_bound[i].isValid() && m_bound[i].metaType() == sql.metaType() && m_bound[i] == sql)
        continue;
      m_insert->bindValue(i, sql);
      m_bound[i] = sql;
    }
    if (!m_insert->exec())
      failed(*m_insert);
  }
  transaction.commit();
}

} // namespace ledger
