#pragma once

#include "ledger/card_profile.h"

namespace ledger {

// The extended card run: the contract card run's engine with the options of
// the adjustment and issue screens' card, and the handlers where its rules
// differ.
//
// Gathering: receipts and debt set-ups dated before the as-of date, "ปป"
// reductions on or before it; court-order and conversion documents only
// where a part is negative (as set-ups), a conversion document that sets up
// interest only as a "1" event; the penalty cancellation on 6 November 1993;
// loan code "15" among the higher committee cuts; type "Q" always a rate
// change; no paid amount on receipts with a negative principal; the
// contract's pstu on its openings; the court-order openings of loan_set0
// (through courtOpenings) while the contract's stu is 1.
//
// Replay: court interest on the opening principal while pstu is "1"; the
// opening row shows its interest in minterest; a continuing reduction is
// limited to the interest accrued in the fiscal year, drawn at dues, year
// ends, receipts and generic events, and lapses at the year end; generic
// events take no cash; a receipt's p_charge grows by the penalty it settles;
// the card rows carry k_*, c_*, j_* and pint_00.
[[nodiscard]] CardProfile extendedCardProfile(
    std::function<QList<CourtOpeningRow>(const QString& mindex)> courtOpenings = {});

// The card fields of the relief, document and opening amounts of the
// event (k_*, c_*, j_*) and pint_00, from the state after its handling.
void extendedFields(const CardEvent& event, const ReplayState& state, CardRow& row);

// The remark of a row where a continuing reduction was applied: "#4: ", the
// amount right-aligned in nine characters with thousands separators and two
// decimals ("   400.00"), and "บาท". An amount of 100,000.00 or more is
// written in full, wider than nine characters, never as asterisks.
[[nodiscard]] QString reliefRemark(const common::Decimal& amount);

} // namespace ledger
