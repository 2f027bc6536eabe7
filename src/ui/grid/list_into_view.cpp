#include "ui/grid/list_into_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace ui {

ListsIntoView::ListsIntoView(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ListsIntoView::~ListsIntoView() { qApp->removeEventFilter(this); }

namespace {

const char* const ShownAt = "loanShownAt";
// A screen lays out its lists while it opens; only what it shows later is
// the clerk's doing.
constexpr qint64 OpeningMs = 500;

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
  // Once the list has its place in the laid out form.
  QTimer::singleShot(0, area, [area = QPointer<QScrollArea>(area), list = QPointer<QAbstractItemView>(list)] {
    if (area && list && list->isVisible())
      area->ensureWidgetVisible(list, 0, 0);
  });
  return false;
}

} // namespace ui
