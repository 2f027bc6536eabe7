#pragma once

#include "calculator/calculator.h"

#include <QString>

namespace calculator {

// Writes the ledger as the table file wexa.dbf in `dataFolder`, its rows in ledger
// order (the order the ledger's key gives; no index file is written). The file is
// replaced whole through QSaveFile: when the write fails, platform::FileError is
// thrown and the previous ledger file stays as it was.
void writeWexa(const QString& dataFolder, const std::vector<Row>& ledger);

// The path of the ledger's table file in `dataFolder`.
QString wexaPath(const QString& dataFolder);

} // namespace calculator
