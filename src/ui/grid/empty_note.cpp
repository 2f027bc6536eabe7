#include "ui/grid/empty_note.h"

#include "ui/fields/field_set.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

namespace {

const char* const NoteName = "emptyNote";

template <typename Update>
void onEveryFilling(QAbstractItemModel* model, QObject* context, Update update) {
  QObject::connect(model, &QAbstractItemModel::rowsInserted, context, update);
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, update);
  QObject::connect(model, &QAbstractItemModel::modelReset, context, update);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, context, update);
}

void updateCombo(QComboBox* combo) {
  // A box the clerk types into keeps what is typed.
  if (combo->isEditable())
    return;
  const bool onlyTheEmptyEntry = combo->count() == 1 && combo->itemData(0).toString().isEmpty();
  if (onlyTheEmptyEntry && combo->itemText(0).isEmpty())
    combo->setItemText(0, EmptyChoices);
  else if (!onlyTheEmptyEntry && combo->count() > 0 && combo->itemText(0) == EmptyChoices)
    combo->setItemText(0, QString());
  // A list emptied of every entry shows the note where the choice would be.
  combo->setPlaceholderText(combo->count() == 0 ? EmptyChoices : QString());
}

void updateNote(QLabel* note, const QAbstractItemModel* model) { note->setVisible(!model || model->rowCount() == 0); }

} // namespace

void noteWhenEmpty(QComboBox* combo) {
  onEveryFilling(combo->model(), combo, [combo] { updateCombo(combo); });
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
