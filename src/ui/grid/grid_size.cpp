#include "ui/grid/grid_size.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace ui {

void fitGrid(QTableView* grid, int rows) {
  QHeaderView* header = grid->horizontalHeader();
  const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin) + 4;
  if (grid->model())
    for (int c = 0; c < header->count(); ++c) {
      const int title = header->fontMetrics().horizontalAdvance(
                            grid->model()->headerData(c, Qt::Horizontal).toString()) + margin;
      if (!header->isSectionHidden(c) && header->sectionSize(c) < title)
        header->resizeSection(c, title);
    }
  const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
  const int bar = grid->horizontalScrollBar()->sizeHint().height();
  grid->setMinimumHeight(headerHeight + rows * grid->verticalHeader()->defaultSectionSize() + bar +
                         2 * grid->frameWidth());
}

} // namespace ui
