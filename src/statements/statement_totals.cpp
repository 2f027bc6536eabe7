/*
 * Both functions fill the nine boxes by fixed index, so a box keeps its place whether it holds a
 * sum over many rows or one row's own fields.
 */
#include "statements/statement_totals.h"

namespace statements {

using common::Decimal;

StatementTotals totalsOf(const QList<data::Record>& rows, TotalsView view, const QString& projectText,
                         const QString& yearText) {
  const QString project = projectText.trimmed();
  const QString year = yearText.trimmed();
  StatementTotals t{};
  for (const data::Record& r : rows) {
    // The match is a case-sensitive prefix: " 256 " trims to "256" and keeps yearno "2566" and
    // "2567" but drops "2570". A row failing a prefix test adds to none of the boxes.
    if (!r.text(QStringLiteral("yearno")).startsWith(year))
      continue;
    if (view == TotalsView::Project && !r.text(QStringLiteral("projname")).startsWith(project))
      continue;
    const auto d = [&r](const char* field) { return r.decimal(QString::fromLatin1(field)); };
    t[0] += d("dcapital");
    t[1] += view == TotalsView::Year ? d("pcap_00") : d("credit");
    t[2] += d("pcapital");
    t[3] += d("bcapital");
    t[4] += d("dinterest");
    t[5] += d("pintr_01") + d("pintr_02");
    t[6] += d("binterest");
    t[7] += d("dcharge");
    t[8] += d("pcharge_01") + d("pcharge_02");
  }
  return t;
}

StatementTotals rowTotals(const data::Record& r) {
  const auto d = [&r](const char* field) { return r.decimal(QString::fromLatin1(field)); };
  return {d("dcapital"), d("pcap_00"), d("pcapital"), d("bcapital"), d("dinterest"),
          d("pinterest"), d("binterest"), d("dcharge"), d("pcharge")};
}

} // namespace statements
