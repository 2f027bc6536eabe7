/*
 * Turns a browser spec into a working screen and keeps its one or two grids, their row buffers and
 * the current rows in step. Buttons, finds and cell clicks change the order or m_filter, then
 * requery() reads the rows, resets the model and chooses the current row again. Changes wait in
 * the pending buffers until save() writes them or cancel() drops them, except in an unbuffered
 * second grid, where writeSecond() writes them at once. The two grids follow each other through
 * showSecondFor() and followSecond(), and the spec's leads flag decides which of the two acts.
 * m_current and m_secondCurrent mirror the views' selections, so code that replaces rows has to
 * set the current row again afterwards.
 */
#include "ui/browser/browser_screen.h"

#include "common/messages.h"
#include "ui/browser/browser_conditions.h"
#include "ui/controls/controls.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/form_area.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/grid_size.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace ui::browser {

namespace msg = common::messages;

namespace {

constexpr int ButtonsPerLine = 7;
const QString SecondChanged = QStringLiteral("ข้อมูลแถวนี้ถูกเปลี่ยนโดยผู้ใช้อื่นแล้ว จึงไม่ได้บันทึก แสดงข้อมูลล่าสุดแทน");

// The key of a row for messages: its first shown column's value.
QString rowKey(const data::Record& r, const QList<BrowserColumn>& columns) {
  // Blank columns are passed over: with the texts "" and "A12" the key is "A12". If every column
  // is blank the row number stands in, so a message can still name the row.
  for (const BrowserColumn& c : columns)
    if (!r.text(c.field).isEmpty())
      return r.text(c.field);
  return QString::number(r.rowno());
}

} // namespace

// The spec has been moved from by the time m_rows is made, so the table name is read from m_spec.
// This relies on m_spec being declared before m_rows and m_year in the class, as members are
// initialised in that order.
BrowserScreen::BrowserScreen(ScreenContext& context, BrowserSpec spec, QWidget* parent)
    : QWidget(parent), m_context(context), m_spec(std::move(spec)),
      m_rows(std::make_unique<BrowserRows>(context.db, data::tableSchema(m_spec.table))), m_year(m_spec.yearAtOpen) {
  setObjectName(m_spec.name);
  setWindowTitle(m_spec.caption);
  setOpensMaximised(this, m_spec.maximised);
  // The widgets and models must exist before the first requery(), which resets m_model and sets a
  // current row in m_grid. The opening order is set before that read, so the rows are read once.
  build();
  m_rows->setOrder(m_spec.openTag);
  requery(false);
  setCurrentRow(m_rows->size() > 0 ? 0 : -1);
  // A leading second grid has the last word: making its first row current moves the main grid to
  // the linked row, or to none if no row matches, in place of the row 0 chosen above.
  if (m_spec.second && m_spec.second->leads)
    setSecondCurrentRow(m_second->size() > 0 ? 0 : -1);
  setState(false);
}

// Pointers to grids the spec did not ask for are still null, and deleting null does nothing. An
// object deleted here also leaves its Qt parent, so the base class does not delete it a second
// time.
BrowserScreen::~BrowserScreen() {
  // The grids and their models read the row buffers while they are torn
  // down: they go first, before the buffers this class owns.
  for (QObject* o : std::initializer_list<QObject*>{m_grid, m_rightPane, m_secondGrid, m_model, m_secondModel})
    delete o;
}

QPushButton* BrowserScreen::addButton(QWidget* parent, const QString& control, const QString& caption) {
  auto* b = new mycommandbuttom(control, caption, parent);
  b->setWordWrap(true);
  return b;
}

// The main grid has to be set up before its companions: the right pane borrows its model and
// selection model, and the second model copies its refused handler.
void BrowserScreen::build() {
  auto* page = new QVBoxLayout(this);
  // The boxes and the screen's own panel scroll when the window is too low
  // for them beside the grids.
  auto* top = new FormArea(this);
  auto* topContent = new QWidget(top);
  auto* topLayout = new QVBoxLayout(topContent);
  topLayout->setContentsMargins(0, 0, 0, 0);
  top->setWidget(topContent);
  page->addWidget(top);

  QList<FieldSpec> specs;
  for (const BrowserBox& b : m_spec.boxes)
    specs << FieldSpec{b.control, b.label, {}, b.kind == BoxKind::Date ? FieldKind::Date : FieldKind::Text, {},
                       b.width, b.readOnly, {}, {}, false};
  m_fields.build(specs, nullptr);
  FieldLayout options;
  options.columns = 3;
  topLayout->addWidget(m_fields.layOut(specs, options));
  auto* hooks = new FocusHooks(this);
  for (const BrowserBox& b : m_spec.boxes)
    if (b.todayAtOpen)
      m_fields.setValue(b.control, QDate::currentDate());
  if (!m_spec.yearBox.isEmpty())
    if (QWidget* year = m_fields.control(m_spec.yearBox))
      hooks->onLeave(year, [this] {
        // m_year changes when the box is left, not at each key. A filter's condition may read the
        // year, so the rows are read again if one is set; with no filter the year cannot change
        // which rows are shown.
        m_year = boxText(m_spec.yearBox);
        if (m_filter)
          redraw();
      });
  // Conditions are evaluated at each requery() and may read these boxes, so a finished date has to
  // start a new read while a filter is set.
  for (const BrowserBox& b : m_spec.boxes)
    if (b.kind == BoxKind::Date)
      if (auto* box = qobject_cast<QLineEdit*>(m_fields.control(b.control)))
        onFinished(box, this, [this] {
          if (m_filter)
            redraw();
        });

  const QString picture = QDir(m_context.root).filePath(QStringLiteral("bitmaps/find.bmp"));
  for (const BrowserFind& f : m_spec.finds) {
    // Typing in the box searches by way of eventFilter() and findByKey(), so the filter is
    // installed even for a find that has no button.
    if (auto* box = m_fields.control(f.box))
      box->installEventFilter(this);
    if (f.button.isEmpty())
      continue;
    auto* button = new mycommandbuttom(f.button, {}, this);
    button->setPicture(picture);
    button->setToolTip(QStringLiteral("ค้นหา"));
    // Without a loadable picture the button would be blank, so the caption takes its place.
    if (button->icon().isNull())
      button->setText(QStringLiteral("ค้นหา"));
    m_fields.addBeside(f.box, button);
    connect(button, &QPushButton::clicked, this, [this, f] { findByButton(f); });
  }
  // The panel is made before the grids and models. Its builder may connect controls to this
  // screen, but must not itself call methods that use a grid, such as setCurrentRow() or redraw().
  if (m_spec.panel)
    topLayout->addWidget(m_spec.panel(*this));
  if (!m_spec.finishLabel.isEmpty()) {
    m_finish = new QLabel(m_spec.finishLabel, this);
    m_finish->setObjectName(QStringLiteral("lblFinish"));
    m_finish->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    m_finish->setVisible(false);
    topLayout->addWidget(m_finish);
  }

  m_grid = new QTableView(this);
  m_grid->setObjectName(m_spec.gridControl);
  keepTitleSize(m_grid);
  m_model = new BrowserModel(*m_rows, m_spec.columns, m_spec.markColumn, this);
  m_model->setEditable([this](const BrowserColumn& c) { return columnEditable(c); });
  // No colour is given until a click or highlightRows() has set m_highlight. Since the callback
  // reads that flag while painting, switching it on needs a repaint and no new read.
  m_model->setColour([this](const data::Record& r, const QString& field) -> std::optional<QColor> {
    if (!m_highlight || !m_spec.highlight)
      return std::nullopt;
    return m_spec.highlight(*this, r, field);
  });
  m_model->setLongDates(m_spec.longDates);
  m_model->refused = [this](const QString& reason) { m_context.prompter.stop(reason, msg::CheckTitle); };
  if (m_spec.stamp)
    m_model->marking = [this](int row) { stampRow(*m_rows, row, m_spec.stamp); };
  m_grid->setModel(m_model);
  m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
  fitGrid(m_grid);
  connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (const BrowserColumn* c = m_model->column(index.column()))
      clickCell(index.row(), c->field);
  });
  // Catches moves made with the keyboard as well as clicks, so that m_current and the linked
  // second row follow them too.
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) {
            m_current = now.isValid() ? now.row() : -1;
            showSecondFor(m_current);
          });
  if (m_spec.twoPanes) {
    // A second view of the same rows beside the first, scrolling on its own
    // and sharing the current row.
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->setObjectName(m_spec.gridControl + QStringLiteral("Panes"));
    m_rightPane = new QTableView(panes);
    keepTitleSize(m_rightPane);
    m_rightPane->setObjectName(m_spec.gridControl + QStringLiteral("Right"));
    m_rightPane->setModel(m_model);
    // With one selection model for both panes, the currentRowChanged connection above serves the
    // right pane as well.
    m_rightPane->setSelectionModel(m_grid->selectionModel());
    m_rightPane->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
    fitGrid(m_rightPane);
    connect(m_rightPane, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
      if (const BrowserColumn* c = m_model->column(index.column()))
        clickCell(index.row(), c->field);
    });
    // The order of these calls decides the sides. m_rightPane is already a child of the splitter,
    // and adding it after the main grid moves it to the right.
    panes->addWidget(m_grid);
    panes->addWidget(m_rightPane);
    page->addWidget(panes, 3);
  } else {
    page->addWidget(m_grid, 3);
  }

  if (m_spec.second) {
    const SecondGrid& s = *m_spec.second;
    m_second = std::make_unique<BrowserRows>(m_context.db, data::tableSchema(s.table));
    m_second->setOrder(s.tag);
    if (!s.filter.where.isEmpty())
      m_second->setFilter(s.filter);
    m_second->requery();
    m_secondGrid = new QTableView(this);
    keepTitleSize(m_secondGrid);
    m_secondGrid->setObjectName(s.control);
    m_secondModel = new BrowserModel(*m_second, s.columns, s.markColumn, this);
    // Unlike columnEditable(), this goes by the second grid's own writable flag, not by whether
    // the main table is editable. An Unlocked column asks the lock about the second grid's current
    // row; with no lock or no current row it can be edited.
    m_secondModel->setEditable([this](const BrowserColumn& c) {
      if (!m_spec.second->writable)
        return false;
      if (c.edit == ColumnEdit::Never)
        return false;
      if (c.edit == ColumnEdit::Unlocked && m_spec.second->lock)
        if (const auto r = secondCurrentRecord())
          return !m_spec.second->lock(*this, *r);
      return true;
    });
    m_secondModel->refused = m_model->refused;
    if (s.stamp)
      m_secondModel->marking = [this](int row) { stampRow(*m_second, row, m_spec.second->stamp); };
    if (s.highlight)
      m_secondModel->setColour([this](const data::Record& r, const QString& field) {
        return m_spec.second->highlight(*this, r, field);
      });
    m_secondModel->setLongDates(m_spec.longDates);
    m_secondGrid->setModel(m_secondModel);
    m_secondGrid->verticalHeader()->setDefaultSectionSize(m_secondGrid->fontMetrics().height() + 6);
    fitGrid(m_secondGrid);
    connect(m_secondGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
      if (const BrowserColumn* c = m_secondModel->column(index.column()))
        clickSecondCell(index.row(), c->field);
    });
    connect(m_secondGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
              m_secondCurrent = now.isValid() ? now.row() : -1;
              followSecond(m_secondCurrent);
            });
    // An unbuffered second grid has no part in Save, so each change its model reports goes
    // straight to writeSecond(). A buffered one keeps its changes pending for save() or cancel().
    if (!s.buffered) {
      connect(m_secondModel, &QAbstractItemModel::dataChanged, this, [this] { writeSecond(); });
      connect(m_secondModel, &QAbstractItemModel::rowsRemoved, this, [this] { writeSecond(); });
    }
    page->addWidget(m_secondGrid, 2);
  }

  auto* buttons = new QWidget(this);
  auto* grid = new QGridLayout(buttons);
  grid->setContentsMargins(0, 0, 0, 0);
  int n = 0;
  const auto place = [&](QPushButton* b) {
    grid->addWidget(b, n / ButtonsPerLine, n % ButtonsPerLine);
    ++n;
  };
  for (const BrowserButton& b : m_spec.buttons) {
    QPushButton* button = addButton(buttons, b.control, b.caption);
    connect(button, &QPushButton::clicked, this, [this, b] { applyButton(b); });
    place(button);
  }
  for (const BrowserAction& a : m_spec.actions) {
    QPushButton* button = addButton(buttons, a.control, a.caption);
    connect(button, &QPushButton::clicked, this, [this, a] { a.run(*this); });
    place(button);
  }
  // The three buttons are made together or not at all: setState() tests m_edit alone before it
  // uses all three.
  if (m_spec.editable) {
    m_edit = addButton(buttons, QStringLiteral("cmdEdit"), QStringLiteral("แก้ไข"));
    m_save = addButton(buttons, QStringLiteral("cmdSave"), QStringLiteral("บันทึก"));
    m_cancel = addButton(buttons, QStringLiteral("cmdCancel"), QStringLiteral("ยกเลิก"));
    connect(m_edit, &QPushButton::clicked, this, &BrowserScreen::edit);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_cancel, &QPushButton::clicked, this, &BrowserScreen::cancel);
    place(m_edit);
    place(m_save);
    place(m_cancel);
  } else {
    // A twin shows Cancel, never enabled: it holds nothing to discard.
    QPushButton* cancel = addButton(buttons, QStringLiteral("cmdCancel"), QStringLiteral("ยกเลิก"));
    cancel->setEnabled(false);
    place(cancel);
  }
  QPushButton* exit = addButton(buttons, QStringLiteral("cmdExit"), QStringLiteral("ออก"));
  // Leaving through close() leads to closeEvent(), so this button asks about pending rows just as
  // the window's own close control does.
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  place(exit);
  page->addWidget(buttons);
}

QString BrowserScreen::boxText(const QString& control) const { return m_fields.text(control); }

// A value that cannot be read as a date gives an invalid QDate, which callers have to expect.
QDate BrowserScreen::boxDate(const QString& control) const { return m_fields.value(control).toDate(); }

void BrowserScreen::setBoxText(const QString& control, const QVariant& value) { m_fields.setValue(control, value); }

// The upper bound matters while requery() is replacing the rows, when m_current may still hold a
// position from the longer old list. The result is a copy, so changing it leaves the buffer as it
// was.
std::optional<data::Record> BrowserScreen::currentRecord() const {
  if (m_current < 0 || m_current >= m_rows->size())
    return std::nullopt;
  return m_rows->row(m_current);
}

// A position outside the rows means "no current row": it clears the selection and m_current, and a
// linked second grid loses its row as well.
void BrowserScreen::setCurrentRow(int row) {
  if (row < 0 || row >= m_rows->size()) {
    m_grid->selectionModel()->clearCurrentIndex();
    m_grid->clearSelection();
    m_current = -1;
    showSecondFor(-1);
    return;
  }
  // Keeps the user's column when the row changes. With no current index the column is -1, so the
  // model's first column wins; if that is 1 and the user stands in column 4, column 4 stays.
  const int column = std::max(m_model->firstColumn(), m_grid->currentIndex().column());
  m_grid->setCurrentIndex(m_model->index(row, column));
  // The view reports a row change only when the row really differs, so the position and the second
  // grid are also brought up to date directly.
  m_current = row;
  showSecondFor(row);
}

std::optional<data::Record> BrowserScreen::secondCurrentRecord() const {
  if (!m_second || m_secondCurrent < 0 || m_secondCurrent >= m_second->size())
    return std::nullopt;
  return m_second->row(m_secondCurrent);
}

// Works as setCurrentRow() does, but clearing the second grid's row leaves the main grid where it
// is, because followSecond() ignores a negative row.
void BrowserScreen::setSecondCurrentRow(int row) {
  if (!m_second)
    return;
  if (row < 0 || row >= m_second->size()) {
    m_secondGrid->selectionModel()->clearCurrentIndex();
    m_secondCurrent = -1;
    followSecond(-1);
    return;
  }
  const int column = std::max(m_secondModel->firstColumn(), m_secondGrid->currentIndex().column());
  m_secondGrid->setCurrentIndex(m_secondModel->index(row, column));
  m_secondCurrent = row;
  followSecond(row);
}

// The stamp works on a copy, and the fields that then differ are written back one by one. A stamp
// that alters two fields out of ten causes two setValue() calls and leaves the other eight alone.
void BrowserScreen::stampRow(BrowserRows& rows, int row, const MarkStamp& stamp) {
  const data::Record before = rows.row(row);
  data::Record after = before;
  stamp(*this, after);
  const data::TableSchema& schema = rows.schema();
  for (int f = 0; f < schema.fields.size(); ++f)
    if (!data::sameValue(schema.fields[f], before.value(f), after.value(f)))
      rows.setValue(row, schema.fields[f].name, after.value(f));
}

// Callers must have checked that m_second exists. The first row becomes current whatever was
// current before, and if the second grid leads, that moves the main grid too.
void BrowserScreen::requerySecond() {
  m_second->requery();
  m_secondModel->reset();
  setSecondCurrentRow(m_second->size() > 0 ? 0 : -1);
}

bool BrowserScreen::columnEditable(const BrowserColumn& column) const {
  if (!m_spec.editable)
    return false;
  if (column.field.isEmpty())
    return m_spec.markColumn; // the deletion mark
  switch (column.edit) {
  case ColumnEdit::Always:
    return true;
  case ColumnEdit::UntilClick:
    // m_clicked is set by the first click in a click column and is not cleared again, so these
    // columns stay closed for the rest of the screen's life.
    return !m_clicked;
  case ColumnEdit::Never:
    return false;
  case ColumnEdit::Unlocked:
    // The lock is asked about the current row, since the model passes just a column. With no
    // current row or no lock the column counts as open.
    if (const auto r = currentRecord(); r && m_spec.lock)
      return !m_spec.lock(*this, *r);
    return true;
  }
  return false;
}

// Follows the record, not the position: if row number 812 stood at position 4 and the new order
// puts it at 9, position 9 becomes current. If it is no longer shown, or none was current, the
// first row is taken. Without keepCurrent no row is current and the caller chooses.
void BrowserScreen::requery(bool keepCurrent) {
  // Must be read before the rows are replaced, as m_current means nothing in the new list. Zero
  // stands for "no row to look for".
  const qint64 was = keepCurrent && m_current >= 0 && m_current < m_rows->size() ? m_rows->rowno(m_current) : 0;
  // The condition is built anew at each read, so it sees what the boxes and the year hold now.
  m_rows->setFilter(m_filter ? std::optional<Condition>(m_filter(*this)) : std::nullopt);
  m_rows->requery();
  m_model->reset();
  int row = -1;
  if (was != 0) {
    for (int i = 0; i < m_rows->size() && row < 0; ++i)
      if (m_rows->rowno(i) == was)
        row = i;
  }
  setCurrentRow(row >= 0 ? row : (keepCurrent && m_rows->size() > 0 ? 0 : -1));
}

void BrowserScreen::redraw() { requery(true); }

void BrowserScreen::setOrder(const QString& tag) {
  m_rows->setOrder(tag);
  requery(true);
}

// An empty condition removes the filter, because requery() then passes none on.
void BrowserScreen::setFilter(ConditionOf condition) {
  m_filter = std::move(condition);
  requery(true);
}

// A button for the second grid changes that grid's order and nothing else. For the main grid,
// order and filter are both settled before the single read at the end; a filter step other than
// Remove or Set keeps the present filter.
void BrowserScreen::applyButton(const BrowserButton& button) {
  if (button.second) {
    if (m_second) {
      m_second->setOrder(button.tag);
      requerySecond();
    }
    return;
  }
  if (button.setsOrder)
    m_rows->setOrder(button.tag);
  if (button.filter == FilterStep::Remove)
    m_filter = nullptr;
  else if (button.filter == FilterStep::Set)
    m_filter = button.condition;
  requery(true);
}

// An unknown control is passed over silently, and Qt ignores click() on a disabled button, so
// pressing Save outside the editing state does nothing.
void BrowserScreen::press(const QString& control) {
  if (auto* b = findChild<QPushButton*>(control))
    b->click();
}

void BrowserScreen::clickCell(int row, const QString& field) {
  if (row < 0 || row >= m_rows->size())
    return;
  // The row becomes current whichever column was clicked; the fills, year, finish label and
  // highlight below are for click columns.
  setCurrentRow(row);
  bool clickColumn = false;
  for (const BrowserColumn& c : m_spec.columns)
    if (c.field.compare(field, Qt::CaseInsensitive) == 0)
      clickColumn = c.click;
  if (!clickColumn)
    return;
  const data::Record r = m_rows->row(row);
  for (const ClickFill& f : m_spec.click.fills)
    m_fields.setValue(f.box, f.value(r));
  if (m_spec.click.year)
    m_year = m_spec.click.year(r);
  if (m_finish && !m_spec.click.finishField.isEmpty())
    m_finish->setVisible(r.logical(m_spec.click.finishField));
  if (m_spec.click.highlights)
    m_highlight = true;
  m_clicked = true;
  // The boxes and year are filled before this point because the filter's condition may read them.
  // With no filter the same rows stay, and painting them again is enough to show the highlight.
  if (m_filter)
    redraw();
  else
    repaintGrid();
}

void BrowserScreen::clickSecondCell(int row, const QString& field) {
  if (!m_second || row < 0 || row >= m_second->size() || !m_spec.second->clicked)
    return;
  setSecondCurrentRow(row);
  const data::Record clickedRow = m_second->row(row); // the click may read the rows again
  m_spec.second->clicked(*this, clickedRow, field);
  m_secondGrid->viewport()->update();
}

void BrowserScreen::repaintGrid() {
  m_grid->viewport()->update();
  if (m_rightPane)
    m_rightPane->viewport()->update();
}

void BrowserScreen::highlightRows() {
  m_highlight = true;
  repaintGrid();
}

void BrowserScreen::findByButton(const BrowserFind& find) {
  const QString text = boxText(find.box);
  // The condition keeps the names of the box and field, not the text, so later reads filter by
  // whatever the box holds at that time.
  if (find.filter == FilterStep::Remove)
    m_filter = nullptr;
  else if (find.filter == FilterStep::Set)
    m_filter = [box = find.box, field = find.buttonTag](const BrowserScreen& screen) {
      return beginsWith(field, screen.boxText(box));
    };
  // Reads the rows under the new order and filter, so the search below runs on the list the user
  // will see and its position fits the grid.
  setOrder(find.buttonTag);
  const auto row = m_rows->findFirst(beginsWith(find.buttonTag, text));
  if (!row) {
    // On a miss the nearest row is taken if the find allows it and there is one; otherwise no row
    // stays current. The cursor goes back to the box after the message is closed, ready for
    // another try.
    setCurrentRow(find.nearestOnMiss ? m_rows->findAtOrAfter(find.buttonTag, text).value_or(-1) : -1);
    m_context.prompter.ask({find.notFound, find.notFoundTitle, common::Icon::Stop, common::Buttons::Ok});
    putCursorBack(m_fields.control(find.box));
    return;
  }
  setCurrentRow(*row);
  m_grid->setFocus();
}

// The key arrives before the box has taken it in, so it is added to the box's text here: with "12"
// in the box and "3" typed, the search is for "123". A miss clears the current row without a
// message, since the user is still typing.
void BrowserScreen::findByKey(const BrowserFind& find, const QString& typed) {
  if (find.second) {
    if (!m_second)
      return;
    if (find.keySetsOrder && m_second->order() != find.keyField) {
      m_second->setOrder(find.keyField);
      requerySecond();
    }
    const auto row = m_second->findFirst(beginsWith(find.keyField, boxText(find.box) + typed));
    setSecondCurrentRow(row ? *row : -1);
    m_secondGrid->viewport()->update();
    return;
  }
  // Dropping the filter and changing the order share one read, and once both are in place further
  // keys search without reading again.
  bool again = false;
  if (find.keyRemovesFilter && m_filter) {
    m_filter = nullptr;
    again = true;
  }
  if (find.keySetsOrder && m_rows->order() != find.keyField) {
    m_rows->setOrder(find.keyField);
    again = true;
  }
  if (again)
    requery(true);
  const auto row = m_rows->findFirst(beginsWith(find.keyField, boxText(find.box) + typed));
  setCurrentRow(row ? *row : -1);
  repaintGrid();
}

bool BrowserScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Keys without a character (Backspace, arrows, Enter) edit the box and find nothing.
    if (!key->text().isEmpty() && key->text().at(0).isPrint())
      for (const BrowserFind& f : m_spec.finds)
        if (m_fields.control(f.box) == watched)
          findByKey(f, key->text());
  }
  // The event is not consumed, so the box still receives the character after the search.
  return QWidget::eventFilter(watched, event);
}

void BrowserScreen::setState(bool editing) {
  m_editing = editing;
  if (m_edit) {
    m_edit->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
  }
}

void BrowserScreen::actionPending() {
  if (m_spec.editable && !m_editing)
    setState(true);
}

// Changes in an unbuffered second grid are not counted, as writeSecond() deals with them at once.
bool BrowserScreen::hasUnsavedWork() const {
  return m_rows->pending().hasChanges() || (m_second && m_spec.second->buffered && m_second->pending().hasChanges());
}

void BrowserScreen::closeEvent(QCloseEvent* event) {
  if (hasUnsavedWork()) {
    if (!confirmDropping(m_context.prompter, msg::ExitWork)) {
      event->ignore();
      return;
    }
    // The rows go with the screen: the status line no longer says they wait.
    tellDropped(this, pendingRows());
  }
  event->accept();
}

void BrowserScreen::edit() {
  if (!m_spec.editable)
    return;
  setState(true);
  // A null tag means "keep the present order", while an empty one that is not null is still set as
  // the order. The rows are read again here just when a tag is given.
  if (!m_spec.editTag.isNull())
    setOrder(m_spec.editTag);
  if (m_second && !m_spec.second->editTag.isNull()) {
    m_second->setOrder(m_spec.second->editTag);
    requerySecond();
  }
  m_grid->setFocus();
}

// Returns true after the rows were written. On failure the pending rows and the editing state
// stay, so the user can try again or cancel.
bool BrowserScreen::save() {
  if (!m_spec.editable || !m_editing)
    return false;
  int stored = 0;
  try {
    // Rows that others have deleted are looked for before anything is written, so the message can
    // name them by rowKey() and the save stops as a whole.
    if (const QList<int> gone = m_rows->pendingGone(); !gone.isEmpty()) {
      QStringList keys;
      for (int i : gone)
        keys << rowKey(m_rows->pending().row(i), m_spec.columns);
      m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ข้อมูลถูกลบโดยผู้ใช้อื่นแล้ว: ") +
                                  keys.join(QStringLiteral(", ")),
                              msg::CheckTitle);
      return false;
    }
    const data::ConflictResolver resolve = [this](const data::ConflictQuestion&) {
      return m_context.prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation,
                                     common::Buttons::YesNo}) == common::Answer::Yes;
    };
    const QList<data::LockedCheck> checks = m_spec.saveChecks ? m_spec.saveChecks(*this) : QList<data::LockedCheck>{};
    // Counted before the write, because the buffers are emptied afterwards and the status line
    // needs the number.
    stored = pendingRows();
    // Both buffers go into one call, so corrections in the two grids are saved together under the
    // same checks.
    if (m_second && m_spec.second->buffered) {
      data::saveBuffers(m_context.db, {&m_second->pending(), &m_rows->pending()}, resolve, {}, checks);
      m_second->discard();
      m_rows->discard();
      requerySecond();
    } else {
      m_rows->save(resolve, checks);
    }
  } catch (const data::DataError& e) {
    m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
    repaintGrid();
    return false;
  }
  tellSavedRows(this, m_spec.table, stored);
  requery(true);
  setState(false);
  m_grid->setFocus();
  return true;
}

int BrowserScreen::pendingRows() const {
  return m_rows->pending().changedRows() +
         (m_second && m_spec.second->buffered ? m_second->pending().changedRows() : 0);
}

void BrowserScreen::cancel() {
  // The count has to come before discard(), after which nothing would be pending.
  if (const int dropped = pendingRows())
    tellDropped(this, dropped);
  m_rows->discard();
  if (m_second && m_spec.second->buffered) {
    m_second->discard();
    requerySecond();
  }
  requery(true);
  setState(false);
  m_grid->setFocus();
}

// Each row is compared field by field with its copy from before the change, and just the differing
// values are written back, as in stampRow().
void BrowserScreen::changeShownRows(const std::function<void(data::Record&)>& change) {
  m_rows->readAll();
  const data::TableSchema& schema = m_rows->schema();
  for (int i = 0; i < m_rows->size(); ++i) {
    const data::Record before = m_rows->row(i);
    data::Record after = before;
    change(after);
    for (int f = 0; f < schema.fields.size(); ++f)
      if (!data::sameValue(schema.fields[f], before.value(f), after.value(f)))
        m_rows->setValue(i, schema.fields[f].name, after.value(f));
  }
  m_model->reset();
  // Resetting the model loses the view's current index, so the position kept in m_current is set
  // again.
  setCurrentRow(m_current);
  // A change that altered nothing leaves the screen out of the editing state.
  if (hasUnsavedWork())
    actionPending();
}

int BrowserScreen::appendRow(const data::Record& record) {
  const int row = m_rows->append(record);
  m_model->reset();
  setCurrentRow(row);
  actionPending();
  return row;
}

void BrowserScreen::appendRows(const QList<data::Record>& records) {
  // Returning early keeps an empty list from starting the editing state with nothing to save.
  if (records.isEmpty())
    return;
  const int first = m_rows->appendAll(records);
  m_model->reset();
  setCurrentRow(first);
  actionPending();
}

// Acts when the second grid leads, while showSecondFor() acts when it does not. These opposite
// tests keep the grids from calling each other in a circle.
void BrowserScreen::followSecond(int row) {
  if (!m_second || !m_spec.second->leads || m_spec.second->linkField.isEmpty())
    return;
  if (row < 0 || row >= m_second->size())
    return;
  const QString field = m_spec.second->linkField;
  const auto found = m_rows->findFirst(equals(field, m_second->row(row).value(field)));
  setCurrentRow(found ? *found : -1);
}

// Does not set m_secondCurrent itself: moving or clearing the index makes the second view's
// currentRowChanged connection do so.
void BrowserScreen::showSecondFor(int row) {
  if (!m_second || m_spec.second->linkField.isEmpty() || m_spec.second->leads)
    return;
  if (row < 0 || row >= m_rows->size()) {
    m_secondGrid->selectionModel()->clearCurrentIndex();
    return;
  }
  const QString field = m_spec.second->linkField;
  const auto found = m_second->findFirst(equals(field, m_rows->row(row).value(field)));
  if (found)
    m_secondGrid->setCurrentIndex(m_secondModel->index(*found, m_secondModel->firstColumn()));
  else
    m_secondGrid->selectionModel()->clearCurrentIndex();
}

void BrowserScreen::writeSecond() {
  // A correction or mark on the second grid is written at once, and only
  // over the row as this screen read it.
  BrowserRows& rows = *m_second;
  data::TableBuffer& pending = rows.pending();
  bool changed = false;
  // Compares each row as the table holds it now with the values first read. If 10 was read, the
  // user typed 12 and the table now holds 11, then 11 differs from 10 and nothing is written. A
  // row that no longer exists counts as changed, and the first difference ends the search.
  for (int i = 0; i < pending.size() && !changed; ++i) {
    const auto now = pending.stored(i);
    if (!now)
      changed = true;
    else
      for (int f = 0; f < pending.schema().fields.size() && !changed; ++f)
        changed = !data::sameValue(pending.schema().fields[f], now->value(f), pending.oldValue(i, pending.schema().fields[f].name));
  }
  try {
    if (changed)
      m_context.prompter.stop(SecondChanged, msg::CheckTitle);
    else
      rows.save([](const data::ConflictQuestion&) { return false; });
  } catch (const data::DataError& e) {
    m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
  }
  // Runs after success, refusal and error alike, so no change stays pending in this grid and it
  // shows what the table really holds.
  rows.discard();
  rows.requery();
  m_secondModel->reset();
  showSecondFor(m_current);
}

} // namespace ui::browser
