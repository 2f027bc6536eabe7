#pragma once

class QTableView;

namespace ui {

// The fewest rows a grid shows.
inline constexpr int GridRows = 8;

// Makes a grid at least tall enough for `rows` rows under its header, and
// each column at least as wide as its title. Call again after the grid's
// columns change.
void fitGrid(QTableView* grid, int rows = GridRows);

} // namespace ui
