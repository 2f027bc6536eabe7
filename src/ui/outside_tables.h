#pragma once

#include "platform/tablefile/work_table.h"
#include "ui/screen_context.h"

#include <QString>

#include <memory>

// The table files a screen reads from the office's data folder (the fund's
// ledger tables and the court-order opening debts).
namespace ui {

// The path of the table file `fileName` (e.g. "wexas_y.dbf") in the data
// folder of the context's session, its name matched in any letter case;
// the name as given where the folder has none, so that it reads as empty,
// and then the status line names the file that is not there.
[[nodiscard]] QString dataFolderTableFile(const ScreenContext& context, const QString& fileName);

// "ไม่พบแฟ้ม <path>": an outside file a program reads is not there.
[[nodiscard]] QString missingFile(const QString& path);

// The court-order opening debts, loan_set0.dbf of the data folder,
// attached to the context's connection as the work table loan_set0 for as
// long as the result lives (ledger::courtOpeningsIn reads it there). A
// missing file attaches an empty table. Throws platform::FileError naming
// the file for a damaged one, data::DataError when the database refuses.
[[nodiscard]] std::unique_ptr<platform::WorkTable> attachCourtOpenings(ScreenContext& context);

} // namespace ui
