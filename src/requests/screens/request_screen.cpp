/*
 * Carries the behaviour the loan request screens have in common on top of the record cycle. The
 * constructor loads the office's settings and takes over Cancel and Exit. A screen then calls
 * buildList, which creates the list and the command bar, and only after that addCommand or
 * addDesignCommands, which put their buttons into that bar. m_loaded ties the list to the boxes:
 * typed lays the boxes over that buffer row. showRefusal and resolver put a save's refusal and its
 * conflict question to the user.
 */
#include "requests/screens/request_screen.h"

#include "codes/lookups.h"
#include "common/messages.h"
#include "data/office_settings.h"
#include "platform/file_error.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/grid_size.h"
#include "ui/report/print_layouts.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace requests {

namespace msg = common::messages;

// y_n is added once, after item for the intake list and after wa otherwise. The columns from stu1
// to wa therefore sit one place further right on the intake list, which matters to code that
// addresses columns by number.
QList<ui::GridColumn> requestColumns(bool intake) {
  QList<ui::GridColumn> columns{{QStringLiteral("rid"), QStringLiteral("รหัสบันทึก")},
                                {QStringLiteral("mdate"), QStringLiteral("วันที่บันทึก")}};
  QStringList fields{QStringLiteral("ref_id"), QStringLiteral("ref_name"), QStringLiteral("cmonth"),
                     QStringLiteral("item")};
  if (intake)
    fields << QStringLiteral("y_n");
  for (const char* f : {"stu1", "rentno", "projcode", "projname", "sex", "firstname", "lastname", "address", "no",
                        "moo", "tbone", "aphur", "jwat", "postal", "code", "type", "typeplan", "plan", "lmoo",
                        "ltbone", "lamphur", "ltype", "titleno", "group", "plang", "rai", "ngan", "wa"})
    fields << QString::fromLatin1(f);
  if (!intake)
    fields << QStringLiteral("y_n");
  fields << QStringLiteral("yn_d") << QStringLiteral("principle") << QStringLiteral("bcapital")
         << QStringLiteral("dcapital");
  // The heading is derived from the field name: projcode is headed Projcode.
  for (const QString& f : fields)
    columns << ui::GridColumn{f, f.left(1).toUpper() + f.mid(1)};
  return columns;
}

RequestScreen::RequestScreen(ui::ScreenContext& context, const QString& name, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_req")),
                   [] {
                     ui::CycleOptions o;
                     o.cancel = ui::CancelKind::Discarding;
                     o.exitQuestion = msg::ExitEdit;
                     o.hasEditButton = false;
                     return o;
                   }(),
                   parent) {
  setObjectName(name);
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
  m_hooks = new ui::FocusHooks(this);
  // Drops what the record cycle connected from this button to the screen; otherwise one click
  // would run the cycle's handler as well as cancelPressed. cmdExit below is rewired for the same
  // reason.
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, [this] { guarded([this] { cancelPressed(); }); });
  disconnect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &RequestScreen::exitPressed);
}

void RequestScreen::exitPressed() {
  leaveAsking(msg::ExitEdit);
}

void RequestScreen::buildList(const QString& listFilter, QList<ui::GridColumn> columns, int pickColumns, int tinted,
                              RequestList::Tint tint, QVBoxLayout* into) {
  // The filter must be stored before reloadList runs at the end of this method, since reloadList
  // reads its selection from m_filter.
  m_filter = listFilter;
  m_list = new RequestList(table(), std::move(columns), pickColumns, tinted, std::move(tint), this);
  ui::fitGrid(m_list);
  QVBoxLayout* column = into ? into : fieldLayout();
  column->insertWidget(0, m_list);
  m_bar = new QHBoxLayout;
  // The stretch stays the last item of the bar; addCommand counts on it being there.
  m_bar->addStretch(1);
  // Under the scrolling form, beside the cycle's buttons: in sight however
  // far down the clerk has typed.
  if (auto* outer = qobject_cast<QVBoxLayout*>(layout()); outer && !into)
    outer->insertLayout(1, m_bar);
  else
    column->insertLayout(1, m_bar);
  reloadList();
  // Starts on the last row read: with 5 rows that is row 4, column 1. An empty list gets no
  // current cell.
  if (table().size() > 0)
    m_list->setCurrentIndex(m_list->cell(table().size() - 1, 1));
}

// The filter is loaded with one parameter, the trimmed office code of the session, so a filter
// given to buildList must hold exactly one placeholder.
void RequestScreen::reloadList(const QString& orderBy) {
  table().load(m_filter, {context().session.gcode.trimmed()},
               orderBy.isEmpty() ? QString() : codes::codePointOrder(context().db, orderBy));
  m_list->refresh();
}

// Needs the bar that buildList creates. The name is read as Latin-1 but the caption as UTF-8,
// because captions are Thai.
QPushButton* RequestScreen::addCommand(const char* name, const char* caption, std::function<void()> action) {
  auto* b = new ui::mycommandbuttom(QString::fromLatin1(name), QString::fromUtf8(caption), this);
  connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] { guarded(action); });
  // Inserts just before the closing stretch, so buttons stand in the order they were added: the
  // first goes to index 0, the second to index 1.
  m_bar->insertWidget(m_bar->count() - 1, b);
  m_commands << b;
  return b;
}

void RequestScreen::keepCycleButtons(const QStringList& names) {
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdSave", "cmdCancel", "cmdDelete", "cmdExit"})
    button(QString::fromLatin1(name))->setVisible(names.contains(QString::fromLatin1(name)));
}

// Declared boxes win over other child widgets of the same name. The const_cast is needed because
// fields() is reached through a non-const object.
QWidget* RequestScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<RequestScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

// Starting from the loaded row keeps the columns that have no box on the screen; a blank record
// would lose them. An m_loaded outside the table, -1 included, starts from an empty loan_req
// record.
data::Record RequestScreen::typed() const {
  auto* self = const_cast<RequestScreen*>(this);
  data::Record r = m_loaded >= 0 && m_loaded < self->table().size() ? self->table().row(m_loaded)
                                                                    : data::Record(self->table().schema());
  self->fields().toRecord(r);
  return r;
}

void RequestScreen::showRow(int row) {
  RecordScreen::showRow(row);
  // Applies only where txtFarmer is declared without a bound field. A bound box is left to the
  // base class, and a screen without the box is skipped.
  if (fields().declared(QStringLiteral("txtFarmer")) && fields().declared(QStringLiteral("txtFarmer"))->field.isEmpty())
    fields().setValue(QStringLiteral("txtFarmer"), table().row(row).text(QStringLiteral("farmer")));
}

void RequestScreen::emptyBoxes(const QStringList& controls) {
  for (const QString& name : controls)
    fields().setValue(name, QVariant());
}

void RequestScreen::showRefusal(const Refusal& refusal) {
  // The message comes first and the cursor moves afterwards, so the clerk lands in the refused box
  // once the message is closed. A refusal without a title gets the general check title.
  context().prompter.stop(refusal.message, refusal.title.isEmpty() ? msg::CheckTitle : refusal.title);
  ui::putCursorBack(control(refusal.control));
}

data::ConflictResolver RequestScreen::resolver() {
  // The returned function captures the screen, so it must not be used after the screen is gone.
  // The question's details are ignored: each conflict gets the same Yes/No message.
  return [this](const data::ConflictQuestion&) {
    return context().prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation,
                                   common::Buttons::YesNo}) == common::Answer::Yes;
  };
}

void RequestScreen::printLayouts(const QStringList& layouts, const data::ResultTable& rows) {
  ui::printLayouts(context(), layouts, rows);
}

// `rows` is copied into each button's action and called on the click, so the designer opens with
// the rows of that moment.
void RequestScreen::addDesignCommands(const QStringList& layouts, const std::function<data::ResultTable()>& rows) {
  for (const QString& layout : layouts) {
    QPushButton* b = addCommand(QStringLiteral("cmdDesign_%1").arg(layout).toLatin1().constData(), "แก้",
                                [this, layout, rows] { ui::designLayout(context(), layout, rows(), this); });
    b->setVisible(context().session.isAdministrator());
  }
}


} // namespace requests
