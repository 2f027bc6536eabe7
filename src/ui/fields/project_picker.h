#pragma once

#include "data/result.h"

#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QTableWidget;
class QWidget;

namespace ui {

class FocusHooks;

// Offers `projects` (each its code, its name, then what a project list
// shows beside them) in the project box `box`: an empty first entry, then
// each project's code and name, its code the entry's value; the code the
// box showed stays chosen. When `list` is given, its rows become the
// projects too.
void offerProjects(QComboBox* box, QTableWidget* list, const QList<QStringList>& projects);

// What a project box does with its own project list.
struct ProjectListHooks {
  // Run as the clerk enters the box, before the list shows (another list
  // of the screen hidden).
  std::function<void()> entered;
  // The list's rows, read each time the clerk enters the box or the list:
  // each the project's code and name, then what the list shows beside them.
  std::function<data::ResultTable()> read;
  // A project taken from the list: its row's texts, code and name first.
  std::function<void(const QStringList&)> taken;
  // Run after a pick by a click on a row, or after the clerk left the list.
  std::function<void()> left;
  // Whether leaving the box, when it holds text, takes the list's current
  // row (a code typed into the box is never looked up).
  bool boxTakesCurrentRow = false;
};

// The project box whose projects are chosen in a list of their own, `list`
// (a side list, next after the box in the Tab order), not in its drop-down,
// which offers no entries. `box` takes typing: the screen makes it editable
// before it is laid out, so that its text box keeps its place in the Tab
// order. Entering the box refills the list and shows it, its current row
// the project last taken (the first row when that project is gone). Down
// in the box takes the cursor into the shown list, to its current row. A
// click on a row, Return in the list, or leaving the list takes its
// current row: the code goes into the box's text, the row to `taken`, then
// `left` runs; a click or Return puts the cursor back in the box. The picker takes the box's and
// the list's entering and leaving hooks.
void attachProjectList(QComboBox* box, QTableWidget* list, FocusHooks& hooks, ProjectListHooks how);

// The project list "lstProj" of the projects found among the contracts:
// project code, project name, and the number and date of one contract of
// the project. Hidden until its box shows it.
[[nodiscard]] QTableWidget* makeProjectPickList(QWidget* parent);

} // namespace ui
