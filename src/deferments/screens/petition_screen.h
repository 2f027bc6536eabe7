#pragma once

#include "deferments/screens/deferment_screen.h"
#include "ui/fields/field_set.h"

class QTableWidget;

namespace deferments {

// The deferment petition screen "บันทึกคำร้องขอผ่อนผัน" (objectName
// "f_loan_cns2"): adds and corrects petitions on one contract, found by its
// number (txtRentno, its list lstLoan_rec and the find button
// Mycommandbuttom1); takes the contract's debt snapshot as of the petition
// date with the status run (cmdProcess) or the day run (Command3); records
// the relief type from conditn (cboTypes) and the decision (Opt1, txtyn_d);
// prints the petition report, the debtor card of the screen's last run and
// the request documents. The grid lists every petition; a click in its
// first eleven columns loads one.
class PetitionScreen : public DefermentScreen {
  Q_OBJECT
public:
  PetitionScreen(ui::ScreenContext& context, SnapshotRunner dayRun, SnapshotRunner statusRun,
                 QWidget* parent = nullptr);

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }
  [[nodiscard]] bool addnewflg() const { return m_adding; }
  // A new petition holds work to lose once any of its boxes was typed or
  // chosen into (what the screen fills in itself does not count); a loaded
  // one once its boxes differ from the row.
  [[nodiscard]] bool hasUnsavedWork() const override;
  // The card rows of the screen's last snapshot run.
  [[nodiscard]] const QList<ledger::CardRow>& card() const { return m_card; }

public slots:
  void addPressed();       // cmdadd
  void saveAddPressed();   // cmdsaveadd
  void saveEditPressed();  // cmdsaveedit
  void cancelPressed();    // cmdcancel
  void loadPetition(int bufferRow);

private:
  void connectHandlers();
  void enableButtons(bool add, bool saveAdd, bool saveEdit, bool cancel, bool print1);
  void clearPetition();
  void idle();
  void showContracts();
  // Makes the contract of txtRentno the list's current row, in sight.
  void followContractNumber();
  void lookUpContract(bool reportMissing);
  void chooseRelief();
  void chooseDecision(const QString& code);
  void runSnapshot(SnapshotRunner& runner, std::unique_ptr<ledger::CardEngine>& engine, bool enablesCard);
  void printReport();
  void printCard();
  void printRequestForms();
  [[nodiscard]] data::Record typed() const;
  void afterStored();

  ui::FieldSet m_fields;
  QTableWidget* m_contracts = nullptr;
  SnapshotRunner m_dayRun;
  SnapshotRunner m_statusRun;
  std::unique_ptr<ledger::CardEngine> m_dayEngine;
  std::unique_ptr<ledger::CardEngine> m_statusEngine;
  QList<ledger::CardRow> m_card;
  SnapshotMark m_mark;
  bool m_adding = false;
  bool m_typed = false; // the clerk typed or chose in a box since the last Add, load, save or Cancel
};

} // namespace deferments
