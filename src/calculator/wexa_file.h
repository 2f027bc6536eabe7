#pragma once

#include "calculator/calculator.h"
#include "calculator/postpasses.h"
#include "data/schema.h"

#include <QString>

namespace calculator {

// Writes the ledger as the table file wexa.dbf in `dataFolder`, its rows in ledger
// order (the order the ledger's key gives; no index file is written). The file is
// replaced whole through QSaveFile: when the write fails, platform::FileError is
// thrown and the previous ledger file stays as it was.
void writeWexa(const QString& dataFolder, const std::vector<Row>& ledger);

// Reads the contract's rows (same `projname` and `rentno`) of the five input tables
// projiss, projdus, projrcp, projcnd and projset from their table files in
// `dataFolder`. A missing file reads as an empty table; a damaged one, or one that
// lacks a field the calculator reads or holds it in another kind (a number as text),
// throws platform::FileError naming it. The opening-balance row is taken only when
// `withOpening` (the caller has that table open) and its key (project name,
// contract number, first name) matches.
Inputs readInputs(const QString& dataFolder, const Contract& contract, bool withOpening);

// Appends the paid rows to the table file projstp.dbf in `dataFolder` (made when
// missing), keeping every row it held; the file is replaced whole through QSaveFile,
// so a failed write throws platform::FileError and leaves it as it was.
void appendPaidRowsFile(const QString& dataFolder, const std::vector<PaidRow>& rows);

// The layout of a status pass's target table `name`: the fields the status row
// fills, amounts N(12,2).
[[nodiscard]] data::TableSchema statusTable(const QString& name);

// Appends status rows to the caller's target table file `name`.dbf in `dataFolder`
// as appendPaidRowsFile does. The name must be a plain table name (letters, digits
// and '_', starting with a letter, at most 30): any other throws platform::FileError
// before a file is touched.
void appendStatusFile(const QString& dataFolder, const QString& name,
                      const std::vector<StatusRow>& rows);

// The path of the ledger's table file in `dataFolder`.
QString wexaPath(const QString& dataFolder);

} // namespace calculator
