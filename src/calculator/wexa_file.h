#pragma once

#include "calculator/calculator.h"

#include <QString>

namespace calculator {

// Writes the ledger as the table file wexa.dbf in `dataFolder`, its rows in ledger
// order (the order the ledger's key gives; no index file is written). The file is
// replaced whole through QSaveFile: when the write fails, platform::FileError is
// thrown and the previous ledger file stays as it was.
void writeWexa(const QString& dataFolder, const std::vector<Row>& ledger);

// Reads the contract's rows (same `projname` and `rentno`) of the five input tables
// projiss, projdus, projrcp, projcnd and projset from their table files in
// `dataFolder`. A missing file reads as an empty table; a damaged one throws
// platform::FileError naming it. The opening-balance row is taken only when
// `withOpening` (the caller has that table open) and its key (project name,
// contract number, first name) matches.
Inputs readInputs(const QString& dataFolder, const Contract& contract, bool withOpening);

// The path of the ledger's table file in `dataFolder`.
QString wexaPath(const QString& dataFolder);

} // namespace calculator
