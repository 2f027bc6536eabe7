#pragma once

#include "ledger/card_profile.h"
#include "ledger/contract_sources.h"

#include <QSqlQuery>

#include <optional>

namespace data {
class Database;
}

namespace ledger {

// Reads the rows of one contract that a card run needs, with statements
// prepared once and reused for every contract it reads. Deleted rows are
// never read. Throws data::DataError when a statement fails.
class CardSource {
public:
  explicit CardSource(data::Database& db);

  // The contract row whose key equals mindex exactly, or nothing.
  [[nodiscard]] std::optional<ContractRow> contract(const QString& mindex);

  // Every row of the contract up to the run's dates: disbursements,
  // conditions, receipts and documents dated up to the as-of date, schedule
  // rows due up to its month end, opening balances and the marker rows of
  // the profile's kind.
  [[nodiscard]] ContractSources read(const ContractRow& contract, const RunDates& dates, const CardProfile& profile);

private:
  QSqlQuery& prepared(int which);

  data::Database& m_db;
  std::optional<QSqlQuery> m_queries[7];
};

} // namespace ledger
