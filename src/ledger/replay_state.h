#pragma once

#include "common/decimal.h"

#include <QChar>
#include <QDate>
#include <QString>

namespace ledger {

// The running state of a replay, carried from event to event. Amounts are
// baht, rates percent a year. The names are those of the card-run rules so
// that each handler reads like its rule. "UI" in the handlers is the unpaid
// accrued interest msinterest - mspinterest after the event's accrual.
struct ReplayState {
  QDate mdate;                    // date of the previous event: start of the accrual interval
  QDate mdate1;                   // date of the event being handled
  QString mprojcode, mprojname;   // project of the card rows
  QString mremarks;               // remark of the event's card row

  common::Decimal mrate_n;        // current interest rate
  common::Decimal mrate_nc;       // current penalty rate
  common::Decimal mrate_o;        // target interest rate of the latest rate change
  QDate mdate_x;                  // start date of the latest interest-rate change
  common::Decimal mrate_x;        // interest rate to return to after a temporary period
  common::Decimal mrate_co;       // target penalty rate of the latest penalty-rate change
  QDate mdate_cx;                 // start date of the latest penalty-rate change
  common::Decimal mrate_cx;       // penalty rate to return to after a temporary period

  common::Decimal mbcapital;      // principal balance after the event
  common::Decimal mbinterest;     // interest balance after the event
  common::Decimal mbcharge;       // penalty balance after the event
  common::Decimal mdcapital;      // principal before the event
  common::Decimal mdinterest;     // interest due at the event before any relief or payment
  common::Decimal mdcharge;       // penalty due at the event before any payment
  common::Decimal mcinterest;     // interest of the interval that ends at the event
  common::Decimal mccharge;       // penalty of that interval
  common::Decimal msinterest;     // interest accrued since the opening
  common::Decimal mspinterest;    // interest paid or relieved since the opening
  common::Decimal mspcapital;     // principal paid or relieved since the start of the run
  common::Decimal mspcharge;      // penalty paid or reduced since the opening (the day and status runs)
  common::Decimal mscapital;      // total of the opening-balance principal corrections
  common::Decimal mcredit;        // overdue principal; the penalty base; may be negative
  common::Decimal munpaid;        // unpaid-instalment counter
  common::Decimal munpaid0;       // cumulative instalments due since the start
  common::Decimal munpaid1;       // the last instalment that fell due
  common::Decimal mdueamount;     // instalments due since the last restart (the receipt-issue and invoice runs)
  common::Decimal mdueamount1;    // principal paid since the last restart (the same runs)
  common::Decimal mbcredit;       // overdue principal at the last fiscal-year end
  common::Decimal mbcredit0;      // the part of it not yet paid off
  common::Decimal mpcap0;         // principal balance at the last fiscal-year end
  common::Decimal mpint_0;        // interest carried from the last fiscal-year end, unsettled
  common::Decimal mpint_1;        // interest settled by the event against mpint_0
  common::Decimal mpint_2;        // the rest of the interest settled by the event
  common::Decimal msint;          // continuing-reduction pool

  common::Decimal mpcapital;      // principal applied by the event
  common::Decimal mpinterest;     // interest applied by the event
  common::Decimal mpinterest0;    // interest settled from the pool
  common::Decimal mpinterest00;   // interest settled from cash
  common::Decimal mpcharge;       // penalty applied by the event
  common::Decimal macapital;      // principal overpaid at the event
  common::Decimal mainterest;     // always 0 in the contract card run
  common::Decimal macharge;       // penalty overpaid at the event
  common::Decimal mptotal;        // the event's cash still to apply
  common::Decimal mptotal0;       // the pool amount offered at a payment
  common::Decimal mptotal00;      // the pool amount offered at a fiscal-year end
  common::Decimal mzuk_amt1, mzuk_amt2, mzuk_amt3; // committee amounts of the event

  common::Decimal mp_pay, mp_intr, mp_charge; // display totals since the opening

  common::Decimal muintr_01;      // running condition interest less interest settled
  common::Decimal muintr_03;      // settled interest moved to principal, with principal paid
  common::Decimal muintr_04;      // settled interest moved to principal, without principal paid
  common::Decimal mpcap_01;       // principal of the last payment that met a surplus rule
  common::Decimal mpcap_02;       // always 0 in the contract card run
  common::Decimal mpintr_01;      // interest settled up to the interval's interest
  common::Decimal mpintr_02;      // interest settled beyond it
  common::Decimal mptotal_01;     // principal + interest settled + condition interest
  common::Decimal mcpcapital;     // principal paid as the row reports it

  QChar lastMid;                  // code of the event handled last

  // Kept by the extended profile only; 0 in the contract card run.
  int mpstu = 0;                  // 1: interest runs on the opening principal mbcapital0
  common::Decimal mbcapital0;     // opening principal, the base of court interest; kept across the marker
  common::Decimal mcinterest1;    // interest accrued in the fiscal year since its start or since the pool took it all
  common::Decimal msinterest1;    // interest paid against the current fiscal year (sum of mpint_2)
  common::Decimal mpint_00;       // interest outstanding at the last fiscal-year end, as it stood then
  common::Decimal mk_capital, mk_interest, mk_charge; // relieved by a condition or the pool at the event
  common::Decimal mj_capital, mj_interest, mj_charge; // set up by a court or conversion document at the event
  common::Decimal mc_capital, mc_interest, mc_charge; // amounts of a "ปน." document at the event
};

} // namespace ledger
