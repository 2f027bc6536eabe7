/*
 * Runs one contract's card on the caller's engine and hands the rows to the report printer. A
 * refusal from the run ends the call before anything is printed; otherwise the print is built from
 * the card the engine now holds and goes to hand(). Every way out without a print passes through
 * refuse(), whose false becomes the caller's result.
 */
#include "ledger/screens/court_cards.h"

#include "common/messages.h"
#include "data/database.h"
#include "ledger/court_run.h"
#include "ledger/old_contract_card.h"
#include "ui/report/print_layouts.h"

namespace ledger {

namespace {

bool refuse(ui::ScreenContext& context, const QString& why) {
  context.prompter.stop(why, common::messages::CheckTitle);
  return false;
}

bool hand(ui::ScreenContext& context, const QString& layout, const CardPrint& print, const QDate& asOf,
          const QDate& today) {
  // The printer is checked after the run, so a refusal here still leaves the new card in the
  // engine.
  if (!context.printer)
    return refuse(context, QStringLiteral("ยังไม่ได้ติดตั้งเครื่องพิมพ์รายงาน พิมพ์ไม่ได้"));
  ui::printLayouts(context, {layout}, print.rows,
                   {{QStringLiteral("mprinciple"), QVariant::fromValue(print.mprinciple)},
                    {QStringLiteral("x_date"), asOf},
                    {QStringLiteral("rdate"), today}});
  return true;
}

} // namespace

bool printOldContractCard(ui::ScreenContext& context, CardEngine& engine, const QString& refId,
                          const QDate& courtOrderDate, const QDate& today) {
  // Both inputs are checked before the database is read, so a missing one leaves the engine's card
  // as it was.
  if (refId.trimmed().isEmpty())
    return refuse(context, courtCardRefusals::noOldContract);
  if (!courtOrderDate.isValid())
    return refuse(context, courtCardRefusals::noCourtOrderDate);
  try {
    const std::optional<QString> key = oldContractKey(context.db, refId);
    if (!key)
      return refuse(context, courtCardRefusals::unknownOldContract);
    const CardRunResult result = engine.run(*key, courtOrderDate);
    if (!result.ok())
      return refuse(context, *result.refusal);
    return hand(context, QStringLiteral("rep_loan_detail22"), oldContractCardPrint(context.db, engine.card(), *key),
                courtOrderDate, today);
  } catch (const data::DataError& e) {
    return refuse(context, e.message());
  }
}

bool printCourtCard(ui::ScreenContext& context, CardEngine& engine, const QString& mindex, const QDate& today) {
  try {
    const CardRunResult result = engine.run(mindex, today);
    if (!result.ok())
      return refuse(context, *result.refusal);
    // Today is the as-of date and the print date at once, so x_date and rdate are equal on this
    // layout.
    return hand(context, QStringLiteral("rep_loan_judge_detail"), courtCardPrint(context.db, engine.card(), mindex),
                today, today);
  } catch (const data::DataError& e) {
    return refuse(context, e.message());
  }
}

} // namespace ledger
