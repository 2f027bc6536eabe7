#pragma once

#include "common/decimal.h"
#include "data/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace data {
class Database;
class Table;
} // namespace data

// The receipt printed onto the office's pre-printed receipt forms: the rows
// and values each form's layout is handed, for one picked receipt.
namespace receipts {

using common::Decimal;

enum class SlipForm {
  Old,      // the old form, layout slip_loan_recieve_1
  New,      // the new form, layout slip_loan_recieve_2pelk
  WithData, // the new form printed with its captions, layout slip_recieve_1pelk1
};

// The layout name of a form.
[[nodiscard]] QString slipLayout(SlipForm form);

// A contract's principal at the fund's last year processing.
struct YearBalance {
  QDate date;        // the processing date of the row
  Decimal principal; // its dcapital, baht
};

// The fields the year-run table must have for yearBalance().
[[nodiscard]] QStringList yearBalanceFields();

// The processing-date row of contract `mindex` in `yearRun` (rows in the
// layout of the card table): the first row in stored order whose mid is "9"
// and whose rcpno begins with a processing marker ("ประมวลผลสิ้นเดือน" or
// "ประมวลผลสิ้นงวด"); the payment rows that also carry mid "9" are passed
// over. Keys are compared exactly, blanks around them ignored. Nothing when
// the contract has no such row. Throws data::DataError when the query fails.
[[nodiscard]] std::optional<YearBalance> yearBalance(const data::Table& yearRun, const QString& mindex);

// What a form prints for one receipt.
struct ReceiptSlip {
  std::optional<QString> refusal; // why nothing can be printed
  data::ResultTable rows;         // the receipt, one row, in the form's columns
  Decimal mcapital1;              // the contract's principal at the year processing; 0 without one
  Decimal mcapital;               // the principal remaining after the receipt, never below 0

  [[nodiscard]] bool ok() const { return !refusal; }
};

// The slip of the receipt (s_flag 0) whose record number is `rid` (blanks
// around it ignored), with its contract found by the receipt's contract key
// and, on the new form, the name of the contract's title-document type.
// Columns, in this order: mdate, mbook, msbook, pay, int, pcapital, pint_1,
// pint_2, charge, pother, bcapital, rentno, item, byear, principle, farmer,
// sex, firstname, lastname, address, projname, ltbone, lamphur, ltype,
// titleno, date, ldate, stu, mindex, and payment (the amount received);
// the new form adds land_name, the form with its captions leaves out mdate,
// charge, pother and mindex. mbook is the receipt number up to and with its
// first "/" (its first four characters on the new form), msbook the seven
// characters after that "/"; item the last two digits of the receipt's
// item with a leading zero; byear the Buddhist-Era fiscal year of the
// receipt date. The remaining principal is the year-processing principal
// less the receipt's principal paid when the receipt is dated after the
// processing date (or the contract has no processing row), else that
// principal; below 0 it is 0. Refuses an empty or unknown record number,
// an adjustment document and, except on the form with its captions, a
// receipt whose contract is not stored. Throws data::DataError when a query
// fails.
[[nodiscard]] ReceiptSlip receiptSlip(data::Database& db, const QString& rid, SlipForm form,
                                      const data::Table& yearRun);

} // namespace receipts
