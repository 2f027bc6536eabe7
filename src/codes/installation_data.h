#pragma once

#include "data/database.h"

#include <QDate>
#include <QString>

namespace codes {

// The address file under the installation's data folder.
inline const QString AddressFile = QStringLiteral("address/thai_addresses.tsv");

// Fills a new office database with its installation data, in one
// transaction:
// - the codes whose meaning the system fixes (borrowing types, borrower
//   types, loan purposes, the collateral kind "1" and the project categories
//   that the card runs and reports test by value, also as typeproj names);
// - the twelve fiscal periods of the fiscal year of `today`;
// - the provinces, districts and sub-districts of `dataFolder`/AddressFile
//   (a UTF-8 file with the columns tb_code, tb_name, am_code, am_name,
//   pv_code, pv_name, postal), the copied province and district names taken
//   from the rows stored for that code, so they are spelled alike;
// - the condition types of conditn with their classes and action codes;
// - the loan kinds (pjloans) and the land codes of the member's plots
//   (typeland, landtype, land_own), which the pickers of a new office read.
// A row is added only where no stored row holds its code (rows marked
// deleted count, except in gl_fisca, which must hold every month), so the
// office's own rows are never changed and a second run adds nothing.
// Returns the number of rows added. Throws data::DataError, storing
// nothing, when the address file is missing or damaged (the message names
// the file and line) or a table cannot be written.
int loadInstallationData(data::Database& db, const QString& dataFolder, const QDate& today = QDate::currentDate());

} // namespace codes
