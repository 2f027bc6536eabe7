#include "ledger/card_run.h"

#include "common/worker_threads.h"
#include "data/database.h"
#include "data/result.h"
#include "data/scratch_table.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <QScopeGuard>
#include <QThread>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#include <utility>

namespace ledger {

QList<CardRow> computeCard(const ContractSources& sources, const RunDates& dates, const CardProfile& profile) {
  EventStream events = profile.gather(sources, dates, profile);
  profile.order(events, profile);
  return profile.replay(events, profile);
}

std::function<void(StoredRunStep)> storedRunStepHook;

CardEngine::CardEngine(data::Database& db, CardProfile profile)
    : m_profile(std::move(profile)), m_source(db), m_db(db), m_table(db) {}

namespace {

// Replays contracts in the order they are read, on a thread of its own, so
// that reading the next contracts and replaying the ones before overlap. A
// few contracts may wait to be replayed, and a few cards to be handed, so
// that neither side waits for the other at every contract. The replay
// reads nothing from the database; its failure is thrown by next().
class ReplayWorker {
public:
  // Contracts read but whose cards are not handed yet, at most.
  static constexpr int Depth = 4;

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

  // Queues the replay of one contract.
  void start(ContractSources&& sources) {
    {
      const std::lock_guard lock(m_mutex);
      m_jobs.push_back(std::move(sources));
      ++m_pending;
    }
    m_wake.notify_all();
  }

  // Contracts queued whose cards have not been taken by next().
  [[nodiscard]] int pending() const { return m_pending; }

  // The card of the oldest contract queued, once replayed.
  QList<CardRow> next() {
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return !m_done.empty(); });
    Done d = std::move(m_done.front());
    m_done.pop_front();
    --m_pending;
    if (d.error)
      std::rethrow_exception(d.error);
    return std::move(d.rows);
  }

  // Lets go of a card once it has been handed, on the worker's thread.
  void dispose(QList<CardRow>&& handed) {
    const std::lock_guard lock(m_mutex);
    m_handed.push_back(std::move(handed));
  }

private:
  struct Done {
    QList<CardRow> rows;
    std::exception_ptr error;
  };

  void work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_stop)
        return;
      ContractSources sources = std::move(m_jobs.front());
      m_jobs.pop_front();
      std::deque<QList<CardRow>> handed = std::exchange(m_handed, {});
      lock.unlock();
      handed.clear();
      Done d;
      try {
        d.rows = computeCard(sources, m_dates, m_profile);
      } catch (...) {
        d.error = std::current_exception();
      }
      // Let go of the contract's rows before the card is handed back.
      sources = ContractSources();
      lock.lock();
      m_done.push_back(std::move(d));
      m_wake.notify_all();
    }
  }

  const RunDates m_dates;
  const CardProfile& m_profile;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<ContractSources> m_jobs;
  std::deque<Done> m_done;
  std::deque<QList<CardRow>> m_handed;
  int m_pending = 0; // touched by the reading thread only
  bool m_stop = false;
  std::thread m_thread;
};

// A worker's own connection and the reader of contracts on it; a failure
// to open them is kept, to be reported for the contracts it would read.
struct WorkerSource {
  std::unique_ptr<data::Database> db;
  std::unique_ptr<CardSource> source;
  std::exception_ptr openError;
  explicit WorkerSource(const data::ConnectionSettings& settings) {
    try {
      db = data::Database::open(settings);
      source = std::make_unique<CardSource>(*db);
    } catch (...) {
      openError = std::current_exception();
    }
  }
};

// Lowers the calling worker thread's share of the processor below the
// session's thread: a stored run's copy into the session table is its one
// serial step, and a worker that takes the copy's processor only makes the
// run longer. Nothing where the system cannot.
void runBehindTheSession() {
#ifdef Q_OS_LINUX
  constexpr int Behind = 5; // nice steps; each gives about a quarter less of a contended core
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, 0);
  if (errno == 0)
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), std::min(now + Behind, 19));
#endif
}

// Contracts a worker of a project run may be ahead of the card being handed:
// enough that a worker held up by one long contract leaves the others work.
constexpr qsizetype AheadPerWorker = 8;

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

CardEngine::ProjectContracts CardEngine::projectContracts(const QString& projcode, const QDate& asOf) {
  ProjectContracts result;
  const QString code = projcode.trimmed();
  if ((result.refusal = missingInput(code, asOf, refusals::noProject)))
    return result;
  // Trimmed on both sides: the stored code is blank-filled to its width.
  const data::ResultTable contracts = data::query(
      m_db, QStringLiteral("SELECT DISTINCT trim(mindex) AS mindex FROM loan_rec WHERE trim(projcode) = ?"), {code});
  for (const QVariantList& row : contracts.rows)
    if (!row[0].toString().isEmpty())
      result.keys << row[0].toString();
  if (result.keys.isEmpty())
    result.refusal = refusals::unknownProject;
  // Code-point order of the keys on every database.
  std::sort(result.keys.begin(), result.keys.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
  return result;
}

CardRunResult CardEngine::streamProject(const QString& projcode, const QDate& asOf, const CardSink& take) {
  CardRunResult result;
  const auto [refusal, keys] = projectContracts(projcode, asOf);
  if ((result.refusal = refusal))
    return result;
  streamKeys(keys, runDates(asOf), take);
  return result;
}

void CardEngine::streamKeys(const QStringList& keys, const RunDates& dates, const CardSink& take) {
  const int workers = projectWorkers(keys.size());
  qint64 handed = 0;
  m_progress.rows(0, keys.size());
  const CardSink counted = [&](QList<CardRow>&& rows) {
    take(std::move(rows));
    m_progress.rows(++handed, keys.size());
  };
  if (workers > 1)
    streamParallel(keys, dates, counted, workers);
  else
    streamSerial(keys, dates, counted);
  // A key that named no contract any more was handed nothing.
  if (handed < keys.size())
    m_progress.rows(keys.size(), keys.size());
}

int CardEngine::projectWorkers(qsizetype contracts) const {
  // Other connections see only what is committed, and the court openings
  // are read through this connection: both keep the run on it.
  if (m_db.transactionDepth() > 0 || m_profile.courtOpenings || m_maxWorkers == 1)
    return 1;
  if (m_maxWorkers > 1)
    return int(std::min<qsizetype>(m_maxWorkers, contracts));
  // A worker's own connection pays for itself over a few dozen contracts.
  constexpr qsizetype ContractsPerWorker = 32;
  return int(std::clamp<qsizetype>(contracts / ContractsPerWorker, 1, std::max(1, QThread::idealThreadCount())));
}

void CardEngine::streamSerial(const QStringList& keys, const RunDates& dates, const CardSink& take) {
  // The connection reads the next contracts while the worker replays the
  // ones before; the cards are handed on this thread, in key order.
  ReplayWorker worker(dates, m_profile);
  const auto handOldest = [&] {
    QList<CardRow> rows = worker.next();
    take(std::move(rows));
    worker.dispose(std::move(rows));
  };
  for (const QString& key : keys) {
    std::optional<ContractSources> sources;
    try {
      sources = readSources(key, dates);
    } catch (...) {
      // The contracts read before the failure get their cards, as they
      // would have before the reading began; a failure of their replay
      // comes first.
      while (worker.pending() > 0)
        handOldest();
      throw;
    }
    if (!sources)
      continue;
    worker.start(std::move(*sources));
    if (worker.pending() >= ReplayWorker::Depth)
      handOldest();
  }
  while (worker.pending() > 0)
    handOldest();
}

void CardEngine::streamParallel(const QStringList& keys, const RunDates& dates, const CardSink& take, int workers) {
  // Each worker takes the next contract in key order, reads it on its own
  // connection and replays it; this thread hands the cards in key order. A
  // worker runs at most `ahead` contracts beyond the one this thread waits
  // for, so memory stays that of a few cards a worker. A handed card goes
  // back to the worker that built it to be let go of there: freeing a card
  // costs about as much as building it, and memory is cheapest to give back
  // on the thread that took it.
  const qsizetype ahead = qsizetype(workers) * AheadPerWorker;
  struct Done {
    bool ready = false;
    bool found = false;
    int worker = 0;
    QList<CardRow> rows;
    std::exception_ptr error;
  };
  std::vector<Done> cards(static_cast<size_t>(ahead));
  std::vector<std::vector<QList<CardRow>>> handedBack(static_cast<size_t>(workers));
  std::mutex mutex;
  std::condition_variable room, ready;
  qsizetype next = 0, handed = 0;
  bool stop = false;
  const data::ConnectionSettings settings = m_db.settings();
  const CardProfile& profile = m_profile;

  const auto work = [&](int me) {
    const WorkerSource own(settings);
    std::unique_lock lock(mutex);
    for (;;) {
      room.wait(lock, [&] { return stop || next >= keys.size() || next < handed + ahead; });
      std::vector<QList<CardRow>> toFree = std::exchange(handedBack[size_t(me)], {});
      if (stop || next >= keys.size()) {
        lock.unlock();
        return;
      }
      const qsizetype mine = next++;
      lock.unlock();
      toFree.clear();
      Done d;
      d.ready = true;
      d.worker = me;
      try {
        if (own.openError)
          std::rethrow_exception(own.openError);
        std::optional<ContractSources> sources = own.source->read(keys[mine], dates, profile);
        if (sources) {
          d.found = true;
          d.rows = computeCard(*sources, dates, profile);
        }
      } catch (...) {
        d.error = std::current_exception();
      }
      lock.lock();
      cards[size_t(mine % ahead)] = std::move(d);
      if (mine == handed)
        ready.notify_one();
    }
  };

  std::vector<std::thread> threads;
  const auto finish = [&] { common::endWorkers(mutex, stop, room, threads); };
  try {
    for (int i = 0; i < workers; ++i)
      threads.emplace_back(work, i);
    std::unique_lock lock(mutex);
    while (handed < keys.size()) {
      Done& slot = cards[size_t(handed % ahead)];
      ready.wait(lock, [&] { return slot.ready; });
      Done d = std::move(slot);
      slot = Done();
      ++handed;
      lock.unlock();
      room.notify_one();
      if (d.error)
        std::rethrow_exception(d.error);
      if (d.found)
        take(std::move(d.rows));
      lock.lock();
      handedBack[size_t(d.worker)].push_back(std::move(d.rows));
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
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
  CardRunResult result;
  const auto [refusal, keys] = projectContracts(projcode, asOf);
  if ((result.refusal = refusal))
    return result;
  const RunDates dates = runDates(asOf);
  const int workers = projectWorkers(keys.size());
  try {
    if (workers > 1 && data::ScratchPlaces::available(m_db))
      storeInParts(keys, dates, workers);
    else
      storeInBatches(keys, dates);
  } catch (...) {
    m_cardStored = false;
    try {
      m_table.begin(true);
      m_table.commit();
    } catch (...) {
      // The first failure is the one to report.
    }
    throw;
  }
  m_card.clear();
  m_cardStored = true;
  m_db.returnTemporaryStore();
  return result;
}

void CardEngine::storeInBatches(const QStringList& keys, const RunDates& dates) {
  constexpr qsizetype BatchRows = 20000;
  bool begun = false, written = false;
  qsizetype pending = 0;
  try {
    streamKeys(keys, dates, [&](QList<CardRow>&& one) {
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
    if (!begun)
      m_table.begin(!written);
    m_table.commit();
  } catch (...) {
    if (begun)
      m_table.rollback();
    throw;
  }
}

void CardEngine::storeInParts(const QStringList& keys, const RunDates& dates, int workers) {
  // One writer cannot store millions of card rows fast enough (a
  // PostgreSQL server takes a COPY on one process): the workers write parts
  // of the project's contracts, each part in key order into a scratch
  // table of its own, and this connection copies the parts into rcp_m in
  // key order as they are done.
  // A part's rows are numbered from a base of its own, so that the row
  // numbers rise with the key without a part knowing how many rows the
  // parts before it hold.
  constexpr qsizetype PartsPerWorker = 8;
  constexpr qint64 PartRowNumbers = qint64(1) << 32;
  const data::TableSchema& table = data::tableSchema(QStringLiteral("rcp_m"));
  data::ScratchPlaces places(m_db, table);
  const qint64 rowsBefore = places.lastRowno();

  struct Part {
    qsizetype from = 0, to = 0; // the keys of the part, to exclusive
    QString place;
    qint64 lastRowno = 0; // of its last row, 0 without any
    bool done = false, taking = false, taken = false;
    std::exception_ptr error;
  };
  // The first parts, one a worker, grow from a small one, so that copying
  // begins early and they come done one after another.
  const qsizetype partCount = std::min<qsizetype>(keys.size(), qsizetype(workers) * PartsPerWorker);
  const auto weightBefore = [workers](qsizetype part) {
    const qsizetype ramp = std::min<qsizetype>(part, workers);
    return ramp * (ramp + 1) / 2 + (part - ramp) * workers;
  };
  const qsizetype weights = weightBefore(partCount);
  std::vector<Part> parts(static_cast<size_t>(partCount));
  for (qsizetype i = 0; i < partCount; ++i) {
    Part& p = parts[size_t(i)];
    p.from = keys.size() * weightBefore(i) / weights;
    p.to = keys.size() * weightBefore(i + 1) / weights;
    p.place = places.place(i);
  }
  std::mutex mutex;
  std::condition_variable changed;
  qsizetype nextPart = 0;
  qint64 contractsDone = 0;
  bool failed = false;
  std::atomic<bool> stop = false;
  const data::ConnectionSettings settings = m_db.settings();
  const CardProfile& profile = m_profile;

  const auto work = [&] {
    runBehindTheSession();
    const WorkerSource own(settings);
    // The scratch tables this worker wrote, each let go of (a scratch file
    // removed, a PostgreSQL table dropped on this worker's connection, off
    // the session's thread) once the session has taken its rows or, when
    // the run stops, once the session is not copying it.
    std::vector<std::pair<qsizetype, std::unique_ptr<data::ScratchTable>>> written;
    // A part the session is copying stays until the copy ends, even when
    // the run stops meanwhile: its rows must not go from under the copy.
    const auto letGo = [&](qsizetype part) {
      const Part& p = parts[size_t(part)];
      return p.taken || (stop && !p.taking);
    };
    const auto letGoOfTaken = [&](bool wait) {
      std::vector<std::unique_ptr<data::ScratchTable>> going;
      {
        std::unique_lock lock(mutex);
        if (wait)
          changed.wait(lock, [&] {
            return std::any_of(written.begin(), written.end(), [&](const auto& w) { return letGo(w.first); });
          });
        for (auto it = written.begin(); it != written.end();) {
          if (letGo(it->first)) {
            going.push_back(std::move(it->second));
            it = written.erase(it);
          } else {
            ++it;
          }
        }
      }
    };
    // The part's scratch table holding its rows, or nothing when the run
    // stopped before the part was whole (what it had written goes then).
    const auto writePart = [&](qsizetype mine) -> std::unique_ptr<data::ScratchTable> {
      Part& part = parts[size_t(mine)];
      const qint64 base = rowsBefore + mine * PartRowNumbers;
      auto scratch = std::make_unique<data::ScratchTable>(*own.db, part.place, table, base);
      qint64 rows = 0;
      {
        // Its statements end before the file is closed.
        CardTable into(scratch->database(), scratch->schema());
        into.begin(false);
        for (qsizetype k = part.from; k < part.to; ++k) {
          if (stop)
            return nullptr;
          if (const std::optional<ContractSources> sources = own.source->read(keys[k], dates, profile)) {
            const QList<CardRow> card = computeCard(*sources, dates, profile);
            if ((rows += card.size()) >= PartRowNumbers)
              throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("บันทึกข้อมูลไม่สำเร็จ"),
                                    QStringLiteral("a part of the card has more rows than it can number"));
            into.append(card);
          }
          {
            const std::lock_guard lock(mutex);
            ++contractsDone;
          }
          changed.notify_all();
        }
        into.commit();
      }
      scratch->close();
      part.lastRowno = rows > 0 ? base + rows : 0;
      return scratch;
    };
    for (;;) {
      letGoOfTaken(false);
      qsizetype mine = 0;
      {
        const std::lock_guard lock(mutex);
        if (stop || nextPart >= partCount)
          break;
        mine = nextPart++;
      }
      std::exception_ptr error = own.openError;
      if (!error) {
        try {
          std::unique_ptr<data::ScratchTable> scratch = writePart(mine);
          // The run stopped: the parts written before are let go of below,
          // as when every part is written, none from under the copy.
          if (!scratch)
            break;
          written.emplace_back(mine, std::move(scratch));
        } catch (...) {
          error = std::current_exception();
        }
      }
      {
        const std::lock_guard lock(mutex);
        Part& part = parts[size_t(mine)];
        part.done = true;
        part.error = error;
        failed = failed || error;
        if (error)
          stop = true;
      }
      changed.notify_all();
    }
    if (storedRunStepHook)
      storedRunStepHook(StoredRunStep::WorkerDone);
    while (!written.empty())
      letGoOfTaken(true);
  };

  std::vector<std::thread> threads;
  qint64 told = 0;
  const auto finish = [&] { common::endWorkers(mutex, stop, changed, threads); };
  try {
    m_progress.rows(0, keys.size());
    for (int i = 0; i < workers; ++i)
      threads.emplace_back(work);
    // The previous card goes while the first parts are being written.
    m_table.begin(true);
    m_table.commit();
    for (Part& part : parts) {
      std::unique_lock lock(mutex);
      for (;;) {
        changed.wait(lock, [&] { return part.done || failed || contractsDone != told; });
        if (contractsDone != told) {
          told = contractsDone;
          lock.unlock();
          m_progress.rows(told, keys.size());
          lock.lock();
        }
        if (failed) {
          // The failure of the first part in key order that failed.
          for (const Part& p : parts)
            if (p.error)
              std::rethrow_exception(p.error);
        }
        if (part.done)
          break;
      }
      part.taking = true;
      lock.unlock();
      // Marked taken however the copy ends, so that its worker lets it go.
      const auto taken = qScopeGuard([&] {
        {
          const std::lock_guard guard(mutex);
          part.taken = true;
        }
        changed.notify_all();
      });
      if (storedRunStepHook)
        storedRunStepHook(StoredRunStep::BeforeCopy);
      places.take(part.place);
    }
    qint64 last = 0;
    for (const Part& part : parts)
      last = std::max(last, part.lastRowno);
    places.numberAfter(last);
    finish();
    if (told < keys.size())
      m_progress.rows(keys.size(), keys.size());
  } catch (...) {
    finish();
    throw;
  }
}

void CardEngine::storeCard() {
  if (m_cardStored)
    return;
  m_table.replace(m_card);
  m_cardStored = true;
  m_db.returnTemporaryStore();
}

} // namespace ledger
