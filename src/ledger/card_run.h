#pragma once

#include "ledger/card_profile.h"
#include "ledger/card_source.h"
#include "ledger/card_table.h"

#include <optional>

namespace ledger {

// The outcome of one card run.
struct CardRunResult {
  std::optional<QString> refusal; // why the run refused, in Thai; no table was touched then
  QList<CardRow> rows;            // the card rows written, in event order

  [[nodiscard]] bool ok() const { return !refusal.has_value(); }
};

// The messages of a refused run.
namespace refusals {
inline const QString noContract = QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาป้อนเลขที่สัญญาก่อน");
inline const QString unknownContract = QStringLiteral("ไม่พบสัญญาเลขที่นี้ในทะเบียนสัญญา");
inline const QString noDate = QStringLiteral("วันที่คำนวณไม่ได้ป้อน กรุณาป้อนวันที่");
} // namespace refusals

// Runs cards of one profile on one connection: reads the contract's rows,
// gathers and orders its events, replays them and replaces the session's
// card rows with the result. Reuses its prepared statements for every run,
// so many contracts can be run one after another.
class CardEngine {
public:
  explicit CardEngine(data::Database& db, CardProfile profile = contractCardProfile());

  // The card of contract mindex (compared exactly, surrounding blanks
  // ignored) as of asOf (inclusive). Refuses, touching no table, when the
  // key is empty, names no contract, or the date is empty. Throws
  // data::DataError when the database fails; the previous card stays then.
  CardRunResult run(const QString& mindex, const QDate& asOf);

  // The same card computed without writing it.
  [[nodiscard]] CardRunResult compute(const QString& mindex, const QDate& asOf);

  [[nodiscard]] const CardProfile& profile() const { return m_profile; }

private:
  CardProfile m_profile;
  CardSource m_source;
  CardTable m_table;
};

// Gathers, orders and replays one contract's rows with the profile: the
// card rows, no table read or written.
[[nodiscard]] QList<CardRow> computeCard(const ContractSources& sources, const RunDates& dates,
                                         const CardProfile& profile);

} // namespace ledger
