#include "ledger/card_run.h"

namespace ledger {

QList<CardRow> computeCard(const ContractSources& sources, const RunDates& dates, const CardProfile& profile) {
  EventStream events = profile.gather(sources, dates, profile);
  profile.order(events, profile);
  return profile.replay(events, profile);
}

CardEngine::CardEngine(data::Database& db, CardProfile profile)
    : m_profile(std::move(profile)), m_source(db), m_table(db) {}

CardRunResult CardEngine::compute(const QString& mindex, const QDate& asOf) {
  CardRunResult result;
  const QString key = mindex.trimmed();
  if (key.isEmpty()) {
    result.refusal = refusals::noContract;
    return result;
  }
  if (!asOf.isValid()) {
    result.refusal = refusals::noDate;
    return result;
  }
  const RunDates dates = runDates(asOf);
  std::optional<ContractSources> sources = m_source.read(key, dates, m_profile);
  if (!sources) {
    result.refusal = refusals::unknownContract;
    return result;
  }
  if (m_profile.courtOpenings && sources->contract.stu == 1)
    sources->courtOpenings = m_profile.courtOpenings(key);
  result.rows = computeCard(*sources, dates, m_profile);
  return result;
}

CardRunResult CardEngine::run(const QString& mindex, const QDate& asOf) {
  CardRunResult result = compute(mindex, asOf);
  if (result.ok()) {
    m_card = result.rows;
    m_cardStored = false;
  }
  return result;
}

void CardEngine::storeCard() {
  if (m_cardStored)
    return;
  m_table.replace(m_card);
  m_cardStored = true;
}

} // namespace ledger
