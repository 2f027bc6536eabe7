#pragma once

#include "common/progress.h"
#include "data/database.h"
#include "data/result.h"
#include "exchange/table_rows.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

// The conversion of imported rows: after a replacement from the province
// export, the rows receive this office's codes, record numbers, keys and
// items, and the tables the export lacks are rebuilt (the calculation
// calendar, the condition twins, the calculation dates, members taken from
// contracts, the court and Zov opening balances).
//
// Each step is one transaction under exclusive use of the tables it writes:
// a step that fails writes nothing and throws data::DataError with a Thai
// message (Locked for a table in use, BadValue for a value a field cannot
// hold, for a record number past 99,999 rows and for a row without the date
// its number needs). Texts are compared exactly, without surrounding blanks;
// "in order of" a text means code-point order, rows of equal keys in stored
// order. Items past 99 take the whole number in the item keys (see
// contracts::itemKey()).
namespace exchange {

class Conversion {
public:
  // `office` is the conversion's own office code (four letters or digits),
  // not necessarily the session's. Throws data::DataError::BadValue for any
  // other code.
  Conversion(data::Database& db, const QString& office);

  [[nodiscard]] const QString& office() const { return m_office; }
  // Where each step tells the rows it writes as it writes them.
  void setProgress(const common::Progress& progress) { m_progress = progress; }

  // Chain step 1: the office fields of every row of projitms from the row
  // of province whose pvscode is the office code. Without such a row only
  // pj_pv_code takes the office code and the province fields stay.
  void officeFieldsOfProjects();
  // Step 2: project names into projitms from projects, by exact code.
  void projectNames();
  // Step 3: pv_code in the contract, condition, schedule, disbursement,
  // receipt and member tables; record numbers (office, kind digit,
  // Buddhist year and month of the row's date, "/", five digits of the
  // row's stored position) and mdate.
  void officeCodesAndRecordNumbers();
  // Step 4: projcode by exact project name, from projects.
  void projectCodes();
  // Step 5: prentno and mindex of the six contract tables.
  void contractKeys();
  // Step 6: the contract's code, rates, record number and date in its child
  // rows; the conditions' amounts spread by condition code.
  void contractCodesInRows();
  // Step 7: the date-ordered keys rebuilt from the contract keys, then item
  // numbers in that order (restarting at every change of contract) and the
  // item keys.
  void itemNumbers();
  // Step 8: the calculation calendar loan_duc: fiscal-year rows and
  // instalment rows; v_dus replaced by the current schedule in due-date
  // order. Refuses when loan_duc already holds rows.
  void calendar();
  // Step 9: the calendar's keys, items, row keys and rate_s.
  void calendarItems();
  // Step 10: the conditions' action codes from conditn; date ← startdate.
  void conditionActionCodes();
  // Step 11: the condition twins in loan_cnn. Refuses when loan_cnn
  // already holds rows.
  void conditionTwins();
  // Step 12: the running due amounts of loan_due, loan_dus and loan_duc.
  void dueAmounts();
  // Step 13: rid_it of loan_due, loan_dus, loan_duc, loan_iss and loan_cnn.
  void rowKeys();
  // Step 14 (and the hand button with `trimmed`): the keys of the opening
  // balances loan_set from the contract of the same project name and
  // contract number.
  void openingBalanceKeys(bool trimmed = false);

  // The calculation dates: emptying loan_date, and appending one row per
  // contract of kind 7 (the calculation date), 8 or 9 (the month end).
  void emptyCalculationDates();
  void calculationDates(int kind, const QDate& calculationDate);

  // Members from contracts by national ID (the first button): a member
  // found gets the record number office + "00\" + counter, the contract's
  // mdate and pv_code; one not found is added from the contract, its land
  // plot's province being `provinceName`. Contracts without an ID are
  // passed over.
  void membersByNationalId(const QString& provinceName);
  // Member numbers by contract number, in contract-number order (the second
  // button). Contracts without a number are counted and passed over.
  void memberNumbersByContract();

  enum class Adjustment { CourtOrder, Zov };
  // The adjustment documents that re-establish a debt (rcpno beginning
  // "ปน.ศาล" or "ปน.Zov", pay below zero), in date order: mindex, date,
  // rcpno, pay, int and their absolute values.
  [[nodiscard]] data::ResultTable adjustmentDocuments(Adjustment kind);
  // The contracts' opening balances from those documents (the latest
  // stands); stu 1 for a court order, 2 for Zov.
  void openingBalances(Adjustment kind);

  // The calendar preview: the contracts with their first fiscal year, then
  // each contract's first and last fiscal year by contract number; writes
  // v_dus and no calendar row.
  struct CalendarPreview {
    data::ResultTable contracts;
    data::ResultTable years;
  };
  [[nodiscard]] CalendarPreview previewCalendar();
  // The contracts' project names and contract numbers, for the hand button
  // of the opening-balance keys.
  [[nodiscard]] data::ResultTable contractNumbers();

private:
  data::Database& m_db;
  LargeCache m_cache;
  QString m_office;
  common::Progress m_progress;
};

// One step of the chain: its button, caption and work.
struct ChainStep {
  QString button;
  QString caption;
  std::function<void(Conversion&)> run;
};
// The fourteen steps in their order.
[[nodiscard]] const QList<ChainStep>& chainSteps();

// The two-digit Buddhist year and month of a date: "4703" for March 2004.
[[nodiscard]] QString yearMonth(const QDate& date);

} // namespace exchange
