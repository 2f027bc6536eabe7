#pragma once

#include "ui/record/record_screen.h"

#include <memory>

namespace contracts {
class ContractList;
}

namespace ui {
class FocusHooks;
}

namespace maintenance {

// The follow-up screen f_loan_act_ad: one dated note at a time on a
// contract picked from the list or keyed by its key, stored with the
// contract's running history.
class FollowUpScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  explicit FollowUpScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~FollowUpScreen() override;

  [[nodiscard]] QWidget* control(const QString& name) const;
  [[nodiscard]] contracts::ContractList* list() const { return m_list; }
  [[nodiscard]] bool entryOpen() const { return m_open; }

public slots:
  void pickContract(int row); // a click in Grid2
  void saveNote();            // cmdadd
  void cancelNote();          // cmdCancel
  void exitNotes();           // cmdExit

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // Whether the screen holds notes being entered that Exit would lose.
  [[nodiscard]] bool notesTyped();
  void proposeNumber();
  void numberLeft();
  void dateLeft();
  void lookUpContract();
  void clearEntry();
  void setButtons(bool save, bool cancel, bool exit);
  void focus(const QString& name);

  ui::FocusHooks* m_hooks = nullptr;
  std::unique_ptr<data::TableBuffer> m_contracts; // the pick list's rows
  contracts::ContractList* m_list = nullptr;
  bool m_open = false;     // a number was accepted: the entry is open
  bool m_leaving = false;  // Exit was answered Yes
};

} // namespace maintenance
