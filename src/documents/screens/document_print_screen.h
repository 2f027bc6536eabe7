#pragma once

#include "common/decimal.h"
#include "ui/fields/field_set.h"
#include "ui/screen_context.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace documents {

// What a card button of the document print screen hands its card run.
struct CardRequest {
  QString key;                 // the status card: the contract key; the project cards: the project code
  QDate asOf;                  // the as-of date
  QDate monthEnd;              // the last day of the as-of date's month
  common::Decimal principle;   // the loan-amount box, printed on the status card as mprinciple
};
// Runs one card run and prints its card; the screen has checked that the
// request names a contract or a project.
using CardService = std::function<void(ui::ScreenContext&, const CardRequest&)>;

// The services behind the three card buttons, given when the screen is
// registered; a button whose service is missing says so and runs nothing.
struct CardServices {
  CardService statusCard;   // cmdProcess: the status card run of one contract, layout rep_detail23
  CardService projectCard;  // cmdProcess1: the day card run of a project, layout rep_detail24
  CardService projectCard2; // cmdprocess2: the same run, layout rep_detail25
};

// The last day of the month of `date`.
[[nodiscard]] QDate monthEnd(const QDate& date);

// The document print screen rep_loan_doc: a project and a contract of the
// office, an as-of date and a date range; the receipt list of the project
// (its three print buttons print the same list) and the card buttons.
class DocumentPrintScreen : public QWidget {
  Q_OBJECT
public:
  DocumentPrintScreen(ui::ScreenContext& context, CardServices services, QWidget* parent = nullptr);

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }
  [[nodiscard]] QTableWidget* projectList() const { return m_projects; }
  [[nodiscard]] QTableWidget* contractList() const { return m_contracts; }

public slots:
  void printReceipts();  // Command8, Command14, Command15
  void runStatusCard();  // cmdProcess
  void runProjectCard(const CardService& service); // cmdProcess1, cmdprocess2

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Shows the project chosen.
  void takeProject(const QStringList& project);
  void showContracts();
  void pickContract(int row);
  void lookUpContract();
  void hideLists();
  void guarded(const std::function<void()>& action);

  ui::ScreenContext& m_context;
  CardServices m_services;
  ui::FieldSet m_fields;
  QComboBox* m_project = nullptr;
  QTableWidget* m_projects = nullptr;
  QTableWidget* m_contracts = nullptr;
  QPushButton* m_status = nullptr;
  QPushButton* m_project1 = nullptr;
  QPushButton* m_project2 = nullptr;
};

} // namespace documents
