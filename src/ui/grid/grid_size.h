#pragma once

class QTableView;

namespace ui {

// The fewest rows a grid shows.
inline constexpr int GridRows = 8;

// Makes a grid at least tall enough for `rows` rows under its header, and
// each column at least as wide as the widest of its title and its values,
// now and whenever the grid's rows change (so a grid scrolls sideways only
// when its columns cannot fit). Call again after the grid's columns or its
// model change.
void fitGrid(QTableView* grid, int rows = GridRows);

// Where a grid with no current row measures its values when its rows
// change: the rows at its top (by default), or those at its end, for a list
// whose rows are about to be shown from their last one.
void measureFromEnd(QTableView* grid, bool fromEnd);

// Gives a new grid column titles measured once for every grid of the same
// titles, font and style (a grid measures them again at every change of
// its rows): call before anything else is set on its header.
void keepTitleSize(QTableView* grid);

} // namespace ui
