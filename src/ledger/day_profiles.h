#pragma once

#include "ledger/card_profile.h"
#include "ledger/card_run.h"

namespace ledger {

// The project day run: the cards of every contract of one project as of a
// day, each contract's replay starting from its own opening.
//
// Gathering: receipts and documents dated on or before the as-of date; the
// penalty cancellation on 30 September 1994, after that day's fiscal-year
// end; a receipt pays its pay and int only, never its other money (pother);
// "ปป" and "ป2." documents are receipts, a "ปป" one with a negative
// principal raising the interest accrued at its date by that amount; only
// the disbursements fill principle; disbursements and opening balances carry
// the contract's project, and every row shows its own event's project;
// conditions of types "M" and "N" keep their row's action and class codes.
// Replay: instalments due never draw on a continuing-reduction pool; a rate
// change adds the penalty of the interval that ends at it to the penalty
// balance; the 1989 opening balances keep the interval interest of the event
// before them; only a reduction condition leaves an excess (zuk_amt1 to
// zuk_amt3), on its own row; a_charge is the penalty paid since the opening
// beyond the penalty balance on the rows of events that find no principal.
[[nodiscard]] CardProfile projectDayCardProfile();

// The deferment petition's day run: the project day run's rules over one
// contract, except that a receipt keeps its amounts as they are: its
// negative principal is paid as it stands and shows in principle, and a
// "ปป" one sets no interest up again.
[[nodiscard]] CardProfile petitionDayCardProfile();

// The debt a petition keeps: the five values of the contract's as-of row.
struct PetitionSnapshot {
  common::Decimal bcapital; // principal balance
  common::Decimal credit;   // overdue principal, instalments due on the day included
  common::Decimal binterest;
  common::Decimal bcharge;
  common::Decimal rate_n;   // the rate in force
};

// Runs the petition's day card of contract mindex as of asOf on engine (a
// petitionDayCardProfile() engine), which keeps it as the session's card,
// and reads the snapshot from the contract's as-of row of that date (made in
// memory when the contract has no calculation-date row), which comes after
// the day's receipts and instalments. Refuses as CardEngine::run does; the snapshot is then empty.
struct PetitionDayRun {
  CardRunResult run;
  std::optional<PetitionSnapshot> snapshot;
};
[[nodiscard]] PetitionDayRun runPetitionDay(CardEngine& engine, const QString& mindex, const QDate& asOf);

} // namespace ledger
