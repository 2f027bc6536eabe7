/*
 * A line edit that keeps the parsed date apart from its text, so the text can change form as the
 * cursor comes and goes.
 */
#include "ui/fields/date_edit.h"

#include "common/thai_calendar.h"
#include "ui/fields/field_behaviour.h"

#include <QFocusEvent>

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
  selectOnEntry(this, Entry::Value);
  // textEdited fires for the user's edits and not for setText, so the long form is never parsed
  // back into m_date.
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
  // Invalid text is left alone, as rewriting it from the null m_date would lose what was typed.
  if (!isReadOnly() && !m_invalid) {
    // Still edited when the cursor comes back from a message box.
    const bool edited = isModified();
    setText(common::typedDate(m_date));
    setModified(edited);
  }
  QLineEdit::focusInEvent(event);
  selectAll();
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  showLong();
}

} // namespace ui
