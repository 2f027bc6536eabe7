#pragma once

#include "common/decimal.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

namespace ledger {

// One event of a contract's event stream: the 52 stream columns that the
// replay and the card row read. Amounts are baht at 2 decimals, rates percent
// a year at 2 decimals; a column an event kind does not set stays 0 or empty.
struct CardEvent {
  QChar mid;                     // event code: "0"-"9", "A", "B", "C", "S", "U", PenaltyRateEndCode
  char32_t mid1 = 0;             // third code point of rcpno (0 when shorter); last sort key
  QString mindex;                // contract key, trimmed
  QString projcode;
  QString projname;
  QString rentno;
  QDate rentdate;                // contract date (contract-side openings and disbursements)
  QDate date;                    // event date
  common::Decimal principle;     // baht: loan amount (contract-side openings and disbursements)
  common::Decimal pay;           // baht: principal of a reduction document, sign reversed
  common::Decimal intr;          // baht: interest of a reduction document, sign reversed (stream column `int`)
  common::Decimal paid;          // baht: disbursed amount; a reduction's positive principal; a receipt's negative principal, unsigned
  common::Decimal payment;       // baht: money of the event, by kind (never positive on payment rows)
  common::Decimal paycharge;     // baht: penalty part of a payment, negative; percent: rate of an amount condition
  QDate loandate;                // disbursement date
  common::Decimal mcapital;      // baht: principal amount of a condition
  common::Decimal minterest;     // baht: interest amount of a condition
  common::Decimal mcharge;       // baht: penalty amount of a condition
  QDate paydate;                 // order date of a condition or cut; disbursement date; else the event date
  common::Decimal dueamount;     // baht: instalment amount (schedule rows)
  common::Decimal payrec;        // baht: money of the event as recorded, by kind
  QString rcpno;                 // label: document number, order number or a fixed text
  common::Decimal dcapital;      // baht: principal added or reduced
  common::Decimal pcapital;      // baht: principal part of a payment or condition
  common::Decimal pinterest;     // baht: interest part of a payment or condition
  common::Decimal pcharge;       // baht: penalty part of a payment or condition
  common::Decimal bcapital;      // baht: principal balance brought in or set up
  common::Decimal binterest;     // baht: interest balance brought in or set up
  common::Decimal bcharge;       // baht: penalty balance brought in or set up
  common::Decimal p_pay;         // baht: always 0 in the stream; the replay's display totals start from it
  common::Decimal p_intr;        // baht: as p_pay
  common::Decimal p_charge;      // baht: as p_pay
  common::Decimal rate;          // percent a year: the source row's own interest rate
  common::Decimal rate_o;        // percent a year: new interest rate of a change; rate before it for an end of period
  common::Decimal rate_c;        // percent a year: penalty rate carried by the event
  common::Decimal rate_co;       // percent a year: new penalty rate of a change or its end
  QDate cmddate;                 // order date of a condition or cut
  QDate startdate;               // first day of a condition period (inclusive)
  QDate enddate;                 // last day of a condition period (inclusive); 31 December 2999 when open
  QString types;                 // condition type; "0" for cuts and receipt-side events; blank for openings
  common::Decimal rate_n;        // percent a year: interest rate in force carried by the event
  common::Decimal rate_nc;       // percent a year: penalty rate in force carried by the event
  int tps_ = 0;                  // condition action code
  int tps = 0;                   // kind code of the source row
  QString remarks;               // remark of a condition or cut
  QString pstu;                  // the contract's court-interest flag, on openings of profiles that read it
  int source = 0;                // position in gathering order; breaks ties of the sort key
};

using EventStream = QList<CardEvent>;

// The code of the day runs' penalty-rate end event, written "51" on its card
// row and ordered after "5" and before "6".
inline constexpr char16_t PenaltyRateEndCode = u'\xE051';

// The third code point of a label, as the stream's last sort key: 0 for a
// label of fewer than three code points.
[[nodiscard]] char32_t thirdCodePoint(const QString& label);

} // namespace ledger
