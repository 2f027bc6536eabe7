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

// Makes a read-only grid measure each text of a column once: the cells of
// a column that show the same text (a project name on every receipt) are
// as wide, and measuring Thai text is what makes fitting a window of rows
// slow. For grids whose cells differ only in their text.
void measureTextsOnce(QTableView* grid);

} // namespace ui
