/*
 * Assembles the contract card run from its default steps and works out the dates of a run.
 */
#include "ledger/card_profile.h"

#include "ledger/event_builder.h"
#include "ledger/event_order.h"
#include "ledger/replay.h"

namespace ledger {

CardProfile contractCardProfile() {
  CardProfile p;
  p.name = QStringLiteral("contract");
  p.gather = gatherContractEvents;
  p.order = orderEvents;
  // Walks the enum by number, so a Handling added before Count also needs a case in
  // contractHandler.
  for (int h = 0; h < HandlingCount; ++h)
    p.handlers[size_t(h)] = contractHandler(Handling(h));
  p.afterHandling = contractAfterHandling;
  p.writeRow = contractCardRow;
  p.replay = replayStream;
  return p;
}

RunDates runDates(const QDate& asOf) {
  RunDates d;
  d.asOf = asOf;
  // 15 February 2024 goes to 1 February, 1 March, then 29 February; an invalid date leaves
  // monthEnd null.
  if (asOf.isValid())
    d.monthEnd = QDate(asOf.year(), asOf.month(), 1).addMonths(1).addDays(-1);
  return d;
}

} // namespace ledger
