/*
 * Supplies what deferment screens share: the petition list, command buttons, closing with a
 * question about unsaved work, refusals and printing. Button actions run through guarded, which
 * turns data and file errors into messages. Printing remembers its rows, and the layout designers
 * opened from here reuse them. A screen must call makeList before reloadList, because the reload
 * refreshes the list widget.
 */
#include "deferments/screens/deferment_screen.h"

#include "codes/lookups.h"
#include "common/messages.h"
#include "deferments/deferment_prints.h"
#include "data/office_settings.h"
#include "platform/file_error.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_set.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/grid_size.h"
#include "ui/report/print_layouts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>

#include <tuple>

namespace deferments {

namespace msg = common::messages;

namespace {

QList<ui::GridColumn> petitionColumns() {
  QList<ui::GridColumn> columns{{QStringLiteral("rid"), QStringLiteral("รหัสบันทึก")},
                                {QStringLiteral("mdate"), QStringLiteral("วันที่บันทึก")}};
  for (const char* f : {"ref_id", "mindex", "projcode", "projname", "rentno", "rentdate", "sex", "firstname",
                        "lastname", "farmer", "address", "code"}) {
    const QString field = QString::fromLatin1(f);
    // Captions derive from the field name with its first letter raised: ref_id becomes Ref_id.
    columns << ui::GridColumn{field, field.left(1).toUpper() + field.mid(1), true};
  }
  return columns;
}

constexpr int TintedColumns = 9;

} // namespace

DefermentScreen::DefermentScreen(ui::ScreenContext& context, const QString& name, QWidget* parent)
    : QWidget(parent), m_context(context), m_petitions(context.db, QStringLiteral("loan_cns")) {
  setObjectName(name);
  m_hooks = new ui::FocusHooks(this);
}

// Asks at most once: a refusal leaves the screen open, and consent sets a flag that makes
// closeEvent skip its own question.
void DefermentScreen::exitPressed() {
  if ((m_exitAlwaysAsks || hasUnsavedWork()) && !ui::confirmDropping(m_context.prompter, msg::ExitEdit))
    return;
  // The question is answered: closing asks nothing more.
  m_exitAnswered = true;
  // Closing may destroy the screen. The guarded pointer then turns null, and the flag is reset
  // only on a screen that still exists, so its next close can ask again.
  const QPointer<DefermentScreen> self(this);
  close();
  if (self)
    m_exitAnswered = false;
}

// Also covers closes that bypass exitPressed. Pending changes are reverted only once the close is
// certain; an ignored event leaves them untouched.
void DefermentScreen::closeEvent(QCloseEvent* event) {
  if (!m_exitAnswered && hasUnsavedWork() && !ui::confirmDropping(m_context.prompter, msg::ExitEdit)) {
    event->ignore();
    return;
  }
  m_petitions.revertAll();
  event->accept();
}

// The action is moved into the connection, so it must not refer to locals of the caller.
QPushButton* DefermentScreen::command(const char* name, const char* caption, std::function<void()> action) {
  auto* b = new ui::mycommandbuttom(QString::fromLatin1(name), QString::fromUtf8(caption), this);
  connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] { guarded(action); });
  return b;
}

void DefermentScreen::addDesigners(QHBoxLayout* into, const QStringList& forms, const QStringList& formButtons,
                                   bool withReports) {
  QList<std::tuple<QString, QString, QString>> buttons;
  if (withReports)
    buttons << std::tuple{QStringLiteral("Command2"), PetitionReport, QStringLiteral("แก้ไข้")}
            << std::tuple{QStringLiteral("Command7"), DebtorCard, QStringLiteral("แก้")};
  // Pairs buttons with forms by position and stops at the shorter list; the first pair is
  // captioned แก้1.
  for (int i = 0; i < forms.size() && i < formButtons.size(); ++i)
    buttons << std::tuple{formButtons[i], forms[i], QStringLiteral("แก้%1").arg(i + 1)};
  // The layout name is copied into each handler, since this list is gone by the time of a click.
  // m_lastRows is read at the click, so the designer gets the latest printed rows.
  for (const auto& [name, layout, caption] : buttons) {
    auto* b = new ui::mycommandbuttom(name, caption, this);
    connect(b, &QPushButton::clicked, this,
            [this, layout = layout] { guarded([&] { ui::designLayout(m_context, layout, m_lastRows, this); }); });
    b->setVisible(m_context.session.isAdministrator());
    into->addWidget(b);
  }
}

// The colour function ignores the record, so every row gets the same tint.
void DefermentScreen::makeList(int pickColumns) {
  m_list = new ui::PickList(m_petitions, petitionColumns(), pickColumns, TintedColumns,
                            [](const data::Record&) { return std::optional<QColor>(QColor(200, 255, 200)); }, this,
                            QColor(Qt::white));
  ui::fitGrid(m_list);
}

// Filter and parameters belong together and must be set as a pair. An empty orderBy passes no
// order of its own.
void DefermentScreen::reloadList(const QString& orderBy) {
  m_petitions.load(m_listFilter, m_listParams,
                   orderBy.isEmpty() ? QString() : codes::codePointOrder(m_context.db, orderBy));
  m_list->refresh();
}

// The message comes first, then the cursor returns to the control the refusal names. An empty
// title falls back to the general one.
void DefermentScreen::showRefusal(const Refusal& refusal, const ui::FieldSet& fields) {
  m_context.prompter.stop(refusal.message, refusal.title.isEmpty() ? msg::CheckTitle : refusal.title);
  ui::putCursorBack(fields.control(refusal.control));
}

// The returned function holds this screen's pointer and must not outlive it. Only Yes counts as
// agreement.
data::ConflictResolver DefermentScreen::resolver() {
  return [this](const data::ConflictQuestion&) {
    return m_context.prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation,
                                   common::Buttons::YesNo}) == common::Answer::Yes;
  };
}

// Rows are kept before printing, so the designers have them even if printing throws.
void DefermentScreen::printForms(const QStringList& layouts, const data::ResultTable& rows) {
  m_lastRows = rows;
  ui::printLayouts(m_context, layouts, rows);
}

// Exceptions of other types pass through to the caller.
void DefermentScreen::guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  }
}

void DefermentScreen::refuse(const QString& message) { m_context.prompter.stop(message, msg::CheckTitle); }

} // namespace deferments
