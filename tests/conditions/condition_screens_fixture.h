#pragma once

#include "../contracts/contract_screens_fixture.h"
#include "conditions_fixture.h"

#include "conditions/condition_numbers.h"
#include "conditions/screens/condition_edit_screen.h"
#include "conditions/screens/condition_entry_screen.h"

#include <QLineEdit>
#include <QTableWidget>

using common::Answer;

// The condition screens of office 1234 on a database with the shipped
// condition types and two contracts of project P0001 dated today.
class ConditionScreenTest : public ContractScreenTest {
public:
  void SetUp() override {
    ContractScreenTest::SetUp();
    conditiontest::shipCodes(*db, installation.root());
    conditiontest::storeLoan(*db, "00001/2567", today);
    conditiontest::storeLoan(*db, "00002/2567", today, {{"firstname", QStringLiteral("สมหญิง")}});
  }

  // Opens a screen on this clerk's connection (or, with `otherClerk`, on a
  // connection of its own) and directs the helpers to it.
  template <typename Screen, typename Mode>
  Screen* open(Mode mode, bool otherClerk = false) {
    ui::ScreenContext* on = context.get();
    if (otherClerk) {
      otherConnections.push_back(data::Database::open(settings));
      otherContexts.push_back(std::make_unique<ui::ScreenContext>(ui::ScreenContext{
          *otherConnections.back(), session, prompter, nullptr, nullptr, nullptr, installation.root(), nullptr}));
      on = otherContexts.back().get();
    }
    auto* screen = new Screen(*on, mode);
    screens.emplace_back(screen);
    use(screen);
    return screen;
  }
  template <typename Screen>
  void use(Screen* screen) {
    controls = [screen](const QString& name) { return screen->control(name); };
    fieldSets = {&screen->fields()};
  }

  // Types a value into a box the way a clerk does: into it, the value, out again.
  void type(const char* name, const QVariant& v) {
    enter(name);
    set(name, v);
    leave(name);
  }
  QTableWidget* grid(const char* name) const { return qobject_cast<QTableWidget*>(w(name)); }
  // Clicks the cell in `column` of the condition grid's row that shows `rid`.
  void pick(const char* rid, int column = 0) {
    QTableWidget* g = grid("Grid1");
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->item(r, 0)->text() == QString::fromLatin1(rid)) {
        emit g->cellClicked(r, column);
        return;
      }
    ADD_FAILURE() << "no grid row " << rid;
  }
  bool readOnly(const char* name) const {
    if (auto* e = qobject_cast<QLineEdit*>(w(name)))
      return e->isReadOnly();
    return !w(name)->isEnabled();
  }
  static QString prefix() { return conditions::recordNumberPrefix(QStringLiteral("1234"), QDate::currentDate()); }
  std::optional<data::Record> stored(const char* table, const QString& rid) {
    return data::Table(*db, QString::fromLatin1(table)).first(QStringLiteral("rid = ?"), {rid});
  }

  // Enters one condition of contract `rentno` on an entry screen, up to the save.
  void enterCondition(const char* rentno, const char* types, const QDate& start, const char* rate = "0") {
    enter("txtRid");
    leave("txtRid");
    type("txtmdate", QDate::currentDate());
    type("txtRentno", QString::fromLatin1(rentno));
    type("txtCmdno", QStringLiteral("คส.1/2567"));
    set("cboTypes", QString::fromLatin1(types));
    set("txtTypes", QString::fromLatin1(types));
    set("txtStartdate", start);
    set("txtRate1", money(rate));
  }

  const QDate today = QDate::currentDate();
  std::vector<std::unique_ptr<data::Database>> otherConnections;
  std::vector<std::unique_ptr<ui::ScreenContext>> otherContexts;
  std::vector<std::unique_ptr<QWidget>> screens; // closed before the connections they use
};
