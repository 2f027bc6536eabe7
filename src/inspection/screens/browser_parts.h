#pragma once

#include "ui/browser/browser_spec.h"

#include <initializer_list>

namespace inspection {

// One grid column in a declaration table.
struct Col {
  const char* field;
  const char* header;
  ui::browser::ColumnEdit edit = ui::browser::ColumnEdit::Always;
  bool click = false;
};
[[nodiscard]] QList<ui::browser::BrowserColumn> columns(std::initializer_list<Col> list);

// The boxes the browsers share.
[[nodiscard]] ui::browser::BrowserBox contractBox();  // txtname "เลขที่สัญญา"
[[nodiscard]] ui::browser::BrowserBox projectBox();   // txtref_name "ค้นหาชื่อโครงการ"
[[nodiscard]] ui::browser::BrowserBox nameBox();      // Txtfirstname "ค้นหาชื่อ"
[[nodiscard]] ui::browser::BrowserBox dateBox();      // txtMdate "วันที่", the machine date at open
[[nodiscard]] ui::browser::BrowserBox yearBox();      // txtYear "ปี"

// The finds they share: on rentno, on projname, on the name.
[[nodiscard]] ui::browser::BrowserFind contractFind();
[[nodiscard]] ui::browser::BrowserFind projectFind();
[[nodiscard]] ui::browser::BrowserFind nameFind(const QString& keyField, const QString& buttonTag);

// Buttons: stored order with the filter kept; an order that removes the
// filter; a filter with its order.
[[nodiscard]] ui::browser::BrowserButton storedOrder(const QString& control, const QString& caption);
[[nodiscard]] ui::browser::BrowserButton orderButton(const QString& control, const QString& caption, const QString& tag);
[[nodiscard]] ui::browser::BrowserButton filterButton(const QString& control, const QString& caption,
                                                      const QString& tag, ui::browser::ConditionOf condition);
// The four order buttons of the contract tables: Command1 stored order
// (the filter kept), Command4 by project, Command2 by contract number and
// Command3 by the contract key tag `keyTag`, the last three removing the filter.
[[nodiscard]] QList<ui::browser::BrowserButton> contractOrders(const QString& storedCaption, const QString& keyCaption,
                                                               const QString& keyTag);
// "ดูข้อมูลแก้ไข": rows whose date_e is on or after the date box, order projcode.
[[nodiscard]] ui::browser::BrowserButton editedSince(const QString& control);
// "จัดเรียงตามสัญญา ปี": rows whose contract year begins with the screen's year, order rentno.
[[nodiscard]] ui::browser::BrowserButton contractYearFilter();
// Rows of court-case contracts: numbers beginning "ปน.ศาล".
[[nodiscard]] ui::browser::Condition courtRows();

// The row click that copies rentno, projname and the contract year into
// the boxes and the screen's year.
[[nodiscard]] ui::browser::RowClick contractClick(const QString& finishField = {});
// The click on the rate-change grid beside a contract table: its first
// column copies the change's rentno and projname into the find boxes and
// switches the highlight on; its second runs the row click on the first
// grid's current row; the others only move.
void rateChangeClick(ui::browser::BrowserScreen& screen, const data::Record& change, const QString& field);

// The highlight of the first `columns` columns: where rentno begins with
// the contract box, light green when finish_flag is true and light red
// when it is false (or light red whatever the flag, when not `byStatus`);
// white otherwise.
[[nodiscard]] ui::browser::Highlight contractHighlight(const QList<ui::browser::BrowserColumn>& shown, int columns,
                                                       bool byStatus = true);
// An order button that leaves the filter in force.
[[nodiscard]] ui::browser::BrowserButton orderKeepingFilter(const QString& control, const QString& caption,
                                                            const QString& tag);
// "โอน code 08 ฟ้องศาล": the court-case filter, then code "08" on every court-case row.
[[nodiscard]] ui::browser::BrowserAction courtCode(const QString& control);

// The browsers.
[[nodiscard]] ui::browser::BrowserSpec contractBrowser();      // ft_loan_rec
[[nodiscard]] ui::browser::BrowserSpec memberBrowser();        // ft_loan_cus
[[nodiscard]] ui::browser::BrowserSpec scheduleBrowser();      // ft_loan_due
[[nodiscard]] ui::browser::BrowserSpec scheduleTwin();         // ft_loan_due_sh
[[nodiscard]] ui::browser::BrowserSpec disbursementBrowser();  // ft_loan_iss
[[nodiscard]] ui::browser::BrowserSpec disbursementTwin();     // ft_loan_iss_sh
[[nodiscard]] ui::browser::BrowserSpec currentScheduleBrowser(); // ft_loan_dus
[[nodiscard]] ui::browser::BrowserSpec currentScheduleTwin();    // ft_loan_dus_sh
[[nodiscard]] ui::browser::BrowserSpec conditionBrowser();     // ft_loan_cnn
[[nodiscard]] ui::browser::BrowserSpec conditionTwin();        // ft_loan_cnn_sh
[[nodiscard]] ui::browser::BrowserSpec receiptBrowser();       // ft_loan_rcp_sh
[[nodiscard]] ui::browser::BrowserSpec openingBalanceBrowser(); // ft_loan_set
[[nodiscard]] ui::browser::BrowserSpec contractListBrowser();  // ft_loan_rec_sh
[[nodiscard]] ui::browser::BrowserSpec calendarBrowser();      // ft_loan_duc
[[nodiscard]] ui::browser::BrowserSpec calendarTwin();         // ft_loan_duc_sh

} // namespace inspection
