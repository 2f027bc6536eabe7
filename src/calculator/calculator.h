#pragma once

// The stand-alone ledger calculator: one contract's debt ledger (`wexa`) from its
// own input tables, apart from the card-run engine. It shares Decimal and the
// calendar helpers and nothing else; every value and date is an argument.

#include "common/decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace calculator {

using common::Decimal;

// The contract's values, under the names of the contract row's fields.
struct Contract {
  QString rentno;
  QString projname;
  QString firstname;
  Decimal rate;   // percent a year
  Decimal rate_c; // penalty, percent a year
  QString code;
  QDate loandate; // a year above 2500 is Buddhist-era
};

struct Issue { QDate loandate; Decimal paid; };                  // projiss
struct Due { QDate duedate; Decimal payrec; };                   // projdus
struct Receipt { QDate date; QString rcpno; Decimal pay, intr, charge; }; // projrcp
struct Condition {                                                // projcnd
  QString cmdno; QDate cmddate, startdate, enddate; QString types; Decimal rate, amount;
};
struct Opening { Decimal capital, interest, charge; };           // projset

struct Inputs {
  std::vector<Issue> issues;
  std::vector<Due> dues;
  std::vector<Receipt> receipts;
  std::vector<Condition> conditions;
  std::optional<Opening> opening; // set when the caller has the opening table open with a row
};

// One ledger row, the 31 fields of `wexa` in their order.
struct Row {
  QDate date;
  QString rcpno;
  Decimal principle, payment, paycharge, intrpaid, chrgpaid, credit;
  Decimal dcapital, dinterest, dcharge, pcapital, pinterest, pcharge;
  Decimal bcapital, binterest, bcharge;
  int tps = 0;
  bool appendflgs = false;
  Decimal p_pay, p_intr, p_charge, a_capital, a_charge, pintr_01, pintr_02;
  Decimal zuk_amt1, zuk_amt2, zuk_amt3;
  int tps_ = 0;
  QString remarks;
};

// The ledger's amount fields by name, in the ledger's field order.
struct AmountField {
  const char* name;
  Decimal Row::* member;
};
const std::vector<AmountField>& amountFields();

// The row labels the run writes into `rcpno`.
namespace label {
inline const QString Issue = QStringLiteral("จ่ายเงิน");
inline const QString Due = QStringLiteral("งวดชำระ");
inline const QString YearEnd = QStringLiteral("ยอดตามบัญชี");
inline const QString CalcDate = QStringLiteral("วันคำนวณยอด");
inline const QString Cut1 = QStringLiteral("ปรับดอกเบี้ย1");
inline const QString Cut2 = QStringLiteral("ปรับดอกเบี้ย2");
inline const QString PenaltyCancel = QStringLiteral("ยกเลิกค่าปรับ");
} // namespace label

// Builds and computes the ledger in its stored (key) order. `today` is the
// machine date; the run date is the latest of it and the two calculation dates.
std::vector<Row> run(const Contract& contract, const Inputs& inputs, std::optional<QDate> xDate,
                     std::optional<QDate> yDate, const QDate& today);

// Where a run leaves its ledger: the index of the row it stands on, or none when it
// stands at the end. From the last row it steps back over rows without balance
// (principal, interest and penalty all zero), stopping on a row of the second
// calculation date (kind 9), on the first row with a balance, or on the first row;
// from there it goes forward to the first row without balance whose kind is not 1,
// and on to the first row of kind 5 at or after it; without either it is the end.
[[nodiscard]] std::optional<std::size_t> endPosition(const std::vector<Row>& ledger);

} // namespace calculator
