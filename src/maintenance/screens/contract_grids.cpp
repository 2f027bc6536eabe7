/*
 * Puts a contract's child rows into a table view and switches that view between locked and open
 * for typing. makeChildGrid() joins columns, model and view and returns the pair locked;
 * setChildGridOpen() later changes the model's flag and the view's edit triggers together.
 */
#include "maintenance/screens/contract_grids.h"

#include "ui/grid/grid_size.h"

#include <QHeaderView>

namespace maintenance {

ChildGrid makeChildGrid(const QString& name, data::TableBuffer& buffer, const QStringList& fields,
                        const QStringList& keys, bool withMarks, QWidget* parent,
                        const QHash<QString, QString>& headings) {
  QList<ui::GridColumn> columns;
  for (const QString& f : fields)
    columns << ui::GridColumn{f, headings.value(f, f.left(1).toUpper() + f.mid(1)), keys.contains(f)};
  ChildGrid grid;
  grid.view = new QTableView(parent);
  grid.view->setObjectName(name);
  ui::keepTitleSize(grid.view);
  grid.model = new ui::BufferModel(buffer, columns, grid.view);
  grid.model->setReadOnly(true);
  grid.view->setModel(grid.model);
  // Has to follow setModel(): without a model the header has no sections and ignores the call.
  grid.view->setColumnHidden(0, !withMarks);
  grid.view->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui::fitGrid(grid.view);
  return grid;
}

void setChildGridOpen(ChildGrid& grid, bool open) {
  grid.model->setReadOnly(!open);
  grid.view->setEditTriggers(open ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

} // namespace maintenance
