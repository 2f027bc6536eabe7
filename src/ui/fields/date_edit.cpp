#include "ui/fields/date_edit.h"

#include "common/thai_calendar.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_date = parse(text);
    m_invalid = !text.trimmed().isEmpty() && !m_date.isValid();
  });
}

QDate DateEdit::parse(const QString& text) { return common::parseTypedDate(text); }

void DateEdit::setDate(const QDate& date) {
  m_date = date;
  m_invalid = false;
  if (hasFocus()) {
    setText(common::typedDate(date));
    selectAll();
  } else
    showLong();
}

void DateEdit::showLong() { setText(m_date.isValid() ? common::datethai(m_date) : (m_invalid ? text() : QString())); }

void DateEdit::focusInEvent(QFocusEvent* event) {
  if (!isReadOnly() && !m_invalid)
    setText(common::typedDate(m_date));
  QLineEdit::focusInEvent(event);
  selectAll();
  m_selectOnPress = event->reason() == Qt::MouseFocusReason;
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (m_selectOnPress)
    selectAll();
  m_selectOnPress = false;
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  showLong();
}

} // namespace ui
