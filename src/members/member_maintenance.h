#pragma once

#include <QString>

namespace data {
class Database;
}

// The two actions that change many member rows at once. Each runs in one
// transaction of its own: everything is stored, or on a failure nothing.
namespace members {

// What the debt transfer did.
struct DebtTransfer {
  int balanceRows = 0;    // rows of the year run with mid "9"
  int membersChanged = 0; // member rows whose balance or principal changed
  bool fileFound = false; // false: there was no year-run table file
};

// Copies the year run of the fund ledger into the members: for every row of
// the table file wexas_y.dbf in dataFolder (the name in any case) whose
// `mid` is "9", in contract-number order, the member whose `rentno` equals
// the row's `rentno` exactly (the first in contract-number order) takes
// the row's `dcapital` (baht) as `balance` and the `principle` of the
// contract whose `mindex` equals the row's as `principle`. A row with an
// empty contract number changes nobody; a row whose contract is not found
// sets the balance only. Where rows share a contract number the last one
// stands. A missing file changes nothing. Throws platform::FileError naming
// the file when it is damaged, lacks one of those fields or holds a
// balance with more than two decimals, and DataError when the database
// refuses; nothing is stored then.
DebtTransfer transferDebts(data::Database& db, const QString& dataFolder);

// Which texts the rebuild of names and addresses writes.
enum class Rebuild {
  // name, address, and f_amphur, f_jwat and f_nation ("ไทย") from the
  // district and province of the address
  NamesAddressesAndIdCard,
  // name and address only
  NamesAndAddresses,
};

// Writes every member's `name` (title and first name, one blank, last name)
// and `address` (as on the ID card, with the postal code) again from their
// parts, and with NamesAddressesAndIdCard also the ID card's district,
// province and nationality. Returns how many member rows changed. Throws
// DataError when the database refuses; nothing is stored then.
int rebuildNamesAndAddresses(data::Database& db, Rebuild what);

} // namespace members
