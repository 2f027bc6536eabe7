#include "calculator/postpasses.h"

#include <algorithm>

namespace calculator {

void splitInterest(std::vector<Row>& ledger, Decimal oldInterest) {
  for (Row& row : ledger) {
    const bool paysInterest =
        row.tps == 1 || row.tps == 3 || row.tps == 4 || (row.tps == 6 && row.intrpaid.sign() > 0);
    if (paysInterest) {
      if (row.pinterest > oldInterest) {
        row.pintr_01 = oldInterest;
        row.pintr_02 = row.pinterest - oldInterest;
        oldInterest = Decimal();
      } else {
        row.pintr_01 = row.pinterest;
        row.pintr_02 = Decimal();
        oldInterest -= row.pinterest;
      }
    } else if (row.tps == 6) {
      oldInterest = row.binterest;
    }
  }
  std::erase_if(ledger, [](const Row& row) { return row.tps == 8 || row.tps == 9; });
}

void appendPaidRows(std::vector<PaidRow>& projstp, const std::vector<Row>& ledger,
                    const ContractKey& key) {
  // The ledger is kept in its key order already, which is the order the rows go in.
  for (const Row& row : ledger)
    if (row.tps == 4)
      projstp.push_back(
          {key, row.date, row.rcpno, row.pcapital, row.pintr_01, row.pintr_02, row.pcharge, 4});
}

void appendStatusRow(std::vector<StatusRow>& target, const std::vector<Row>& ledger,
                     const StatusPeriod& period, const QString& rid, const QDate& mdate,
                     const ContractKey& key) {
  StatusRow out;
  out.rid = rid;
  out.mdate = mdate;
  out.key = key;
  out.date = period.statusDate;
  const QDate yearEnd = period.yearStart.addDays(-1);
  if (auto it = std::find_if(ledger.begin(), ledger.end(),
                             [&](const Row& r) { return r.tps == 6 && r.date == yearEnd; });
      it != ledger.end()) {
    out.credit = it->credit;
    out.intr = it->binterest;
  }
  if (auto it = std::find_if(ledger.begin(), ledger.end(), [](const Row& r) { return r.tps == 9; });
      it != ledger.end()) {
    out.bcapital = it->bcapital;
    out.binterest = it->binterest;
    if (period.statusDate <= period.lastListDate) {
      out.acapital = it->a_capital;
      out.acharge = it->a_charge;
    }
  }
  for (const Row& r : ledger) {
    if (r.date > period.periodEnd)
      continue;
    const bool paying = r.tps == 4 || r.tps == 5 || r.tps == 1 || r.tps == 6 || r.tps == 3;
    if (!paying)
      continue;
    out.tcapital += r.pcapital;
    out.tinterest += r.pinterest;
    out.tcharge += r.pcharge;
    if (r.tps != 4 && r.tps != 5 && r.intrpaid.isZero())
      continue;
    if (r.date >= period.yearStart) {
      out.scapital += r.pcapital;
      out.sinterest += r.pinterest;
      out.scharge += r.pcharge;
    }
    if (r.date >= period.periodStart) {
      out.rcapital += r.pcapital;
      out.rinterest += r.pinterest;
      out.rcharge += r.pcharge;
    }
  }
  target.push_back(out);
}

} // namespace calculator
