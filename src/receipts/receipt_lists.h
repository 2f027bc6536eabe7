#pragma once

#include "data/result.h"

namespace data {
class Database;
class Table;
} // namespace data

// The receipt lists the receipt-edit screen prints for a fiscal year. Rows
// are selected by the data layer (marked rows never take part) and joined
// here; amounts keep their Decimal values and nothing is summed.
namespace receipts {

// The debt payments made through the bank in fiscal year `fiscalYear` (a
// Gregorian year: 2015 runs from 1 October 2014 to 30 September 2015): one
// row per invoice line of loan_adv whose bank payment date r_date falls in
// that year, beside each bank receipt (stu 1) that paid that very line (the
// same pindex), once with empty receipt columns when there is none; in
// contract-key order. The contract gives addr, addr1 and rate (empty for a
// contract no longer stored); the line's pint_1 and pint_2 are named
// ref_print_1 and ref_print_2, the receipt's stay pint_1 and pint_2.
//
// With `yearRun` (the fund's year-run rows, in the card table's layout) the
// list takes the form the bank-receipt screen prints: only the bank
// receipts dated in that fiscal year stand beside the lines, each row also
// carries the receipt's stu, bcapital is the dcapital of the year-run row
// of the receipt's number (empty without one) and the line's own balance is
// bcapital1; rows by stu (lines without a receipt first), then project name.
[[nodiscard]] data::ResultTable bankPaymentList(data::Database& db, int fiscalYear,
                                                const data::Table* yearRun = nullptr);

// The receipts (s_flag 0, counter and bank receipts alike) dated in fiscal
// year `fiscalYear`, each with its contract's columns (empty when the
// contract is no longer stored) and its fiscal month from gl_fisca: tm the
// calendar month as two digits, mmm the fiscal month, fiscal_mt its Thai
// name; other is the receipt's pother, bcapital the contract's principal
// balance dcapital, aname the borrower's name. Counter receipts first, then
// by fiscal month, project name and contract number.
//
// With `yearRun` the list takes the bank-receipt screen's form: bcapital1 is
// the contract's bcapital, bcapital the dcapital of the year-run row of the
// receipt's number (empty without one), other that row's a_capital +
// a_interest + a_charge (0 without one); rows by kind, fiscal month and
// project name only.
[[nodiscard]] data::ResultTable receiptDateList(data::Database& db, int fiscalYear,
                                                const data::Table* yearRun = nullptr);

// The year-run fields the bank-receipt screen's lists read.
[[nodiscard]] QStringList yearRunListFields();

} // namespace receipts
