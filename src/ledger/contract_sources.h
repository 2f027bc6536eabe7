#pragma once

#include "common/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// The rows of one contract that a card run turns into events, as read from
// the contract tables. Amounts are baht at 2 decimals, rates percent a year.
namespace ledger {

// Where an event row came from: the project and contract it names.
struct SourceKey {
  QString projcode;
  QString projname;
  QString rentno;
};

// loan_rec.
struct ContractRow {
  QString mindex;             // contract key, trimmed
  SourceKey key;
  QString code;               // project category (loan code of the committee cuts)
  qint64 stu = 0;             // 0 ordinary, 1 court order, 2 changed contract
  QString pstu;               // "1": interest runs on the opening principal
  QDate rentdate;             // contract date
  QDate loandate;             // date the loan money was received
  common::Decimal principle;  // amount lent
  common::Decimal bcapital;   // opening principal of a court-order or changed contract
  common::Decimal binterest;  // opening interest
  common::Decimal bcharge;    // opening penalty
  common::Decimal rate;       // interest rate
  common::Decimal rate_c;     // penalty rate
};

// loan_iss.
struct DisbursementRow {
  SourceKey key;
  qint64 item = 0;            // 1 (or lower) for the first disbursement
  QDate loandate;             // disbursement date
  common::Decimal principle;
  common::Decimal paid;       // amount disbursed
  common::Decimal rate_n;     // rate of a further disbursement
};

// loan_cnn.
struct ConditionRow {
  SourceKey key;
  QString cmdno;              // committee order number
  QDate cmddate;              // order date
  QDate date;                 // event date of a rate change (equal to startdate)
  QDate startdate;
  QDate enddate;              // empty for an open-ended period
  QString types;              // condition code
  common::Decimal amount;
  common::Decimal mcapital;
  common::Decimal minterest;
  common::Decimal mcharge;
  common::Decimal rate_s;     // the contract's rate recorded with the condition
  common::Decimal rate;       // new interest or penalty rate; the sub-debt's rate of a split
  common::Decimal rate_n;
  common::Decimal rate_nc;
  common::Decimal rate_c;
  qint64 tps = 0;             // class
  qint64 tps_ = 0;            // action code
};

// loan_rcp: receipts and adjustment documents.
struct DocumentRow {
  SourceKey key;
  QDate date;
  QString rcpno;
  common::Decimal pay;        // principal
  common::Decimal intr;       // interest (field `int`)
  common::Decimal charge;     // penalty
  common::Decimal pother;     // other money
  common::Decimal rate;
  common::Decimal rate_n;
  common::Decimal rate_nc;
};

// loan_duc: instalment rows (stu "7") and fiscal-year-end rows (stu "8").
struct ScheduleRow {
  SourceKey key;
  QString stu;
  QString rcpno;
  QDate duedate;
  common::Decimal dueamount;
  common::Decimal payrec;     // the instalment amount
  common::Decimal rate_s;
  common::Decimal rate_n;
  common::Decimal rate_nc;
  qint64 tps = 0;
};

// loan_set: balances at 30 September 1989.
struct OpeningBalanceRow {
  SourceKey key;
  common::Decimal capital;
  common::Decimal interest;
  common::Decimal charge;
};

// loan_set0: an opening debt of a court-order contract, standing from date.
struct CourtOpeningRow {
  QDate date;
  common::Decimal capital;
  common::Decimal interest;
  common::Decimal charge;
};

// loan_date: a calculation-date row of the kind the profile takes as the
// as-of marker.
struct MarkerRow {
  SourceKey key;
  QString rcpno;              // "วันที่คำนวณ"
  qint64 tps = 0;
  common::Decimal rate;
  common::Decimal rate_n;
  common::Decimal rate_nc;
};

// Everything a card run reads of one contract.
struct ContractSources {
  ContractRow contract;
  QList<DisbursementRow> disbursements;     // in stored order
  QList<ConditionRow> conditions;           // in stored order
  QList<DocumentRow> documents;             // dated up to the as-of date
  QList<ScheduleRow> schedule;              // due up to the month end of the as-of date
  QList<OpeningBalanceRow> openingBalances;
  QList<MarkerRow> markers;                 // the contract's marker rows; none is made up here
  QList<CourtOpeningRow> courtOpenings;     // of loan_set0, where the profile reads it
};

// The dates of one run.
struct RunDates {
  QDate asOf;      // x_date: the card is computed up to and including this day
  QDate monthEnd;  // y_date: the last day of the month of asOf
};

// y_date of an as-of date: the first day of its month, plus one month, less one day.
[[nodiscard]] RunDates runDates(const QDate& asOf);

} // namespace ledger
