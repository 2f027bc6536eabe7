#pragma once

#include "common/session.h"
#include "data/buffer.h"

#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>

// The correction of one stored contract: the contract row and its rows in
// the schedule, calendar, disbursement and opening-balance tables, held as
// pending changes from the load until Confirm or Cancel.
namespace maintenance {

// Which screen corrects the contract: the court screen also writes the
// court amounts and status, and leaves the disbursements alone.
enum class EditKind { Ordinary, Court };

// A refusal the screen shows: its message and the control it is about.
struct Refusal {
  QString message;
  QString control;
};

// The fields Confirm writes into the contract row from the screen's boxes.
[[nodiscard]] QStringList writtenFields(EditKind kind);

// The contract being corrected. Loading fixes the row the save writes (by
// its stored row number): nothing typed into a box or clicked in a list
// changes it afterwards. The child buffers hold the rows whose contract
// key equals the contract's exactly, so the lists and the save never reach
// another contract's rows.
class ContractEdit {
public:
  ContractEdit(data::Database& db, common::Session& session, EditKind kind);
  ContractEdit(const ContractEdit&) = delete;
  ContractEdit& operator=(const ContractEdit&) = delete;

  // Loads the contract stored with this row number and its child rows;
  // pending changes are dropped. False (and nothing loaded) when the row is
  // no longer stored.
  bool load(qint64 rowno);
  void clear();
  [[nodiscard]] bool loaded() const { return m_contract.size() == 1; }
  // The contract row as loaded, with this screen's pending changes.
  [[nodiscard]] const data::Record& contract() const;
  [[nodiscard]] QString key() const;
  [[nodiscard]] QString recordNumber() const;

  [[nodiscard]] data::TableBuffer& contractRow() { return m_contract; }
  [[nodiscard]] data::TableBuffer& due() { return m_due; }
  [[nodiscard]] data::TableBuffer& dus() { return m_dus; }
  [[nodiscard]] data::TableBuffer& duc() { return m_duc; }
  [[nodiscard]] data::TableBuffer& iss() { return m_iss; }
  [[nodiscard]] data::TableBuffer& set() { return m_set; }
  [[nodiscard]] data::TableBuffer& conditions() { return m_cnd; }
  [[nodiscard]] data::TableBuffer& conditionTwins() { return m_cnn; }

  [[nodiscard]] bool hasPendingChanges() const;
  // Throws every pending change away and reads the rows again.
  void discard();

  // Why Edit is refused, from stored rows only: the contract has condition
  // rows (ordinary contracts only), or the stored row is paid off or gone.
  [[nodiscard]] std::optional<Refusal> editRefusal() const;

  // Confirm: copies the written fields of `header` (a loan_rec record filled
  // from the screen's boxes) into the contract row, re-stamps the child rows
  // whose record number is the contract's (row key, record date, office,
  // project, change stamp at `now`; the opening balance's stamp without
  // time) and stores all of it in one transaction. The change question is
  // asked through `resolve` about the contract row and the rows the lists
  // changed, never about the stamps. A contract row another user removed
  // stops the save. Throws DataError (CheckRefused among them); on failure
  // nothing is stored and every pending change stays.
  void confirm(const data::Record& header, const QDateTime& now, const data::ConflictResolver& resolve);

  // Cancels the contract on `today` in one transaction: the contract row
  // gets the cancelled mark and `today` as trnf_date; its disbursement,
  // schedule, calendar and opening-balance rows are marked deleted. The
  // court screen's Delete (`deleting`) marks the contract row itself too.
  // Refusals as cancelRefusal(); a contract already cancelled is refused.
  // Throws DataError when the store fails (nothing stored). The edit is
  // loaded again afterwards.
  [[nodiscard]] std::optional<Refusal> cancel(const QDate& today, bool deleting = false);
  // The refusal cancel() would give now, for the screen to show before its question.
  [[nodiscard]] std::optional<Refusal> cancelGuard(const QDate& today, bool deleting = false) const;

  // Marks every row of the contract in the three schedule tables (or the
  // condition twins) deleted, as pending changes of the edit.
  void markScheduleDeleted();
  void markConditionTwinsDeleted();

private:
  [[nodiscard]] QList<data::TableBuffer*> childBuffers();
  void loadChildren();

  data::Database& m_db;
  common::Session& m_session;
  EditKind m_kind;
  qint64 m_rowno = 0;
  data::TableBuffer m_contract;
  data::TableBuffer m_due;
  data::TableBuffer m_dus;
  data::TableBuffer m_duc;
  data::TableBuffer m_iss;
  data::TableBuffer m_set;
  data::TableBuffer m_cnd;
  data::TableBuffer m_cnn;
};

} // namespace maintenance
