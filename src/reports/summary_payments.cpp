/*
 * Builds the payment detail by filtering the ledger stream into a list, sorting pointers to those
 * rows and joining each to its contract through a hash keyed by mindex. The cells before rcpno are
 * fetched by column name from SummaryContract::cell(); the rest are appended by hand in column
 * order.
 */
#include "reports/summary_payments.h"

#include "reports/debt_status.h"
#include "reports/summary_contracts.h"

#include <algorithm>

namespace reports {

using common::Decimal;

data::ResultTable paymentDetail(data::Database& db, const LedgerSource& ledger, const QString& project,
                                const QDate& start, const QDate& stop) {
  const QString p = project.trimmed();
  QList<LedgerRow> rows;
  ledger([&](const LedgerRow& r) {
    // Both ends of the date range are included.
    if (r.mid == QLatin1String("9") && !r.payrec.isZero() && r.date >= start && r.date <= stop &&
        r.projcode.startsWith(p))
      rows << r;
  });
  // The pointers are taken only once the ledger has been read through, because appending to rows
  // can move its elements. From here on rows must not change.
  QList<const LedgerRow*> payments;
  for (const LedgerRow& r : rows)
    payments << &r;
  // A stable sort keeps the stored order among payments of one contract.
  std::stable_sort(payments.begin(), payments.end(),
                   [](const LedgerRow* a, const LedgerRow* b) { return a->mindex < b->mindex; });

  QHash<QString, SummaryContract> contracts;
  // One load serves all payments. If two contracts share a mindex, the later one replaces the
  // earlier.
  for (SummaryContract& c : summaryContracts(db, {}, {}))
    contracts.insert(c.mindex, std::move(c));

  // The result runs in the contract row's key: a payment without a contract comes first.
  std::stable_sort(payments.begin(), payments.end(), [&contracts](const LedgerRow* a, const LedgerRow* b) {
    // Payments without a contract compare as an empty key and, the sort being stable, keep their
    // mindex order from the first sort. With B2 lacking a contract, A1, B2, C3 becomes B2, A1, C3.
    return (contracts.contains(a->mindex) ? a->mindex : QString()) <
           (contracts.contains(b->mindex) ? b->mindex : QString());
  });

  const Decimal zero = Decimal::fromUnits(0, 2);
  data::ResultTable result;
  result.columns = QStringLiteral("mindex code projcode projname prentno rentno farmer sex firstname lastname "
                                  "rentdate principle rcpno ref_id date pay int charge payment pcapital pint_1 "
                                  "pint_2 pcharge pother pc0 pc1 pc2 pcap0 pbank item finish_flag")
                       .split(QLatin1Char(' '));
  const int firstPaymentColumn = int(result.columns.indexOf(QStringLiteral("rcpno")));
  for (const LedgerRow* r : payments) {
    const auto found = contracts.constFind(r->mindex);
    const SummaryContract* c = found == contracts.cend() ? nullptr : &*found;
    // pint_1 and pint_2 are taken from this split, not from the pint1 field of the row.
    const RowSplits s = splitsOf(*r);
    QVariantList row;
    for (int i = 0; i < firstPaymentColumn; ++i)
      row << (c ? c->cell(result.columns[i]) : QVariant());
    const auto money = [&row](const Decimal& d) { row << QVariant::fromValue(d); };
    // From here the cells are matched to columns by position alone, so a change in the column list
    // needs the same change here.
    row << r->rcpno << QStringLiteral(" ") << QVariant(r->date);
    // The columns pay, int and charge are fixed at zero; the amounts of the payment follow from
    // payment onwards.
    money(zero);
    money(zero);
    money(zero);
    money(r->payment);
    money(r->pcapital);
    money(s.pint1);
    money(s.pint2);
    money(r->pcharge);
    money(r->aCapital);
    money(s.pc0);
    money(s.pc1);
    money(s.pc2);
    money(r->pcap0);
    // pbank and item are fixed at zero too.
    money(zero);
    money(zero);
    row << (c ? QVariant(c->finished) : QVariant());
    result.rows << row;
  }
  return result;
}

} // namespace reports
