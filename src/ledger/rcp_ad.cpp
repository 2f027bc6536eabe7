/*
 * Runs and stores the extended card, picks one of its rows by date, and converts that row into
 * screen figures. The pickers return null when no row fits, and the box functions accept that
 * null, so the two can be chained.
 */
#include "ledger/rcp_ad.h"

#include "ledger/bank_screen_profile.h"
#include "ledger/extended_profile.h"

namespace ledger {

using common::Decimal;

namespace {

const Decimal Zero;

Decimal atLeastZero(const Decimal& v) { return v < Zero ? Zero : v; }

} // namespace

IssueCardRun::IssueCardRun(data::Database& db, CourtOpeningReader openings)
    : m_engine(db, extendedCardProfile(std::move(openings))) {}

CardRunResult IssueCardRun::run(const QString& mindex, const QDate& asOf) {
  CardRunResult result = m_engine.run(mindex, asOf);
  if (result.ok())
    m_engine.storeCard();
  return result;
}

const CardRow* lastRowOn(const QList<CardRow>& card, const QString& mindex, const QDate& date) {
  const QString key = mindex.trimmed();
  // Searching backwards makes the last event of a date win. The pointer refers into card, so it
  // must not outlive or survive a change to that list.
  for (auto it = card.crbegin(); it != card.crend(); ++it)
    if (it->date == date && it->mindex.trimmed() == key)
      return &*it;
  return nullptr;
}

const CardRow* lastRowUpTo(const QList<CardRow>& card, const QDate& date) {
  if (!date.isValid())
    return nullptr;
  const CardRow* found = nullptr;
  // Scans the whole list, so card need not be in date order; on equal dates the later row replaces
  // the earlier. Contracts are not told apart here.
  for (const CardRow& r : card)
    if (r.date.isValid() && r.date <= date && (!found || !(r.date < found->date)))
      found = &r;
  return found;
}

BalanceBoxes receiptIssueBoxes(const CardRow* r) {
  BalanceBoxes b;
  if (!r)
    return b;
  const Decimal credit = atLeastZero(r->credit);
  b.txtDate = b.txtDue_date = r->date;
  b.txt_principle = b.txtCapital = b.txtCredit = r->dcapital;
  b.txt_credit = credit;
  b.txtPint_1 = b.txt_pay = r->pint_0;
  b.txtPint_2 = b.txt_interest = r->binterest - r->pint_0;
  b.txt_totint = b.txtDinterest = r->dinterest - r->k_interest;
  b.txt_charge = r->dcharge;
  // With credit -200, dinterest 150, dcharge 10 and k_interest 50, the total is 0 + 150 + 10 - 50
  // = 110.
  b.txt_totloan = credit + r->dinterest + r->dcharge - r->k_interest;
  b.txtUnpaid = r->unpaid;
  b.txtRate_n = r->rate_n;
  b.txtRate_nc = r->rate_nc;
  return b;
}

BalanceBoxes adjustmentEntryBoxes(const CardRow* r) {
  BalanceBoxes b = receiptIssueBoxes(r);
  if (!r)
    return b;
  b.txt_totint = r->binterest;
  b.txt_totloan = b.txtPamount = r->dcapital + r->binterest + r->dcharge;
  return b;
}

BalanceBoxes adjustmentEditBoxes(const CardRow* r) {
  // The bank-receipt screen's figures with the interest held at 0.
  BalanceBoxes b = bankScreenBoxes(r);
  if (!r)
    return b;
  b.txt_pay = atLeastZero(b.txt_pay);
  b.txt_interest = atLeastZero(b.txt_interest);
  b.txt_totint = b.txtDinterest = atLeastZero(b.txt_totint);
  // Summed after the clamp: principal 1000, interest -30 and penalty 20 give 1020, not 990.
  b.txt_totloan = r->dcapital + b.txt_totint + r->dcharge;
  return b;
}

} // namespace ledger
