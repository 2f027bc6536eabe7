#include "ui/fields/form_area.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Pixels kept between a control scrolled into sight and the edge of the view.
constexpr int Margin = 8;
// The most rows a list in the band shows before it scrolls.
constexpr int MostBandRows = 8;
// Marks a list of the band whose rows the band follows.
const char* const Fitted = "loanBandFitted";

bool showsAnything(const QWidget* band) {
  for (const QObject* o : band->children())
    if (const auto* w = qobject_cast<const QWidget*>(o); w && !w->isHidden())
      return true;
  return false;
}

// The height a list needs to show its titles and `rows` rows, with room
// for a sideways scroll bar.
int heightForRows(const QAbstractItemView* list, int rows) {
  int height = 2 * list->frameWidth() + list->horizontalScrollBar()->sizeHint().height();
  if (const auto* table = qobject_cast<const QTableView*>(list)) {
    if (!table->horizontalHeader()->isHidden())
      height += table->horizontalHeader()->sizeHint().height();
    return height + rows * table->verticalHeader()->defaultSectionSize();
  }
  return height + rows * std::max(1, list->sizeHintForRow(0));
}

} // namespace

FormArea::FormArea(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("formArea"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && widget() && widget()->isAncestorOf(now) && !m_placing)
      focusEntered(now);
  });
  // The clerk scrolling back up gives up the room held below the content.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (m_held > 0 && !m_placing)
      keepTop(value);
    // The band's edge follows the boxes that scroll under it.
    if (m_band && !m_placing && (m_bandTop > 0 || m_bandBottom > 0))
      placeBand(false);
  });
}

QSize FormArea::sizeHint() const {
  if (!widget())
    return QScrollArea::sizeHint();
  const int frame = 2 * frameWidth();
  // Room for the vertical scroll bar, which appears when the window is too
  // low for the content: it must not push the content into a sideways scroll.
  const int bar = verticalScrollBar()->sizeHint().width();
  return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(frame + bar, frame);
}

QSize FormArea::minimumSizeHint() const {
  // Small enough for any screen: whatever does not fit scrolls.
  const int bar = verticalScrollBar()->sizeHint().width();
  return {bar * 8, bar * 4};
}

QBoxLayout* FormArea::pickLists() {
  if (!m_band) {
    m_band = new QWidget(this);
    m_band->setObjectName(QStringLiteral("pickLists"));
    m_band->setAutoFillBackground(true);
    m_bandRow = new QHBoxLayout(m_band);
    m_bandRow->setContentsMargins(0, 2, 0, 2);
    m_band->installEventFilter(this);
    // Never hidden itself, so that a list the screen shows is shown at once;
    // it takes room only while a list in it is shown.
    m_band->setGeometry(0, 0, 0, 0);
  }
  return m_bandRow;
}

QWidget* FormArea::focusedBox() const {
  QWidget* focused = QApplication::focusWidget();
  return focused && widget() && widget()->isAncestorOf(focused) ? focused : nullptr;
}

void FormArea::focusEntered(QWidget* now) {
  // What entering the box changed in the content (a list shown, another
  // hidden) is laid out first, the box staying where it was clicked.
  holdStill(now);
  bringIntoSight(now);
}

void FormArea::bringIntoSight(QWidget* box) {
  // The scroll area brings only the text cursor's line into sight, which
  // leaves the rest of a box, or of a memo, past the view's edge or under
  // the band's. Again after a scroll that moved the band's edge.
  QScrollBar* bar = verticalScrollBar();
  for (int pass = 0; pass < 3; ++pass) {
    const QRect seen = viewport()->rect();
    const QRect place(box->mapTo(viewport(), QPoint()), box->size());
    if (seen.contains(place))
      return;
    if (place.height() + 2 * Margin > seen.height()) {
      ensureWidgetVisible(box, Margin, Margin); // taller than the view: its cursor's line
      return;
    }
    const int value = bar->value();
    ensureWidgetVisible(box, Margin, Margin); // sideways as the scroll area does
    if (place.top() < seen.top())
      bar->setValue(value + place.top() - Margin);
    else if (place.bottom() > seen.bottom())
      bar->setValue(value + place.bottom() - seen.bottom() + Margin);
  }
}

void FormArea::holdStill(QWidget* anchor) {
  const int seenAt = anchor ? anchor->mapTo(viewport(), QPoint()).y() : 0;
  const int value = verticalScrollBar()->value();
  if (QLayout* layout = widget()->layout())
    layout->activate();
  // Twice: the height held may itself move what lies below a stretch.
  for (int pass = 0; pass < 2; ++pass)
    keepTop(anchor ? anchor->mapTo(widget(), QPoint()).y() - seenAt : value);
}

void FormArea::keepTop(int top, int atLeast) {
  const bool placing = std::exchange(m_placing, true);
  const int natural = widget()->minimumSizeHint().height();
  const int needed = std::max(std::max(0, top) + viewport()->height(), atLeast);
  m_held = needed > natural ? needed : 0;
  if (widget()->minimumHeight() != m_held)
    widget()->setMinimumHeight(m_held);
  // Brings the scroll bars to the content's height at once.
  setWidgetResizable(true);
  verticalScrollBar()->setValue(top);
  m_placing = placing;
}

void FormArea::fitBandLists(int most) {
  for (QAbstractItemView* list : m_band->findChildren<QAbstractItemView*>()) {
    // A list's headers are its own.
    if (!list->model() || qobject_cast<QHeaderView*>(list))
      continue;
    if (!list->property(Fitted).toBool()) {
      // Rows that come or go while the list is shown change its height: at
      // once as rows are filled in, so that a row is where it is seen
      // before the next event; later as rows go, which they also do while
      // the list itself is being destroyed.
      list->setProperty(Fitted, true);
      list->viewport()->installEventFilter(this);
      const auto later = [this] { QTimer::singleShot(0, this, [this] { placeBand(); }); };
      connect(list->model(), &QAbstractItemModel::rowsInserted, this, [this] { placeBand(); });
      connect(list->model(), &QAbstractItemModel::rowsRemoved, this, later);
      connect(list->model(), &QAbstractItemModel::modelReset, this, later);
    }
    const int rows = std::clamp(list->model()->rowCount(), 1, MostBandRows);
    const int height = std::max(heightForRows(list, 1), std::min(heightForRows(list, rows), most));
    if (list->minimumHeight() != height || list->maximumHeight() != height)
      list->setFixedHeight(height);
  }
  m_bandRow->activate();
}

void FormArea::placeBand(bool followCursor) {
  if (!m_band || m_placing)
    return;
  // Setting the view's margins resizes the view, which asks for the band
  // again: that asks once more after this placing, not in its middle.
  if (m_bandPlacing) {
    m_placeAgain = true;
    return;
  }
  m_bandPlacing = true;
  for (int pass = 0; pass < 3; ++pass) {
    m_placeAgain = false;
    placeBandOnce(followCursor && pass == 0);
    if (!m_placeAgain)
      break;
  }
  m_bandPlacing = false;
  // The band moved to the other edge, or grew, over the box with the
  // cursor: it comes into sight, once the band has its place.
  if (QWidget* box = focusedBox(); box && followCursor && showsAnything(m_band))
    bringIntoSight(box);
}

void FormArea::placeBandOnce(bool followCursor) {
  const bool shown = showsAnything(m_band);
  const QRect full = viewport()->geometry().adjusted(0, -m_bandTop, 0, m_bandBottom);
  // Only the height its rows need, and never more than half the view.
  fitBandLists(full.height() / 2 - m_bandRow->contentsMargins().top() - m_bandRow->contentsMargins().bottom());
  const int height = shown ? std::min(m_band->sizeHint().height(), full.height() / 2) : 0;
  bool atTop = m_bandTop > 0;
  if (QWidget* box = focusedBox(); box && height > 0 && followCursor) {
    // Over the edge of the view farther from the box with the cursor.
    const int middle = box->mapTo(this, QPoint(0, box->height() / 2)).y() - full.top();
    atTop = middle > full.height() / 2;
  }
  // The view ends where no box is cut: a box its edge would cross goes
  // wholly out of sight, so that a click where a box is seen lands in it.
  const int room = height > 0 ? clearOfBoxes(height, atTop, full) : 0;
  const int top = atTop ? room : 0;
  const int bottom = atTop ? 0 : room;
  if (top != m_bandTop || bottom != m_bandBottom) {
    const int value = verticalScrollBar()->value() + (top - m_bandTop);
    // The content keeps its height as the view gives the band room: a
    // content stretched to the view would otherwise share out the lost
    // height and move its boxes.
    const int contentHeight = widget()->height();
    m_bandTop = top;
    m_bandBottom = bottom;
    setViewportMargins(0, top, 0, bottom);
    keepTop(value, contentHeight);
  }
  if (height > 0) {
    m_band->setGeometry(full.left(), top > 0 ? full.top() : full.bottom() + 1 - height, full.width(), height);
    m_band->raise();
  } else {
    m_band->setGeometry(full.left(), full.bottom() + 1, full.width(), 0);
  }
}

int FormArea::clearOfBoxes(int height, bool atTop, const QRect& full) const {
  // Where each box the clerk clicks stands, in the rows of `full`.
  QList<std::pair<int, int>> spans;
  for (QWidget* box : widget()->findChildren<QWidget*>()) {
    // A grid, or a memo taller than a quarter of the view, cut by the edge
    // still takes a click where it shows.
    const bool memo = qobject_cast<QPlainTextEdit*>(box) && box->height() <= full.height() / 4;
    if (!(memo || qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractButton*>(box) ||
          qobject_cast<QAbstractSpinBox*>(box)) ||
        qobject_cast<QComboBox*>(box->parentWidget()) || !box->isVisible())
      continue;
    const int y = box->mapTo(this, QPoint()).y() - full.top();
    spans.append({y, y + box->height()});
  }
  int room = height;
  // The most the band takes, whatever it has to cover: never the box with the cursor.
  int most = std::max(height, full.height() * 3 / 4);
  if (QWidget* box = focusedBox()) {
    const int y = box->mapTo(this, QPoint()).y() - full.top();
    if (atTop && y >= height)
      most = std::min(most, y);
    else if (!atTop && y + box->height() <= full.height() - height)
      most = std::min(most, full.height() - y - box->height());
  }
  for (bool moved = true; moved;) {
    moved = false;
    const int edge = atTop ? room : full.height() - room;
    for (const auto& [from, to] : spans)
      if (from < edge && edge < to) {
        const int wanted = atTop ? to : full.height() - from;
        if (wanted > room && wanted <= most) {
          room = wanted;
          moved = true;
        }
      }
  }
  return room;
}

bool FormArea::eventFilter(QObject* watched, QEvent* event) {
  if (m_band && watched == m_band && event->type() == QEvent::LayoutRequest) {
    m_bandRow->activate();
    placeBand();
  } else if (m_band && event->type() == QEvent::Wheel && (watched == m_band || m_band->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
    // The wheel over a list with nothing to scroll that way, or over the
    // band between its lists, scrolls the form.
    const auto* list = qobject_cast<QAbstractItemView*>(static_cast<QWidget*>(watched)->parentWidget());
    const QScrollBar* rows = list ? list->verticalScrollBar() : nullptr;
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (!rows || (delta > 0 && rows->value() == rows->minimum()) || (delta < 0 && rows->value() == rows->maximum())) {
      QCoreApplication::sendEvent(verticalScrollBar(), event);
      return true;
    }
  } else if (widget() && watched == widget() && event->type() == QEvent::LayoutRequest && !m_placing) {
    // The content changed (a list shown or hidden, a row added): the box
    // with the cursor, or the top of the view, stays where the clerk sees it.
    holdStill(focusedBox());
  }
  return QScrollArea::eventFilter(watched, event);
}

void FormArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  placeBand();
}

FormPage formPage(QWidget* content) {
  auto* page = new QWidget;
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* form = new FormArea(page);
  form->setWidget(content);
  column->addWidget(form, 1);
  auto* bar = new QHBoxLayout;
  column->addLayout(bar);
  return {page, form, bar};
}

FormArea* formAreaOf(const QWidget* control) {
  for (QWidget* p = control ? control->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* area = qobject_cast<FormArea*>(p))
      return area;
  return nullptr;
}

} // namespace ui
