#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// A clerk at the keyboard and the mouse: every helper works through key and
// mouse events on a shown, active window, so focus hooks, validators, masks
// and the buttons' own enabling all take part as they do for a person.
namespace clerk {

// Shows the window a widget sits in and makes it the active one, so that
// clicks and Tab move the cursor.
inline void sitAt(QWidget* widget) {
  QWidget* window = widget->window();
  window->show();
  QApplication::setActiveWindow(window);
  window->activateWindow();
  QApplication::processEvents();
}

// Where a click falls across a box: at its left or its right edge (where
// a right-aligned amount shows its text), or in its middle.
enum class Edge { Left, Middle, Right };

// Clicks into a box at one of its edges, halfway down.
inline void clickAt(QWidget* box, Edge edge) {
  const int x = edge == Edge::Left ? 2 : edge == Edge::Right ? box->width() - 3 : box->width() / 2;
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(x, box->height() / 2));
}

// Clicks into a box (the cursor moves there as the mouse puts it).
inline void clickInto(QWidget* box) { clickAt(box, Edge::Middle); }

// The box the cursor is in, or the window when none has it.
inline QWidget* cursor(QWidget* window) {
  QWidget* focused = QApplication::focusWidget();
  return focused ? focused : window;
}

// Types `text` key by key where the cursor is; a Thai letter comes as the
// keyboard sends it, a key with its text.
inline void keys(QWidget* box, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80)
      QTest::keyClick(box, char(ch.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

// Clicks into the box, selects what it holds and types `text` key by key.
inline void type(QWidget* box, const QString& text) {
  clickInto(box);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  keys(box, text);
}

// Presses Tab where the cursor is.
inline void tab(QWidget* window) { QTest::keyClick(cursor(window), Qt::Key_Tab); }
inline void pressReturn(QWidget* window) { QTest::keyClick(cursor(window), Qt::Key_Return); }

// Presses Tab, or Shift+Tab when `back`, until the cursor is in `box`, at
// most `most` times: whether it got there.
inline bool tabTo(QWidget* window, QWidget* box, bool back = false, int most = 40) {
  for (int i = 0; i < most && QApplication::focusWidget() != box; ++i)
    QTest::keyClick(cursor(window), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
  return QApplication::focusWidget() == box;
}

// Selects what the box with the cursor holds and types `text` over it, by keys.
inline void typeHere(QWidget* window, const QString& text) {
  QTest::keyClick(cursor(window), Qt::Key_A, Qt::ControlModifier);
  keys(cursor(window), text);
}

// Presses Space where the cursor is: the button with the focus works.
inline void pressSpace(QWidget* window) { QTest::keyClick(cursor(window), Qt::Key_Space); }

// Types `text` into the box and leaves it with Tab.
inline void typeAndTab(QWidget* box, const QString& text) {
  type(box, text);
  tab(box);
}

// Chooses by keyboard the first entry of a picker whose caption begins
// with `start`: Tab into the picker, then the letters of the caption.
inline void choose(QComboBox* picker, const QString& start) {
  picker->setFocus(Qt::TabFocusReason);
  keys(picker, start);
}

// Drops a picker's list down with a click, as a clerk looks at what it
// offers, and closes it again: the captions of its entries.
inline QStringList dropDown(QComboBox* picker) {
  clickInto(picker);
  QApplication::processEvents();
  QStringList offered;
  for (int i = 0; i < picker->count(); ++i)
    offered << picker->itemText(i);
  picker->hidePopup();
  return offered;
}

// Clicks a button with the mouse.
inline void click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(button->width() / 2, button->height() / 2));
}

} // namespace clerk

#include <QAbstractItemView>
#include <QTableView>

namespace clerk {

// The shown, enabled button of `screen` whose caption (without its
// accelerator mark) begins with one of `starts`, or null.
inline QAbstractButton* buttonStarting(QWidget* screen, const QStringList& starts) {
  for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
    const QString caption = b->text().remove(QLatin1Char('&')).trimmed();
    if (b->isVisible() && b->isEnabled())
      for (const QString& start : starts)
        if (caption.startsWith(start))
          return b;
  }
  return nullptr;
}

// The first column of a list that is shown (a list may hide its first).
inline int firstShownColumn(const QAbstractItemView* list) {
  int column = 0;
  if (auto* table = qobject_cast<const QTableView*>(list))
    while (column < list->model()->columnCount() && table->isColumnHidden(column))
      ++column;
  return column;
}

// Picks the first row of a list as a clerk does: the keyboard takes the
// list to its first row, a click on that row's first shown cell takes it.
inline void pickFirstRow(QAbstractItemView* list) {
  list->setFocus(Qt::TabFocusReason);
  QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
  QApplication::processEvents();
  const QModelIndex cell = list->model()->index(0, firstShownColumn(list));
  list->scrollTo(cell);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(cell).center());
  QApplication::processEvents();
}

// The first shown list of stored rows in `screen` that holds a row, or null.
inline QAbstractItemView* firstFilledList(QWidget* screen) {
  for (QAbstractItemView* v : screen->findChildren<QAbstractItemView*>())
    if (v->isVisible() && !v->objectName().isEmpty() && v->model() && v->model()->rowCount() > 0 &&
        v->model()->columnCount() > 0)
      return v;
  return nullptr;
}

// Clicks a row of a list or grid with the mouse, at its cell in `column`.
inline void clickRow(QAbstractItemView* list, int row, int column = 0) {
  const QModelIndex index = list->model()->index(row, column);
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
}

// What a list shows: the titles of its shown columns, then row by row the
// texts of those columns.
inline QStringList shownTitles(const QTableView* list) {
  QStringList titles;
  for (int c = 0; c < list->model()->columnCount(); ++c)
    if (!list->isColumnHidden(c))
      titles << list->model()->headerData(c, Qt::Horizontal).toString();
  return titles;
}
inline QList<QStringList> shownRows(const QTableView* list) {
  QList<QStringList> rows;
  for (int r = 0; r < list->model()->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < list->model()->columnCount(); ++c)
      if (!list->isColumnHidden(c))
        row << list->model()->index(r, c).data().toString();
    rows << row;
  }
  return rows;
}

// Where the boxes stand in their window, once what the last step laid out
// (a list shown, the room made for it) is done.
inline QList<QPoint> placesOf(const QList<QWidget*>& boxes) {
  QApplication::processEvents();
  QApplication::processEvents();
  QList<QPoint> at;
  for (QWidget* box : boxes)
    at << box->mapTo(box->window(), QPoint());
  return at;
}

// Puts the cursor, as Tab would, into the first control of the screen that
// Tab reaches, and returns it (null when there is none).
inline QWidget* enterFirst(QWidget* screen) {
  QWidget* first = nullptr;
  for (QWidget* w = screen->nextInFocusChain(); w && w != screen && !first; w = w->nextInFocusChain())
    if (screen->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
      first = w;
  if (first)
    first->setFocus(Qt::TabFocusReason);
  return first;
}

// Clicks into the box and leaves it with Tab, typing nothing: what the
// box proposes on entry stays.
inline void passThrough(QWidget* box) {
  clickInto(box);
  tab(box);
}

} // namespace clerk
