#include "ledger/card_run.h"

#include "data/result.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace ledger {

QList<CardRow> computeCard(const ContractSources& sources, const RunDates& dates, const CardProfile& profile) {
  EventStream events = profile.gather(sources, dates, profile);
  profile.order(events, profile);
  return profile.replay(events, profile);
}

CardEngine::CardEngine(data::Database& db, CardProfile profile)
    : m_profile(std::move(profile)), m_source(db), m_db(db), m_table(db) {}

namespace {

// Replays one contract at a time on a thread of its own, so that reading
// the next contract and replaying this one overlap. The replay reads
// nothing from the database; its failure is thrown by result().
class ReplayWorker {
public:
  ReplayWorker(const RunDates& dates, const CardProfile& profile) : m_dates(dates), m_profile(profile) {
    m_thread = std::thread([this] { work(); });
  }
  ~ReplayWorker() {
    {
      const std::lock_guard lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }
  ReplayWorker(const ReplayWorker&) = delete;
  ReplayWorker& operator=(const ReplayWorker&) = delete;

  // Starts the replay of one contract; the previous result must have been taken.
  void start(ContractSources&& sources) {
    {
      const std::lock_guard lock(m_mutex);
      m_job = std::move(sources);
    }
    m_wake.notify_all();
  }

  // The card of the contract started last, once replayed.
  QList<CardRow> result() {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_done; });
    m_done = false;
    if (m_error)
      std::rethrow_exception(std::exchange(m_error, nullptr));
    return std::move(m_rows);
  }

private:
  void work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || m_job; });
      if (m_stop)
        return;
      std::optional<ContractSources> sources = std::exchange(m_job, std::nullopt);
      lock.unlock();
      QList<CardRow> rows;
      std::exception_ptr error;
      try {
        rows = computeCard(*sources, m_dates, m_profile);
      } catch (...) {
        error = std::current_exception();
      }
      // Let go of the contract's rows before the card is handed back.
      sources.reset();
      lock.lock();
      m_rows = std::move(rows);
      m_error = error;
      m_done = true;
      m_wake.notify_all();
    }
  }

  const RunDates m_dates;
  const CardProfile& m_profile;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::optional<ContractSources> m_job;
  QList<CardRow> m_rows;
  std::exception_ptr m_error;
  bool m_done = false;
  bool m_stop = false;
  std::thread m_thread;
};

// Why a run of key (trimmed) as of asOf cannot start, if it cannot.
std::optional<QString> missingInput(const QString& key, const QDate& asOf, const QString& noKey) {
  if (key.isEmpty())
    return noKey;
  if (!asOf.isValid())
    return refusals::noDate;
  return std::nullopt;
}

} // namespace

std::optional<ContractSources> CardEngine::readSources(const QString& key, const RunDates& dates) {
  std::optional<ContractSources> sources = m_source.read(key, dates, m_profile);
  if (sources && m_profile.courtOpenings && sources->contract.stu == 1)
    sources->courtOpenings = m_profile.courtOpenings(key);
  return sources;
}

CardRunResult CardEngine::compute(const QString& mindex, const QDate& asOf) {
  CardRunResult result;
  const QString key = mindex.trimmed();
  if ((result.refusal = missingInput(key, asOf, refusals::noContract)))
    return result;
  const RunDates dates = runDates(asOf);
  const std::optional<ContractSources> sources = readSources(key, dates);
  if (!sources) {
    result.refusal = refusals::unknownContract;
    return result;
  }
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
  // The connection reads the next contract while the worker replays the
  // one before; the cards are handed on this thread, in key order.
  const RunDates dates = runDates(asOf);
  ReplayWorker worker(dates, m_profile);
  bool replaying = false;
  for (const QString& key : keys) {
    if (key.isEmpty())
      continue;
    std::optional<ContractSources> sources;
    try {
      sources = readSources(key, dates);
    } catch (...) {
      // The card replayed before the failure is handed, as it would have
      // been before the reading began; a failure of its replay comes first.
      if (replaying)
        take(worker.result());
      throw;
    }
    if (!sources)
      continue;
    if (!replaying) {
      worker.start(std::move(*sources));
      replaying = true;
      continue;
    }
    QList<CardRow> rows = worker.result();
    worker.start(std::move(*sources));
    take(std::move(rows));
  }
  if (replaying)
    take(worker.result());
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
