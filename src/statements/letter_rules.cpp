/*
 * Converts between invoice line keys and 18-digit bank references, and decides which rows belong
 * to an earlier budget year. The two conversions undo each other for the same office code.
 */
#include "statements/letter_rules.h"

#include "common/thai_calendar.h"

#include <QRegularExpression>

namespace statements {

namespace {

// Accepts ASCII 0 to 9 only; Thai digits, which QChar::isDigit would accept, are refused, and so
// is empty text.
bool allDigits(const QString& text) {
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return !text.isEmpty();
}

} // namespace

std::optional<QString> bankReference(const QString& pindex, const QString& officeCode) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{5})/([0-9]{4})([0-9]{4})/([0-9]{5})$"));
  const QString code = officeCode.trimmed();
  const QString key = pindex.trimmed();
  if (code.isEmpty() || !key.startsWith(code))
    return std::nullopt;
  // After the office code, 00012/25670003/00045 gives 000122567000300045.
  const auto m = form.match(key.mid(code.size()));
  if (!m.hasMatch())
    return std::nullopt;
  return m.captured(1) + m.captured(2) + m.captured(3) + m.captured(4);
}

std::optional<QString> pindexOfBankReference(const QString& reference, const QString& officeCode) {
  const QString r = reference.trimmed();
  if (r.size() != 18 || !allDigits(r) || officeCode.trimmed().isEmpty())
    return std::nullopt;
  return officeCode.trimmed() + r.left(5) + QLatin1Char('/') + r.mid(5, 4) + r.mid(9, 4) + QLatin1Char('/') + r.mid(13);
}

int budgetYearOf(const QString& refYear) {
  bool ok = false;
  const int year = refYear.trimmed().toInt(&ok);
  // 2567 gives 2024.
  return ok ? year - 543 : 0;
}

bool earlierYear(const QDate& startDate, int budgetYear) {
  return common::byear(startDate) < budgetYear;
}

} // namespace statements
