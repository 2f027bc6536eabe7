/*
 * Fills combo boxes in three ways: by a lookup on each change of the typed text, once when the
 * clerk first enters the box, or at once from given choices. An entry shows the code and name but
 * stores the code alone as its data, and by that data a former choice is found again after the
 * list is replaced.
 */
#include "ui/fields/typed_chooser.h"

#include "ui/grid/empty_note.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolTip>

namespace ui {

void queryAsTyped(QComboBox* combo, ChoiceLookup lookup) {
  // Comes first: a combo box has a line edit and a completer only while it is editable.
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
      // Entry 0 stays, so a count above 1 further down means that the lookup found something.
      while (combo->count() > 1)
        combo->removeItem(combo->count() - 1);
      if (!text.isEmpty())
        for (const Choice& c : lookup(text))
          combo->addItem(c.second.isEmpty() ? c.first : c.first + QStringLiteral(" ") + c.second, c.first);
      // Dropping the choice also empties the text box, hence the text and cursor put back after
      // it. setText does not emit textEdited, so this handler is not run again by its own change.
      combo->setCurrentIndex(-1);
      box->setText(typed);
      box->setCursorPosition(cursor);
    }
    if (combo->count() > 1) {
      QToolTip::hideText();
      combo->completer()->setCompletionPrefix(typed);
      combo->completer()->complete();
    } else if (!text.isEmpty()) {
      // What was typed finds nothing: the note shows under the box.
      QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), EmptyChoices, box);
    } else {
      QToolTip::hideText();
    }
  });
}

namespace {

// Fills its combo box the first time the clerk enters it.
class FillOnEntering : public QObject {
public:
  // The combo box becomes the parent and so deletes this filter with itself.
  FillOnEntering(QComboBox* combo, std::function<void()> fill) : QObject(combo), m_fill(std::move(fill)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_fill && entersPicker(event)) {
      // Taken out first: a fill that moves the cursor must not fill again.
      const std::function<void()> fill = std::move(m_fill);
      // A moved-from std::function may still hold something; only the explicit null makes the test
      // above fail from now on.
      m_fill = nullptr;
      fill();
      watched->removeEventFilter(this);
    }
    return false;
  }

private:
  std::function<void()> m_fill;
};

} // namespace

void fillOnEntering(QComboBox* combo, std::function<void()> fill) {
  noteOnceEntered(combo);
  combo->installEventFilter(new FillOnEntering(combo, std::move(fill)));
}

void offerChoices(QComboBox* combo, const QList<Choice>& choices) {
  const QString chosen = combo->currentData().toString();
  const QString chosenText = combo->currentText();
  // Handlers of the combo box hear neither the clearing nor the choice being set again.
  const QSignalBlocker quiet(combo);
  combo->clear();
  combo->addItem(QString(), QString());
  for (const Choice& c : choices)
    combo->addItem(c.second.isEmpty() ? c.first : c.first + QStringLiteral(" ") + c.second, c.first);
  // Text typed without a pick has no code behind it and gives way to the empty entry. A code that
  // is missing from the choices is added last under its old text, and is chosen there.
  int at = chosen.isEmpty() ? 0 : combo->findData(chosen);
  if (at < 0) {
    combo->addItem(chosenText, chosen);
    at = combo->count() - 1;
  }
  combo->setCurrentIndex(at);
}

void offerRows(QComboBox* combo, const QList<QStringList>& rows) {
  QList<Choice> codes;
  for (const QStringList& row : rows)
    codes << Choice{row.value(0), QString()};
  offerChoices(combo, codes);
  // Needs a combo box whose model is a QStandardItemModel. Entry 0 is the empty one, so rows[0]
  // fills model row 1 from column 1 on; a former code kept as an extra entry has only its first
  // column.
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 1; c < rows[r].size(); ++c)
      model->setItem(r + 1, c, new QStandardItem(rows[r][c]));
}

} // namespace ui
