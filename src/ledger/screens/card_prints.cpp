#include "ledger/screens/card_prints.h"

#include "ledger/statement_queries.h"
#include "ledger/status_profiles.h"
#include "platform/report/report_renderer.h"
#include "ui/progress_display.h"

#include <QScopeGuard>

namespace ledger {

namespace {

const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");

} // namespace

ProjectCardRows::ProjectCardRows(data::Database& db, CardProfile profile, QString projcode, QDate asOf)
    : m_db(db), m_profile(std::move(profile)), m_projcode(std::move(projcode)), m_asOf(asOf) {}

void ProjectCardRows::read(const Take& take) const {
  // A run of its own each time, so the session's card stays as it was; a
  // project no longer there hands nothing. Painting a card takes far longer
  // than running it: a few workers keep the pages fed, while each more
  // worker would hold cards of its own waiting to be painted.
  constexpr int Workers = 2;
  CardEngine engine(m_db, m_profile);
  engine.setMaxWorkers(Workers);
  engine.setProgress(m_progress);
  (void)engine.streamProject(m_projcode, m_asOf, [&](QList<CardRow>&& card) { take(statementRows(m_db, card)); });
}

ui::ReportJob screenReportJob(const ui::ScreenContext& context, const QString& layout, data::ResultTable rows) {
  ui::ReportJob j;
  j.layout = layout;
  j.rows = std::move(rows);
  j.header.columns = QStringList{QStringLiteral("tcompany"), QStringLiteral("tprovince"), QStringLiteral("gcode")};
  j.header.rows << QVariantList{context.session.tcompany, context.session.tprovince, context.session.gcode};
  return j;
}

CardPrints::CardPrints(ui::ScreenContext& context, CardProfile contractProfile, CardProfile projectProfile)
    : m_context(context), m_contract(context.db, std::move(contractProfile)),
      m_project(context.db, std::move(projectProfile)) {}

std::optional<ui::ReportJob> CardPrints::printContractCard(const QString& layout, const QString& mindex,
                                                           const QDate& asOf, const QVariantMap& values) {
  return runAndPrint([&] { return m_contract.run(mindex, asOf); }, layout, m_contract, asOf, values);
}

std::optional<ui::ReportJob> CardPrints::printProjectCards(const QString& layout, const QString& projcode,
                                                           const QDate& asOf, QWidget* shownOn) {
  try {
    const CardEngine::ProjectContracts contracts = m_project.projectContracts(projcode, asOf);
    if (contracts.refusal) {
      m_context.prompter.stop(*contracts.refusal);
      return std::nullopt;
    }
    if (!m_context.printer) {
      m_context.prompter.stop(NoPrinter);
      return std::nullopt;
    }
    ui::ProgressDisplay shown(shownOn);
    shown.progress().step(1, 1, QStringLiteral("บัตรลูกหนี้ โครงการ ") + projcode.trimmed());
    // The rows come from the source; the columns alone stay with the job,
    // for whoever shows the job's fields (the layout editor).
    ui::ReportJob job = screenReportJob(m_context, layout, statementRows(m_context.db, {}));
    const auto rows = std::make_shared<ProjectCardRows>(m_context.db, m_project.profile(), projcode, asOf);
    job.source = rows;
    job.values = {{QStringLiteral("rdate"), asOf}, {QStringLiteral("x_date"), asOf}};
    // The first card's loan amount, as the rows give it.
    if (const std::optional<data::Record> first = findContract(m_context.db, contracts.keys.first()))
      job.values.insert(QStringLiteral("mprinciple"), first->value(QStringLiteral("principle")));
    // The display goes with this call; a later reading of the returned job's
    // rows reports to nobody.
    rows->setProgress(shown.progress());
    const auto forget = qScopeGuard([&rows] { rows->setProgress({}); });
    job.progress = shown.progress();
    m_context.printer->print(job);
    job.progress = {};
    return job;
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
    return std::nullopt;
  }
}

std::optional<ui::ReportJob> CardPrints::runAndPrint(const std::function<CardRunResult()>& run, const QString& layout,
                                                     const CardEngine& engine, const QDate& asOf,
                                                     const QVariantMap& values) {
  try {
    const CardRunResult result = run();
    if (!result.ok()) {
      m_context.prompter.stop(*result.refusal);
      return std::nullopt;
    }
    return printCard(layout, engine, asOf, values);
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
    return std::nullopt;
  }
}

std::optional<ui::ReportJob> CardPrints::printCard(const QString& layout, const CardEngine& engine, const QDate& asOf,
                                                   const QVariantMap& values) {
  if (!m_context.printer) {
    m_context.prompter.stop(NoPrinter);
    return std::nullopt;
  }
  try {
    ui::ReportJob job = screenReportJob(m_context, layout, statementRows(m_context.db, engine.card()));
    job.values = values;
    job.values.insert(QStringLiteral("x_date"), asOf);
    if (!job.rows.rows.isEmpty())
      job.values.insert(QStringLiteral("mprinciple"), job.rows.value(0, QStringLiteral("mprinciple")));
    m_context.printer->print(job);
    return job;
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
    return std::nullopt;
  }
}

std::unique_ptr<CardPrints> documentCardPrints(ui::ScreenContext& context) {
  return std::make_unique<CardPrints>(context, documentStatusCardProfile(), documentProjectCardProfile());
}

} // namespace ledger
