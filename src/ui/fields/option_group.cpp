#include "ui/fields/option_group.h"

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
    b->setObjectName(QStringLiteral("Option%1").arg(m_codes.size() + 1));
    m_group->addButton(b, int(m_codes.size()));
    m_codes << code;
    row->addWidget(b);
  }
  row->addStretch(1);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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

void OptionGroup::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  QAbstractButton* target = m_group->checkedButton();
  if (!target && !m_group->buttons().isEmpty())
    target = m_group->button(0);
  if (target)
    target->setFocus(event->reason());
}

QRadioButton* OptionGroup::button(const QString& code) const {
  const auto index = m_codes.indexOf(code);
  return index < 0 ? nullptr : qobject_cast<QRadioButton*>(m_group->button(int(index)));
}

} // namespace ui
