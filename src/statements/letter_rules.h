#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace statements {

// The bank's bill-payment reference of an invoice line: its key `pindex`
// (office code, contract number "nnnnn/yyyy", invoice number "nnnn/nnnnn")
// without the office code and without its two slashes, 18 digits. Nothing
// when the key does not start with the office code or is not of that form.
[[nodiscard]] std::optional<QString> bankReference(const QString& pindex, const QString& officeCode);

// The line key a bank reference stands for: the office code followed by the
// 18 digits with the two slashes put back. Nothing when the reference is
// not 18 digits.
[[nodiscard]] std::optional<QString> pindexOfBankReference(const QString& reference, const QString& officeCode);

// The budget year of the office settings as a Gregorian year: the
// Buddhist-Era year text minus 543; an empty or unreadable text gives 0.
[[nodiscard]] int budgetYearOf(const QString& refYear);

// The earlier-year rule of the reminder letters: a row whose calculation
// date falls in a fiscal year before the budget year is read-only. A row
// without a calculation date counts as fiscal year 0; a budget year of 0
// protects nothing.
[[nodiscard]] bool earlierYear(const QDate& startDate, int budgetYear);

} // namespace statements
