/*
 * Works out the calendar row that closes a contract's fiscal year, or the message saying why there
 * is none. The checks run in order, source row, year, then duplicates, and the first failure
 * returns. The new row is handed back to the caller and not stored here.
 */
#include "inspection/year_rows.h"

#include "contracts/keys.h"
#include "data/table.h"

namespace inspection {

namespace {

const QString NoSource = QStringLiteral("ไม่พบงวดของสัญญานี้ กรุณาเลือกแถวของสัญญาในตารางก่อน");
const QString BadYear = QStringLiteral("ปีงบประมาณไม่ถูกต้อง");
const QString YearEnd = QStringLiteral("8");

// Tests the same three fields as the stored count in yearEndRow, for rows that exist only in
// memory. Keep the two in step, or saved and unsaved rows would follow different rules.
bool isYearEnd(const data::Record& r, const QString& mindex, const QDate& due) {
  return r.text(QStringLiteral("mindex")) == mindex && r.text(QStringLiteral("stu")) == YearEnd &&
         r.date(QStringLiteral("duedate")) == due;
}

} // namespace

YearRow yearEndRow(data::Database& db, const QString& rid, const QString& fiscalYear, const QList<data::Record>& pending) {
  const QString key = rid.trimmed();
  data::Table duc(db, QStringLiteral("loan_duc"));
  // A blank rid skips the query and is refused as having no source.
  const auto source = key.isEmpty() ? std::nullopt : duc.first(QStringLiteral("\"rid\" = ?"), {key});
  if (!source)
    return {std::nullopt, NoSource};
  bool ok = false;
  const int year = fiscalYear.trimmed().toInt(&ok);
  // A year row before 1900 or after 9998 is no year the fund has.
  if (!ok || year < 1900 || year > 9998)
    return {std::nullopt, BadYear};
  // A fiscal year of "2023" gives 30 September 2024. The upper limit of 9998 keeps the year after
  // it at four digits.
  const QDate due(year + 1, 9, 30);
  const QString mindex = source->text(QStringLiteral("mindex"));
  bool taken = duc.count(QStringLiteral("\"mindex\" = ? AND \"stu\" = ? AND \"duedate\" = ?"), {mindex, YearEnd, due}) > 0;
  for (const data::Record& r : pending)
    taken = taken || isYearEnd(r, mindex, due);
  // The message shows the Buddhist year, 543 ahead: a due date in 2024 reads 2567.
  if (taken)
    return {std::nullopt, QStringLiteral("สัญญานี้มีงวดบัญชีวันที่ 30 กันยายน %1 แล้ว").arg(year + 1 + 543)};

  data::Record row(duc.schema());
  for (const char* f : {"rid", "mdate", "mindex", "projcode", "projname", "prentno", "rentno", "payrec", "pv_code",
                        "rate", "rate_c", "code"})
    row.setValue(QString::fromLatin1(f), source->value(QString::fromLatin1(f)));
  row.setValue(QStringLiteral("rate_n"), source->value(QStringLiteral("rate")));
  row.setValue(QStringLiteral("rate_nc"), source->value(QStringLiteral("rate_c")));
  row.setValue(QStringLiteral("rcpno"), QStringLiteral("งวดตามบัญชี"));
  row.setValue(QStringLiteral("stu"), YearEnd);
  row.setValue(QStringLiteral("duedate"), due);
  // Built from the new due date, not copied from the source row, whose key would carry its own
  // date.
  row.setValue(QStringLiteral("mindex1"), contracts::dateOrderedKey(mindex, due));
  return {row, {}};
}

} // namespace inspection
