#pragma once

#include "common/decimal.h"

#include "data/buffer.h"
#include "data/record.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class QWidget;

#include <functional>
#include <optional>

namespace ui::browser {

class BrowserScreen;

// A condition over the browsed table's fields: an SQL fragment written by
// the program over quoted field names, every value a bound `?` from
// `params`. Typed text only ever reaches a condition as a parameter.
struct Condition {
  QString where;
  QVariantList params;
};

// Conditions built from values (see the functions in browser_conditions.h).
using ConditionOf = std::function<Condition(const BrowserScreen&)>;

enum class ColumnEdit {
  Always,     // takes corrections in both states
  UntilClick, // takes corrections until the first row click, then read-only until the screen closes
  Never,      // read-only
  Unlocked,   // takes corrections while the grid's lock does not hold for its current row
};

// A lock over a grid's current row: true makes the grid's Unlocked columns
// read-only. It is asked again at every move of the current row.
using RowLock = std::function<bool(const BrowserScreen&, const data::Record& current)>;

// Run on a row just before it is marked for deletion: what it writes into
// the row (a deletion stamp) is saved with the mark.
using MarkStamp = std::function<void(const BrowserScreen&, data::Record& row)>;

// One column of the grid.
struct BrowserColumn {
  QString field;
  QString header;
  ColumnEdit edit = ColumnEdit::Always;
  bool click = false; // a click in this column runs the row click
  bool zeroBlank = false; // an amount of zero shows as a blank cell
  std::optional<common::Decimal> most{}; // an amount typed in takes at most this magnitude
};

enum class FilterStep {
  Keep,   // the filter in force stays
  Remove, // no filter
  Set,    // the button's condition becomes the filter
};

// An order or filter button: it sets the order of its tag (an index tag of
// the table, or a field; empty: stored order) and does its filter step. A
// set condition is evaluated at every redraw, so a filter over a box or the
// screen's year follows what the box holds now.
struct BrowserButton {
  QString control;
  QString caption;
  QString tag;
  FilterStep filter = FilterStep::Keep;
  ConditionOf condition{};
  bool setsOrder = true;    // false: the order in force stays
  bool second = false;      // orders the second grid instead (its filter stays)
};

enum class BoxKind { Text, Date };

// A box above the grid: a find box, the date box, the year box, a box the
// row click fills.
struct BrowserBox {
  QString control;
  QString label;          // empty: no label
  BoxKind kind = BoxKind::Text;
  bool readOnly = false;
  int width = 20;         // characters
  bool todayAtOpen = false; // a date box that shows the machine date at open
};

// A find: the incremental find on every key typed into `box`, and the find
// button beside it. Both compare the start of a field with the box's text
// (trimmed, then the key's character appended for a key press) as a value.
struct BrowserFind {
  QString box;
  QString button;          // objectName of the find button; empty: the box has none
  QString buttonTag;       // order the button sets and the field it compares
  QString keyField;        // field the key-press find compares
  bool keySetsOrder = false; // the key-press find first sets the order of keyField
  QString notFound;        // the button's message when no row begins with the text
  QString notFoundTitle;
  bool nearestOnMiss = false; // a failed button find leaves current the first row after the text in its order
  bool second = false;     // the key-press find searches the second grid
  // What the button does to the filter first: keeps it, removes it, or (Set)
  // makes it the rows whose buttonTag field begins with the box's text.
  FilterStep filter = FilterStep::Keep;
  bool keyRemovesFilter = false; // the key-press find first removes the filter
};

// What a row click copies into the boxes.
struct ClickFill {
  QString box;
  std::function<QString(const data::Record&)> value;
};

struct RowClick {
  QList<ClickFill> fills;
  // The screen's year after the click; none: the click leaves it.
  std::function<QString(const data::Record&)> year;
  QString finishField;     // a true value shows the finish label, a false one hides it; empty: no label
  bool highlights = true;  // the first click switches the row highlight on
};

// The background of a cell once the highlight is on; nothing leaves it white.
using Highlight =
    std::function<std::optional<QColor>(const BrowserScreen&, const data::Record&, const QString& field)>;

// A button beside the order buttons that acts on the shown rows (a
// maintenance action) or writes a file (an export). What an action writes
// into rows stays pending like a correction.
struct BrowserAction {
  QString control;
  QString caption;
  std::function<void(BrowserScreen&)> run;
};

// A second grid over another table. Unbuffered, a correction or a mark is
// written at once, after a check that nobody changed the row since it was
// read; buffered, they stay pending with the first grid's and Save writes
// both tables in one transaction, this one first. Through `linkField` it
// follows the first grid's current row, or, when it `leads`, its current
// row moves the first grid to the first row of the same value.
struct SecondGrid {
  QString table;
  QString control = QStringLiteral("Grid2");
  QList<BrowserColumn> columns;
  Condition filter;         // fixed at creation; no control changes it
  QString tag;              // its order
  QString editTag;          // the order Edit sets on it; null: Edit leaves it
  QString linkField;        // the first row of this grid whose field equals the first grid's current row's becomes current
  bool writable = true;
  bool markColumn = true;
  bool buffered = false;
  bool leads = false;
  RowLock lock;
  MarkStamp stamp;
  Highlight highlight;      // asked at every drawing; none: rows are never coloured
  // A click in a cell of the second grid: its row and the field clicked.
  std::function<void(BrowserScreen&, const data::Record&, const QString& field)> clicked;
};

// The declaration of one inspection browser: everything a screen of the
// pattern says about itself. See docs/browser.md.
struct BrowserSpec {
  QString name;             // objectName and registry name
  QString caption;          // window title
  QString table;
  QList<BrowserColumn> columns;
  QString openTag;          // the order at open; empty: stored order
  QList<BrowserBox> boxes;
  QList<BrowserButton> buttons;
  QList<BrowserFind> finds;
  RowClick click;
  Highlight highlight;      // none: rows are never coloured
  QString yearBox;          // leaving this box makes its trimmed text the screen's year; empty: none
  QString yearAtOpen = QStringLiteral(" ");
  bool editable = true;     // false: a read-only twin (no Edit, no Save, no marks, no corrections)
  QString editTag;          // the order Edit sets
  bool markColumn = true;   // the grid has the deletion-mark column
  QString finishLabel;      // caption of the finish label; empty: the screen has none
  QList<BrowserAction> actions;
  std::optional<SecondGrid> second;
  QString gridControl = QStringLiteral("Grid1");
  bool longDates = true;    // dates in the grid in the long Thai form; false: day/month/year
  bool maximised = false;   // the window opens maximised
  bool twoPanes = false;    // the grid in two side-by-side panes, each scrolling on its own
  RowLock lock;             // the Unlocked columns' lock; none: never locked
  MarkStamp stamp;          // none: a mark writes only the mark
  // A panel of the screen's own placed above the grid (choices, totals);
  // its actions find it again by its objectName.
  std::function<QWidget*(BrowserScreen&)> panel;
  // Checks Save runs inside its transaction (see data::LockedCheck); a
  // refusal stores nothing and keeps every row pending.
  std::function<QList<data::LockedCheck>(BrowserScreen&)> saveChecks;
};

} // namespace ui::browser
