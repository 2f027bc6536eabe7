/*
 * Keeps a row of radio buttons and a list of codes in step: a button's id in the group is the
 * index of its code in m_codes, which is how a click, a stored code and a checked button are
 * turned into one another. The cursor is steered by three handlers: focusInEvent passes on focus
 * given to the row itself, eventFilter redirects a Tab that lands on another button, and
 * focusNextPrevChild finds the way out of the row.
 */
#include "ui/fields/option_group.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QRadioButton>

namespace ui {

OptionGroup::OptionGroup(const QList<QPair<QString, QString>>& choices, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  for (const auto& [code, caption] : choices) {
    auto* b = new QRadioButton(caption, this);
    // The id is taken from the list's length before the code is appended: the first button is
    // "Option1" with id 0, and m_codes[0] is its code.
    b->setObjectName(QStringLiteral("Option%1").arg(m_codes.size() + 1));
    m_group->addButton(b, int(m_codes.size()));
    b->installEventFilter(this);
    m_codes << code;
    row->addWidget(b);
  }
  row->addStretch(1);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // idClicked comes from a press and not from setChecked, which is why setCode stays silent.
  connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { emit chosen(m_codes.value(id)); });
}

QString OptionGroup::code() const {
  const int id = m_group->checkedId();
  return id < 0 ? QString() : m_codes.value(id);
}

void OptionGroup::setCode(const QString& code) {
  const auto index = m_codes.indexOf(code.trimmed());
  if (index >= 0) {
    m_group->button(int(index))->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked: showing no choice needs it open for a moment.
  m_group->setExclusive(false);
  for (QAbstractButton* b : m_group->buttons())
    b->setChecked(false);
  m_group->setExclusive(true);
}

QAbstractButton* OptionGroup::entryButton() const {
  if (QAbstractButton* chosen = m_group->checkedButton())
    return chosen;
  return m_group->buttons().isEmpty() ? nullptr : m_group->button(0);
}

void OptionGroup::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (QAbstractButton* target = entryButton())
    target->setFocus(event->reason());
}

bool OptionGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Clicks and arrow keys carry other focus reasons and stay on the button they reach.
    QAbstractButton* target = entryButton();
    // Shift+Tab from the control after the row reaches its last button first.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && target && target != watched)
      target->setFocus(reason);
  }
  return false;
}

bool OptionGroup::focusNextPrevChild(bool next) {
  QWidget* at = QApplication::focusWidget();
  if (!at || !isAncestorOf(at))
    return QWidget::focusNextPrevChild(next);
  // Qt's own order would go from button to button, and back into the row
  // itself, which hands the cursor to the chosen button again.
  QWidget* edge = this;
  // Forward, the search starts from the last button: in a chain of row, b1, b2, b3, next, edge
  // ends on b3. Backward, it starts from the row itself, which stands before its buttons.
  if (next)
    while (isAncestorOf(edge->nextInFocusChain()))
      edge = edge->nextInFocusChain();
  QWidget* top = window();
  // The chain is a ring, so coming back to edge means that nothing else in the window takes Tab.
  for (QWidget* w = next ? edge->nextInFocusChain() : edge->previousInFocusChain(); w && w != edge;
       w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
    if (w == this || isAncestorOf(w) || w->window() != top)
      continue;
    if (w->isVisibleTo(top) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
}

QRadioButton* OptionGroup::button(const QString& code) const {
  const auto index = m_codes.indexOf(code);
  return index < 0 ? nullptr : qobject_cast<QRadioButton*>(m_group->button(int(index)));
}

} // namespace ui
