#pragma once

#include "common/decimal.h"
#include "data/bulk.h"
#include "data/database.h"
#include "data/schema.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// What the benchmark programs share to generate an office.
namespace bench {

using common::Decimal;

// One value of a generated row, typed as its field.
using Value = std::variant<QString, Decimal, qint64, QDate>;
using Row = std::vector<Value>;

// Appends rows naming some fields of a table; the others take their empty
// value. Goes through the fast path with typed values, as the conversion
// programs will.
class Appender {
public:
  Appender(data::Database& db, const QString& table, const QStringList& fields)
      : m_schema(data::tableSchema(table)), m_writer(db, m_schema) {
    for (const data::Field& f : m_schema.fields)
      m_slots.push_back(int(fields.indexOf(f.name)));
    m_writer.begin();
  }
  void operator()(const Row& values) {
    for (size_t i = 0; i < m_slots.size(); ++i) {
      if (m_slots[i] >= 0) {
        std::visit([this](const auto& v) { m_writer << v; }, values[size_t(m_slots[i])]);
        continue;
      }
      switch (m_schema.fields[qsizetype(i)].type) {
      case data::FieldType::Text:
      case data::FieldType::Memo:
        m_writer << QString();
        break;
      case data::FieldType::Decimal:
        m_writer << Decimal();
        break;
      case data::FieldType::Integer:
        m_writer << qint64(0);
        break;
      case data::FieldType::Logical:
        m_writer << false;
        break;
      case data::FieldType::Date:
        m_writer << QDate();
        break;
      case data::FieldType::DateTime:
        m_writer << QDateTime();
        break;
      }
    }
    m_writer.endRow();
  }
  qint64 commit() { return m_writer.commit(); }

private:
  const data::TableSchema& m_schema;
  data::BulkWriter m_writer;
  std::vector<int> m_slots;
};

} // namespace bench
