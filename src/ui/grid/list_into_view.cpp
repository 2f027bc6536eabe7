#include "ui/grid/list_into_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace ui {

ListsIntoView::ListsIntoView(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ListsIntoView::~ListsIntoView() { qApp->removeEventFilter(this); }

bool ListsIntoView::eventFilter(QObject* watched, QEvent* event) {
  // ShowToParent: shown by the screen itself, not because its window opened.
  if (event->type() != QEvent::ShowToParent)
    return false;
  auto* list = qobject_cast<QAbstractItemView*>(watched);
  if (!list || list->isWindow() || !list->window()->isVisible())
    return false;
  QScrollArea* area = nullptr;
  for (QWidget* w = list->parentWidget(); w && !area; w = w->parentWidget())
    area = qobject_cast<QScrollArea*>(w);
  if (!area || !area->widget() || !area->widget()->isAncestorOf(list))
    return false;
  // Once the list has its place in the laid out form.
  QTimer::singleShot(0, area, [area = QPointer<QScrollArea>(area), list = QPointer<QAbstractItemView>(list)] {
    if (area && list && list->isVisible())
      area->ensureWidgetVisible(list, 0, 0);
  });
  return false;
}

} // namespace ui
