#pragma once

#include "data/buffer.h"
#include "deferments/petition_saves.h"
#include "ledger/card_run.h"
#include "ledger/day_profiles.h"
#include "ui/grid/pick_list.h"
#include "ui/pending_work.h"
#include "ui/screen_context.h"

#include <QDateTime>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QPushButton;

namespace ui {
class FieldSet;
class FocusHooks;
} // namespace ui

namespace deferments {

// A card run of one contract as of a day that leaves a petition's debt
// snapshot: the profile its engine runs and the run itself, which keeps the
// card in the engine and reads the snapshot from the contract's as-of row.
struct SnapshotRunner {
  std::function<ledger::CardProfile()> profile;
  std::function<ledger::PetitionDayRun(ledger::CardEngine&, const QString& mindex, const QDate& asOf)> run;
};

// What the two deferment screens share: the office's values read when the
// screen opens, the machine clock, the petition buffer, the prints and
// their designer buttons, the refusals and questions of the saves, and the
// exit question on closing while work is unsaved (and on every Exit, for a
// screen whose Exit always asks).
class DefermentScreen : public QWidget, public ui::PendingWork {
  Q_OBJECT
public:
  DefermentScreen(ui::ScreenContext& context, const QString& name, QWidget* parent = nullptr);

  // The machine's date and time; tests set another.
  void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
  [[nodiscard]] data::TableBuffer& petitions() { return m_petitions; }
  // The petition list Grid1: the fourteen petition columns, read-only; the
  // loaded petition's first nine cells light green, the others white.
  [[nodiscard]] ui::PickList* list() const { return m_list; }
  // The buffer row of the loaded petition; -1 for none.
  [[nodiscard]] int loaded() const { return m_loaded; }

  // Whether Exit asks its question whatever the screen holds; the window's
  // close box still asks only where unsaved work would be lost.
  [[nodiscard]] bool exitAlwaysAsks() const { return m_exitAlwaysAsks; }

public slots:
  void exitPressed(); // cmdexit: asks where work would be lost (always, if so set), then closes

protected:
  void setExitAlwaysAsks(bool asks) { m_exitAlwaysAsks = asks; }
  void closeEvent(QCloseEvent* event) override;
  [[nodiscard]] ui::ScreenContext& context() { return m_context; }
  [[nodiscard]] QDateTime now() const { return m_now(); }
  [[nodiscard]] ui::FocusHooks& hooks() { return *m_hooks; }

  // A command button; `action` runs guarded.
  QPushButton* command(const char* name, const char* caption, std::function<void()> action);
  // The designer buttons "แก้ไข้" (the petition report), "แก้" (the debtor
  // card) and "แก้1" to "แก้6" (the request forms `forms`, under the names
  // `formButtons`): each opens its layout in the layout designer, for
  // administrators. `withReports` false: the form buttons only.
  void addDesigners(QHBoxLayout* into, const QStringList& forms, const QStringList& formButtons,
                    bool withReports = true);
  void makeList(int pickColumns);
  void reloadList(const QString& orderBy = {});
  void showRefusal(const Refusal& refusal, const ui::FieldSet& fields);
  [[nodiscard]] data::ConflictResolver resolver();
  // Prints the layouts one after the other with these rows.
  void printForms(const QStringList& layouts, const data::ResultTable& rows);
  // Runs an action; a table that cannot be read stops it with its message.
  void guarded(const std::function<void()>& action);
  // A stop message with the check title.
  void refuse(const QString& message);

  int m_loaded = -1;
  QString m_listFilter;
  QVariantList m_listParams;

private:
  ui::ScreenContext& m_context;
  data::TableBuffer m_petitions;
  ui::PickList* m_list = nullptr;
  ui::FocusHooks* m_hooks = nullptr;
  std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
  data::ResultTable m_lastRows; // what the last print handed its layouts, for the designer
  bool m_exitAnswered = false;
  bool m_exitAlwaysAsks = false;
};

} // namespace deferments
