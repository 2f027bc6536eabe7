#include "ui/fields/typed_chooser.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>

namespace ui {

void queryAsTyped(QComboBox* combo, ChoiceLookup lookup) {
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
  combo->completer()->setFilterMode(Qt::MatchContains); // a name typed matches behind the ID
  combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
  combo->completer()->setMaxVisibleItems(12);
  QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo, lookup](const QString& typed) {
    const QString text = typed.trimmed();
    QLineEdit* box = combo->lineEdit();
    const int cursor = box->cursorPosition();
    {
      // The typed text stays as it is while the list under it changes.
      const QSignalBlocker quiet(combo);
      while (combo->count() > 1)
        combo->removeItem(combo->count() - 1);
      if (!text.isEmpty())
        for (const Choice& c : lookup(text))
          combo->addItem(c.second.isEmpty() ? c.first : c.first + QStringLiteral(" ") + c.second, c.first);
      combo->setCurrentIndex(-1);
      box->setText(typed);
      box->setCursorPosition(cursor);
    }
    if (combo->count() > 1) {
      combo->completer()->setCompletionPrefix(typed);
      combo->completer()->complete();
    }
  });
}

} // namespace ui
