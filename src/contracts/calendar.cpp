/*
 * Builds the loan_duc rows of a contract's calendar in memory and returns them to the caller,
 * which stores them. Both row makers go through one helper that refuses a missing date and copies
 * the contract header. The two schedule functions first check their dates, then choose a starting
 * item that lies past the highest one already held, and number their rows upwards from it.
 */
#include "contracts/calendar.h"

#include "common/thai_calendar.h"
#include "data/schema.h"

#include <stdexcept>

namespace contracts {

QDate fiscalYearEnd(const QDate& date) {
  if (!date.isValid())
    return {};
  return QDate(common::byear(date), 9, 30);
}

namespace {

data::Record calendarRow(const ContractHeader& header, qint64 item, const QDate& date, const common::Decimal& payrec,
                         const QString& kind, const QString& label) {
  if (!date.isValid())
    throw std::invalid_argument("a calendar row needs its date");
  data::Record r(data::tableSchema(QStringLiteral("loan_duc")));
  r.setValue(QStringLiteral("item"), item);
  r.setValue(QStringLiteral("duedate"), date);
  r.setValue(QStringLiteral("stu"), kind);
  r.setValue(QStringLiteral("rcpno"), label);
  r.setValue(QStringLiteral("payrec"), QVariant::fromValue(payrec));
  applyHeader(r, header);
  return r;
}

} // namespace

data::Record fiscalYearEndRow(const ContractHeader& header, qint64 item, const QDate& inFiscalYearOf,
                              const common::Decimal& payrec) {
  // A null date needs no check here: fiscalYearEnd() passes it on as null and calendarRow() then
  // throws.
  return calendarRow(header, item, fiscalYearEnd(inFiscalYearOf), payrec, FiscalYearEndKind, FiscalYearEndLabel);
}

data::Record instalmentCalendarRow(const ContractHeader& header, qint64 item, const QDate& due,
                                   const common::Decimal& payrec) {
  return calendarRow(header, item, due, payrec, InstalmentKind, InstalmentLabel);
}

namespace {

// The first item of an instalment's rows: the one its rule gives, unless
// the calendar already holds it or a later one.
qint64 firstFreeItem(qint64 byRule, qint64 highestItem) { return byRule > highestItem ? byRule : highestItem + 1; }

// The loan date matters for the first instalment only, because only that one opens the calendar
// with the loan date's own fiscal year. Checking before any row is made lets the message name both
// dates.
void requireDates(qint64 n, const QDate& due, const QDate& loanDate) {
  if (!due.isValid() || (n == 1 && !loanDate.isValid()))
    throw std::invalid_argument("an instalment's calendar rows need its due date and, for the first, the loan date");
}

} // namespace

QList<data::Record> instalmentCalendarRows(const ContractHeader& header, qint64 n, const QDate& due,
                                           const common::Decimal& payrec, const QDate& loanDate, qint64 highestItem) {
  requireDates(n, due, loanDate);
  // The first instalment takes three items, 1 to 3, so the second starts at 4 and the third at 6.
  // With highestItem 6 the third would start at 7 instead.
  qint64 item = firstFreeItem(n == 1 ? 1 : 2 * n, highestItem);
  QList<data::Record> rows;
  if (n == 1)
    rows << fiscalYearEndRow(header, item++, loanDate, payrec);
  rows << instalmentCalendarRow(header, item, due, payrec) << fiscalYearEndRow(header, item + 1, due, payrec);
  return rows;
}

QList<data::Record> graceCalendarRows(const ContractHeader& header, qint64 i, const QDate& due,
                                      const common::Decimal& payrec, const QDate& loanDate, qint64 graceYears,
                                      qint64 highestItem) {
  requireDates(i, due, loanDate);
  QList<data::Record> rows;
  if (i != 1) {
    // Second instalment with three grace years: (2 + 3) × 2 gives item 10 for the instalment and
    // 11 for its fiscal-year-end row.
    const qint64 item = firstFreeItem((i + graceYears) * 2, highestItem);
    rows << instalmentCalendarRow(header, item, due, payrec)
         << fiscalYearEndRow(header, item + 1, due, common::Decimal());
    return rows;
  }
  const int loanYear = common::byear(loanDate);
  const int dueYear = common::byear(due);
  qint64 item = firstFreeItem(1, highestItem);
  // The first test lets the loan's own year through even when the due date falls in the same
  // fiscal year. A loan in fiscal year 2020 first due in 2023 gets rows for 2020, 2021 and 2022 as
  // items 1 to 3; the instalment is then item 4 and the 2023 year end item 5.
  for (int year = loanYear; year == loanYear || year < dueYear; ++year)
    rows << fiscalYearEndRow(header, item++, QDate(year, 9, 30), common::Decimal());
  rows << instalmentCalendarRow(header, item, due, payrec) << fiscalYearEndRow(header, item + 1, due, payrec);
  return rows;
}

} // namespace contracts
