#pragma once

#include "contracts/schedule_extension.h"
#include "ui/record/record_screen.h"

#include <QHash>

#include <map>
#include <memory>

class QIdentityProxyModel;

namespace ui {
class BufferModel;
class StGrid;
} // namespace ui

namespace ui {
class FocusHooks;
}

namespace contracts {

class ContractList;

// The two ways the extension screen opens.
enum class ExtensionMode {
  Extending, // f_loan_dus: instalments are added and saved with the contract's stamp
  Display    // f_loan_dus_sh: the same rows shown; what is typed into boxes and cells
             // changes only the screen and goes, unasked, when it closes
};

// The extension of the repayment period f_loan_dus and its twin that
// stores nothing, f_loan_dus_sh: the list of every contract, the picked
// contract's header, its current schedule (grid2) and calculation calendar
// (Grid3), which follow the list's current row, the contract-number
// look-up and Find; on f_loan_dus also Edit, the new instalments and the
// save. The cells of the three grids take typing (keys excepted), which
// stays on the screen, whatever contract it is for, until the save stores
// it with the rest. The screen binds controls and calls ScheduleExtension;
// the record cycle does the save.
class ExtensionScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  ExtensionScreen(ui::ScreenContext& context, ExtensionMode mode, QWidget* parent = nullptr);
  ~ExtensionScreen() override;

  [[nodiscard]] ExtensionMode mode() const { return m_mode; }
  // The picked contract's schedules, with the instalments added.
  [[nodiscard]] ScheduleExtension& extension() { return *m_picked->rows; }
  [[nodiscard]] ui::FieldSet& scheduleFields() { return m_schedule; }
  [[nodiscard]] ContractList* list() const { return m_list; }
  // A control of the header or of the instalment entry by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void pickContract(int row); // a click in the first ten columns of Grid1; Find and Cancel too
  void lookUp();              // the cursor leaving txtRentno
  void find();                // cmdFind
  void edit();                // cmdedit
  void addInstalment();       // cmdAddgrid
  void saveExtension();       // cmdAdd
  void cancelExtension();     // cmdCancel

protected:
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void writeRecord(int row) override;
  QList<data::TableBuffer*> savedBuffers() override;
  void showRow(int row) override;
  void afterSave() override;

private:
  // One contract's two schedules as the screen shows them, typing included.
  struct Schedules {
    std::unique_ptr<ScheduleExtension> rows;
    ui::BufferModel* dus = nullptr;
    ui::BufferModel* duc = nullptr;
  };
  [[nodiscard]] Schedules makeSchedules();
  // The schedules of a contract as the screen holds them, read when it holds none.
  // `readAgain`: also when it holds them untyped.
  Schedules& schedulesOf(const data::Record& contract, bool readAgain);
  // Lets go of the schedules neither shown, picked nor typed into.
  void dropUntyped();
  // Whether anything is pending that is not the contract of list row `row`'s.
  [[nodiscard]] bool pendingApartFrom(int row) const;
  void buildGrids();
  void buildButtons();
  void connectHandlers();
  void follow(int row);
  void showSchedules(Schedules& shown);
  [[nodiscard]] int rowOfRentno(const QString& rentno) const;
  [[nodiscard]] bool extensionPending() const;
  // Whether the remarks box was typed over since the pick.
  [[nodiscard]] bool remarksTyped() const;
  // A cell typed is an extension under way: Exit waits for its Save or Cancel.
  void noteTyping();
  [[nodiscard]] bool extending() const { return m_mode == ExtensionMode::Extending; }
  void setButtons(std::optional<bool> save, std::optional<bool> find, std::optional<bool> cancel,
                  std::optional<bool> exit, std::optional<bool> edit);
  void applyLocks();
  void refreshTotal();
  void focus(const QString& name);

  ExtensionMode m_mode;
  Schedules m_none;                           // no contract: before a pick, an empty list
  std::map<QString, Schedules> m_held;        // by contract key: the picked, the shown, the typed into
  Schedules* m_picked = &m_none;              // where instalments are added
  Schedules* m_shown = &m_none;               // what the two grids show
  ui::FieldSet m_schedule;
  ui::FocusHooks* m_hooks = nullptr;
  ContractList* m_list = nullptr;
  QIdentityProxyModel* m_dusView = nullptr;
  QIdentityProxyModel* m_ducView = nullptr;
  ui::StGrid* m_grid2 = nullptr;
  ui::StGrid* m_grid3 = nullptr;
  QHash<QString, bool> m_enabled; // the buttons' states as the last event left them
  QString m_pickedRemarks;      // the remarks as the pick showed them
  bool m_showing = false;       // a pick is filling the header
  bool m_saved = false;
};

} // namespace contracts
