/*
 * Opens, fills and finishes a view's in-place cell editors, giving date values a plain text line.
 * createEditor() records each widget it hands out in m_open, and setEditorData() fills date lines
 * through cellText(). editing() and typedInto() look through that list, passing over editors
 * already destroyed or hidden, and finish() empties it while closing what is still shown.
 */
#include "ui/grid/cell_editor.h"

#include "ui/grid/cell_text.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include <utility>

namespace ui {

namespace {

bool holdsDate(const QVariant& value) {
  return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

} // namespace

CellEditor::CellEditor(QAbstractItemView* view) : QStyledItemDelegate(view) { view->setItemDelegate(this); }

QWidget* CellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QWidget* editor = holdsDate(index.data(Qt::EditRole)) ? new QLineEdit(parent)
                                                         : QStyledItemDelegate::createEditor(parent, option, index);
  // Destroyed editors have become null pointers here; dropping them keeps the list from growing
  // with each cell opened.
  m_open.removeAll(nullptr);
  if (editor)
    m_open << editor;
  return editor;
}

void CellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant value = index.data(Qt::EditRole);
  // The base class may make a QLineEdit for a text cell too, so the value is checked as well as
  // the widget.
  if (auto* line = qobject_cast<QLineEdit*>(editor); line && holdsDate(value))
    line->setText(cellText(value));
  else
    QStyledItemDelegate::setEditorData(editor, index);
}

bool CellEditor::editing() const {
  for (const QPointer<QWidget>& e : m_open)
    if (e && !e->isHidden())
      return true;
  return false;
}

bool CellEditor::typedInto() const {
  for (const QPointer<QWidget>& e : m_open) {
    if (!e || e->isHidden())
      continue;
    // A line that opened with the cell's text and was typed over is
    // marked modified; a number's editor keeps its line inside.
    auto* line = qobject_cast<QLineEdit*>(e.data());
    if (!line)
      line = e->findChild<QLineEdit*>();
    if (line && line->isModified())
      return true;
  }
  return false;
}

void CellEditor::finish(bool keep) {
  // A closed editor goes later, hidden: only those still shown are open.
  const QList<QPointer<QWidget>> open = std::exchange(m_open, {});
  for (const QPointer<QWidget>& editor : open) {
    if (!editor || editor->isHidden())
      continue;
    if (keep)
      emit commitData(editor);
    // Slots run by the commit may destroy the editor, so the pointer is tested again.
    if (editor)
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void CellEditor::finishAll(const QWidget* screen, bool keep) {
  for (CellEditor* e : screen->findChildren<CellEditor*>())
    e->finish(keep);
}

} // namespace ui
