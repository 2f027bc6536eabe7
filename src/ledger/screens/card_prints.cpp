#include "ledger/screens/card_prints.h"

#include "ledger/statement_queries.h"
#include "ledger/status_profiles.h"

namespace ledger {

namespace {

const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");

} // namespace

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
  try {
    const CardRunResult result = m_contract.run(mindex, asOf);
    return print(layout, result, m_contract.card(), asOf, values);
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
    return std::nullopt;
  }
}

std::optional<ui::ReportJob> CardPrints::printProjectCards(const QString& layout, const QString& projcode,
                                                           const QDate& asOf) {
  try {
    const CardRunResult result = m_project.runProject(projcode, asOf);
    return print(layout, result, m_project.card(), asOf, {{QStringLiteral("rdate"), asOf}});
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
    return std::nullopt;
  }
}

std::optional<ui::ReportJob> CardPrints::print(const QString& layout, const CardRunResult& result,
                                               const QList<CardRow>& card, const QDate& asOf,
                                               const QVariantMap& values) {
  if (!result.ok()) {
    m_context.prompter.stop(*result.refusal);
    return std::nullopt;
  }
  if (!m_context.printer) {
    m_context.prompter.stop(NoPrinter);
    return std::nullopt;
  }
  ui::ReportJob job = screenReportJob(m_context, layout, statementRows(m_context.db, card));
  job.values = values;
  job.values.insert(QStringLiteral("x_date"), asOf);
  if (!job.rows.rows.isEmpty())
    job.values.insert(QStringLiteral("mprinciple"), job.rows.value(0, QStringLiteral("mprinciple")));
  m_context.printer->print(job);
  return job;
}

std::unique_ptr<CardPrints> documentCardPrints(ui::ScreenContext& context) {
  return std::make_unique<CardPrints>(context, documentStatusCardProfile(), documentProjectCardProfile());
}

} // namespace ledger
