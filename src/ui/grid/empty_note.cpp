#include "ui/grid/empty_note.h"

#include "ui/fields/field_set.h"
#include "ui/fields/focus_hooks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

namespace {

const char* const NoteName = "emptyNote";
// Set on a picker that reads its list on entering and has not been entered.
const char* const NotEnteredYet = "emptyNoteNotEnteredYet";

template <typename Update>
void onEveryFilling(QAbstractItemModel* model, QObject* context, Update update) {
  QObject::connect(model, &QAbstractItemModel::rowsInserted, context, update);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, update);
  QObject::connect(model, &QAbstractItemModel::modelReset, context, update);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, context, update);
}

void updateCombo(QComboBox* combo) {
  const bool waiting = combo->property(NotEnteredYet).toBool();
  // A box the clerk types into keeps what is typed: the note is never its
  // text, and it offers what the typing finds.
  if (combo->isEditable()) {
    if (combo->count() > 0 && combo->itemText(0) == EmptyChoices) {
      combo->setItemText(0, QString());
      if (combo->currentIndex() == 0)
        combo->setEditText(QString());
    }
    return;
  }
  const bool onlyTheEmptyEntry = combo->count() == 1 && combo->itemData(0).toString().isEmpty();
  if (onlyTheEmptyEntry && combo->itemText(0).isEmpty() && !waiting)
    combo->setItemText(0, EmptyChoices);
  else if ((!onlyTheEmptyEntry || waiting) && combo->count() > 0 && combo->itemText(0) == EmptyChoices)
    combo->setItemText(0, QString());
  // A list emptied of every entry shows the note where the choice would be.
  combo->setPlaceholderText(combo->count() == 0 && !waiting ? EmptyChoices : QString());
}

// Ends a picker's wait for its first entering.
class FirstEntering : public QObject {
public:
  explicit FirstEntering(QComboBox* combo) : QObject(combo), m_combo(combo) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (entersPicker(event)) {
      m_combo->setProperty(NotEnteredYet, false);
      updateCombo(m_combo);
      m_combo->removeEventFilter(this);
    }
    return false;
  }

private:
  QComboBox* m_combo;
};

void updateNote(QLabel* note, const QAbstractItemModel* model) { note->setVisible(!model || model->rowCount() == 0); }

} // namespace

// Updates a picker's note when the screen makes it take typing after it
// was built (its line box is added as a child).
class BoxMadeEditable : public QObject {
public:
  explicit BoxMadeEditable(QComboBox* combo) : QObject(combo), m_combo(combo) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded)
      QMetaObject::invokeMethod(this, [combo = m_combo] { updateCombo(combo); }, Qt::QueuedConnection);
    return false;
  }

private:
  QComboBox* m_combo;
};

void noteWhenEmpty(QComboBox* combo) {
  onEveryFilling(combo->model(), combo, [combo] { updateCombo(combo); });
  combo->installEventFilter(new BoxMadeEditable(combo));
  updateCombo(combo);
}

bool entersPicker(const QEvent* event) {
  return (event->type() == QEvent::FocusIn && isClerkFocusChange(event)) || event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::KeyPress;
}

void noteOnceEntered(QComboBox* combo) {
  if (combo->property(NotEnteredYet).toBool())
    return;
  combo->setProperty(NotEnteredYet, true);
  combo->installEventFilter(new FirstEntering(combo));
  updateCombo(combo);
}

void noteWhenEmpty(QAbstractItemView* list) {
  auto* note = list->viewport()->findChild<QLabel*>(QString::fromLatin1(NoteName));
  if (!note) {
    note = new QLabel(EmptyChoices, list->viewport());
    note->setObjectName(QString::fromLatin1(NoteName));
    note->setAlignment(Qt::AlignCenter);
    // Clicks go through to the list, which has no row to pick.
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(list->viewport());
    layout->addWidget(note);
  }
  // The note, not the list, holds the connection: a list being taken down
  // empties its model after its own parts are gone.
  QAbstractItemModel* model = list->model();
  if (model)
    onEveryFilling(model, note, [note, model] { updateNote(note, model); });
  updateNote(note, model);
}

} // namespace ui
