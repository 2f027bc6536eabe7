/*
 * Splits the interest paid in a finished ledger into older and newer parts, then condenses the
 * ledger into receipt, paid and status rows. Order matters: appendStatusRow reads the row of kind
 * 9, which splitInterest erases, so it goes first; receiptRows, and appendPaidRows through it,
 * copy pintr_01 and pintr_02, which splitInterest fills.
 */
#include "calculator/postpasses.h"

#include <algorithm>

namespace calculator {

void splitInterest(std::vector<Row>& ledger, std::optional<std::size_t> standingOn) {
  // Read before the loop and the erase below, because the index counts rows of the ledger as
  // passed in. An index past the end counts as zero.
  Decimal oldInterest = standingOn && *standingOn < ledger.size() ? ledger[*standingOn].binterest : Decimal();
  for (Row& row : ledger) {
    const bool paysInterest =
        row.tps == 1 || row.tps == 3 || row.tps == 4 || (row.tps == 6 && row.intrpaid.sign() > 0);
    if (paysInterest) {
      // Older interest is used up first. With 100 brought forward, a payment of 30 splits 30 and 0
      // and leaves 70; a following 90 splits 70 and 20 and leaves 0.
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
      // A kind 6 row without interest paid starts a new carry: its interest balance replaces what
      // was left, it is not added.
      oldInterest = row.binterest;
    }
  }
  std::erase_if(ledger, [](const Row& row) { return row.tps == 8 || row.tps == 9; });
}

std::vector<ReceiptRow> receiptRows(const std::vector<Row>& ledger) {
  std::vector<ReceiptRow> out;
  // The ledger is kept in its key order already, which is the order the rows go in.
  for (const Row& r : ledger) {
    if (r.tps != 4)
      continue;
    ReceiptRow m;
    m.ps_date = r.date;
    m.ps_rcpno = r.rcpno;
    m.ri_001 = r.payment.sign() > 0 ? r.payment : Decimal();
    // The sign is flipped, so a payment of -50 shows as 50 here and as zero in ri_001.
    m.ri_002 = r.payment.sign() < 0 ? -r.payment : Decimal();
    m.ri_003 = r.paycharge;
    m.ri_004 = r.intrpaid;
    m.ri_005 = r.chrgpaid;
    m.ri_006 = r.credit;
    m.ri_007 = r.dcapital;
    m.ri_008 = r.dinterest;
    m.ri_009 = r.dcharge;
    m.ri_010 = r.pcapital;
    m.ri_011 = r.pintr_01;
    m.ri_012 = r.pintr_02;
    m.ri_013 = r.pcharge;
    m.ri_014 = r.pcapital + r.pinterest + r.pcharge;
    m.ri_015 = r.binterest;
    m.ri_016 = r.bcharge;
    m.ri_017 = r.bcapital;
    m.ri_018 = r.remarks;
    m.ri_019 = r.tps;
    m.ri_020 = r.rcpno.size() >= 3 ? r.rcpno.mid(2, 1) : QString();
    m.ri_021 = r.a_capital + r.a_charge;
    out.push_back(m);
  }
  return out;
}

void appendPaidRows(std::vector<PaidRow>& projstp, const std::vector<Row>& ledger,
                    const ContractKey& key) {
  for (const ReceiptRow& m : receiptRows(ledger))
    projstp.push_back({key, m.ps_date, m.ps_rcpno, m.ri_010, m.ri_011, m.ri_012, m.ri_013, 4});
}

void appendStatusRow(std::vector<StatusRow>& target, const std::vector<Row>& ledger,
                     const StatusPeriod& period, const QString& rid, const QDate& mdate,
                     const ContractKey& key) {
  StatusRow out;
  out.rid = rid;
  out.mdate = mdate;
  out.key = key;
  out.date = period.statusDate;
  // For a year starting on 1 October this is 30 September. Without a kind 6 row on that day,
  // credit and intr stay zero.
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
    // Rows of kinds 1, 3 and 6 without interest paid count in the t totals above but not in the s
    // and r totals below.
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
