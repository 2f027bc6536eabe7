#include "ui/grid/grid_size.h"

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include <limits>

namespace ui {

namespace {

// The grid's own style options for its cells, reached as a subclass may.
struct ItemOption : QTableView {
  using QTableView::initViewItemOption;
};

// The width the grid's cells of a column ask for, as the grid itself
// measures a column before it is shown (every row, up to the header's
// precision), but each distinct look of a cell measured once: a grid of
// many rows repeats its values, and measuring a text is what costs.
int widestCell(QTableView* grid, int column) {
  grid->ensurePolished();
  const QAbstractItemModel* model = grid->model();
  const QHeaderView* rows = grid->verticalHeader();
  const int precision = grid->horizontalHeader()->resizeContentsPrecision();
  const int most = precision > 0 ? precision : std::numeric_limits<int>::max();
  QStyleOptionViewItem option;
  (grid->*(&ItemOption::initViewItemOption))(&option);
  QHash<QString, int> measured; // a cell's look → its width
  int widest = 0;
  int processed = 0;
  for (int r = 0; r < rows->count() && processed < most; ++r) {
    if (rows->isSectionHidden(r))
      continue;
    ++processed;
    const QModelIndex index = model->index(r, column);
    const QVariant font = index.data(Qt::FontRole);
    const QVariant check = index.data(Qt::CheckStateRole);
    // A picture or a size of its own makes a cell's width its own.
    const bool plain = !index.data(Qt::DecorationRole).isValid() && !index.data(Qt::SizeHintRole).isValid();
    const QString look = index.data(Qt::DisplayRole).toString() + QChar(0x1f) +
                         (font.isValid() ? font.value<QFont>().key() : QString()) + QChar(0x1f) +
                         (check.isValid() ? QString::number(check.toInt()) : QString());
    if (plain)
      if (const auto known = measured.constFind(look); known != measured.constEnd()) {
        widest = std::max(widest, *known);
        continue;
      }
    const int width = grid->itemDelegateForIndex(index)->sizeHint(option, index).width();
    if (plain)
      measured.insert(look, width);
    widest = std::max(widest, width);
  }
  return grid->showGrid() ? widest + 1 : widest;
}

// Widens every shown column to the widest of its title and its values.
void fitColumns(QTableView* grid) {
  QHeaderView* header = grid->horizontalHeader();
  if (!grid->model())
    return;
  const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c))
      continue;
    const int title =
        header->fontMetrics().horizontalAdvance(grid->model()->headerData(c, Qt::Horizontal).toString()) + margin;
    // Once shown, the grid's own measure (public on the base class) takes
    // the rows in view first.
    const int values = grid->isVisible() ? static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c)
                                         : widestCell(grid, c);
    const int wanted = std::max(title, values);
    if (header->sectionSize(c) < wanted)
      header->resizeSection(c, wanted);
  }
}

// Keeps a grid's columns as wide as the values its model brings later:
// every change of the rows widens them once, when the change is over.
class ColumnFitter : public QObject {
public:
  explicit ColumnFitter(QTableView* grid) : QObject(grid), m_grid(grid) {
    setObjectName(QStringLiteral("columnFitter"));
  }

  void follow(QAbstractItemModel* model) {
    if (model == m_model)
      return;
    if (m_model)
      m_model->disconnect(this);
    m_model = model;
    if (!model)
      return;
    // A reset gives every column the default width again: they are widened
    // at once, so a window measured before the event loop runs (as it
    // opens) measures them at their values' width.
    connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::now);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::later);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::later);
    connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::later);
  }

private:
  void now() {
    // A grid being destroyed resets its model once it is no grid any more.
    if (auto* grid = qobject_cast<QTableView*>(m_grid.data()))
      fitColumns(grid);
  }

  void later() {
    if (m_pending)
      return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
      m_pending = false;
      if (auto* grid = qobject_cast<QTableView*>(m_grid.data()))
        fitColumns(grid);
    });
  }

  // Held as an object: while the grid is destroyed it is no grid any more.
  QPointer<QObject> m_grid;
  QPointer<QAbstractItemModel> m_model;
  bool m_pending = false;
};

class TextSizes : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The font and the style stay for the grid's life; the check box is part of the cell's measure.
    const QString key = QString::number(index.column()) + QLatin1Char(':') +
                        index.data(Qt::CheckStateRole).toString() + QLatin1Char(':') +
                        index.data(Qt::DisplayRole).toString();
    if (const auto known = m_sizes.constFind(key); known != m_sizes.constEnd())
      return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(key, size);
    return size;
  }

private:
  mutable QHash<QString, QSize> m_sizes;
};

} // namespace

void measureTextsOnce(QTableView* grid) { grid->setItemDelegate(new TextSizes(grid)); }

void fitGrid(QTableView* grid, int rows) {
  QHeaderView* header = grid->horizontalHeader();
  fitColumns(grid);
  auto* fitter =
      dynamic_cast<ColumnFitter*>(grid->findChild<QObject*>(QStringLiteral("columnFitter"), Qt::FindDirectChildrenOnly));
  if (!fitter)
    fitter = new ColumnFitter(grid);
  fitter->follow(grid->model());
  // The window a grid opens in asks for the room its columns take, so the
  // grid scrolls sideways only where the screen cannot be that wide.
  grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
  const int bar = grid->horizontalScrollBar()->sizeHint().height();
  grid->setMinimumHeight(headerHeight + rows * grid->verticalHeader()->defaultSectionSize() + bar +
                         2 * grid->frameWidth());
}

} // namespace ui
