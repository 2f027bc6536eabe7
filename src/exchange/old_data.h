#pragma once

#include "common/progress.h"
#include "data/database.h"
#include "data/result.h"

#include <QList>
#include <QString>

#include <functional>

// The old-data conversion: one-off bulk updates that put data brought over
// from an older data set into the shape the loan tables need, one button
// each. Every button is one transaction under exclusive use of the tables it
// writes and throws data::DataError or platform::FileError with a Thai
// message, nothing written then. Keys are compared exactly without their
// surrounding blanks; "in order of" a field is code-point order for text,
// rows of equal keys in stored order; the first row of a contract is its
// first in stored order.
namespace exchange {

// Where a button runs: the office database and the installation root (for
// the table files of the data folder and of the second data folder).
struct OldDataPlace {
  data::Database& db;
  QString root;
  common::Progress progress; // told the rows a button writes as it writes them
};

// One button of the old-data screen. A button with `list` shows its driving
// rows first and updates when the list is closed.
struct OldDataButton {
  QString name;     // objectName, e.g. "Command18"
  QString caption;
  std::function<data::ResultTable(OldDataPlace&)> list; // empty: no list first
  std::function<void(OldDataPlace&)> run;
  // The table a press appends to, where a second press would append again.
  QString appendsTo;
};

// Every button that updates the office's tables, in the screen's order.
[[nodiscard]] const QList<OldDataButton>& oldDataButtons();

// The second data folder whose contracts one button reads: the folder of
// this name in the installation root, read only.
inline const QString SecondDataFolder = QStringLiteral("loan_old");

} // namespace exchange
