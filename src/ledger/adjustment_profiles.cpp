/*
 * Adapts the contract card run to two adjustment screens and turns a finished card into their box
 * figures. Both profiles start from contractCardProfile(), so a change there reaches them too.
 * Each read-back narrows the card to one contract's rows, lets lastRowUpTo pick one and copies its
 * amounts. The entry total is built on unpaid, the edit total on dcapital.
 */
#include "ledger/adjustment_profiles.h"

#include "ledger/receipt_profiles.h"

namespace ledger {

namespace {

// The rows of contract `mindex` that `keep` accepts, in card order.
QList<CardRow> rowsOf(const QList<CardRow>& card, const QString& mindex, const std::function<bool(const CardRow&)>& keep) {
  QList<CardRow> own;
  // Both keys are trimmed, so padding does not hide a row, but letter case still counts.
  for (const CardRow& r : card)
    if (r.mindex.trimmed() == mindex.trimmed() && keep(r))
      own << r;
  return own;
}

} // namespace

CardProfile adjustmentEntryCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("adjustment_entry");
  // Unset means pother never counts; without the reset the default of 2016 would stay in force.
  p.potherFromFiscalYear.reset();
  return p;
}

CardProfile adjustmentEditCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("adjustment_edit");
  // The receipt-edit run's choice of documents; its penalty rules stay there.
  p.gather = receiptEditCardProfile().gather;
  p.potherFromFiscalYear.reset();
  return p;
}

std::optional<CardProfile> adjustmentCardProfile(const QString& name) {
  // Must match, letter for letter, the name its builder sets above.
  if (name == QLatin1String("adjustment_entry"))
    return adjustmentEntryCardProfile();
  if (name == QLatin1String("adjustment_edit"))
    return adjustmentEditCardProfile();
  return std::nullopt;
}

BalanceBoxes adjustmentEntryReadBack(const QList<CardRow>& card, const QString& mindex, const QDate& documentDate) {
  const QList<CardRow> own = rowsOf(card, mindex, [](const CardRow&) { return true; });
  const CardRow* r = lastRowUpTo(own, documentDate);
  BalanceBoxes b;
  if (!r)
    return b;
  b.txtDate = b.txtDue_date = r->date;
  b.txt_principle = b.txtCapital = b.txtCredit = r->dcapital;
  b.txt_credit = b.txtUnpaid = r->unpaid;
  b.txtDinterest = r->dinterest;
  b.txtPint_1 = b.txt_pay = r->pint_0;
  // The two parts add up to txt_totint: binterest 500 with pint_0 200 shows 200, 300 and 500.
  b.txtPint_2 = b.txt_interest = r->binterest - r->pint_0;
  b.txt_totint = r->binterest;
  b.txt_charge = r->dcharge;
  b.txt_totloan = r->unpaid + r->binterest + r->dcharge;
  b.txtRate_n = r->rate_n;
  b.txtRate_nc = r->rate_nc;
  return b;
}

BalanceBoxes adjustmentEditReadBack(const QList<CardRow>& card, const QString& mindex, const QDate& displayDate,
                                    const QString& rcpno) {
  const QString number = rcpno.trimmed();
  const QList<CardRow> numbered = rowsOf(card, mindex, [&](const CardRow& r) { return r.rcpno.trimmed() == number; });
  const CardRow* r = lastRowUpTo(numbered, displayDate);
  BalanceBoxes b;
  if (!r)
    return b;
  // Here the interest comes from what the row settles, not from its balance: pint_1 300, pint_2
  // 100 and pint_0 150 give a total of 400 and txt_interest 250.
  const common::Decimal settled = r->pint_1 + r->pint_2;
  b.txtDate = b.txtDue_date = r->date;
  b.txt_principle = b.txt_credit = r->dcapital;
  b.txt_pay = r->pint_0;
  b.txt_interest = settled - r->pint_0;
  b.txt_totint = settled;
  b.txt_charge = r->dcharge;
  b.txt_totloan = r->dcapital + settled + r->dcharge;
  b.txtUnpaid = r->unpaid;
  b.txtDinterest = r->dinterest;
  b.txtRate_n = r->rate_n;
  return b;
}

} // namespace ledger
