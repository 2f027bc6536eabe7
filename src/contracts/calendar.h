#pragma once

#include "common/decimal.h"
#include "contracts/contract_rows.h"
#include "data/record.h"

#include <QDate>
#include <QList>

// The calculation calendar loan_duc of a contract: instalment rows (stu "7",
// "งวดชำระเงิน") and fiscal-year-end rows (stu "8", "งวดตามบัญชี") dated
// 30 September. The contract entry, the request completion, the extension
// and the restructured schedules all make their rows here.
namespace contracts {

inline const QString InstalmentKind = QStringLiteral("7");
inline const QString FiscalYearEndKind = QStringLiteral("8");
inline const QString InstalmentLabel = QStringLiteral("งวดชำระเงิน");
inline const QString FiscalYearEndLabel = QStringLiteral("งวดตามบัญชี");

// 30 September of the fiscal year of the date (15 October 1998 gives
// 30 September 1999, 15 September 1998 gives 30 September 1998); a null
// date for a null date.
[[nodiscard]] QDate fiscalYearEnd(const QDate& date);

// The fiscal-year-end row of loan_duc for the fiscal year of `inFiscalYearOf`:
// stu "8", rcpno "งวดตามบัญชี", duedate fiscalYearEnd(inFiscalYearOf), the
// given item and payrec (baht, 0 or the instalment that brought the row),
// the header's keys and rates (rate_s, rate, rate_n interest; rate_c,
// rate_nc penalty); date_e, cuserid, dueamount and tps stay blank. Throws
// std::invalid_argument for a null date: a calendar row without a date
// would never reach a card.
[[nodiscard]] data::Record fiscalYearEndRow(const ContractHeader& header, qint64 item, const QDate& inFiscalYearOf,
                                            const common::Decimal& payrec);

// The instalment row of loan_duc: stu "7", rcpno "งวดชำระเงิน", due date,
// item, payrec (baht), keys and rates as fiscalYearEndRow. Throws
// std::invalid_argument for a null due date.
[[nodiscard]] data::Record instalmentCalendarRow(const ContractHeader& header, qint64 item, const QDate& due,
                                                 const common::Decimal& payrec);

// The calendar rows that instalment n brings, in the order they are added:
// for n = 1 the fiscal-year-end row of the loan date (item 1), the
// instalment (item 2) and the fiscal-year-end row of its due date (item 3);
// for a later n the instalment (item 2n) and its fiscal-year-end row
// (item 2n + 1). Every row carries the instalment's payrec. `highestItem`
// is the highest item the contract's calendar already holds: when the
// first of those items would not lie above it, the rows take the items
// right after it instead, so no two calendar rows of a contract share an
// item. Throws std::invalid_argument for a null due date, or a null loan
// date when n is 1.
[[nodiscard]] QList<data::Record> instalmentCalendarRows(const ContractHeader& header, qint64 n, const QDate& due,
                                                         const common::Decimal& payrec, const QDate& loanDate,
                                                         qint64 highestItem = 0);

// The calendar rows that instalment i brings on a schedule with
// `graceYears` whole years without principal repayment (a contract
// completed from a loan request), in the order they are added. For i = 1:
// one fiscal-year-end row with payrec 0 for each fiscal year from the loan
// date's up to the one before the due date's (the loan date's alone when
// the due date's fiscal year is not later), numbered 1 to k, then the
// instalment (k + 1) and the fiscal-year-end row of its due date (k + 2),
// both carrying payrec. For a later i: the instalment at item
// (i + graceYears) × 2 with payrec and the fiscal-year-end row of its due
// date after it with payrec 0. Items are placed past `highestItem` as
// instalmentCalendarRows() places them. Throws std::invalid_argument for a
// null due date, or a null loan date when i is 1.
[[nodiscard]] QList<data::Record> graceCalendarRows(const ContractHeader& header, qint64 i, const QDate& due,
                                                    const common::Decimal& payrec, const QDate& loanDate,
                                                    qint64 graceYears, qint64 highestItem = 0);

} // namespace contracts
