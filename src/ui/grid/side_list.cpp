#include "ui/grid/side_list.h"

#include "ui/grid/cell_text.h"
#include "ui/grid/empty_note.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScopeGuard>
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

namespace {

// The properties by which a list in columns keeps its widest width and
// knows that a filling is under way.
const char* const MostWidth = "loanListMostWidth";
const char* const Filling = "loanListFilling";

// The list takes the width its columns need (the combo itself measures its
// first column only), up to its widest width, the last column giving up
// what is beyond.
void widenToColumns(QTableView* list) {
  const int mostWidth = list->property(MostWidth).toInt();
  list->resizeColumnsToContents();
  QHeaderView* header = list->horizontalHeader();
  const int around = list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
  const int last = header->count() - 1;
  if (last > 0 && header->length() + around > mostWidth)
    header->resizeSection(last, std::max(header->sectionSize(last) - (header->length() + around - mostWidth),
                                         header->sectionSizeHint(last) / 4));
  list->window()->setMinimumWidth(std::min(header->length() + around, mostWidth));
}

} // namespace

void listInColumns(QComboBox* combo, const QStringList& captions, int mostWidth) {
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  model->setColumnCount(int(captions.size()));
  model->setHorizontalHeaderLabels(captions);
  auto* list = new QTableView;
  combo->setView(list);
  setUpList(list);
  list->horizontalHeader()->setStretchLastSection(true);
  ui::fitGrid(list);
  list->setProperty(MostWidth, mostWidth);
  // Sized again at each change the screen makes on its own; a filling sizes
  // it once at its end (fillInColumns), since measuring every row at every
  // cell would make a fill grow with the square of its rows.
  const auto widen = [list] {
    if (!list->property(Filling).toBool())
      widenToColumns(list);
  };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, list, widen);
  QObject::connect(model, &QAbstractItemModel::dataChanged, list, widen);
  QObject::connect(model, &QAbstractItemModel::modelReset, list, widen);
  widenToColumns(list);
}

void fillInColumns(QComboBox* combo, const std::function<void()>& fill) {
  auto* list = qobject_cast<QTableView*>(combo->view());
  if (!list || !list->property(MostWidth).isValid()) {
    fill();
    return;
  }
  const bool outer = list->property(Filling).toBool();
  list->setProperty(Filling, true);
  {
    const auto restore = qScopeGuard([&] { list->setProperty(Filling, outer); });
    fill();
  }
  if (!outer)
    widenToColumns(list);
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
