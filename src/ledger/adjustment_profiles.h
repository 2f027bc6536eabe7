#pragma once

#include "ledger/card_profile.h"
#include "ledger/rcp_ad.h"

#include <optional>

// The card runs on the adjustment screens' hidden buttons, as profiles of
// the one engine, and what each screen reads back from the card. Both keep
// the contract card run's rules except where said, and sort the as-of row
// last on its date.
namespace ledger {

// The adjustment-entry run: the contract card run, except that a receipt's
// other money (pother) never counts into its payment.
[[nodiscard]] CardProfile adjustmentEntryCardProfile();

// The adjustment-edit run: the contract card run, except that receipts and
// the other payment documents count only when dated before the as-of date
// (court-order and conversion documents and "ปป" reductions of that date
// stay), and other money (pother) never counts.
[[nodiscard]] CardProfile adjustmentEditCardProfile();

// The profile of an adjustment screen's card run by its name
// ("adjustment_entry", "adjustment_edit"); none for another name.
[[nodiscard]] std::optional<CardProfile> adjustmentCardProfile(const QString& name);

// The entry screen's hidden run reads the last row of contract `mindex` on
// or before the document date (the latest date, on it the row appended
// last): txt_credit and txtUnpaid the overdue principal unpaid, the
// interest figures from binterest, txt_totloan unpaid + binterest +
// dcharge, txtDinterest dinterest. Nothing is rounded or floored. txtPamount
// stays 0: the run leaves the amount to split alone. No row (or an empty
// date) gives empty dates and zeros.
[[nodiscard]] BalanceBoxes adjustmentEntryReadBack(const QList<CardRow>& card, const QString& mindex,
                                                   const QDate& documentDate);

// The edit screen's hidden run reads the last row of contract `mindex`
// dated on or before `displayDate` whose rcpno is the document's number
// (trimmed, compared exactly): txt_principle and txt_credit dcapital,
// txt_pay pint_0, txt_totint the interest the row settles (pint_1 +
// pint_2), txt_interest that less pint_0, txt_totloan dcapital + pint_1 +
// pint_2 + dcharge. Plain sums, nothing floored. No such row gives empty
// dates and zeros.
[[nodiscard]] BalanceBoxes adjustmentEditReadBack(const QList<CardRow>& card, const QString& mindex,
                                                  const QDate& displayDate, const QString& rcpno);

} // namespace ledger
