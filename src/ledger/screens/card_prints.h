#pragma once

#include "ledger/card_run.h"
#include "platform/report/report_renderer.h"
#include "ui/report_printer.h"
#include "ui/screen_context.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace ledger {

// The job of a print from a screen: the layout, its rows and the office's
// header row (tcompany, tprovince, gcode).
[[nodiscard]] ui::ReportJob screenReportJob(const ui::ScreenContext& context, const QString& layout,
                                            data::ResultTable rows);

// The statement rows (statementRows()) of the cards of every contract of a
// project, as the report reads them: a contract's card at a time, from a
// project run (CardEngine::streamProject) of its own at each reading, so
// neither the cards nor the rows of the whole project are ever held.
class ProjectCardRows : public platform::ReportRows {
public:
  ProjectCardRows(data::Database& db, CardProfile profile, QString projcode, QDate asOf);
  void read(const Take& take) const override;
  // Each later reading reports the contracts it hands on progress.
  void setProgress(const common::Progress& progress) { m_progress = progress; }

private:
  data::Database& m_db;
  CardProfile m_profile;
  QString m_projcode;
  QDate m_asOf;
  common::Progress m_progress;
};

// The debtor-card prints that screens start: the card of one contract, and
// the cards of every contract of a project. The contract's print runs its
// card run on the session's connection and keeps it as the session's card
// (so another clerk's run never reaches it); the project's print hands the
// printer its rows as ProjectCardRows, read as the pages are painted, and
// keeps no card. Both print through the context's printer, ordered by
// project, contract and date, each row with its contract's borrower columns
// and loan amount mprinciple; the layout's value mprinciple is the first
// card's, x_date the as-of date. A run without a contract or project, or
// without a date, and an unknown contract or project, show the run's
// refusal and print nothing; so does a database failure, with its message.
// The printed job is returned, nothing when nothing was printed.
class CardPrints {
public:
  CardPrints(ui::ScreenContext& context, CardProfile contractProfile, CardProfile projectProfile);

  // The card of contract mindex up to asOf (inclusive) with the layout;
  // values are handed to the layout as well.
  std::optional<ui::ReportJob> printContractCard(const QString& layout, const QString& mindex, const QDate& asOf,
                                                 const QVariantMap& values = {});
  // The cards of every contract of project projcode up to asOf with the
  // layout; the layout also gets rdate, the as-of date. The run shows its
  // contracts on the status line of `shownOn`'s window as it goes.
  std::optional<ui::ReportJob> printProjectCards(const QString& layout, const QString& projcode, const QDate& asOf,
                                                 QWidget* shownOn = nullptr);

  // Prints the session's card that engine holds (its last run that was not
  // refused) with the layout, as the other prints do: for a screen that runs
  // the card itself, such as the petition's status run.
  std::optional<ui::ReportJob> printCard(const QString& layout, const CardEngine& engine, const QDate& asOf,
                                         const QVariantMap& values = {});

  // The engines: the contract's holds the session's card of the last
  // contract print; the project's serves the project prints' checks.
  [[nodiscard]] CardEngine& contractEngine() { return m_contract; }
  [[nodiscard]] CardEngine& projectEngine() { return m_project; }

private:
  std::optional<ui::ReportJob> runAndPrint(const std::function<CardRunResult()>& run, const QString& layout,
                                           const CardEngine& engine, const QDate& asOf, const QVariantMap& values);

  ui::ScreenContext& m_context;
  CardEngine m_contract;
  CardEngine m_project;
};

// The document print screen's card buttons: "พิมพ์ลูกหนี้รายตัว" prints the
// status card of the contract found (rep_detail23) with
// printContractCard; the two "พิมพ์ลูกหนี้รายตัว ตามโครงการ" buttons print
// the project's cards (rep_detail24, rep_detail25) with printProjectCards.
[[nodiscard]] std::unique_ptr<CardPrints> documentCardPrints(ui::ScreenContext& context);

// The layouts of those prints.
namespace cardLayouts {
inline const QString contract = QStringLiteral("rep_detail23");
inline const QString project = QStringLiteral("rep_detail24");
inline const QString projectOther = QStringLiteral("rep_detail25");
} // namespace cardLayouts

} // namespace ledger
