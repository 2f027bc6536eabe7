#pragma once

#include "data/result.h"

#include <QStringList>

class QComboBox;
class QTableWidget;
class QWidget;

namespace ui {

// A display-only side list of an entry screen (projects, members, the
// schedules of a project): one selectable row per result row, hidden until
// the screen shows it.
[[nodiscard]] QTableWidget* makeSideList(const QString& name, const QStringList& captions, QWidget* parent);

// Replaces the list's rows with the result's, dates as short Thai dates and
// text without surrounding blanks.
void fillSideList(QTableWidget* list, const data::ResultTable& rows);

// Lets the clerk pick from a side list by keys: Return or Enter in the list
// picks its current row as a click on it does (cellClicked). With `box`,
// Down there takes the cursor into the list while it shows, to its current
// row or else its first, without leaving the box (its leaving work waits
// for the pick).
void pickByKeys(QTableWidget* list, QWidget* box = nullptr);

// Makes a combo box's dropped-down list a grid with a side list's look, one
// column per caption: the first the combo's own entries (what its box
// shows), the others what a filling puts beside them (see offerRows). The
// list drops down as wide as its columns, at most `mostWidth` pixels (the
// last column narrowed, its texts cut), sized when the clerk enters, presses
// or keys the box or the list shows, once for every change since.
void listInColumns(QComboBox* combo, const QStringList& captions, int mostWidth);

} // namespace ui
