#pragma once

#include "common/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// The fund's ledger tables as the summary reports read them: the rows the
// year and month processing runs leave in wexas_y.dbf and wexas_m.dbf of the
// data folder, in the card's row layout. Amounts are baht with two decimals.
namespace reports {

inline const QString YearLedger = QStringLiteral("wexas_y.dbf");
inline const QString MonthLedger = QStringLiteral("wexas_m.dbf");

// One ledger row, the fields the reports take of it.
struct LedgerRow {
  QString mindex;              // contract key, blanks trimmed
  QString projcode;
  QString rentno;
  QString mid;                 // event code: "7" due, "8" fiscal-year end, "9" payment or processing row
  QString rcpno;
  QDate date;                  // event date
  common::Decimal payrec;      // instalment amount on "7" rows; the amount paid on payment rows
  common::Decimal payment;     // amount of a payment
  common::Decimal credit;      // principal overdue after the row, below 0 when paid ahead
  common::Decimal dcapital;    // principal outstanding at the row
  common::Decimal dinterest;   // interest outstanding at the row
  common::Decimal pcapital;    // principal paid by the row
  common::Decimal pinterest;   // interest paid by the row
  common::Decimal pcharge;     // penalty paid by the row
  common::Decimal sinterest;   // interest charged up to the row, cumulative
  common::Decimal pint0;       // interest of the last fiscal-year end still unpaid after the row
  common::Decimal pint1;       // interest paid by the row against that interest
  common::Decimal pcap0;       // principal standing at the last fiscal-year end
  common::Decimal scapital;
  common::Decimal paycharge;   // penalty amount of the row
  common::Decimal aCapital;    // paid beyond the remaining principal
};

// Hands each row of a ledger, in stored order, to a visitor.
using LedgerVisitor = std::function<void(const LedgerRow&)>;
using LedgerSource = std::function<void(const LedgerVisitor&)>;

// The ledger table `fileName` of dataFolder, read one row at a time at
// each call, as readLedger() reads it.
[[nodiscard]] LedgerSource ledgerFile(const QString& dataFolder, const QString& fileName);

// The ledger table `fileName` of dataFolder (its name matched in any case),
// every unmarked row in stored order, which is each contract's event order.
// A missing file reads as empty. Throws platform::FileError naming the file
// when it is damaged or lacks a field read here.
[[nodiscard]] QList<LedgerRow> readLedger(const QString& dataFolder, const QString& fileName);

// The Buddhist-Era fiscal year of a date as the reports form it: the
// Gregorian year plus 544 for October to December, plus 543 otherwise; 0
// for a null date.
[[nodiscard]] int buddhistFiscalYear(const QDate& date);

} // namespace reports
