/*
 * Keeps the program's screens in one ordered list and answers which entries and menus a role gets.
 * programScreens() fills it by giving each module an adder that ends in ScreenRegistry::add(), and
 * adds the shell's own entries last. An entry's open function returns the new widget, or null when
 * it has done its work itself, as the about box and the exit entry do. The document and court
 * screens also receive callbacks that run the ledger's card prints.
 */
#include "app/shell/screen_registry.h"

#include "adjustments/screens/adjustment_screens.h"
#include "adjustments/screens/closing_screens.h"
#include "app/shell/background_screen.h"
#include "bank/screens/register_screens.h"
#include "codes/screens/code_screens.h"
#include "conditions/screens/condition_screens.h"
#include "contracts/screens/contract_screens.h"
#include "deferments/screens/deferment_screens.h"
#include "documents/screens/document_screens.h"
#include "exchange/screens/register_screens.h"
#include "inspection/screens/inspection_screens.h"
#include "ledger/court_run.h"
#include "ledger/old_contract_card.h"
#include "ledger/screens/card_prints.h"
#include "ledger/screens/court_cards.h"
#include "ledger/screens/register_screens.h"
#include "maintenance/screens/maintenance_screens.h"
#include "members/screens/register_screens.h"
#include "plans/screens/plan_screens.h"
#include "receipts/screens/receipt_screens.h"
#include "reports/screens/loan_detail_screen.h"
#include "reports/screens/summary_screen.h"
#include "requests/screens/request_screens.h"
#include "statements/screens/letter_screens.h"
#include "statements/screens/statement_screens.h"

#include "data/office_settings.h"
#include "app/shell/main_window.h"
#include "app/shell/office_settings_dialog.h"
#include "app/shell/password_dialog.h"
#include "app/shell/users_dialog.h"

#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace app {

// Both checks come before the append, so a refused entry leaves the list as it was. Names must be
// unique across all modules, because find() returns the first match.
void ScreenRegistry::add(ScreenEntry entry) {
  if (entry.name.isEmpty() || !entry.open)
    throw std::invalid_argument("a screen entry needs a name and an open function");
  if (find(entry.name))
    throw std::invalid_argument("screen registered twice: " + entry.name.toStdString());
  m_entries << std::move(entry);
}

// Compares names exactly, case included. The pointer leads into m_entries, so it must not be kept
// across a later add().
const ScreenEntry* ScreenRegistry::find(const QString& name) const {
  for (const ScreenEntry& e : m_entries)
    if (e.name == name)
      return &e;
  return nullptr;
}

// Returns copies in registration order. Entries without a menu are included too; menusFor() is
// what leaves them out.
QList<ScreenEntry> ScreenRegistry::entriesFor(common::Role role) const {
  QList<ScreenEntry> list;
  for (const ScreenEntry& e : m_entries)
    if (!e.administratorOnly || role == common::Role::Administrator)
      list << e;
  return list;
}

// Works on the role's own entries, so a menu holding nothing but administrator entries does not
// appear for staff. Entries with menus A, B, A give A, B.
QStringList ScreenRegistry::menusFor(common::Role role) const {
  QStringList menus;
  for (const ScreenEntry& e : entriesFor(role))
    if (!e.menu.isEmpty() && !menus.contains(e.menu))
      menus << e.menu;
  return menus;
}

void registerShellScreens(ScreenRegistry& registry) {
  const QString menu = QStringLiteral("ระบบ");
  registry.add({QStringLiteral("frm_users"), QStringLiteral("ผู้ใช้งาน"), menu, true,
                [](ScreenContext& c) -> QWidget* { return new UsersDialog(c.db, c.prompter); }});
  registry.add({QStringLiteral("frm_profile"), QStringLiteral("ตั้งค่าสำนักงาน"), menu, true,
                [](ScreenContext& c) -> QWidget* {
                  auto* dialog = new OfficeSettingsDialog(c.db, c.prompter);
                  // The handler outlives this call, so it takes the addresses of the objects
                  // behind the context and not the context reference itself. Those objects must
                  // outlive the dialog.
                  data::Database* db = &c.db;
                  common::Session* session = &c.session;
                  common::Prompter* prompter = &c.prompter;
                  // Null if the context's window is not a MainWindow, and it turns null when the
                  // window is destroyed, so the handler can test it before use.
                  QPointer<MainWindow> window = qobject_cast<MainWindow*>(c.window);
                  // Brings the running session up to date with the row just stored. With the
                  // dialog as context object the connection ends when the dialog does.
                  QObject::connect(dialog, &OfficeSettingsDialog::saved, dialog, [db, session, prompter, window] {
                    // The dialog emits saved() outside its own try block, so a DataError has to be
                    // caught here. The row is already stored by then: the failure is only
                    // reported, the title is still refreshed and the dialog goes on to close.
                    try {
                      data::loadOfficeValues(*db, *session);
                    } catch (const data::DataError& e) {
                      prompter->stop(QStringLiteral("ไม่สามารถอ่านค่าสำนักงานได้ ") + e.message());
                    }
                    if (window)
                      window->refreshTitle();
                  });
                  return dialog;
                }});
  registry.add({QStringLiteral("frm_password"), QStringLiteral("เปลี่ยนรหัสผ่าน"), menu, false,
                [](ScreenContext& c) -> QWidget* { return new PasswordDialog(c.db, c.session, c.prompter); }});
  registry.add({QStringLiteral("frm_about"), QStringLiteral("เกี่ยวกับโปรแกรม"), menu, false,
                [](ScreenContext& c) -> QWidget* {
                  // Runs modally on the stack and is gone before the return, so there is no widget
                  // to hand back.
                  AboutWindow about(c.session, c.root, c.window);
                  about.exec();
                  return nullptr;
                }});
  // Nothing opens the empty full-window screen; it is there by name.
  registry.add({QStringLiteral("ldd_form"), QString(), QString(), false,
                [](ScreenContext&) -> QWidget* { return new EmptyScreen; }});
  registry.add({QStringLiteral("exit"), QStringLiteral("ออกจากโปรแกรม"), menu, false,
                [](ScreenContext& c) -> QWidget* {
                  if (c.window)
                    c.window->close();
                  return nullptr;
                }});
}

namespace {

// The document print screen's card buttons run the debtor-card prints: the
// status card with the loan amount the clerk left in its box, and the two
// project cards.
documents::CardServices documentCards() {
  // Makes one callback per layout. The layout name is captured by value because the callback is
  // used long after this function has returned.
  const auto project = [](const QString& layout) {
    return [layout](ui::ScreenContext& context, const documents::CardRequest& request) {
      (void)ledger::documentCardPrints(context)->printProjectCards(layout, request.key, request.asOf, context.window);
    };
  };
  // The amount travels as a named value, mprinciple, beside the card's key and date; the project
  // cards get no such value.
  return {[](ui::ScreenContext& context, const documents::CardRequest& request) {
            (void)ledger::documentCardPrints(context)->printContractCard(
                ledger::cardLayouts::contract, request.key, request.asOf,
                {{QStringLiteral("mprinciple"), QVariant::fromValue(request.principle)}});
          },
          project(ledger::cardLayouts::project), project(ledger::cardLayouts::projectOther)};
}

// The court screen's hidden card buttons: the old contract's card up to the
// court-order date, and the court card as of the machine date.
maintenance::CourtCardRuns courtCards() {
  return {[](ui::ScreenContext& context, const QString& key, const QDate& courtOrder) {
            // Each call builds its own engine with the profile for that card, and the engine lasts
            // only until the print returns.
            ledger::CardEngine engine(context.db, ledger::oldContractCardProfile());
            (void)ledger::printOldContractCard(context, engine, key, courtOrder, QDate::currentDate());
          },
          [](ui::ScreenContext& context, const QString& key) {
            ledger::CardEngine engine(context.db, ledger::courtCardProfile());
            (void)ledger::printCourtCard(context, engine, key, QDate::currentDate());
          }};
}

} // namespace

ScreenRegistry programScreens() {
  ScreenRegistry registry;
  // Holds a reference to the local registry, so modules may use it only while they are registering
  // and must not keep it.
  const ui::ScreenAdder add = [&registry](ui::ScreenEntry entry) { registry.add(std::move(entry)); };
  // The order of these calls is visible to the user: a menu stands where its first entry was
  // registered, and its items follow in the same order. A name taken by an earlier module makes
  // add() throw, and the exception leaves this function.
  codes::registerScreens(add);
  members::registerScreens(add);
  ledger::registerScreens(add);
  contracts::registerScreens(add);
  requests::registerScreens(add);
  receipts::registerScreens(add);
  adjustments::registerAdjustmentScreens(add);
  adjustments::registerClosingScreens(add);
  conditions::registerScreens(add);
  deferments::registerScreens(add);
  exchange::registerScreens(add);
  plans::registerScreens(add);
  documents::registerScreens(add, documentCards());
  maintenance::registerScreens(add, courtCards());
  inspection::registerScreens(add);
  bank::registerScreens(add);
  reports::registerLoanDetailScreens(add);
  statements::registerStatementScreens(add);
  reports::registerSummaryScreens(add);
  statements::registerLetterScreens(add);
  registerShellScreens(registry);
  return registry;
}

} // namespace app
