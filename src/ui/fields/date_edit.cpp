#include "ui/fields/date_edit.h"

#include "common/thai_calendar.h"

#include <QRegularExpression>

namespace ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_date = parse(text);
    m_invalid = !text.trimmed().isEmpty() && !m_date.isValid();
  });
}

QDate DateEdit::parse(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
  const auto m = pattern.match(text);
  if (!m.hasMatch())
    return {};
  int year = m.captured(3).toInt();
  if (year >= 2400)
    year -= 543;
  return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

namespace {

QString typedText(const QDate& date) {
  if (!date.isValid())
    return {};
  return QStringLiteral("%1/%2/%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.year() + 543);
}

} // namespace

void DateEdit::setDate(const QDate& date) {
  m_date = date;
  m_invalid = false;
  if (hasFocus())
    setText(typedText(date));
  else
    showLong();
}

void DateEdit::showLong() { setText(m_date.isValid() ? common::datethai(m_date) : (m_invalid ? text() : QString())); }

void DateEdit::focusInEvent(QFocusEvent* event) {
  if (!isReadOnly() && !m_invalid)
    setText(typedText(m_date));
  QLineEdit::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  showLong();
}

} // namespace ui
