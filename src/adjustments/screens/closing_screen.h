#pragma once

#include "adjustments/closing.h"
#include "ui/fields/field_set.h"
#include "ui/pending_work.h"
#include "ui/screen_context.h"

#include <QHash>
#include <QWidget>

class QPushButton;

namespace adjustments {

// The closing of fully repaid contracts "โอนข้อมูล ปิดรายการ (ชำระหนี้ครบ)"
// (objectName "frm_tr_finish"). Leaving the budget year txtRef_year opens
// the nine steps that take the yearly ledger's balances and splits, sum the
// repaid principal and flag the closed contracts (cmdY_rec … cmdLoan_date);
// they gather in one pending change set that cmdSave1 stores and
// cmdCancel1 or leaving the screen drops. The work copy of the calculation
// dates is rebuilt by the chain cmdD, cmdX, cmdY, cmdF, and Command57 gives
// the members their contracts' record numbers; these write at once.
class ClosingScreen : public QWidget, public ui::PendingWork {
  Q_OBJECT
public:
  explicit ClosingScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }
  [[nodiscard]] bool hasUnsavedWork() const override { return m_set.isOpen(); }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QPushButton* button(const QString& name) const { return m_buttons.value(name); }
  void leaveBudgetYear();
  // Runs a step; a failure shows its message and returns false.
  bool run(const std::function<void()>& step);
  // Runs a pending step: the button goes off, Save and Cancel come on.
  void pendingStep(const QString& name, const std::function<void()>& step);
  // Runs a work-copy step of the chain, then offers only `next`.
  void workCopyStep(const QString& next, const std::function<void()>& step);
  void yearEndBalances();
  void paymentSplits();
  void principalRepaid();
  void closeContracts();
  void markRows(const QString& table);
  void markWorkCopyRows();
  void fixUpMemberRows();
  void save();
  void cancel();
  // Shows rows in the row window, under `title` or the screen's caption.
  void show(const QString& title, const data::ResultTable& rows);
  void progress(int position, int handled = -1);
  [[nodiscard]] QString dataFolder() const;
  [[nodiscard]] QString workCopy() const;
  [[nodiscard]] QDate workCopyDate() const;

  ui::ScreenContext& m_context;
  ui::FieldSet m_fields;
  ClosingSet m_set;
  QHash<QString, QPushButton*> m_buttons;
};

} // namespace adjustments
