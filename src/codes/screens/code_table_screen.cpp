/*
 * Shows one code table in a grid with search boxes above it, shaped throughout by a
 * CodeScreenConfig. The rows live in m_rows, which the grid's model displays, while m_current, the
 * text of the code box and m_tintRule decide what is shown as picked. A find reloads the rows in
 * the order of the searched field, asks the database for the matching row number, turns that into
 * a grid position and ends in pickRow, just as a click does. Since every reload can move rows, a
 * position is good only until the next setOrder.
 */
#include "codes/screens/code_table_screen.h"

#include "ui/report/report_designer.h"

#include "codes/lookups.h"
#include "common/messages.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/stgrid.h"
#include "ui/pending_work.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace codes {

namespace {

const QColor MatchColor{200, 255, 200};
const QColor OtherColor{255, 255, 255};
const QString NotFoundTitle = QStringLiteral("ใส่รหัสใหม่");

QList<ui::GridColumn> gridColumns(const QList<CodeColumn>& columns) {
  QList<ui::GridColumn> list;
  for (const CodeColumn& c : columns)
    list << ui::GridColumn{c.field, c.title};
  return list;
}

} // namespace

// m_rows takes its table from m_config, not from the parameter, which has been moved from by then.
// This relies on m_config being declared before m_rows in the class.
CodeTableScreen::CodeTableScreen(ui::ScreenContext& context, CodeScreenConfig config, QWidget* parent)
    : QWidget(parent), m_context(context), m_config(std::move(config)), m_rows(context.db, m_config.table) {
  setObjectName(m_config.name);
  setWindowTitle(m_config.caption);

  auto* page = new QVBoxLayout(this);
  QList<ui::FieldSpec> specs;
  for (const CodeBox& b : m_config.boxes)
    specs << ui::FieldSpec{b.control, b.label, {}, ui::FieldKind::Text, {}, b.maxLength, false, {}};
  m_fields.build(specs, nullptr);
  page->addWidget(m_fields.layOut(specs, {1}));
  const QString picture = QDir(m_context.root).filePath(QStringLiteral("bitmaps/find.bmp"));
  for (int i = 0; i < m_config.boxes.size(); ++i) {
    auto* edit = qobject_cast<QLineEdit*>(m_fields.control(m_config.boxes[i].control));
    // m_boxes runs parallel to m_config.boxes: the same index means the same box in both, and the
    // finds, showInBoxes and tinted depend on it.
    m_boxes << edit;

    const bool codeFind = i == 0 && m_config.findByCode;
    const bool nameFind = !m_config.nameFindField.isEmpty() && i == m_config.nameFindBox;
    if (codeFind || nameFind) {
      auto* find = new ui::mycommandbuttom(codeFind ? QStringLiteral("cmdFind") : QStringLiteral("cmdFindName"), {}, this);
      find->setPicture(picture);
      find->setToolTip(QStringLiteral("ค้นหา"));
      // If the picture cannot be loaded the button would be blank, so it gets a caption instead.
      if (find->icon().isNull())
        find->setText(QStringLiteral("ค้นหา"));
      m_fields.addBeside(m_config.boxes[i].control, find);
      connect(find, &QPushButton::clicked, this, codeFind ? &CodeTableScreen::findByCode : &CodeTableScreen::findByName);
    }
  }

  m_grid = new ui::StGrid(this);
  m_grid->setObjectName(QStringLiteral("grdCodes"));
  m_model = new ui::BufferModel(m_rows, gridColumns(m_config.columns), this);
  // Until m_tintRule is set the cells keep their default colours. From then on each row is painted
  // either as a match or plain white. Nothing switches the rule off again.
  m_model->setCellColour([this](int row, const QString&) -> std::optional<QColor> {
    if (!m_tintRule)
      return std::nullopt;
    return tinted(row) ? MatchColor : OtherColor;
  });
  m_grid->setBufferModel(m_model);
  // The grid has no deletion-mark column.
  m_grid->setColumnHidden(0, true);
  m_grid->horizontalHeader()->setStretchLastSection(true);
  ui::fitGrid(m_grid);
  connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { pickRow(index.row()); });
  page->addWidget(m_grid, 1);

  m_buttons = new QWidget(this);
  auto* row = new QHBoxLayout(m_buttons);
  row->addStretch();
  connect(addButton(QStringLiteral("cmdCancel"), QStringLiteral("ยกเลิก")), &QPushButton::clicked, this,
          &CodeTableScreen::cancel);
  connect(addButton(QStringLiteral("cmdPrin"), QStringLiteral("พิมพ์ข้อมูล")), &QPushButton::clicked, this,
          &CodeTableScreen::print);
  // Only an administrator sees the layout designer's button.
  if (!m_config.designLayout.isEmpty() && m_context.session.isAdministrator())
    connect(addButton(m_config.designControl, m_config.designCaption), &QPushButton::clicked, this,
            &CodeTableScreen::design);
  connect(addButton(QStringLiteral("cmdExit"), QStringLiteral("ออก")), &QPushButton::clicked, this,
          &CodeTableScreen::exitScreen);
  page->addWidget(m_buttons);

  // This is the first load of the rows. The first row then becomes current, but the boxes stay
  // empty and nothing is tinted until a click, a find or Cancel.
  setOrder(m_config.openOrder);
  m_current = m_rows.size() > 0 ? 0 : -1;
  if (m_current >= 0)
    m_grid->setCurrentIndex(m_model->index(m_current, 1));
}

// Needs m_buttons to have its layout already. Buttons stand from left to right in the order of the
// calls.
QPushButton* CodeTableScreen::addButton(const QString& name, const QString& caption) {
  auto* button = new ui::mycommandbuttom(name, caption, m_buttons);
  m_buttons->layout()->addWidget(button);
  return button;
}

void CodeTableScreen::pickRow(int row) {
  if (row < 0 || row >= m_rows.size())
    return;
  m_current = row;
  showInBoxes(row);
  m_tintRule = true;
  refreshGrid();
}

void CodeTableScreen::findByCode() {
  if (m_config.findByCode)
    find(m_config.columns[0].field, m_boxes.value(0));
}

void CodeTableScreen::findByName() {
  if (!m_config.nameFindField.isEmpty())
    find(m_config.nameFindField, m_boxes.value(m_config.nameFindBox));
}

void CodeTableScreen::find(const QString& field, QLineEdit* box) {
  try {
    // Sorting comes first because it also rereads the table: the row number found next can then be
    // matched against fresh rows.
    setOrder(field);
    // The search is by beginning: with codes "01", "10" and "11", typing "1" finds "10". A blank
    // box finds the first row in the new order.
    const auto rowno = firstBeginningWith(m_context.db, m_config.table, field, box->text());
    int found = -1;
    for (int i = 0; rowno && i < m_rows.size(); ++i)
      if (m_rows.row(i).rowno() == *rowno)
        found = i;
    if (found < 0) {
      // The new order stays after a failed find. With the code box blanked no row counts as a
      // match, so the repaint clears an earlier tint.
      m_context.prompter.ask({m_config.notFound, NotFoundTitle, common::Icon::Stop, common::Buttons::Ok});
      blankBoxes();
      m_current = -1;
      refreshGrid();
      return;
    }
    m_grid->setFocus();
    // Moving the current index does not emit clicked, so pickRow has to be called explicitly.
    m_grid->setCurrentIndex(m_model->index(found, 1));
    pickRow(found);
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  }
}

void CodeTableScreen::cancel() {
  // Either the current row or the first one; -1 when there is none, which blanks the boxes.
  const int row = m_config.cancelKeepsRow ? m_current : (m_rows.size() > 0 ? 0 : -1);
  m_current = row;
  if (row < 0) {
    blankBoxes();
    refreshGrid();
    return;
  }
  showInBoxes(row);
  if (m_config.cancelSetsTint)
    m_tintRule = true;
  m_grid->setCurrentIndex(m_model->index(row, 1));
  refreshGrid();
}

std::optional<ui::ReportJob> CodeTableScreen::printJob(const QString& layout) {
  try {
    ui::ReportJob job;
    job.layout = layout;
    // Read afresh from the database in code order, so the print shows neither values typed into
    // the grid nor the order left by the last find.
    job.rows = allRows(m_context.db, m_config.table, m_config.columns[0].field);
    return job;
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
    return std::nullopt;
  }
}

void CodeTableScreen::print() {
  if (!m_context.printer) {
    m_context.prompter.stop(QStringLiteral("พิมพ์ไม่ได้ ยังไม่ได้ติดตั้งโปรแกรมพิมพ์รายงาน"));
    return;
  }
  if (const auto job = printJob(m_config.layout))
    m_context.printer->print(*job);
}

// Unlike print, this does not ask for a printer, as the layout is only edited.
void CodeTableScreen::design() {
  if (const auto job = printJob(m_config.designLayout))
    ui::editReportLayout(m_context.session, m_context.prompter, m_context.root, *job, this);
}

void CodeTableScreen::exitScreen() {
  // What was typed into the grid lives only in the screen's copy: untouched, it closes at once.
  if (!m_rows.hasChanges() || ui::confirmDropping(m_context.prompter, common::messages::ExitWork))
    close();
}

void CodeTableScreen::showInBoxes(int row) {
  for (int i = 0; i < m_boxes.size(); ++i)
    m_boxes[i]->setText(m_rows.row(row).text(m_config.boxes[i].field));
}

// A single blank counts as empty everywhere it is read: a find trims it and takes the first row,
// and tinted matches nothing.
void CodeTableScreen::blankBoxes() {
  for (QLineEdit* box : m_boxes)
    box->setText(QStringLiteral(" "));
}

void CodeTableScreen::setOrder(const QString& field) {
  // The rows are read again, so a row another user added can be found;
  // what was typed into the grid stays, as it lives in the screen's copy.
  QHash<qint64, data::Record> typed;
  // Changed rows are kept by row number, since their positions may differ after the reload.
  for (int i = 0; i < m_rows.size(); ++i)
    if (m_rows.isChanged(i))
      typed.insert(m_rows.row(i).rowno(), m_rows.row(i));
  m_rows.load({}, {}, field.isEmpty() ? QString() : codePointOrder(m_context.db, field));
  // Each kept row goes back whole, untouched fields included. One that is no longer in the table
  // finds no match, and its typed values are dropped.
  for (int i = 0; i < m_rows.size(); ++i)
    if (const auto it = typed.constFind(m_rows.row(i).rowno()); it != typed.constEnd())
      m_rows.setRecord(i, *it);
  m_order = field;
  m_model->refresh();
}

// A repaint is enough for the colours, because the model asks for them anew through its callback.
void CodeTableScreen::refreshGrid() { m_grid->viewport()->update(); }

// Compares the whole code, so "1" in the box does not tint "10", and rows sharing a code are all
// tinted. It reads the box, not m_current, so text typed there counts at the next repaint.
bool CodeTableScreen::tinted(int row) const {
  const QString code = m_boxes.value(0) ? m_boxes[0]->text().trimmed() : QString();
  return !code.isEmpty() && m_rows.row(row).text(m_config.columns[0].field) == code;
}

} // namespace codes
