#pragma once

#include "data/buffer.h"

#include <QList>

#include <functional>

class QTableWidget;

namespace ui {

// A window over a long list of stored rows that a grid shows a part of:
// the row numbers of all of them in the grid's order, and the part
// [from, to) of those numbers that is read. Scrolling the grid to either
// end of the window brings the next Rows beyond it in, so every row is
// reached by scrolling, whatever the list's length.
class GridWindow {
public:
  static constexpr int Rows = data::WindowRows; // rows read at a time

  // New numbers, none of them read.
  void setIds(QList<qint64> ids);
  [[nodiscard]] const QList<qint64>& ids() const { return m_ids; }
  [[nodiscard]] int from() const { return m_from; }
  [[nodiscard]] int to() const { return m_to; }
  [[nodiscard]] bool isEmpty() const { return m_from >= m_to; }

  // Makes the part from..to of the numbers (clamped to them) the window:
  // in place of the part read when `replace`, else beside it, the window
  // growing as one piece so that no number between is skipped.
  void take(int from, int to, bool replace);
  // Where a window of Rows around the number `id` begins: the id in its
  // middle, as near as the ends allow; at the first or the last Rows
  // (`lastWhenNone`) when the numbers do not hold it.
  [[nodiscard]] int around(qint64 id, bool lastWhenNone) const;

  // Called with the grid's scroll value: at either end of a grid whose
  // window has rows beyond it, `read(from, to)` takes in the next Rows
  // there and `redraw` fills the grid again; the row at the edge stays in
  // sight. `marks` holds a mark of each grid row that names the same row
  // before and after the redraw (a buffer row, a place in the numbers).
  void extendAtEdge(QTableWidget* grid, int value, const QList<int>& marks, const std::function<void(int, int)>& read,
                    const std::function<void()>& redraw) const;

private:
  QList<qint64> m_ids;
  int m_from = 0, m_to = 0; // the part of m_ids read, end exclusive
};

} // namespace ui
