#pragma once

#include <QPair>
#include <QWidget>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A row of option buttons bound to one field: each button stores its
// code; a code that no button carries (a stored 0, an empty value) shows
// no choice. The buttons are named "Option1", "Option2" … in their order.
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

private:
  QButtonGroup* m_group;
  QStringList m_codes;
};

} // namespace ui
