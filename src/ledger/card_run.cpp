#include "ledger/card_run.h"

#include "data/result.h"

#include <algorithm>

namespace ledger {

QList<CardRow> computeCard(const ContractSources& sources, const RunDates& dates, const CardProfile& profile) {
  EventStream events = profile.gather(sources, dates, profile);
  profile.order(events, profile);
  return profile.replay(events, profile);
}

CardEngine::CardEngine(data::Database& db, CardProfile profile)
    : m_profile(std::move(profile)), m_source(db), m_db(db), m_table(db) {}

namespace {

// Why a run of key (trimmed) as of asOf cannot start, if it cannot.
std::optional<QString> missingInput(const QString& key, const QDate& asOf, const QString& noKey) {
  if (key.isEmpty())
    return noKey;
  if (!asOf.isValid())
    return refusals::noDate;
  return std::nullopt;
}

} // namespace

CardRunResult CardEngine::compute(const QString& mindex, const QDate& asOf) {
  CardRunResult result;
  const QString key = mindex.trimmed();
  if ((result.refusal = missingInput(key, asOf, refusals::noContract)))
    return result;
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

CardRunResult CardEngine::streamProject(const QString& projcode, const QDate& asOf, const CardSink& take) {
  CardRunResult result;
  const QString code = projcode.trimmed();
  if ((result.refusal = missingInput(code, asOf, refusals::noProject)))
    return result;
  // Trimmed on both sides: the stored code is blank-filled to its width.
  const data::ResultTable contracts = data::query(
      m_db, QStringLiteral("SELECT DISTINCT trim(mindex) AS mindex FROM loan_rec WHERE trim(projcode) = ?"), {code});
  QStringList keys;
  for (const QVariantList& row : contracts.rows)
    keys << row[0].toString();
  if (keys.isEmpty()) {
    result.refusal = refusals::unknownProject;
    return result;
  }
  // Code-point order of the keys on every database.
  std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  for (const QString& key : keys) {
    CardRunResult one = compute(key, asOf);
    if (one.ok())
      take(std::move(one.rows));
  }
  return result;
}

CardRunResult CardEngine::runProject(const QString& projcode, const QDate& asOf) {
  QList<CardRow> rows;
  CardRunResult result = streamProject(projcode, asOf, [&rows](QList<CardRow>&& one) { rows.append(std::move(one)); });
  if (result.ok()) {
    result.rows = rows;
    m_card = std::move(rows);
    m_cardStored = false;
  }
  return result;
}

CardRunResult CardEngine::storeProject(const QString& projcode, const QDate& asOf) {
  constexpr qsizetype BatchRows = 20000;
  bool begun = false, written = false;
  qsizetype pending = 0;
  try {
    CardRunResult result = streamProject(projcode, asOf, [&](QList<CardRow>&& one) {
      if (!begun) {
        m_table.begin(!written);
        begun = written = true;
      }
      m_table.append(one);
      pending += one.size();
      if (pending >= BatchRows) {
        m_table.commit();
        begun = false;
        pending = 0;
      }
    });
    if (result.ok()) {
      if (!begun)
        m_table.begin(!written);
      m_table.commit();
      m_card.clear();
      m_cardStored = true;
    }
    return result;
  } catch (...) {
    if (begun)
      m_table.rollback();
    if (written) {
      m_cardStored = false;
      try {
        m_table.begin(true);
        m_table.commit();
      } catch (...) {
        // The first failure is the one to report.
      }
    }
    throw;
  }
}

void CardEngine::storeCard() {
  if (m_cardStored)
    return;
  m_table.replace(m_card);
  m_cardStored = true;
}

} // namespace ledger
