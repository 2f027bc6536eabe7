#pragma once

#include "common/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ledger {

// One row of the card table rcp_m. Amounts are baht at 2 decimals, rates
// percent a year at 2 decimals. The first 69 fields are those the contract
// card run fills; the last 23 belong to the extended and court card runs and
// stay 0 there.
struct CardRow {
  QString mid;                  // event code
  QString mindex;               // contract key, trimmed
  QString projcode;
  QString projname;
  QString rentno;
  QDate date;                   // event date
  QDate loandate;               // disbursement date on disbursement rows
  QDate paydate;                // disbursement date, order date, else the event date
  common::Decimal payrec;       // the event's amount as the stream gives it
  QString rcpno;                // document number or the source row's label
  common::Decimal principle;    // amount disbursed; a receipt's negative principal, unsigned
  common::Decimal payment;      // the event's payment (never positive on payment rows)
  common::Decimal paycharge;    // minus the penalty of a payment; the rate of an amount condition
  common::Decimal payintr;      // the condition's interest amount
  common::Decimal intrpaid;
  common::Decimal chrgpaid;
  common::Decimal unpaid;       // unpaid-instalment counter after the event
  common::Decimal unpaid1;      // overdue principal at the last fiscal-year end; last instalment on "S" rows
  common::Decimal unpaid2;      // cumulative instalments due since the start of the card
  common::Decimal credit;       // overdue principal after the event; may be negative
  common::Decimal dcapital;     // principal before the event
  common::Decimal dinterest;    // interest due at the event before anything is settled
  common::Decimal dcharge;      // penalty due at the event before anything is paid
  common::Decimal pcapital;     // principal paid or reduced by the event
  common::Decimal pinterest;    // interest settled by the event
  common::Decimal pcap01;       // overdue principal at the last fiscal-year end
  common::Decimal pcap0;        // principal balance at the last fiscal-year end, never negative
  common::Decimal pcap1;        // principal paid against the overdue principal brought forward
  common::Decimal pcap2;        // the rest of the principal paid
  common::Decimal pint_0;       // interest carried from the last fiscal-year end, still unsettled
  common::Decimal pint_1;       // interest settled against pint_0
  common::Decimal pint_2;       // interest settled of the current fiscal year
  common::Decimal pcharge;      // penalty paid or reduced, at most the penalty due
  common::Decimal pcharge_0;
  common::Decimal pcharge_1;
  common::Decimal pcharge_2;
  common::Decimal bcapital;     // principal balance after the event
  common::Decimal binterest;    // interest balance after the event
  common::Decimal bcharge;      // penalty balance after the event
  common::Decimal minterest;    // interest accrued over the interval that ends at the event
  common::Decimal mcharge;
  common::Decimal a_capital;    // principal paid beyond the principal balance
  common::Decimal a_interest;
  common::Decimal a_charge;     // penalty money beyond the penalty due
  common::Decimal scapital;     // running total of the opening-balance corrections
  common::Decimal sinterest;    // interest accrued since the start of the card
  common::Decimal p_pay;        // principal paid or reduced since the start of the card
  common::Decimal p_intr;       // interest settled since the start of the card
  common::Decimal p_charge;     // penalty amounts since the start of the card
  common::Decimal rate;         // percent a year: the source row's own rate
  common::Decimal rate_c;       // percent a year: penalty rate of contract-side rows
  QDate cmddate;
  QDate startdate;
  QDate enddate;
  QString types;
  common::Decimal rate_n;       // percent a year: interest rate of the interval ending at the event
  common::Decimal rate_nc;      // percent a year: penalty rate of that interval
  qint64 tps_ = 0;
  qint64 tps = 0;
  QString remarks;
  common::Decimal zuk_amt1;     // committee amounts of the event: principal
  common::Decimal zuk_amt2;     // interest
  common::Decimal zuk_amt3;     // penalty
  common::Decimal pcap_01;
  common::Decimal pcap_02;
  common::Decimal pintr_01;     // interest settled up to this interval's interest
  common::Decimal pintr_02;     // interest settled beyond it
  common::Decimal ptotal_01;
  common::Decimal uintr_01;
  // Filled by other card runs only.
  common::Decimal pint_00, k_capital, k_interest, k_charge, c_capital, c_interest, c_charge, j_capital, j_interest,
      j_charge, dcapital1, dinterest1, djcapital, djinterest, pinterest1, pjcapital, pjinterest, pint_01, bjcapital,
      bjinterest, bcapital1, binterest1, sinterest1;
};

// The field names of rcp_m in the order cardRowValues() gives them.
[[nodiscard]] const QStringList& cardRowFields();
// The values of a row in the order of cardRowFields(), as the data layer
// binds them.
[[nodiscard]] QVariantList cardRowValues(const CardRow& row);

// Calls f with each field of a row in the order of cardRowFields(): the one
// list of the card's fields that every reader and writer of a card row uses.
template <typename F>
void forEachCardField(const CardRow& row, F&& f) {
  f(row.mid);
  f(row.mindex);
  f(row.projcode);
  f(row.projname);
  f(row.rentno);
  f(row.date);
  f(row.loandate);
  f(row.paydate);
  f(row.payrec);
  f(row.rcpno);
  f(row.principle);
  f(row.payment);
  f(row.paycharge);
  f(row.payintr);
  f(row.intrpaid);
  f(row.chrgpaid);
  f(row.unpaid);
  f(row.unpaid1);
  f(row.unpaid2);
  f(row.credit);
  f(row.dcapital);
  f(row.dinterest);
  f(row.dcharge);
  f(row.pcapital);
  f(row.pinterest);
  f(row.pcap01);
  f(row.pcap0);
  f(row.pcap1);
  f(row.pcap2);
  f(row.pint_0);
  f(row.pint_1);
  f(row.pint_2);
  f(row.pcharge);
  f(row.pcharge_0);
  f(row.pcharge_1);
  f(row.pcharge_2);
  f(row.bcapital);
  f(row.binterest);
  f(row.bcharge);
  f(row.minterest);
  f(row.mcharge);
  f(row.a_capital);
  f(row.a_interest);
  f(row.a_charge);
  f(row.scapital);
  f(row.sinterest);
  f(row.p_pay);
  f(row.p_intr);
  f(row.p_charge);
  f(row.rate);
  f(row.rate_c);
  f(row.cmddate);
  f(row.startdate);
  f(row.enddate);
  f(row.types);
  f(row.rate_n);
  f(row.rate_nc);
  f(row.tps_);
  f(row.tps);
  f(row.remarks);
  f(row.zuk_amt1);
  f(row.zuk_amt2);
  f(row.zuk_amt3);
  f(row.pcap_01);
  f(row.pcap_02);
  f(row.pintr_01);
  f(row.pintr_02);
  f(row.ptotal_01);
  f(row.uintr_01);
  f(row.pint_00);
  f(row.k_capital);
  f(row.k_interest);
  f(row.k_charge);
  f(row.c_capital);
  f(row.c_interest);
  f(row.c_charge);
  f(row.j_capital);
  f(row.j_interest);
  f(row.j_charge);
  f(row.dcapital1);
  f(row.dinterest1);
  f(row.djcapital);
  f(row.djinterest);
  f(row.pinterest1);
  f(row.pjcapital);
  f(row.pjinterest);
  f(row.pint_01);
  f(row.bjcapital);
  f(row.bjinterest);
  f(row.bcapital1);
  f(row.binterest1);
  f(row.sinterest1);
}

} // namespace ledger
