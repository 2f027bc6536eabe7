#pragma once

#include "deferments/request_pages.h"
#include "deferments/screens/deferment_screen.h"
#include "ui/fields/field_set.h"

#include <array>
#include <memory>

class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace deferments {

// The five-page deferment request "บันทึก คำขอผ่อนผัน" (objectName
// "f_loan_cns"): the petitions that carry a petition number in Grid1; a
// click loads one into the five pages of the page frame Pgf1 (Pg1 the
// petition, Pg2 the requester, Pg3 the land and debts, Pg4 the annex
// agreement, Pg5 the repayment table). Every box is declared once in
// requestBoxes(): cmdEdit opens the boxes it declares open, cmdsaveedit
// stores the stored boxes, and a save or cmdcancel empties the pages and
// closes them again. The card buttons of page 1 do nothing here. Prints the
// petition report and the stored requests of the contract in either set.
class RequestScreen : public DefermentScreen {
  Q_OBJECT
public:
  explicit RequestScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  // The boxes of page 1 to 5.
  [[nodiscard]] ui::FieldSet& page(int number) { return *m_pages[number - 1]; }
  [[nodiscard]] QWidget* pageWidget(int number) const;
  [[nodiscard]] bool editing() const { return m_editing; }
  [[nodiscard]] bool hasUnsavedWork() const override;

public slots:
  void loadRequest(int bufferRow);
  void editPressed();    // cmdEdit
  void savePressed();    // cmdsaveedit
  void cancelPressed();  // cmdcancel

private:
  QWidget* buildPage(int number);
  void buildCommands(QWidget* page, QVBoxLayout* column);
  void connectMirrors();
  void recomputeTotal();
  void emptyPages();
  void showRequestList();
  void findMember();
  void printReport();
  void printRequests(const QStringList& layouts);
  void setButtons(const QList<QPair<const char*, bool>>& states);
  [[nodiscard]] data::Record typed() const;

  std::array<std::unique_ptr<ui::FieldSet>, 5> m_pages;
  QTabWidget* m_frame = nullptr;
  QTableWidget* m_requestList = nullptr;
  bool m_editing = false;
};

} // namespace deferments
