#include "ui/grid/side_list.h"

#include "ui/grid/cell_text.h"
#include "ui/grid/empty_note.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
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
  // Tab leaves the list, as it leaves a box, instead of stepping through its cells.
  list->setTabKeyNavigation(false);
  ui::fitGrid(list);
  noteWhenEmpty(list);
  list->setVisible(false);
  return list;
}

namespace {

// The list takes the width its columns need (the combo itself measures its
// first column only), up to `mostWidth`, the last column giving up what is
// beyond.
void widenToColumns(QTableView* list, int mostWidth) {
  list->resizeColumnsToContents();
  QHeaderView* header = list->horizontalHeader();
  const int around = list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
  const int last = header->count() - 1;
  if (last > 0 && header->length() + around > mostWidth)
    header->resizeSection(last, std::max(header->sectionSize(last) - (header->length() + around - mostWidth),
                                         header->sectionSizeHint(last) / 4));
  list->window()->setMinimumWidth(std::min(header->length() + around, mostWidth));
}

// Sizes a list in columns to its rows when it may drop down next (the combo
// box pressed or keyed, the list shown), once for all the changes made
// since. Sizing measures every cell, so sizing at each change would make a
// fill grow with the square of its rows, and a screen that fills its lists
// as it opens, or opens with the cursor in one, would pay for lists nobody
// drops down. A list sized as it shows keeps within the screen.
class ColumnSizer : public QObject {
public:
  ColumnSizer(QComboBox* combo, QTableView* list, int mostWidth)
      : QObject(list), m_list(list), m_mostWidth(mostWidth) {
    combo->installEventFilter(this);
    list->window()->installEventFilter(this);
  }

  void changed() {
    m_stale = true;
    if (m_list->isVisible() && sizeNow())
      keepOnScreen();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
      sizeNow();
      break;
    case QEvent::Show:
      if (sizeNow())
        keepOnScreen();
      break;
    default:
      break;
    }
    return false;
  }

private:
  bool sizeNow() {
    if (!m_stale)
      return false;
    m_stale = false;
    widenToColumns(m_list, m_mostWidth);
    return true;
  }

  // A list dropped down before it was sized grows to the right: it moves
  // back as far as the screen needs.
  void keepOnScreen() {
    QWidget* popup = m_list->window();
    const QScreen* screen = popup->screen();
    if (!screen)
      return;
    const QRect room = screen->availableGeometry();
    if (popup->geometry().right() > room.right())
      popup->move(std::max(room.left(), room.right() + 1 - popup->width()), popup->y());
  }

  QTableView* m_list;
  int m_mostWidth;
  bool m_stale = true;
};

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
  auto* sizer = new ColumnSizer(combo, list, mostWidth);
  const auto changed = [sizer] { sizer->changed(); };
  QObject::connect(model, &QAbstractItemModel::rowsInserted, sizer, changed);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, sizer, changed);
  QObject::connect(model, &QAbstractItemModel::dataChanged, sizer, changed);
  QObject::connect(model, &QAbstractItemModel::modelReset, sizer, changed);
}

namespace {

class PickByKeys : public QObject {
public:
  PickByKeys(QTableWidget* list, QWidget* box) : QObject(list), m_list(list), m_box(box) {
    list->installEventFilter(this);
    if (box)
      box->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress)
      return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (m_box && watched == m_box && key == Qt::Key_Down && m_list->isVisible() && m_list->rowCount() > 0) {
      if (m_list->currentRow() < 0)
        m_list->setCurrentCell(0, 0);
      m_list->setFocus(Qt::OtherFocusReason);
      return true;
    }
    if (watched == m_list && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentRow() >= 0) {
      emit m_list->cellClicked(m_list->currentRow(), std::max(0, m_list->currentColumn()));
      return true;
    }
    return false;
  }

private:
  QTableWidget* m_list;
  QWidget* m_box;
};

} // namespace

void pickByKeys(QTableWidget* list, QWidget* box) { new PickByKeys(list, box); }

void fillSideList(QTableWidget* list, const data::ResultTable& rows) {
  list->clearContents();
  list->setRowCount(int(rows.rows.size()));
  for (int r = 0; r < rows.rows.size(); ++r)
    for (int c = 0; c < list->columnCount() && c < rows.rows[r].size(); ++c) {
      list->setItem(r, c, makeCell(rows.rows[r][c]));
    }
}

} // namespace ui
