#include "ui/fields/form_area.h"

#include <QApplication>
#include <QScrollBar>

namespace ui {

FormArea::FormArea(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("formArea"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && widget() && widget()->isAncestorOf(now))
      ensureWidgetVisible(now, 8, 8);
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

} // namespace ui
