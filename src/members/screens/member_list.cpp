/*
 * Shows the rows of a buffer in a read-only table, through a BufferModel on the buffer and an
 * Order proxy that sorts it. Callers speak in buffer rows, and the methods translate to and from
 * list positions, so a row number keeps its meaning when the order changes. The buffer is held by
 * reference and has to outlive the list.
 */
#include "members/screens/member_list.h"

#include "ui/fields/field_behaviour.h"

#include <QHeaderView>

namespace members {

// The sorting layer, which also blanks zero amounts as they are displayed.
class MemberList::Order : public ui::StoredOrder {
public:
  Order(ui::BufferModel* model, QStringList blankWhenZero, QObject* parent)
      : StoredOrder(model, parent), m_buffer(model->buffer()), m_blank(std::move(blankWhenZero)) {}

  // No field must become an empty list, not a list holding one empty name.
  void setField(const QString& field) { orderBy(field.isEmpty() ? QStringList() : QStringList{field}); }
  [[nodiscard]] QString field() const { return fields().value(0); }

  QVariant data(const QModelIndex& index, int role) const override {
    const QVariant shown = StoredOrder::data(index, role);
    // Only the displayed text is blanked; other roles still give the stored value.
    if (role == Qt::DisplayRole) {
      auto* model = static_cast<ui::BufferModel*>(sourceModel());
      // The proxy's row is a place in the order, so it is mapped back before the buffer is read.
      const QModelIndex source = mapToSource(index);
      for (const QString& f : m_blank)
        if (model->columnOf(f) == source.column() && m_buffer.row(source.row()).decimal(f).isZero())
          return QString();
    }
    return shown;
  }

private:
  data::TableBuffer& m_buffer;
  QStringList m_blank;
};

MemberList::MemberList(data::TableBuffer& buffer, QList<ui::GridColumn> columns, int clickable,
                       QStringList blankWhenZero, QWidget* parent)
    : QTableView(parent), m_buffer(buffer), m_clickable(clickable) {
  for (ui::GridColumn& c : columns)
    c.readOnly = true;
  m_model = new ui::BufferModel(buffer, std::move(columns), this);
  m_model->setReadOnly(true);
  m_order = new Order(m_model, std::move(blankWhenZero), this);
  m_order->setField({});
  setModel(m_order);
  // Column 0 is hidden, so the first visible column has index 1.
  setColumnHidden(0, true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  verticalHeader()->setVisible(false);
  // Columns fit the values of the rows in sight, which the load reads, not every row's.
  horizontalHeader()->setResizeContentsPrecision(data::SightRows);
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // With two clickable columns, indexes 1 and 2 pick a row and 3 does not.
    if (index.column() - 1 < m_clickable)
      emit picked(m_order->mapToSource(index).row());
  });
}

void MemberList::refresh() {
  // The order finds its places again as the model is reset, and keeps itself.
  m_model->refresh();
}

void MemberList::setOrder(const QString& field) {
  // Remembered as a buffer row, since its position changes with the order.
  const int current = currentBufferRow();
  m_order->setField(field);
  setCurrentBufferRow(current);
}

QString MemberList::order() const { return m_order->field(); }

int MemberList::positionOn(const QString& field, const QString& text) {
  if (m_order->field() != field)
    m_order->setField(field);
  // The search needs the new order in place. An empty text gives the first row, or -1 in an empty
  // list.
  const int row = text.isEmpty() ? bufferRowAt(0) : m_order->firstBeginning(field, text);
  setCurrentBufferRow(row);
  return row;
}

int MemberList::currentBufferRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? m_order->mapToSource(i).row() : -1;
}

void MemberList::setCurrentBufferRow(int row) {
  if (row < 0 || row >= m_buffer.size()) {
    selectionModel()->clear();
    setCurrentIndex({});
    return;
  }
  // Uses column 1 because a hidden cell cannot be scrolled to.
  const QModelIndex i = m_order->mapFromSource(m_model->index(row, 1));
  setCurrentIndex(i);
  scrollTo(i);
}

int MemberList::bufferRowAt(int position) const {
  if (position < 0 || position >= m_order->rowCount())
    return -1;
  return m_order->mapToSource(m_order->index(position, 1)).row();
}

int MemberList::rowCount() const { return m_order->rowCount(); }

void MemberList::setTint(std::function<bool(int)> tinted) {
  m_model->setCellColour([tinted = std::move(tinted)](int row, const QString&) -> std::optional<QColor> {
    if (tinted && tinted(row))
      return ui::FocusColor;
    return std::nullopt;
  });
  // No data has changed, so the repaint must be asked for.
  viewport()->update();
}

} // namespace members
