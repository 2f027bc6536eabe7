/*
 * Streams card rows field by field into the card table through one bulk writer, created at the
 * first begin() and reused for every later batch.
 */
#include "ledger/card_table.h"

#include "data/bulk.h"
#include "data/schema.h"

namespace ledger {

CardTable::CardTable(data::Database& db) : CardTable(db, data::tableSchema(QStringLiteral("rcp_m"))) {}

CardTable::CardTable(data::Database& db, const data::TableSchema& table) : m_db(db), m_schema(table) {}

CardTable::~CardTable() = default;

void CardTable::begin(bool emptyFirst) {
  if (!m_writer)
    m_writer = std::make_unique<data::BulkWriter>(m_db, m_schema);
  // The table is this session's alone: the previous card goes for good.
  m_writer->begin(emptyFirst);
}

// Needs a begin() first, as does commit(), since both use the writer unchecked; rollback() before
// any begin() does nothing. An empty list adds no rows.
void CardTable::append(const QList<CardRow>& rows) {
  for (const CardRow& row : rows) {
    forEachCardField(row, [this](const auto& value) { *m_writer << value; });
    m_writer->endRow();
  }
}

void CardTable::commit() { m_writer->commit(); }

void CardTable::rollback() {
  if (m_writer)
    m_writer->rollback();
}

void CardTable::replace(const QList<CardRow>& rows) {
  begin(true);
  append(rows);
  commit();
}

} // namespace ledger
