#pragma once

#include "common/decimal.h"

#include <QList>
#include <QPair>

#include <functional>

class QPushButton;
class QWidget;

namespace ui {

class FieldSet;

// A command button a screen adds to what its record cycle placed: in the
// cycle's bar before its cancel, or beside the laid out box `beside`.
struct ScreenCommand {
  const char* name;
  const char* caption;
  std::function<void()> run; // none: the button is placed unconnected
  const char* beside = nullptr;
  bool shown = true;
};

// Creates the buttons of `commands` on `screen`, the bar ones in order before
// the cycle's buttons in the bar that holds `cancel`, each of the others
// beside its box and next after it in the Tab order; the buttons in order.
QList<QPushButton*> placeCommands(QWidget* screen, FieldSet& fields, QPushButton* cancel,
                                  const QList<ScreenCommand>& commands);

// Shows each amount in the box its control names.
void setAmounts(FieldSet& fields, const QList<QPair<const char*, common::Decimal>>& amounts);

} // namespace ui
