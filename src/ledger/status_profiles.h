#pragma once

#include "ledger/card_profile.h"
#include "ledger/day_profiles.h"

namespace ledger {

// The status run of the deferment petition: one contract's debt as of a day.
//
// Gathering: receipts and documents dated on or before the as-of date, none
// of a receipt's other money (pother); "ปป", "ป1." and "ป2." documents are
// receipts, and a receipt with a negative principal pays nothing; a court
// document ("ปน.ศาล") is one opening under its own number that replaces the
// balances with its negative parts; a conversion document ("ปน.Zov") is a
// debt set-up ("ปนตั้งหนี้ ") that adds its negative parts, its positive
// parts paid by a receipt row under its own number right after it; the
// penalty cancellation on 30 September 1994, after that day's fiscal-year
// end; penalty-rate conditions give a start "5" on their date and an end
// "51" on the day after their end date, and change no rate; the remarks of
// rate ends and penalty-rate events carry the rate as a whole number.
// Replay: a rate change shows on its own row; the overdue principal takes an
// event's principal and instalment after its row; a paying row shows the
// year-end interest still unsettled before its payment; unpaid2 is the part
// of the latest instalment not yet paid.
[[nodiscard]] CardProfile statusCardProfile();

// The status run of the document print screen's card button: the status
// run's rules, except that the overdue principal takes an event's principal
// and instalment before its row, and a "ปป" receipt with a negative
// principal raises the interest accrued at its date by that amount.
[[nodiscard]] CardProfile documentStatusCardProfile();

// The project run of the document print screen's project buttons: the
// project day run over every contract of a project, with the status run's
// court and conversion documents and inert penalty-rate conditions; a
// reduction of interest or penalty beyond what is due keeps its excess on
// its row (zuk_amt2, zuk_amt3), and every row up to the next fiscal-year
// end shows that year end's unsettled interest in pint_0.
[[nodiscard]] CardProfile documentProjectCardProfile();

// Runs the status card of contract mindex as of asOf on engine (a
// statusCardProfile() engine), which keeps it as the session's card, and
// reads the petition's snapshot from the contract's as-of row, as
// runPetitionDay does. Refuses as CardEngine::run does; the snapshot is
// then empty.
[[nodiscard]] PetitionDayRun runStatusSnapshot(CardEngine& engine, const QString& mindex, const QDate& asOf);

} // namespace ledger
