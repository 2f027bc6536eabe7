#pragma once

#include "common/decimal.h"
#include "data/schema.h"

#include <QDate>
#include <QList>
#include <QString>

// The fund's ledger tables (wexas_y, wexas_m, wexas): table files of the data
// folder that the fund's processing runs leave, one row per ledger event,
// each contract's rows stored in the order of its events.
namespace statements {

// Event codes of the ledger.
inline const QString DueEvent = QStringLiteral("7");       // an instalment falls due
inline const QString YearEndEvent = QStringLiteral("8");   // the end of a fiscal year, dated 30 September
inline const QString ProcessingEvent = QStringLiteral("9"); // a payment row or the processing-date row

// The processing-date row's markers in rcpno; such a row also carries mid "9".
inline const QString MonthRunMarker = QStringLiteral("ประมวลผลสิ้นเดือน");
inline const QString PeriodRunMarker = QStringLiteral("ประมวลผลสิ้นงวด");

// One ledger row, in baht with two decimals: the fields the statements
// take. The files are large, so the other amounts are not read.
struct LedgerRow {
  int order = 0;       // position in the file, from 0
  QString mid;         // event code
  QString mindex;      // contract key, blanks trimmed
  QString projcode, projname, rentno, remarks, rcpno;
  QDate date;          // event date
  QDate paydate;
  common::Decimal payrec;                  // instalment amount on "7" rows
  common::Decimal payment;
  common::Decimal credit;                  // principal overdue after the row; below 0 when paid ahead
  common::Decimal dcapital, dinterest, dcharge; // outstanding before the row's payment
  common::Decimal bcapital, binterest, bcharge; // outstanding after the row
  common::Decimal pcapital, pinterest, pcharge; // paid by the row; pinterest below 0 on correcting rows
  common::Decimal minterest;               // interest accrued since the previous event
  common::Decimal pcap0, pcap1, pcap2;
  common::Decimal pint_1, pint_2;
  common::Decimal aCapital, aInterest, aCharge; // paid beyond what was due
  common::Decimal jCapital, jInterest, jCharge; // debt set up by a court order or set-up document
  common::Decimal cCapital, cInterest, cCharge; // adjustment document amounts
  common::Decimal kCapital, kInterest, kCharge; // reduced under a restructuring condition

  // A processing-date row: mid "9" and rcpno beginning with a run marker.
  [[nodiscard]] bool isProcessingDate() const;
  // A payment row: mid "9" and not the processing-date row.
  [[nodiscard]] bool isPayment() const;
};

// The table file declaration of a ledger table as the fund's runs write it
// (the card row's fields and widths), the fields LedgerRow leaves out
// included; what tests and generators write.
[[nodiscard]] const data::TableSchema& ledgerSchema();

// The ledger file name of the yearly run in the data folder.
inline const QString YearLedgerFile = QStringLiteral("wexas_y.dbf");

// Reads a ledger table file whole, in file order. A missing file reads as
// empty; a field the file lacks reads as empty. Throws platform::FileError
// naming the file when it is damaged, lacks mid, mindex or date, or holds an
// amount with more than two decimals.
[[nodiscard]] QList<LedgerRow> readLedger(const QString& path);

// The fiscal year of a date as a Gregorian year: the next year for October
// to December, the date's year otherwise; 0 for an empty date.
[[nodiscard]] int fiscalYear(const QDate& date);

} // namespace statements
