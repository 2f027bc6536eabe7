#include "ui/fields/date_guard.h"

#include "common/messages.h"
#include "common/prompter.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTimer>

namespace ui {

DateBoxGuard::DateBoxGuard(common::Prompter& prompter, QObject* parent) : QObject(parent), m_prompter(prompter) {
  qApp->installEventFilter(this);
}

DateBoxGuard::~DateBoxGuard() { qApp->removeEventFilter(this); }

bool DateBoxGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut)
    return false;
  auto* box = qobject_cast<DateEdit*>(watched);
  if (!box || box->isReadOnly() || !box->hasInvalidText() || m_refusing)
    return false;
  // A press on the screen's own frame, or a window taking the keyboard, leaves
  // no box: the refusal waits for the clerk's own leaving.
  if (!isClerkFocusChange(event))
    return false;
  m_refusing = box;
  // After the focus has moved: the message, then the cursor back in the box.
  QTimer::singleShot(0, this, [this, box = QPointer<DateEdit>(box)] {
    if (box)
      refuse(box);
    m_refusing = nullptr;
  });
  return false;
}

void DateBoxGuard::refuse(DateEdit* box) {
  m_prompter.stop(common::messages::NotADate.arg(fieldName(box)));
  if (!box->isVisible())
    return;
  box->activateWindow();
  putCursorBack(box);
}

namespace {

// Whether the box is a date box left without a date; if so, the prompter
// says `message` with the box's name and the cursor goes into it.
bool refusedEmpty(QWidget* box, common::Prompter& prompter, const QString& message) {
  auto* date = qobject_cast<DateEdit*>(box);
  if (!date || date->date().isValid())
    return false;
  prompter.stop(message.arg(fieldName(box)), common::messages::CheckTitle);
  if (box->isVisible())
    putCursorBack(box);
  return true;
}

} // namespace

bool dateForNumber(QWidget* box, common::Prompter& prompter) {
  return !refusedEmpty(box, prompter, common::messages::DateForNumber);
}

bool datesEntered(const QList<QWidget*>& boxes, common::Prompter& prompter) {
  for (QWidget* box : boxes)
    if (refusedEmpty(box, prompter, common::messages::DateNotEntered))
      return false;
  return true;
}

QString fieldName(const QWidget* box) {
  for (const QLabel* label : box->window()->findChildren<QLabel*>())
    if (label->buddy() == box) {
      QString text = label->text().trimmed();
      text.remove(QLatin1Char('&'));
      while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
      if (!text.trimmed().isEmpty())
        return text.trimmed();
    }
  return box->objectName();
}

} // namespace ui
