#pragma once

#include "ledger/card_row.h"

#include <memory>

namespace data {
class BulkWriter;
class Database;
struct TableSchema;
} // namespace data

namespace ledger {

// The session's card table rcp_m, for the queries that must join a card in
// SQL: it holds the rows of this session's last stored card only, and no
// other session sees them. Written through the data layer's fast path with
// statements kept for every card the table receives.
class CardTable {
public:
  explicit CardTable(data::Database& db);
  // The same rows written into `table` of db instead, a table of rcp_m's
  // structure (a scratch table a card run fills beside); table must
  // outlive this.
  CardTable(data::Database& db, const data::TableSchema& table);
  ~CardTable();

  // Removes the session's card rows and stores these in their order, in one
  // transaction: a failure leaves the previous card. Throws data::DataError.
  void replace(const QList<CardRow>& rows);

  // The rows given in parts, for a card too large to hold: begin(),
  // append() for each part in order, commit(); a batch is one transaction,
  // and rollback() (or a failure) drops what it appended. With emptyFirst
  // the batch first removes the session's card rows, so begin(true) ...
  // commit() is replace(). Throws data::DataError.
  void begin(bool emptyFirst);
  void append(const QList<CardRow>& rows);
  void commit();
  void rollback();

private:
  data::Database& m_db;
  const data::TableSchema& m_schema;
  std::unique_ptr<data::BulkWriter> m_writer;
};

} // namespace ledger
