#pragma once

#include "data/record.h"
#include "ui/fields/field_set.h"
#include "ui/screen_context.h"

#include <QWidget>

class QTableWidget;

namespace ui {
class FocusHooks;
}

namespace adjustments {

// The adjustment document browser f_loan_rcp1_ed_sh: every adjustment
// document of loan_rcp in a list, one shown in full with its contract,
// found by contract number, sorted three ways, and the window on the
// session's card table as its last card run left it. It writes nothing.
class AdjustmentBrowser : public QWidget {
  Q_OBJECT
public:
  explicit AdjustmentBrowser(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] QWidget* control(const QString& name) const;
  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }

public slots:
  void showDocument(int row);   // a click on the list
  void findByContract();        // Mycommandbuttom2
  void sortBy(const QString& field); // Mycommandbuttom5, 6 and 3
  void showCard();              // Mycommandbuttom1
  void clearDocument();         // cmdCancel
  void exitBrowser();           // cmdExit

private:
  void fillList();
  void contractNumberLeft();
  void connectCodeLists(ui::FocusHooks& hooks);
  // Puts the contract's codes shown into their drop-downs.
  void showCodeLists();

  ui::ScreenContext& m_context;
  ui::FieldSet m_fields;
  QTableWidget* m_list = nullptr; // Grid1
  QList<data::Record> m_rows;
  QString m_order = QStringLiteral("rid");
  QString m_shownRid;
};

} // namespace adjustments
