#pragma once

#include "common/progress.h"

#include <QList>
#include <QPair>
#include <QString>

class QWidget;

namespace ui {

// Says on the status line of the program's main window, the window `from`
// sits in or was opened over, what was just done, with its numbers and
// counts ("บันทึกแล้ว เลขที่ …", "นำเข้า 7 รายการ"). A screen shown on its
// own, with no main window above it, says nothing.
void tellStatus(QWidget* from, const QString& text);
// What every save and every written file says there: the record number a
// save stored ("บันทึกแล้ว เลขที่ …"), the rows of a table a save of many
// rows stored ("บันทึกแล้ว loan_stt 3 รายการ"; a save over several tables
// names each: "บันทึกแล้ว loan_rec 2 รายการ, loan_rcp 5 รายการ"), the pending rows dropped
// unsaved ("ยกเลิกแล้ว ไม่ได้บันทึก 3 รายการ"), and the full path of each
// file written ("เขียนแฟ้ม /…/stt.xls แล้ว").
void tellSaved(QWidget* from, const QString& number);
void tellSavedRows(QWidget* from, const QString& table, qint64 rows);
void tellSavedRows(QWidget* from, const QList<QPair<QString, qint64>>& tableRows);
void tellDropped(QWidget* from, qint64 rows);
void tellWritten(QWidget* from, const QStringList& paths);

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
