/*
 * Holds the rules of a request record: the stage that follows from its codes and decisions, the
 * form of printed names, and the derived fields of the five-year plan and the finances. The stage
 * and name functions work on plain values, while the recompute functions read input fields of a
 * record and write the results back into it. They do not save the record; that is left to the
 * caller.
 */
#include "requests/request_records.h"

namespace requests {

using common::Decimal;

namespace {

// Builds the field name from year and row: year 2, row '5' is "y25".
QString cell(int year, char row) { return QStringLiteral("y%1%2").arg(year).arg(QLatin1Char(row)); }

// The numbered fields start at 1, so stem "debt" with count 6 adds debt1 to debt6.
Decimal sumOf(const data::Record& r, const char* stem, int count) {
  Decimal total;
  for (int i = 1; i <= count; ++i)
    total += r.decimal(QString::fromLatin1(stem) + QString::number(i));
  return total;
}

QStringList textsOf(const data::Record& r, const char* stem, int count) {
  QStringList texts;
  for (int i = 1; i <= count; ++i)
    texts << r.text(QString::fromLatin1(stem) + QString::number(i));
  return texts;
}

} // namespace

qint64 codeValue(const QString& code) {
  const QString t = code.trimmed();
  int digits = 0;
  // Only leading ASCII digits count, as isDigit() alone would also accept Thai digits. "12A" gives
  // 12, while "A12" and a blank give 0. The limit of 18 digits keeps the value within qint64.
  while (digits < t.size() && digits < 18 && t.at(digits).isDigit() && t.at(digits).unicode() < 128)
    ++digits;
  return digits == 0 ? 0 : t.left(digits).toLongLong();
}

qint64 detailsStage(qint64 qstu1, qint64 qstu2, qint64 qstu3) {
  return qstu1 != 0 && qstu2 != 0 && qstu3 != 0 ? Detailed : Received;
}

QStringList codesAwaited(const data::Record& request) {
  QStringList awaited;
  for (const char* field : {"typeplan", "obj_code", "cus_code"})
    if (codeValue(request.text(QString::fromLatin1(field))) == 0)
      awaited << QString::fromLatin1(field);
  return awaited;
}

// Any value other than 1 puts the request back to Detailed, so a withdrawn pass is undone as well.
qint64 analysisStage(qint64 qstu7) { return qstu7 == 1 ? Passed : Detailed; }

qint64 approvalStage(qint64 decision) { return decision == Waiting ? Passed : Decided; }

bool isTransferred(const data::Record& request) {
  return request.text(QStringLiteral("pstu")).trimmed() == TransferredMark;
}

QString applicantName(const QString& title, const QString& first, const QString& last) {
  return title.trimmed() + first.trimmed() + QLatin1Char(' ') + last.trimmed();
}

QString guarantorName(const QString& title, const QString& first, const QString& last) {
  // Two blanks stand before the last name here, against one in applicantName(); the title joins
  // the first name without a blank in both.
  return title.trimmed() + first.trimmed() + QStringLiteral("  ") + last.trimmed();
}

QString joinedTexts(const QStringList& texts) {
  QStringList trimmed;
  // Blank entries are kept and still get their separator, so "A", "" and "B" give "A", two blanks
  // and "B".
  for (const QString& t : texts)
    trimmed << t.trimmed();
  return trimmed.join(QLatin1Char(' '));
}

void recomputeYear(data::Record& r, int year) {
  // With rows 1, 2, 4, 5 and 6 at 10, 500, 1000, 800 and 200, income is 5000, the s field 4000,
  // debt service 1000 and row 8 is 3000. None of the input rows is written, so a repeated run
  // gives the same result.
  const Decimal income = r.decimal(cell(year, '1')) * r.decimal(cell(year, '2'));
  const Decimal beforeDebt = income - r.decimal(cell(year, '4'));
  const Decimal debtService = r.decimal(cell(year, '5')) + r.decimal(cell(year, '6'));
  r.setValue(cell(year, '3'), QVariant::fromValue(income));
  r.setValue((QStringLiteral("s%1").arg(year) + QLatin1Char('3')), QVariant::fromValue(beforeDebt));
  r.setValue(cell(year, '7'), QVariant::fromValue(debtService));
  r.setValue(cell(year, '8'), QVariant::fromValue(beforeDebt - debtService));
}

void recomputeFiveYears(data::Record& r) {
  for (int year = 1; year <= 5; ++year)
    recomputeYear(r, year);
}

Decimal usesTotal(const data::Record& r) {
  return r.decimal(QStringLiteral("a01")) + r.decimal(QStringLiteral("a02")) + r.decimal(QStringLiteral("a03"));
}

void recomputeFinances(data::Record& r) {
  // The totals go to the unnumbered fields and the numbered ones stay as they are, so this can run
  // again after each edit; a value typed into a total is overwritten.
  r.setValue(QStringLiteral("bank"), joinedTexts(textsOf(r, "bank", 6)));
  r.setValue(QStringLiteral("activity"), joinedTexts(textsOf(r, "activity", 6)));
  r.setValue(QStringLiteral("debt"), QVariant::fromValue(sumOf(r, "debt", 6)));
  r.setValue(QStringLiteral("unpaid"), QVariant::fromValue(sumOf(r, "unpaid", 6)));
  r.setValue(QStringLiteral("income"), QVariant::fromValue(sumOf(r, "income", 6)));
}

} // namespace requests
