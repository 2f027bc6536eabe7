#pragma once

#include <QString>

class QWidget;

namespace ui {

// Says on the status line of the program's main window, the window `from`
// sits in or was opened over, what was just done, with its numbers and
// counts ("บันทึกแล้ว เลขที่ …", "นำเข้า 7 รายการ"). A screen shown on its
// own, with no main window above it, says nothing.
void tellStatus(QWidget* from, const QString& text);

// A long run's progress on the same status line: a bar at `done` of
// `count` steps with the step's name ("ขั้นที่ 3/14 …"), painted at once
// so that it moves while the run works; gone when done reaches count.
void tellProgress(QWidget* from, int done, int count, const QString& step);

// What the status line of `from`'s main window says now; empty without one.
[[nodiscard]] QString statusText(const QWidget* from);

} // namespace ui
