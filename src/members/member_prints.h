#pragma once

#include "data/record.h"
#include "data/result.h"

#include <QString>

namespace data {
class Database;
}

// What the member prints hand their layouts: stored rows only (changes a
// screen has not saved do not appear), rows marked deleted never. Text in
// code-point order; amounts as exact text with two decimals, dates as
// QDate. Every function throws DataError when a table cannot be read.
namespace members {

// The given fields of stored rows as a print's rows, in the rows' order.
[[nodiscard]] data::ResultTable rowsOf(const QList<data::Record>& records, const QStringList& fields);

// Every field of the member rows whose national ID equals `farmer`, in ID
// order; every member when `farmer` is blank (the member record print and
// the member lists).
[[nodiscard]] data::ResultTable memberRecords(data::Database& db, const QString& farmer);

// The project labels: one row per contract whose `projcode` equals
// `projcode` (every contract when blank), once for each member row with the
// contract's national ID (once, with empty address columns, when there is
// none), in contract-key order. Columns: pv_code, mindex, projcode,
// projname, sex, firstname, lastname, aname (title and first name, two
// blanks, last name), farmer, rentno, rentdate, principle, dcapital,
// dinterest, addr, addr1 (see contractSlips).
[[nodiscard]] data::ResultTable projectLabels(data::Database& db, const QString& projcode);

// The contract slips: one row per contract of a member row with the national
// ID `farmer` (every contract that has a member row when blank), once for
// each such member row, in contract-key order. Columns as projectLabels but
// aname is first name, one blank, last name, and ref_id (one blank) and
// nrec (1) stand after principle. addr is the member's house number, " ม.",
// the village number read as a whole number (0 when empty or no number),
// " ต." and the sub-district; addr1 is "อ.", the district, " จ." and the
// province.
[[nodiscard]] data::ResultTable contractSlips(data::Database& db, const QString& farmer);

// The loan-request forms of the member with the national ID `farmer`: rid,
// mdate, rentno, principle, farmer, sex, firstname, lastname, address, no,
// moo, tbone, aphur, jwat, postal, age of each member row with that ID.
// Empty for a blank ID.
[[nodiscard]] data::ResultTable requestForms(data::Database& db, const QString& farmer);

} // namespace members
