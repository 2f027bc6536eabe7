/*
 * Holds one table that pairs a screen name with the function building its declaration, and answers
 * the name list, the lookup and the registration from it. The three public functions walk the same
 * table, so a row added there reaches them together, and its position sets the order callers see.
 */
#include "inspection/screens/inspection_screens.h"

#include "inspection/screens/browser_parts.h"
#include "ui/browser/browser_screen.h"

#include <stdexcept>

namespace inspection {

namespace {

const QString Menu = QStringLiteral("ตรวจสอบข้อมูล");

struct Entry {
  QString name;
  ui::browser::BrowserSpec (*spec)();
};

// Built on the first call and kept afterwards. It stores function pointers, not declarations, so a
// lookup builds a fresh spec.
const QList<Entry>& entries() {
  static const QList<Entry> list{
      {QStringLiteral("ft_loan_rec"), &contractBrowser},
      {QStringLiteral("ft_loan_rec_sh"), &contractListBrowser},
      {QStringLiteral("ft_loan_cus"), &memberBrowser},
      {QStringLiteral("ft_loan_due"), &scheduleBrowser},
      {QStringLiteral("ft_loan_due_sh"), &scheduleTwin},
      {QStringLiteral("ft_loan_iss"), &disbursementBrowser},
      {QStringLiteral("ft_loan_iss_sh"), &disbursementTwin},
      {QStringLiteral("ft_loan_cnn"), &conditionBrowser},
      {QStringLiteral("ft_loan_cnn_sh"), &conditionTwin},
      {QStringLiteral("ft_loan_duc"), &calendarBrowser},
      {QStringLiteral("ft_loan_duc_sh"), &calendarTwin},
      {QStringLiteral("ft_loan_dus"), &currentScheduleBrowser},
      {QStringLiteral("ft_loan_dus_sh"), &currentScheduleTwin},
      {QStringLiteral("ft_loan_rcp_sh"), &receiptBrowser},
      {QStringLiteral("ft_loan_set"), &openingBalanceBrowser},
  };
  return list;
}

} // namespace

QStringList inspectionScreens() {
  QStringList names;
  for (const Entry& e : entries())
    names << e.name;
  return names;
}

ui::browser::BrowserSpec inspectionSpec(const QString& name) {
  for (const Entry& e : entries())
    if (e.name == name)
      return e.spec();
  throw std::invalid_argument("not an inspection browser: " + name.toStdString());
}

void registerScreens(const ui::ScreenAdder& add) {
  for (const Entry& e : entries()) {
    // The shell gets the name inside the spec, while inspectionSpec searches the name in the
    // table, so the two must agree. The factory captures the spec by value because it can run
    // after this loop has ended.
    const ui::browser::BrowserSpec spec = e.spec();
    add({spec.name, spec.caption, Menu, false, [spec](ui::ScreenContext& context) -> QWidget* {
           return new ui::browser::BrowserScreen(context, spec);
         }});
  }
}

} // namespace inspection
