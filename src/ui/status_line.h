#pragma once

#include "common/progress.h"

#include <QString>

class QWidget;

namespace ui {

// Says on the status line of the program's main window, the window `from`
// sits in or was opened over, what was just done, with its numbers and
// counts ("บันทึกแล้ว เลขที่ …", "นำเข้า 7 รายการ"). A screen shown on its
// own, with no main window above it, says nothing.
void tellStatus(QWidget* from, const QString& text);

// A long run's progress on the same status line: a bar over the step's
// rows (over the steps while its rows are not known) with the step and the
// count ("ขั้นที่ 3/14 … 120/500"), painted at once so that it moves while
// the run works.
void tellProgress(QWidget* from, const common::ProgressReport& report);
// The run has ended: its bar goes.
void endProgress(QWidget* from);

// What the status line of `from`'s main window says now; empty without one.
[[nodiscard]] QString statusText(const QWidget* from);

} // namespace ui
