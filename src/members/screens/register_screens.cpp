/*
 * Gives the shell one entry for each of three member screens and opens the quick-add window on
 * request. A menu entry holds a factory, so a screen is built only when that factory runs, and the
 * office values are loaded into the session just before its constructor. The quick-add path first
 * looks for a visible window on the same database connection and reuses it; otherwise it builds
 * one, marks it with the connection and shows it.
 */
#include "members/screens/register_screens.h"

#include "data/office_settings.h"
#include "members/screens/main_member_screen.h"
#include "members/screens/one_page_member_screen.h"
#include "members/screens/quick_add.h"
#include "members/screens/quick_add_window.h"
#include "members/screens/reduced_member_screen.h"

#include "ui/screen_window.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>

namespace members {

namespace {

const QString Menu = QStringLiteral("ทะเบียนสมาชิก");

// The office values every member screen reads when it opens.
void readOffice(ui::ScreenContext& context) { data::loadOfficeValues(context.db, context.session); }

void centre(QWidget* window) { ui::showScreenWindow(window, window, window->screen()->availableGeometry()); }

// The connection a quick-add window works on: the clerk's, one a program.
constexpr auto WorksOn = "loanQuickAddConnection";

// The address of the database object serves as the identity of the connection. It is only
// compared, never turned back into a pointer.
QVariant connectionOf(const ui::ScreenContext& context) { return QVariant::fromValue(quintptr(&context.db)); }

// The clerk's quick-add window open now, if any: there is only ever one.
QuickAddWindow* openQuickAddWindow(const ui::ScreenContext& context) {
  // Hidden windows are passed over, so a closed one still waiting for its deferred deletion is not
  // handed out again.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<QuickAddWindow*>(w);
        window && window->isVisible() && window->property(WorksOn) == connectionOf(context))
      return window;
  return nullptr;
}

} // namespace

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("frm_loan_cus1"), QStringLiteral("ข้อมูลสมาชิก"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         readOffice(context);
         return new MainMemberScreen(context);
       }});
  add({QStringLiteral("frm_loan_cus"), QStringLiteral("ข้อมูลสมาชิก (หน้าเดียว)"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         readOffice(context);
         return new OnePageMemberScreen(context);
       }});
  // The modality is set before the screen is returned, while it is still unshown; Qt applies a
  // change of modality only when a window is next shown.
  add({QStringLiteral("frm_loan_cus01"), QStringLiteral("ข้อมูลหลักผู้ขาย"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         readOffice(context);
         auto* screen = new ReducedMemberScreen(context);
         screen->setWindowModality(Qt::ApplicationModal);
         return screen;
       }});
}

QWidget* openQuickAdd(ui::ScreenContext& context) {
  if (QuickAddWindow* open = openQuickAddWindow(context)) {
    // What the clerk has typed there stays; an ID handed over fills only an empty box.
    const QString id = context.session.pfarmer;
    ui::FieldSet& fields = open->fields();
    // Only digits count as typed input: a box holding just separators such as "- -" is treated as
    // empty and takes the ID from the session.
    const QString there = fields.text(QStringLiteral("txtFarmer")).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (!id.isEmpty() && there.isEmpty())
      fields.setValue(QStringLiteral("txtFarmer"), id);
    if (open->isMinimized())
      open->showNormal();
    open->raise();
    open->activateWindow();
    return open;
  }
  // A DataError from loading the office values or building the window ends in a message and a null
  // result, so callers must check the pointer.
  try {
    readOffice(context);
    auto* window = new QuickAddWindow(context, context.window);
    window->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // The window deletes itself on closing, so the returned pointer must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Without this property openQuickAddWindow would not recognise the window, and the next
    // request would open a second one.
    window->setProperty(WorksOn, connectionOf(context));
    window->setWindowModality(Qt::NonModal);
    centre(window);
    return window;
  } catch (const data::DataError& e) {
    context.prompter.stop(QStringLiteral("ไม่สามารถเปิดหน้าจอข้อมูลสมาชิกได้ ") + e.message());
    return nullptr;
  }
}

} // namespace members
