#pragma once

#include "ledger/card_profile.h"
#include "ledger/statement_queries.h"

namespace data {
class Database;
}

namespace ledger {

// The court card run of a court-sued contract (loan code "08"): the card
// engine with its own gathering, ordering and replay. The debt runs on three
// tracks: the contractual one (principal, interest, penalty, overdue
// principal), the interest accrued since the last opening, and the
// judgement debt fixed by the court, which never accrues. The state runs on
// through the whole stream; the as-of marker starts nothing afresh and no
// continuing-reduction pool exists. The as-of date is the machine date,
// which the caller passes.
//
// Gathering: the contract's court-order opening (stu 1) in place of its
// disbursements; amount conditions; interest-rate changes and period ends;
// penalty-rate changes ("5") and period ends ("51"); court-order and
// conversion documents as openings (a conversion document's positive parts
// as a payment, "6", beside the set-up of its negative parts); every other
// receipt or document as a payment ("6"), or an opening when labelled as a
// debt set-up; the as-of
// marker; instalments and fiscal-year ends, one per due date and kind; the
// penalty cancellation of 1994; the 1989 opening balances. Every event of a
// contract whose loan_rec code is "08" is taken, whatever code its own row
// carries; a contract of another code gives no event. Receipts pay their
// principal and interest only, never their other money.
//
// Replay: a payment goes to the contractual interest and principal, and
// independently to the interest since the opening and then the judgement
// interest and principal; its penalty part pays at most the penalty due. An
// event that brings no money applies nothing. Once no principal is owed,
// a_charge shows the penalty applied since the opening above the penalty
// balance. An interest reduction whose interest amount is 0 takes the
// condition's amount.
[[nodiscard]] CardProfile courtCardProfile();

// Orders a court stream: by contract key, date, event code as text ("5"
// before "51" before "6"), the label's third code point, then gathering
// order; the as-of marker last on its date.
void orderCourtEvents(EventStream& events, const CardProfile& profile);

// The card row's event code of a court event ("51" for the end of a
// penalty-rate period).
[[nodiscard]] QString courtEventCode(const CardEvent& event);

// The print of the court card (layout rep_loan_judge_detail): the card rows
// of contract key in date order (event order within a date), each with the
// contract's borrower columns, the card's judgement-debt columns and
// pv_name; mprinciple is the sum of j_capital over those rows, the
// principal of the court order and of the debt set-ups. Throws
// data::DataError.
[[nodiscard]] CardPrint courtCardPrint(data::Database& db, const QList<CardRow>& card, const QString& key);

} // namespace ledger
