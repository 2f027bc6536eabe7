#pragma once

#include "ledger/card_profile.h"
#include "ledger/court_openings.h"
#include "ledger/rcp_ad.h"

namespace ledger {

// The extended card run of the bank-receipt screen's hidden button: the
// extended profile with these differences. No court-principal interest:
// interest accrues on the running principal whatever the contract's pstu.
// The higher committee cut rates go to eight loan codes, "15" not among
// them, so a code-"15" contract is cut to 3 % and 2 %. Court-order ("ปน.ศาล")
// and conversion ("ปน.Zov") documents with a positive principal or interest
// also come in as receipts, dated up to and on the as-of date (a receipt
// of the as-of date itself stays out, as in the extended run): a court
// document pays its principal and interest in as a receipt ("6"); a
// conversion document is a "1" event that only closes an accrual period (no
// balance set up, nothing disbursed) and adds its penalty to the card's
// penalty total. A document with a negative part as well is taken twice,
// as a debt set-up and as such a receipt.
[[nodiscard]] CardProfile bankScreenCardProfile(CourtOpeningReader courtOpenings = {});

// The bank-receipt screen's boxes after that run, from the last card row of
// contract mindex dated on the payment date (see lastRowOn): the principal
// in txt_principle, txt_credit and txtCapital, pint_0 in txt_pay,
// dinterest − pint_0 − k_interest in txt_interest, dinterest − k_interest in
// txt_totint and txtDinterest, dcapital + dinterest + dcharge − k_interest in
// txt_totloan, the overdue principal in txtUnpaid, rate_n in txtRate_n.
// Nothing is held at 0: a negative figure shows negative. An absent row
// gives empty dates and zeros.
[[nodiscard]] BalanceBoxes bankScreenBoxes(const CardRow* row);

} // namespace ledger
