#pragma once

#include "data/result.h"

#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QTableWidget;

namespace ui {

class FocusHooks;

// Offers `projects` (each its code, its name, then what a project list
// shows beside them) in the project box `box`: an empty first entry, then
// each project's code and name, its code the entry's value; the code the
// box showed stays chosen. When `list` is given, its rows become the
// projects too.
void offerProjects(QComboBox* box, QTableWidget* list, const QList<QStringList>& projects);

// The projects of a query whose first two columns are the code and the
// name, each row's values as text without surrounding blanks.
[[nodiscard]] QList<QStringList> projectsOf(const data::ResultTable& rows);

// The project box whose drop-down holds the projects: each time the clerk
// enters `box`, `read` gives the projects it offers (offerProjects);
// choosing one, and leaving the box on one, hands that project to `taken`.
// The picker takes the box's entering and leaving hooks.
void attachProjectPicker(QComboBox* box, FocusHooks& hooks, std::function<QList<QStringList>()> read,
                         std::function<void(const QStringList&)> taken);

} // namespace ui
