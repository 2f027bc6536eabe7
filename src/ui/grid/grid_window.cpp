/*
 * Tracks which slice of a long list of row numbers is read and widens it as a grid scrolls. setIds
 * starts with an empty slice, take sets or grows it, and extendAtEdge hands the neighbouring range
 * to its callbacks; being const, it leaves moving the slice to take.
 */
#include "ui/grid/grid_window.h"

#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace ui {

namespace {

// Rows beyond an end of a grid are coming in: the redraw moves the scroll
// bars of every grid it fills, which must not bring in more.
bool extending = false;

} // namespace

void GridWindow::setIds(QList<qint64> ids) {
  m_ids = std::move(ids);
  // From at the size and to at 0 give from >= to, which take sees as nothing held, so the first
  // range is not joined to an old one.
  m_from = int(m_ids.size());
  m_to = 0;
}

void GridWindow::take(int from, int to, bool replace) {
  const int size = int(m_ids.size());
  from = std::clamp(from, 0, size);
  to = std::clamp(to, from, size);
  if (!replace && m_from < m_to) {
    from = std::min(m_from, from);
    to = std::max(m_to, to);
  }
  m_from = from;
  m_to = to;
}

int GridWindow::around(qint64 id, bool lastWhenNone) const {
  const qsizetype at = m_ids.indexOf(id);
  const int last = std::max(0, int(m_ids.size()) - Rows);
  if (at < 0)
    return lastWhenNone ? last : 0;
  return std::clamp(int(at) - Rows / 2, 0, last);
}

void GridWindow::extendAtEdge(QTableWidget* grid, int value, const QList<int>& marks,
                              const std::function<void(int, int)>& read, const std::function<void()>& redraw) const {
  QScrollBar* bar = grid->verticalScrollBar();
  const bool up = value == bar->minimum() && m_from > 0;
  const bool down = value == bar->maximum() && m_to < m_ids.size();
  if (extending || (!up && !down) || marks.isEmpty())
    return;
  extending = true;
  // Copied out before the redraw, which may refill marks; the same mark is then looked up there to
  // find the row's new place.
  const int edge = up ? marks.first() : marks.last();
  read(up ? m_from - Rows : m_to, up ? m_from : m_to + Rows);
  redraw();
  if (QTableWidgetItem* item = grid->item(int(marks.indexOf(edge)), 0))
    grid->scrollToItem(item, up ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtBottom);
  extending = false;
}

} // namespace ui
