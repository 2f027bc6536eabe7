/*
 * Fills a side list from loan_cus through a window that grows as the list is scrolled. Each read
 * starts again at the first member matching the typed digits and replaces the kept records and the
 * list together, so a row number finds the same member in both. Reads run inside the guard, which
 * ends a failed one with its message.
 */
#include "members/screens/member_window_list.h"

#include "data/buffer.h"
#include "data/table.h"
#include "members/member_prints.h"
#include "ui/grid/side_list.h"

#include <QScrollBar>
#include <QTableWidget>

namespace members {

MemberWindowList::MemberWindowList(data::Database& db, QTableWidget* list, std::function<QString()> typed, Guard guard)
    : QObject(list), m_db(db), m_list(list), m_typed(std::move(typed)), m_guard(std::move(guard)) {
  connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &MemberWindowList::scrolled);
}

void MemberWindowList::refill() {
  m_guard([this] { show(data::WindowRows); });
}

void MemberWindowList::followTyped() {
  m_guard([this] {
    show(data::WindowRows);
    if (!m_typed().isEmpty() && m_list->rowCount() > 0)
      m_list->setCurrentCell(0, 0);
    else
      m_list->clearSelection();
  });
}

std::optional<data::Record> MemberWindowList::member(int row) const {
  if (row < 0 || row >= m_shown.size())
    return std::nullopt;
  return m_shown[row];
}

void MemberWindowList::show(int rows) {
  m_shown = data::Table(m_db, QStringLiteral("loan_cus")).beginning(QStringLiteral("farmer"), m_typed(), rows);
  ui::fillSideList(m_list, rowsOf(m_shown, {QStringLiteral("farmer"), QStringLiteral("sex"), QStringLiteral("firstname"),
                                            QStringLiteral("lastname")}));
  // Set last, so a read that throws leaves the previous size in force.
  m_asked = rows;
}

void MemberWindowList::scrolled(int value) {
  // Refilling can move the scroll bar too, and m_extending keeps that from starting another read.
  // Fewer rows than asked for means no matches are left: if 200 were asked for and 150 came,
  // reaching the end reads nothing.
  if (m_extending || value != m_list->verticalScrollBar()->maximum() || m_list->rowCount() < m_asked)
    return;
  // The last member shown stays at the bottom while the next window comes in.
  m_extending = true;
  const int last = m_list->rowCount() - 1;
  const int current = m_list->currentRow();
  m_guard([this] { show(m_asked + data::WindowRows); });
  if (current >= 0)
    m_list->setCurrentCell(current, 0);
  if (QTableWidgetItem* item = m_list->item(last, 0))
    m_list->scrollToItem(item, QAbstractItemView::PositionAtBottom);
  m_extending = false;
}

} // namespace members
