#pragma once

#include "receipts/receipt_slips.h"
#include "ui/report_printer.h"
#include "ui/screen_context.h"

#include <memory>
#include <optional>

class QWidget;

namespace platform {
class WorkTable;
}

// Printing a receipt onto the pre-printed receipt forms, for every screen
// that has the slip buttons.
namespace receipts {

// The fund's year-run table wexas_y.dbf of the data folder (the name in
// any case; a missing file reads as an empty table), in the card table's
// layout, for as long as the result lives. Nothing, after a stop message
// naming the file and the field, when it lacks one of `needed`. Throws
// platform::FileError naming a damaged file, data::DataError when the
// database refuses.
[[nodiscard]] std::unique_ptr<platform::WorkTable> openYearRun(ui::ScreenContext& context, const QStringList& needed);

// The print job of the slip of the receipt with record number `rid` on
// `form`: the receipt's row and the values mcapital1 and mcapital, the
// contract's year-processing balance read from the table file wexas_y.dbf
// of the data folder (the name in any case; a missing file reads as no
// balance). With no receipt picked, an unknown one, a damaged year-run file
// or a failing query: a stop message and nothing.
[[nodiscard]] std::optional<ui::ReportJob> receiptSlipJob(ui::ScreenContext& context, const QString& rid,
                                                          SlipForm form);

// Prints the slip of receipt `rid` on `form` through the context's printer,
// with printer choice and preview; it marks nothing printed. False, after a
// stop message, when receiptSlipJob() refuses or no printer is installed;
// false also when the user cancels.
bool printReceiptSlip(ui::ScreenContext& context, const QString& rid, SlipForm form);

// Opens the form's layout in the layout designer (the "แก้" buttons),
// previewing the slip of receipt `rid` when one is picked. Administrators
// only; others get a stop message.
void editReceiptSlip(ui::ScreenContext& context, const QString& rid, SlipForm form, QWidget* parent = nullptr);

} // namespace receipts
