#pragma once

#include <QPair>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

namespace ui {

// A row of option buttons bound to one field: each button stores its
// code; a code that no button carries (a stored 0, an empty value) shows
// no choice. The buttons are named "Option1", "Option2" … in their order.
// The row is one stop of Tab and Shift+Tab: either key entering it puts the
// cursor on the chosen button (the first when none is chosen), and from
// any of its buttons Tab goes on to the control after the row, Shift+Tab
// back to the one before it; the arrow keys move among the buttons.
class OptionGroup : public QWidget {
  Q_OBJECT
public:
  explicit OptionGroup(const QList<QPair<QString, QString>>& choices, QWidget* parent = nullptr);

  // The chosen button's code; empty for no choice.
  [[nodiscard]] QString code() const;
  void setCode(const QString& code);
  [[nodiscard]] QRadioButton* button(const QString& code) const;

signals:
  // A button pressed by the user (never by setCode).
  void chosen(const QString& code);

protected:
  // The cursor sent to the row goes on to its chosen button, or the first.
  void focusInEvent(QFocusEvent* event) override;
  // Tab or Shift+Tab pressed on one of the buttons leaves the row.
  bool focusNextPrevChild(bool next) override;
  // A button entered by Tab or Shift+Tab hands the cursor to the chosen one.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  [[nodiscard]] QAbstractButton* entryButton() const;

  QButtonGroup* m_group;
  QStringList m_codes;
};

} // namespace ui
