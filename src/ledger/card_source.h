#pragma once

#include "ledger/card_profile.h"
#include "ledger/contract_sources.h"

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

namespace data {
class Database;
class FastQuery;
} // namespace data

namespace ledger {

// Reads the rows of one contract that a card run needs into typed rows,
// with statements prepared once and reused for every contract it reads; on
// PostgreSQL the contract's statements travel together, in one round trip.
// Deleted rows are never read. Throws data::DataError when a statement fails.
class CardSource {
public:
  explicit CardSource(data::Database& db);
  ~CardSource();

  // The contract whose key equals mindex exactly, or nothing, with every row
  // of it up to the run's dates: disbursements, conditions, receipts and
  // documents dated up to the as-of date, schedule rows due up to its month
  // end, opening balances and the marker rows of the profile's kind.
  [[nodiscard]] std::optional<ContractSources> read(const QString& mindex, const RunDates& dates,
                                                    const CardProfile& profile);

  // The last text read from one column of a statement, and its bytes.
  struct LastText {
    QByteArray bytes;
    QString text;
    bool filled = false;
  };

private:
  data::FastQuery& prepared(int which);

  data::Database& m_db;
  std::unique_ptr<data::FastQuery> m_queries[7];
  std::vector<LastText> m_lastTexts[7];
  qsizetype m_lastRows[7] = {}; // rows each statement gave for the previous contract
};

} // namespace ledger
