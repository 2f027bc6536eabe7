#pragma once

#include "common/progress.h"
#include "ledger/card_profile.h"
#include "ledger/card_source.h"
#include "ledger/card_table.h"

#include <functional>
#include <optional>

namespace ledger {

// The outcome of one card run.
struct CardRunResult {
  std::optional<QString> refusal; // why the run refused, in Thai; nothing was kept or written then
  QList<CardRow> rows;            // the card rows, in event order

  [[nodiscard]] bool ok() const { return !refusal.has_value(); }
};

// The messages of a refused run.
namespace refusals {
inline const QString noContract = QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาป้อนเลขที่สัญญาก่อน");
inline const QString unknownContract = QStringLiteral("ไม่พบสัญญาเลขที่นี้ในทะเบียนสัญญา");
inline const QString noDate = QStringLiteral("วันที่คำนวณไม่ได้ป้อน กรุณาป้อนวันที่");
inline const QString noProject = QStringLiteral("ยังไม่ได้เลือกโครงการ กรุณาเลือกรหัสโครงการก่อน");
inline const QString unknownProject = QStringLiteral("ไม่พบสัญญาของรหัสโครงการนี้ในทะเบียนสัญญา");
} // namespace refusals

// Runs cards of one profile on one connection: reads the contract's rows,
// gathers and orders its events, replays them and keeps the result as the
// session's card, in memory. Screens, read-backs and prints read the card
// from here; storeCard() writes it to the session's card table rcp_m for a
// query that must join it. Reuses its prepared statements for every run, so
// many contracts can be run one after another.
class CardEngine {
public:
  explicit CardEngine(data::Database& db, CardProfile profile = contractCardProfile());

  // The card of contract mindex (compared exactly, surrounding blanks
  // ignored) as of asOf (inclusive), which becomes the session's card.
  // Refuses, keeping the previous card, when the key is empty, names no
  // contract, or the date is empty. Throws data::DataError when the
  // database fails; the previous card stays then.
  CardRunResult run(const QString& mindex, const QDate& asOf);

  // The cards of every contract whose loan_rec project code equals projcode
  // exactly (surrounding blanks ignored) as of asOf, contract after contract
  // in key order, each replayed from its own opening with every event of its
  // key, whatever project code the event's own row carries. They become the
  // session's card. Refuses, keeping the previous card, when the code or the
  // date is empty or no contract carries the code. Throws data::DataError.
  CardRunResult runProject(const QString& projcode, const QDate& asOf);

  // The contracts of a project run: the keys (trimmed) of every contract
  // whose loan_rec project code equals projcode exactly (surrounding blanks
  // ignored), in key order, or why runProject() refuses (keys empty then).
  // Throws data::DataError.
  struct ProjectContracts {
    std::optional<QString> refusal;
    QStringList keys;
  };
  [[nodiscard]] ProjectContracts projectContracts(const QString& projcode, const QDate& asOf);

  // Receives the card of one contract of a project run.
  using CardSink = std::function<void(QList<CardRow>&& rows)>;

  // The cards of runProject(), each handed to take as soon as it is
  // computed instead of being kept: memory stays that of one contract's
  // card however large the project. The session's card stays as it was.
  // Refuses as runProject() does, before handing anything. Throws
  // data::DataError; the cards handed before stay handed.
  CardRunResult streamProject(const QString& projcode, const QDate& asOf, const CardSink& take);

  // The cards of runProject() written to rcp_m, replacing the rows there,
  // in key order (row numbers rising with the key, not always one apart),
  // in short transactions that never take the office database's write
  // lock; the session's card in memory is then empty, rcp_m holding it,
  // and the temporary store keeps no more than rcp_m and the other session
  // tables hold, give or take a few free megabytes
  // (Database::returnTemporaryStore()). With several workers the workers
  // write parts of whole contracts into scratch tables (data::ScratchTable:
  // files in a folder of the run's own under the temporary folder on
  // SQLite, unlogged tables of the office database on PostgreSQL, where
  // the login may create tables there), which
  // this connection takes into rcp_m part after part; they go whatever
  // happens. Otherwise the cards go to rcp_m in batches of whole contracts.
  // Refuses as runProject() does, leaving everything as it was. Throws
  // data::DataError (or the replay's failure); rcp_m is then emptied (no
  // half card is left there) and the session's card in memory stays as it
  // was.
  CardRunResult storeProject(const QString& projcode, const QDate& asOf);

  // The same card computed without keeping it.
  [[nodiscard]] CardRunResult compute(const QString& mindex, const QDate& asOf);

  // The session's card: the rows of the last run that was not refused, in
  // event order; empty before the first.
  [[nodiscard]] const QList<CardRow>& card() const { return m_card; }

  // Writes the session's card to rcp_m, replacing the rows there, once per
  // run: a second call before the next run writes nothing; what a larger
  // card before left of the temporary store is given back. Throws
  // data::DataError; rcp_m keeps its previous rows then.
  void storeCard();

  [[nodiscard]] const CardProfile& profile() const { return m_profile; }

  // The most threads a project run reads and replays on, each with its own
  // connection; 0 (the default) is one a core, 1 keeps the run on this
  // connection (the contracts are read here, replayed beside).
  void setMaxWorkers(int workers) { m_maxWorkers = workers; }

  // Where a project run tells the contracts it has handed, of the
  // project's contracts, as it hands them (on the caller's thread).
  void setProgress(const common::Progress& progress) { m_progress = progress; }

private:
  [[nodiscard]] int projectWorkers(qsizetype contracts) const;
  void streamKeys(const QStringList& keys, const RunDates& dates, const CardSink& take);
  void storeInBatches(const QStringList& keys, const RunDates& dates);
  void storeInParts(const QStringList& keys, const RunDates& dates, int workers);
  void streamSerial(const QStringList& keys, const RunDates& dates, const CardSink& take);
  void streamParallel(const QStringList& keys, const RunDates& dates, const CardSink& take, int workers);

  // The rows of contract key (trimmed, not empty) up to the run's dates,
  // with its court openings where the profile reads them; nothing when no
  // contract has the key.
  std::optional<ContractSources> readSources(const QString& key, const RunDates& dates);

  CardProfile m_profile;
  CardSource m_source;
  data::Database& m_db;
  CardTable m_table;
  QList<CardRow> m_card;
  bool m_cardStored = true; // whether rcp_m holds m_card
  int m_maxWorkers = 0;
  common::Progress m_progress;
};

// The moments of a project run stored on several workers
// (CardEngine::storeProject()) that a test can act at.
enum class StoredRunStep {
  BeforeCopy, // on the session's thread: a part is done and about to be copied into rcp_m
  WorkerDone, // on a worker's thread: it writes no more parts; those it wrote not yet let go of
};

// Test-only: called at each step when set; never set in the program. A
// test holds the session's copy while a worker fails and the others stop.
extern std::function<void(StoredRunStep)> storedRunStepHook;

// Gathers, orders and replays one contract's rows with the profile: the
// card rows, no table read or written.
[[nodiscard]] QList<CardRow> computeCard(const ContractSources& sources, const RunDates& dates,
                                         const CardProfile& profile);

} // namespace ledger
