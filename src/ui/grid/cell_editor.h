#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace ui {

// The editor of every grid cell that takes typing: a date cell is edited
// as text in the form cells show it (day/month/Buddhist year, the time
// after it), not in the toolkit's date editor, which knows only the
// Gregorian year; the model reads the typed text back. The editor keeps
// track of the cell it has open, so that a screen closing or going away
// can finish it first: keep what was typed, or drop it.
class CellEditor : public QStyledItemDelegate {
  Q_OBJECT
public:
  // Makes itself the cell editor of the view.
  explicit CellEditor(QAbstractItemView* view);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;

  // Whether a cell is open in its editor now.
  [[nodiscard]] bool editing() const;
  // Whether the open cell was typed into since it opened.
  [[nodiscard]] bool typedInto() const;
  // Closes the open cell, its text put into the model when `keep` (a text
  // the cell cannot take leaves the cell as it was), else dropped.
  void finish(bool keep);

  // Finishes the open cell of every grid within `screen`.
  static void finishAll(const QWidget* screen, bool keep);

private:
  mutable QList<QPointer<QWidget>> m_open;
};

} // namespace ui
