#pragma once

#include "ledger/card_profile.h"
#include "ledger/day_profiles.h"

namespace ledger {

// The status run of the deferment petition: one contract's debt as of a day.
//
// Gathering: receipts and documents dated on or before the as-of date, none
// of a receipt's other money (pother); "ปป", "ป1." and "ป2." documents are
// receipts, whose amounts count as they stand (a negative principal is
// money of its size, shown unsigned in principle); a court document
// ("ปน.ศาล") is one opening under its own number that replaces the balances
// with its negative parts; a conversion document ("ปน.Zov") is a debt set-up
// ("ปนตั้งหนี้ ") that adds its negative parts, its positive parts paid by a
// receipt row under its own number right after it; the penalty cancellation
// on 30 September 1994, after that day's fiscal-year end; the starts of rate
// and penalty-rate periods carry the order number alone; every penalty-rate
// condition gives a start "5" on its date and, with an end date, an end "51"
// on the day after it, and changes no rate; the remarks of rate ends and
// penalty-rate events carry the rate as a whole number.
// Replay: a rate change shows on its own row and carries its interval's
// penalty into the penalty balance; a rate period's end returns to the rate
// in force at its start; the relief of conditions (zuk_amt1-3) and the
// overpaid principal carry from row to row until an opening; the overdue
// principal takes an event's principal and instalment after its row; a
// paying row shows the year-end interest still unsettled before its
// payment; unpaid1 is the overdue principal of the last fiscal-year end,
// unpaid2 the part of the latest instalment not yet paid, a_charge the
// penalty paid beyond the penalty balance once no principal is left; pcap01
// stays empty.
[[nodiscard]] CardProfile statusCardProfile();

// The status run of the document print screen's card button: the status
// run's rules, except that receipts carry no principle and a negative
// principal pays nothing (a "ปป" one raises the interest accrued at its
// date by that amount); an opening-balance row of all zeros is dropped; a
// "U" penalty-rate condition with an end date gives only its end, dated on
// its last day; the end of a rate period puts back the rate recorded with
// the condition; and the overdue principal takes an event's principal and
// instalment before its row.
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
