#pragma once

#include "ledger/card_run.h"
#include "ledger/court_openings.h"

namespace ledger {

// loan_rcp_ad, the card run the receipt-issue and adjustment-entry screens
// start before a document is issued: the extended card of one contract up
// to an as-of date, kept as the session's card and written to the session's
// card table rcp_m. The month end is derived from the as-of date; the
// calculation-date row is re-dated in memory only, and a contract without
// one still gets its as-of row.
class IssueCardRun {
public:
  // openings reads the court-order opening debts (loan_set0); without it a
  // court-order contract has none.
  explicit IssueCardRun(data::Database& db, CourtOpeningReader openings = {});

  // Runs the card of mindex (exact key, surrounding blanks ignored) as of
  // asOf and returns its rows in event order. Refuses with a message, and
  // touches neither the session's card nor rcp_m, when the key is empty or
  // names no contract, or the date is empty. Throws data::DataError when the
  // database fails; rcp_m keeps its previous rows then.
  CardRunResult run(const QString& mindex, const QDate& asOf);

  // The session's card of the last run that was not refused.
  [[nodiscard]] const QList<CardRow>& card() const { return m_engine.card(); }

private:
  CardEngine m_engine;
};

// The balance boxes that the issue and adjustment screens fill from one card
// row. Amounts in baht; an absent row gives an empty date and zeros.
struct BalanceBoxes {
  QDate txtDate, txtDue_date;
  common::Decimal txt_principle, txt_credit, txtCapital, txtCredit;
  common::Decimal txtPint_1, txt_pay, txtPint_2, txt_interest, txt_totint;
  common::Decimal txt_charge, txt_totloan, txtUnpaid, txtDinterest, txtPamount;
  common::Decimal txtRate_n, txtRate_nc; // percent a year
};

// The row the receipt-issue screen reads: the last row of contract mindex
// (trimmed keys compared) dated exactly on the receipt date; null for none.
[[nodiscard]] const CardRow* lastRowOn(const QList<CardRow>& card, const QString& mindex, const QDate& date);
// The row the adjustment-entry screen reads: the last row dated on or before
// the document date; null for none or an empty date.
[[nodiscard]] const CardRow* lastRowUpTo(const QList<CardRow>& card, const QDate& date);

// The receipt-issue screen's boxes: the overdue principal held at 0 when
// negative in txt_credit and in the total due, the continuing reduction
// applied on the row taken off the interest figures.
[[nodiscard]] BalanceBoxes receiptIssueBoxes(const CardRow* row);
// The adjustment-entry screen's boxes: totals from the interest balance after
// the row; only txtDinterest leaves the continuing reduction out.
[[nodiscard]] BalanceBoxes adjustmentEntryBoxes(const CardRow* row);
// The adjustment edit screen's boxes from its result row: the principal in
// txt_principle, txt_credit and txtCapital, the interest figures held at 0
// when negative, the overdue principal in txtUnpaid. txtCredit, txtPint_1,
// txtPint_2, txtRate_nc and txtPamount stay 0 there.
[[nodiscard]] BalanceBoxes adjustmentEditBoxes(const CardRow* row);

} // namespace ledger
