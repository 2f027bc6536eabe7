/*
 * Works out the months of a fiscal year that starts in October and stores single edits of the
 * gl_fisca table. fiscalYearRows() only builds records and leaves inserting them to its caller.
 * storeFiscalValue() checks the user first, then reads, changes and checks the row inside one
 * transaction whose commit is the last step, so a refusal on the way stores nothing.
 */
#include "codes/fiscal_periods.h"

#include "common/thai_calendar.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QRegularExpression>

namespace codes {

namespace {

const QString Table = QStringLiteral("gl_fisca");
const QString MonthField = QStringLiteral("fiscal_pm");

data::DataError refused(const QString& reason) {
  return data::DataError(data::DataError::Kind::BadValue, reason);
}

} // namespace

QList<data::Record> fiscalYearRows(int fiscalYear) {
  static const char* const english[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  const data::TableSchema& schema = data::tableSchema(Table);
  QList<data::Record> rows;
  for (int period = 1; period <= 12; ++period) {
    // Period 1 gives 9 % 12 + 1 = 10 (October), period 4 gives 12 % 12 + 1 = 1 (January) and
    // period 12 gives 20 % 12 + 1 = 9 (September).
    const int month = (period + 8) % 12 + 1;
    // For fiscal year 2024, periods 1 to 3 are October to December 2023 and the rest fall in 2024.
    const int year = month >= 10 ? fiscalYear - 1 : fiscalYear;
    const QDate first(year, month, 1);
    const QDate last(year, month, first.daysInMonth());
    data::Record r(schema);
    r.setValue(QStringLiteral("fiscal_p"), period);
    r.setValue(MonthField, QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    r.setValue(QStringLiteral("fiscal_d"), last);
    r.setValue(QStringLiteral("fiscal_n"), common::datethai(last));
    r.setValue(QStringLiteral("fiscal_m"), QString::fromLatin1(english[month - 1]));
    r.setValue(QStringLiteral("fiscal_mt"), common::tmonth(last));
    r.setValue(QStringLiteral("fiscal_y"), QString::number(year));
    r.setValue(QStringLiteral("fiscal_yt"), QString::number(common::tyear(last)));
    rows << r;
  }
  return rows;
}

void storeFiscalValue(data::Database& db, const common::Session& session, qint64 rowno, const QString& field,
                      const QVariant& value) {
  if (!session.isAdministrator())
    throw refused(QStringLiteral("งวดบัญชีแก้ไขได้เฉพาะผู้ดูแลระบบ"));
  data::Transaction transaction(db);
  data::Table table(db, Table);
  auto row = table.byRowno(rowno);
  if (!row)
    throw data::DataError(data::DataError::Kind::Conflict, QStringLiteral("รายการนี้ถูกลบโดยผู้ใช้อื่นแล้ว"));
  row->setValue(field, value);
  if (field.compare(MonthField, Qt::CaseInsensitive) == 0) {
    // The month is read back from the record, so the checks see the value as the field holds it
    // and not as the caller passed it.
    const QString month = row->text(MonthField);
    static const QRegularExpression twoDigits(QStringLiteral("^(0[1-9]|1[0-2])$"));
    if (!twoDigits.match(month).hasMatch())
      throw refused(QStringLiteral("เดือนต้องเป็นตัวเลขสองหลัก 01 ถึง 12"));
    // The lock comes before the count: counting first would let two writers both find the month
    // free and both store it.
    data::lockWriters(db, {{Table, month}});
    // The row's own number is left out of the count, so storing the month it already has is not
    // refused as a duplicate.
    if (table.count(QStringLiteral("fiscal_pm = ? AND _rowno <> ?"), {month, rowno}) > 0)
      throw refused(QStringLiteral("เดือน %1 มีในงวดบัญชีอื่นแล้ว").arg(month));
  }
  table.update(*row);
  transaction.commit();
}

} // namespace codes
