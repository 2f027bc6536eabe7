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
  return calendarRow(header, item, fiscalYearEnd(inFiscalYearOf), payrec, FiscalYearEndKind, FiscalYearEndLabel);
}

data::Record instalmentCalendarRow(const ContractHeader& header, qint64 item, const QDate& due,
                                   const common::Decimal& payrec) {
  return calendarRow(header, item, due, payrec, InstalmentKind, InstalmentLabel);
}

QList<data::Record> instalmentCalendarRows(const ContractHeader& header, qint64 n, const QDate& due,
                                           const common::Decimal& payrec, const QDate& loanDate) {
  if (!due.isValid() || (n == 1 && !loanDate.isValid()))
    throw std::invalid_argument("an instalment's calendar rows need its due date and, for the first, the loan date");
  QList<data::Record> rows;
  if (n == 1)
    rows << fiscalYearEndRow(header, 1, loanDate, payrec);
  rows << instalmentCalendarRow(header, 2 * n, due, payrec) << fiscalYearEndRow(header, 2 * n + 1, due, payrec);
  return rows;
}

} // namespace contracts
