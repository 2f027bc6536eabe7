/*
 * Builds a screen's extra command buttons, placing each in the bar that holds the cancel button or
 * beside a named box, and passes amounts to boxes by control name.
 */
#include "ui/controls/screen_commands.h"

#include "ui/controls/controls.h"
#include "ui/fields/field_set.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

QList<QPushButton*> placeCommands(QWidget* screen, FieldSet& fields, QPushButton* cancel,
                                  const QList<ScreenCommand>& commands) {
  QHBoxLayout* bar = nullptr;
  // indexOf sees only a layout's direct items, so cancel must sit straight in a horizontal layout
  // under screen whenever a command has no beside.
  for (QHBoxLayout* l : screen->findChildren<QHBoxLayout*>())
    if (l->indexOf(cancel) >= 0)
      bar = l;
  QList<QPushButton*> made;
  // Counts bar buttons only: bar, beside, bar gives positions 0 and 1, ahead of what the bar
  // already held.
  int at = 0;
  for (const ScreenCommand& c : commands) {
    auto* button = new mycommandbuttom(QString::fromLatin1(c.name), QString::fromUtf8(c.caption), screen);
    if (c.run)
      QObject::connect(button, &QPushButton::clicked, screen, c.run);
    if (c.beside) {
      fields.addBeside(QString::fromLatin1(c.beside), button);
      // Tab goes from the box to the button that works on it.
      if (QWidget* box = fields.control(QString::fromLatin1(c.beside)))
        QWidget::setTabOrder(box, button);
    } else
      bar->insertWidget(at++, button);
    button->setVisible(c.shown);
    made << button;
  }
  return made;
}

void setAmounts(FieldSet& fields, const QList<QPair<const char*, common::Decimal>>& amounts) {
  for (const auto& a : amounts)
    fields.setValue(QString::fromLatin1(a.first), QVariant::fromValue(a.second));
}

} // namespace ui
