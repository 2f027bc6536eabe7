#pragma once

#include <QDate>
#include <QLineEdit>

namespace ui {

// A date box: typed day/month/year (a year from 2400 on is read as a
// Buddhist year, an earlier one as a Christian year) and shown as a long
// Thai date when it does not have the cursor. An empty box holds no date.
// Entering the box selects its whole text, and a click keeps it selected
// until the clerk edits it (selectOnEntry), so that what is typed replaces
// it; a text that is no date stays as typed, for the date box guard to
// refuse.
class DateEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit DateEdit(QWidget* parent = nullptr);

  // The date typed; a null date when the box is empty or its text is no date.
  [[nodiscard]] QDate date() const { return m_date; }
  void setDate(const QDate& date);
  // True when something was typed that is not a date.
  [[nodiscard]] bool hasInvalidText() const { return m_invalid; }

  // Reads "d/m/yyyy" text; null when it is no date.
  [[nodiscard]] static QDate parse(const QString& text);

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void showLong();
  QDate m_date;
  bool m_invalid = false;
};

} // namespace ui
