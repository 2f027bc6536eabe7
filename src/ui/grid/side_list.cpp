#include "ui/grid/side_list.h"

#include "ui/grid/cell_text.h"
#include "ui/grid/empty_note.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableWidget>

#include <algorithm>

#include "ui/grid/grid_size.h"

namespace ui {

namespace {

// What every display-only list of rows shares: whole rows picked one at a
// time, no editing, no row numbers.
void setUpList(QTableView* list) {
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->verticalHeader()->setVisible(false);
}

} // namespace

QTableWidget* makeSideList(const QString& name, const QStringList& captions, QWidget* parent) {
  auto* list = new QTableWidget(0, int(captions.size()), parent);
  list->setObjectName(name);
  list->setHorizontalHeaderLabels(captions);
  setUpList(list);
  ui::fitGrid(list);
  noteWhenEmpty(list);
  list->setVisible(false);
  return list;
}

void listInColumns(QComboBox* combo, const QStringList& captions, int mostWidth) {
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  model->setColumnCount(int(captions.size()));
  model->setHorizontalHeaderLabels(captions);
  auto* list = new QTableView;
  combo->setView(list);
  setUpList(list);
  list->horizontalHeader()->setStretchLastSection(true);
  ui::fitGrid(list);
  // The box is as wide as its codes; its list takes the width its columns
  // need (the combo itself measures its first column only), up to
  // mostWidth, the last column giving up what is beyond.
  const auto widen = [list, mostWidth] {
    list->resizeColumnsToContents();
    QHeaderView* header = list->horizontalHeader();
    const int around = list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
    const int last = header->count() - 1;
    if (last > 0 && header->length() + around > mostWidth)
      header->resizeSection(last, std::max(header->sectionSize(last) - (header->length() + around - mostWidth),
                                           header->sectionSizeHint(last) / 4));
    list->window()->setMinimumWidth(std::min(header->length() + around, mostWidth));
  };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, list, widen);
  QObject::connect(model, &QAbstractItemModel::dataChanged, list, widen);
  QObject::connect(model, &QAbstractItemModel::modelReset, list, widen);
  widen();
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
