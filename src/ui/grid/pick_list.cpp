/*
 * Shows a row buffer through a read-only BufferModel and reports clicks on its leading columns as
 * picks. The constructor wires the model, the cell colours and the click handler; setLoaded
 * changes the one value the colour callback compares rows with, so colours are worked out afresh
 * whenever the model is asked for them.
 */
#include "ui/grid/pick_list.h"

#include "ui/grid/empty_note.h"
#include "ui/grid/grid_size.h"

#include <QHeaderView>

namespace ui {

PickList::PickList(data::TableBuffer& rows, QList<GridColumn> columns, int pickColumns, int tinted, Tint tint,
                   QWidget* parent, std::optional<QColor> otherCells)
    : QTableView(parent), m_model(nullptr), m_tint(std::move(tint)) {
  setObjectName(QStringLiteral("Grid1"));
  keepTitleSize(this);
  // Collected here because columns is moved into the model below and cannot be read afterwards.
  QStringList tintedFields;
  for (int i = 0; i < columns.size() && i < tinted; ++i)
    tintedFields << columns[i].field;
  m_model = new BufferModel(rows, std::move(columns), this);
  m_model->setReadOnly(true);
  m_model->setCellColour([this, tintedFields, otherCells](int row, const QString& field) -> std::optional<QColor> {
    if (m_loaded.isEmpty())
      return std::nullopt;
    const data::Record& r = m_model->buffer().row(row);
    // Both sides are trimmed, as m_loaded is in setLoaded, so padding in the stored rid does not
    // hide the match.
    if (!tintedFields.contains(field) || r.text(QStringLiteral("rid")).trimmed() != m_loaded)
      return otherCells;
    return m_tint(r);
  });
  setModel(m_model);
  noteWhenEmpty(this);
  setColumnHidden(0, true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Columns fit the values of the rows read with the list, not every row's.
  horizontalHeader()->setResizeContentsPrecision(data::WindowRows);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QAbstractItemView::clicked, this, [this, pickColumns](const QModelIndex& index) {
    if (index.isValid() && index.column() >= 1 && index.column() <= pickColumns)
      emit picked(index.row());
  });
}

void PickList::refresh() { m_model->refresh(); }

void PickList::setLoaded(const QString& rid) {
  m_loaded = rid.trimmed();
  // The model's data has not changed and it sends no signal, so without this repaint the old row
  // would keep its tint on screen.
  viewport()->update();
}

QModelIndex PickList::cell(int bufferRow, int column) const { return m_model->index(bufferRow, column); }

QColor PickList::colourOf(int bufferRow, int column) const {
  return m_model->data(cell(bufferRow, column), Qt::BackgroundRole).value<QColor>();
}

} // namespace ui
