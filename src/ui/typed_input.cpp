/*
 * Connects one callback to the input widgets found under a screen at the time of the call, using
 * signals that setting a value from code does not emit.
 */
#include "ui/typed_input.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

void watchTyping(QWidget* screen, const std::function<void()>& typed) {
  for (auto* e : screen->findChildren<QLineEdit*>())
    QObject::connect(e, &QLineEdit::textEdited, screen, typed);
  for (auto* c : screen->findChildren<QComboBox*>())
    QObject::connect(c, &QComboBox::activated, screen, typed);
  for (auto* b : screen->findChildren<QAbstractButton*>())
    if (b->isCheckable())
      QObject::connect(b, &QAbstractButton::clicked, screen, typed);
  // textChanged also fires when the program sets the text, so focus decides.
  for (auto* p : screen->findChildren<QPlainTextEdit*>())
    QObject::connect(p, &QPlainTextEdit::textChanged, screen, [p, typed] {
      if (p->hasFocus())
        typed();
    });
}

} // namespace ui
