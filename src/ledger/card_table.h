#pragma once

#include "ledger/card_row.h"

#include <QSqlQuery>

#include <optional>

namespace data {
class Database;
}

namespace ledger {

// The session's card table rcp_m: it holds the rows of this session's last
// run only, and no other session sees them.
class CardTable {
public:
  explicit CardTable(data::Database& db);

  // Removes the session's card rows and stores these in their order, in one
  // transaction: a failure leaves the previous card. Throws data::DataError.
  void replace(const QList<CardRow>& rows);

private:
  data::Database& m_db;
  std::optional<QSqlQuery> m_insert;
  QVariantList m_bound; // what each parameter of m_insert holds now
};

} // namespace ledger
