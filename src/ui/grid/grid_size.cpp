#include "ui/grid/grid_size.h"

#include "ui/text_widths.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace ui {

namespace {

// The grid property set by measureFromEnd().
const char* const FromEnd = "loanMeasureFromEnd";

// The rows a column's width is measured over: as many as the header's
// precision asks (every row for a negative one), from the top row shown
// on, or, where the grid has a current row, from half that many before it
// (a grid brought to its current row shows the rows around it, and a list
// that reads its rows a window at a time has read those); a grid with no
// current row that is measured from its end, its last rows.

QList<int> measuredRows(const QTableView* grid) {
  const QHeaderView* rows = grid->verticalHeader();
  const int count = rows->count();
  const int precision = grid->horizontalHeader()->resizeContentsPrecision();
  const int wanted = precision < 0 ? count : std::min(count, std::max(precision, 1));
  const QModelIndex current = grid->currentIndex();
  const int top = current.isValid()                        ? std::max(0, rows->visualIndex(current.row()) - wanted / 2)
                  : grid->property(FromEnd).toBool()       ? std::max(0, count - wanted)
                  : grid->isVisible()                      ? std::max(0, rows->visualIndexAt(0))
                                                           : 0;
  QList<int> measured;
  measured.reserve(wanted);
  for (int v = top; v < count && measured.size() < wanted; ++v)
    if (!rows->isSectionHidden(rows->logicalIndex(v)))
      measured << rows->logicalIndex(v);
  for (int v = top - 1; v >= 0 && measured.size() < wanted; --v)
    if (!rows->isSectionHidden(rows->logicalIndex(v)))
      measured << rows->logicalIndex(v);
  return measured;
}

// The width the grid's delegate gives the widest value of a column over
// the rows measured, as QTableView::sizeHintForColumn gives it. Laying out
// every cell costs most of a large list's opening, so a cell is only laid
// out when its text could be the widest: the sum of its characters'
// advances (which shaping only narrows, by kerning and joined marks) picks
// the few that come near the widest, their shaped widths pick the one.
int widestCell(const QTableView* grid, int column, const QList<int>& rows, QHash<QChar, int>& charWidths,
               TextWidths& textWidth) {
  const QAbstractItemModel* model = grid->model();
  const QFontMetrics metrics(grid->font());
  const int indicator = grid->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid);
  struct Cell {
    QModelIndex index;
    QString text;
    int extra = 0; // a check box's room beside the text
    int estimate = 0;
  };
  QList<Cell> cells;
  cells.reserve(rows.size());
  int hint = 0;
  int highest = 0;
  for (int row : rows) {
    const QModelIndex index = model->index(row, column, grid->rootIndex());
    if (index.data(Qt::FontRole).isValid() || index.data(Qt::DecorationRole).isValid()) {
      // A font or a picture of its own: laid out as the grid lays it out.
      hint = std::max(hint, grid->sizeHintForIndex(index).width());
      continue;
    }
    Cell cell{index, index.data(Qt::DisplayRole).toString()};
    if (index.data(Qt::CheckStateRole).isValid())
      cell.extra = indicator;
    cell.estimate = cell.extra;
    for (const QChar ch : std::as_const(cell.text)) {
      auto known = charWidths.constFind(ch);
      if (known == charWidths.constEnd())
        known = charWidths.insert(ch, metrics.horizontalAdvance(ch));
      cell.estimate += *known;
    }
    highest = std::max(highest, cell.estimate);
    cells << std::move(cell);
  }
  // Kerning and ligatures take a few pixels off a text, never a tenth of it.
  const int near = highest - std::max(8, highest / 10);
  const Cell* widest = nullptr;
  int widestWidth = -1;
  for (const Cell& cell : std::as_const(cells)) {
    if (cell.estimate < near)
      continue;
    const int width = textWidth(cell.text);
    if (width + cell.extra > widestWidth) {
      widestWidth = width + cell.extra;
      widest = &cell;
    }
  }
  if (widest)
    hint = std::max(hint, grid->sizeHintForIndex(widest->index).width());
  return grid->showGrid() ? hint + 1 : hint;
}

// Widens every shown column to the widest of its title and its values.
void fitColumns(QTableView* grid) {
  QHeaderView* header = grid->horizontalHeader();
  if (!grid->model())
    return;
  const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
  const QList<int> rows = measuredRows(grid);
  QHash<QChar, int> charWidths;
  TextWidths titleWidth(header->font());
  TextWidths cellWidth(grid->font());
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c))
      continue;
    const int title = titleWidth(grid->model()->headerData(c, Qt::Horizontal).toString()) + margin;
    const int wanted = std::max(title, widestCell(grid, c, rows, charWidths, cellWidth));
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

// The size of a grid's column titles. A header measures every title each
// time it is asked after any change of its rows or a column's width, so the
// size is kept for every header of the same titles, font and style; a
// header with pictures or fonts of its own in its titles is measured as it
// stands.
QSize titleSize(const QHeaderView* header) {
  // Qt's own measurement, even for a header that answers from here.
  const auto measure = [header] { return header->QHeaderView::sizeHint(); };
  const QAbstractItemModel* model = header->model();
  if (!model)
    return measure();
  QStringList key{header->font().key(), header->style()->name(), QString::number(int(header->orientation())),
                  QString::number(int(header->defaultAlignment())), QString::number(int(header->isSortIndicatorShown()))};
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c))
      continue;
    if (model->headerData(c, header->orientation(), Qt::DecorationRole).isValid() ||
        model->headerData(c, header->orientation(), Qt::FontRole).isValid())
      return measure();
    key << model->headerData(c, header->orientation()).toString();
  }
  // Grids live on the application's thread only.
  static QHash<QString, QSize> known;
  const QString joined = key.join(QChar(0x1F));
  auto size = known.constFind(joined);
  if (size == known.constEnd()) {
    if (known.size() >= 2000)
      known.clear();
    size = known.insert(joined, measure());
  }
  return *size;
}

// Column titles whose size comes from titleSize().
class TitleHeader : public QHeaderView {
public:
  using QHeaderView::QHeaderView;
  QSize sizeHint() const override { return titleSize(this); }
};

} // namespace

void keepTitleSize(QTableView* grid) {
  const QHeaderView* was = grid->horizontalHeader();
  auto* header = new TitleHeader(Qt::Horizontal, grid);
  // As a grid makes its own.
  header->setSectionsClickable(was->sectionsClickable());
  header->setHighlightSections(was->highlightSections());
  grid->setHorizontalHeader(header);
}

void measureFromEnd(QTableView* grid, bool fromEnd) { grid->setProperty(FromEnd, fromEnd ? QVariant(true) : QVariant()); }

void fitGrid(QTableView* grid, int rows) {
  QHeaderView* header = grid->horizontalHeader();
  const int headerHeight = header->isHidden() ? 0 : titleSize(header).height();
  fitColumns(grid);
  auto* fitter =
      dynamic_cast<ColumnFitter*>(grid->findChild<QObject*>(QStringLiteral("columnFitter"), Qt::FindDirectChildrenOnly));
  if (!fitter)
    fitter = new ColumnFitter(grid);
  fitter->follow(grid->model());
  // The window a grid opens in asks for the room its columns take, so the
  // grid scrolls sideways only where the screen cannot be that wide.
  grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  const int bar = grid->horizontalScrollBar()->sizeHint().height();
  grid->setMinimumHeight(headerHeight + rows * grid->verticalHeader()->defaultSectionSize() + bar +
                         2 * grid->frameWidth());
}

} // namespace ui
