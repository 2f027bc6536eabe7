#include "ui/grid/side_list.h"

#include "ui/grid/cell_text.h"
#include "ui/grid/empty_note.h"

#include <QHeaderView>
#include <QTableWidget>

#include "ui/grid/grid_size.h"

namespace ui {

QTableWidget* makeSideList(const QString& name, const QStringList& captions, QWidget* parent) {
  auto* list = new QTableWidget(0, int(captions.size()), parent);
  list->setObjectName(name);
  list->setHorizontalHeaderLabels(captions);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->verticalHeader()->setVisible(false);
  ui::fitGrid(list);
  noteWhenEmpty(list);
  list->setVisible(false);
  return list;
}

void fillSideList(QTableWidget* list, const data::ResultTable& rows) {
  list->clearContents();
  list->setRowCount(int(rows.rows.size()));
  for (int r = 0; r < rows.rows.size(); ++r)
    for (int c = 0; c < list->columnCount() && c < rows.rows[r].size(); ++c) {
      list->setItem(r, c, makeCell(rows.rows[r][c]));
    }
}

} // namespace ui
