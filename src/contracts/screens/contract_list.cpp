/*
 * Shows the contract buffer through two layers, a BufferModel over the rows and an ordering model
 * above it. Callers speak in buffer rows while the view's own indexes are rows of the present
 * order, so positions are mapped between the two on the way in and out. Picking and moving are
 * separate signals: a click on one of the leading columns emits picked, while a change of the
 * current row, by mouse, key or the move methods, emits currentMoved.
 */
#include "contracts/screens/contract_list.h"

#include "ui/grid/cell_editor.h"
#include "ui/grid/empty_note.h"
#include "ui/grid/grid_size.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

namespace contracts {

namespace {

const QColor PaidOff{200, 255, 200};
const QColor NotPaidOff{255, 200, 200};
constexpr int PickColumns = 10;
constexpr int TintedColumns = 6;

} // namespace

// Orders the list by a field of the contracts, shown in the list or not.
class ContractList::FieldOrder : public ui::StoredOrder {
public:
  using StoredOrder::StoredOrder;
};

ContractList::ContractList(data::TableBuffer& contracts, QList<ui::GridColumn> columns, QWidget* parent)
    : QTableView(parent), m_model(nullptr), m_order(nullptr) {
  setObjectName(QStringLiteral("Grid1"));
  ui::keepTitleSize(this);
  // Collected before std::move hands the columns to the model and leaves the list unusable. The
  // double bound lets a list of fewer than six columns through.
  QStringList tinted;
  for (int i = 0; i < columns.size() && i < TintedColumns; ++i)
    tinted << columns[i].field;
  m_model = new ui::BufferModel(contracts, std::move(columns), this);
  m_model->setReadOnly(true);
  m_model->setCellColour([this, tinted](int row, const QString& field) -> std::optional<QColor> {
    // Without the empty test, a row with a blank record number would match when nothing is picked.
    if (m_picked.isEmpty() || !tinted.contains(field))
      return std::nullopt;
    const data::Record& r = m_model->buffer().row(row);
    if (r.text(QStringLiteral("rid")).trimmed() != m_picked)
      return std::nullopt;
    return m_plain || r.logical(QStringLiteral("finish_flag")) ? PaidOff : NotPaidOff;
  });
  m_order = new FieldOrder(m_model, this);
  setModel(m_order);
  ui::noteWhenEmpty(this);
  setColumnHidden(0, true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Columns fit the values of the rows in sight, which the load reads, not every row's.
  horizontalHeader()->setResizeContentsPrecision(data::SightRows);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (!index.isValid())
      return;
    const int row = m_order->mapToSource(index).row();
    if (index.column() >= 1 && index.column() <= PickColumns)
      emit picked(row);
  });
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would listen to the wrong object.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    emit currentMoved(current.isValid() ? m_order->mapToSource(current).row() : -1);
  });
}

void ContractList::takeTyping() {
  new ui::CellEditor(this);
  m_model->setReadOnly(false);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
}

void ContractList::refresh(data::TableBuffer::Sight sight) {
  ui::measureFromEnd(this, sight == data::TableBuffer::Sight::Last);
  m_model->refresh();
  ui::measureFromEnd(this, false);
}

void ContractList::setPicked(const QString& rid, bool plain) {
  m_picked = rid.trimmed();
  m_plain = plain;
  viewport()->update();
}

int ContractList::currentRow() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? m_order->mapToSource(current).row() : -1;
}

QModelIndex ContractList::cell(int bufferRow, int column) const {
  return m_order->mapFromSource(m_model->index(bufferRow, column));
}

void ContractList::setCurrentRow(int bufferRow) {
  // A row out of range clears the current cell, so listeners of currentMoved receive -1 if a row
  // was current before.
  if (bufferRow < 0 || bufferRow >= m_model->rowCount()) {
    setCurrentIndex({});
    return;
  }
  setCurrentIndex(cell(bufferRow, 1));
}

void ContractList::orderBy(const QString& field) {
  const int row = currentRow();
  // A field that the schema lacks is treated like an empty one: the buffer's own order returns.
  m_order->orderBy(field.isEmpty() || !m_model->buffer().schema().field(field) ? QStringList() : QStringList{field});
  if (row >= 0)
    scrollTo(cell(row, 1));
}

int ContractList::firstBeginning(const QString& field, const QString& text) const {
  return m_order->firstBeginning(field, text);
}

void ContractList::moveTo(int proxyRow) {
  if (m_order->rowCount() == 0)
    return;
  // The empty list is turned away first because std::clamp needs its lower bound not above the
  // upper. With three rows, moving on from row 2 asks for 3 and stays on 2.
  proxyRow = std::clamp(proxyRow, 0, m_order->rowCount() - 1);
  setCurrentIndex(m_order->index(proxyRow, 1));
}

void ContractList::moveFirst() { moveTo(0); }
void ContractList::movePrevious() { moveTo(currentIndex().isValid() ? currentIndex().row() - 1 : 0); }
void ContractList::moveNext() { moveTo(currentIndex().isValid() ? currentIndex().row() + 1 : 0); }
void ContractList::moveLast() { moveTo(m_order->rowCount() - 1); }

} // namespace contracts
