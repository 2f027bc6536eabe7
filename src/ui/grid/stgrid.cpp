/*
 * Keeps two running totals in step with a buffer model. setBufferModel connects the model's change
 * signals to refreshTotals, which sums the whole buffer afresh and then tells listeners. Setting
 * cfieldtosum or cfieldtosum1 recomputes nothing by itself; the next refresh picks the name up.
 */
#include "ui/grid/stgrid.h"

#include "ui/grid/buffer_model.h"
#include "ui/grid/cell_editor.h"
#include "ui/grid/grid_size.h"

#include <QHeaderView>

namespace ui {

StGrid::StGrid(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("stgrid"));
  keepTitleSize(this);
  new CellEditor(this);
  // Columns fit the values of the rows in sight, not every row's: a schedule's
  // rows are read as they come into sight.
  horizontalHeader()->setResizeContentsPrecision(data::SightRows);
}

void StGrid::setBufferModel(BufferModel* model) {
  m_model = model;
  setModel(model);
  connect(model, &QAbstractItemModel::modelReset, this, &StGrid::refreshTotals);
  connect(model, &QAbstractItemModel::dataChanged, this, &StGrid::refreshTotals);
  connect(model, &QAbstractItemModel::rowsInserted, this, &StGrid::refreshTotals);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &StGrid::refreshTotals);
  fitGrid(this);
  // The signals tell only of later changes, so rows already in the model are totalled here.
  refreshTotals();
}

void StGrid::refreshTotals() {
  common::Decimal sum, sum1;
  if (m_model) {
    const data::TableBuffer& b = m_model->buffer();
    for (int i = 0; i < b.size(); ++i) {
      if (b.isDeleted(i))
        continue;
      if (!cfieldtosum.isEmpty())
        sum += b.row(i).decimal(cfieldtosum);
      if (!cfieldtosum1.isEmpty())
        sum1 += b.row(i).decimal(cfieldtosum1);
    }
  }
  m_sum = sum;
  m_sum1 = sum1;
  // Sent after both sums are stored, and even when neither changed, so a listener reads a matching
  // pair.
  emit totalsChanged();
}

} // namespace ui
