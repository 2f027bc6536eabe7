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

// Scrolls the area to the list once the list has its place in the laid
// out form (the form's layout may still be pending when the list shows).
// The box with the cursor stays in view beside the list wherever the view
// can hold both.
void bringIntoView(const QPointer<QScrollArea>& area, const QPointer<QAbstractItemView>& list) {
  if (!area || !list || !list->isVisible() || !area->widget())
    return;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (!area || !list)
    return;
  QWidget* content = area->widget();
  QScrollBar* bar = area->verticalScrollBar();
  const int view = area->viewport()->height();
  const QRect listPlace(list->mapTo(content, QPoint()), list->size());
  // Not ensureWidgetVisible: for an item view that shows only its current
  // cell, or its top corner when it has none.
  if (listPlace.bottom() >= bar->value() + view)
    bar->setValue(listPlace.bottom() + 1 - view);
  if (listPlace.top() < bar->value())
    bar->setValue(listPlace.top());
  QWidget* box = QApplication::focusWidget();
  if (!box || !content->isAncestorOf(box))
    return;
  const QRect boxPlace(box->mapTo(content, QPoint()), box->size());
  if (listPlace.united(boxPlace).height() + 2 * Margin <= view) {
    area->ensureWidgetVisible(box, Margin, Margin);
    return;
  }
  // Both do not fit: the box at the edge of the view nearest the list,
  // where the rest of the view then holds the list's titles and a few rows;
  // otherwise the list alone.
  const bool below = listPlace.top() >= boxPlace.top();
  const int listSeen = below ? boxPlace.top() - Margin + view - listPlace.top()
                             : listPlace.bottom() - (boxPlace.bottom() + Margin - view);
  if (listSeen >= std::min(listPlace.height(), EnoughOfList))
    bar->setValue(below ? boxPlace.top() - Margin : boxPlace.bottom() + Margin - view);
}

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
  QTimer::singleShot(0, area, [area = QPointer<QScrollArea>(area), list = QPointer<QAbstractItemView>(list)] {
    bringIntoView(area, list);
  });
  return false;
}

} // namespace ui
