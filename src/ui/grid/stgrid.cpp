#include "ui/grid/stgrid.h"

#include "ui/grid/buffer_model.h"
#include "ui/grid/cell_text.h"
#include "ui/grid/grid_size.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace ui {

namespace {

bool holdsDate(const QVariant& value) {
  return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

// A date cell is edited as text in the form cells show it (day/month/
// Buddhist year, the time after it), not in the toolkit's date editor,
// which knows only the Gregorian year; the model reads the typed text back.
class DateTextDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (holdsDate(index.data(Qt::EditRole)))
      return new QLineEdit(parent);
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && holdsDate(value))
      line->setText(cellText(value));
    else
      QStyledItemDelegate::setEditorData(editor, index);
  }
};

} // namespace

StGrid::StGrid(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("stgrid"));
  keepTitleSize(this);
  setItemDelegate(new DateTextDelegate(this));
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
  emit totalsChanged();
}

} // namespace ui
