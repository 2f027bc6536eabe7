#pragma once

#include "ledger/card_profile.h"

namespace ledger {

// The handling the contract card run chooses for an event: openings,
// disbursements, opening balances and penalty cancellations by their code,
// then conditions by their action code, then reduction and extra-interest
// documents, instalments due, fiscal-year ends and payments by their code;
// the as-of marker and conditions with an unknown action code take Other.
[[nodiscard]] Handling chooseHandling(const CardEvent& event);

// The contract card run's handler of each handling. Each accrues (where its
// rule does) at the rates in force before the event, applies the event and
// sets the display totals and the remark. Amounts are exact; interest and
// penalty of an interval are rounded once to the satang.
[[nodiscard]] EventHandler contractHandler(Handling handling);

// The steps after every event's handling: the running condition interest,
// the split of settled interest against the interval's interest and against
// the interest carried from the last fiscal-year end, and the overdue
// principal with its instalment counters. At a fiscal-year end the interest
// settled there is split against the previous carry, then the carry becomes
// the interest outstanding, so the pool relieves it once.
void contractAfterHandling(const CardEvent& event, ReplayState& state, const CardProfile& profile);

// The figures of what the event settled: the running condition interest,
// the settled interest up to and beyond the interval's interest, the total
// settled and the principal paid as the row reports it.
void settledFigures(const CardEvent& event, ReplayState& state);

// The overdue principal and both unpaid counters, moved together by the
// event: cleared when it brought no principal in (mdcapital 0), else lowered
// by the principal it applied (the overdue principal rounded to the satang).
void lowerOverdue(ReplayState& state);

// Fills the card row of an event from the state after its handling
// (balances rounded to the satang).
void contractCardRow(const CardEvent& event, const ReplayState& state, const CardProfile& profile, CardRow& row);

// unpaid2 of a row: the part of the latest instalment not yet paid, from
// the instalments due and the principal paid since the last restart
// (mdueamount, mdueamount1); 0 when no principal is brought into the event.
void latestInstalmentUnpaid(const CardEvent& event, const ReplayState& state, CardRow& row);

// The state at the start of a card, or after an as-of marker: every value 0,
// dates from the event, project and remark from it.
void initialiseState(ReplayState& state, const CardEvent& first);

// Walks an ordered stream once with the profile's handlers and gives one
// card row per event: handling, the after-handling steps, the row, then the
// rate switches, the fiscal-year-end snapshot and the move to the next
// event. The state starts afresh after an as-of marker and at a new
// contract key.
[[nodiscard]] QList<CardRow> replayStream(const EventStream& events, const CardProfile& profile);

} // namespace ledger
