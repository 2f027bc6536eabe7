#include "ui/grid/list_into_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace ui {

ListsIntoView::ListsIntoView(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ListsIntoView::~ListsIntoView() { qApp->removeEventFilter(this); }

namespace {

const char* const ShownAt = "loanShownAt";
// A screen lays out its lists while it opens; only what it shows later is
// the clerk's doing.
constexpr qint64 OpeningMs = 500;
// Pixels kept between the box with the cursor and the edge of the view.
constexpr int Margin = 8;
// Pixels of a list that show its titles and a few rows.
constexpr int EnoughOfList = 100;

} // namespace

bool ListsIntoView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* area = qobject_cast<QScrollArea*>(watched))
      area->setProperty(ShownAt, QDateTime::currentMSecsSinceEpoch());
    return false;
  }
  // ShowToParent: shown by the screen itself, not because its window opened.
  if (event->type() != QEvent::ShowToParent)
    return false;
  auto* list = qobject_cast<QAbstractItemView*>(watched);
  if (!list || list->isWindow())
    return false;
  QScrollArea* area = nullptr;
  for (QWidget* w = list->parentWidget(); w && !area; w = w->parentWidget())
    area = qobject_cast<QScrollArea*>(w);
  if (!area || !area->isVisible() || !area->widget() || !area->widget()->isAncestorOf(list))
    return false;
  const QVariant shown = area->property(ShownAt);
  if (!shown.isValid() || QDateTime::currentMSecsSinceEpoch() - shown.toLongLong() < OpeningMs)
    return false;
  // Once the list has its place in the laid out form (the form's layout
  // may still be pending when the timer fires). The box with the cursor
  // stays in view beside it wherever the view can hold both.
  QTimer::singleShot(0, area, [area = QPointer<QScrollArea>(area), list = QPointer<QAbstractItemView>(list)] {
    if (!area || !list || !list->isVisible())
      return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!area || !list)
      return;
    area->ensureWidgetVisible(list, 0, 0);
    QWidget* content = area->widget();
    QWidget* box = QApplication::focusWidget();
    if (!box || !content || !content->isAncestorOf(box))
      return;
    const QRect listPlace(list->mapTo(content, QPoint()), list->size());
    const QRect boxPlace(box->mapTo(content, QPoint()), box->size());
    if (listPlace.united(boxPlace).height() + 2 * Margin <= area->viewport()->height()) {
      area->ensureWidgetVisible(box, Margin, Margin);
      return;
    }
    // Both do not fit: the box at the edge of the view nearest the list,
    // where the rest of the view then holds the list's titles and a few
    // rows; otherwise the list alone.
    const int view = area->viewport()->height();
    const bool below = listPlace.top() >= boxPlace.top();
    const int listSeen = below ? boxPlace.top() - Margin + view - listPlace.top()
                               : listPlace.bottom() - (boxPlace.bottom() + Margin - view);
    if (listSeen >= std::min(listPlace.height(), EnoughOfList))
      area->verticalScrollBar()->setValue(below ? boxPlace.top() - Margin : boxPlace.bottom() + Margin - view);
  });
  return false;
}

} // namespace ui
