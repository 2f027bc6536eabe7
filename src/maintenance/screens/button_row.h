#pragma once

#include <QBoxLayout>
#include <QWidget>

namespace maintenance {

// Puts the buttons at the front of a record screen's button row (the row
// below its scrolling form), in the order given.
inline void addToButtonRow(QWidget* screen, const QList<QWidget*>& buttons) {
  auto* row = qobject_cast<QBoxLayout*>(screen->layout()->itemAt(1)->layout());
  for (int i = int(buttons.size()) - 1; i >= 0; --i)
    row->insertWidget(0, buttons[i]);
}

} // namespace maintenance
