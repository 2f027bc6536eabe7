#pragma once

#include "common/decimal.h"
#include "data/buffer.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The restructured-schedule screens' own writes: the rows a clerk adds by
// hand to a contract's current schedule (loan_dus) and calculation calendar
// (loan_duc), and the save of a new condition into loan_cnd with them. A
// condition saved here has no twin in loan_cnn: the conversion chain copies
// it there later.
namespace conditions {

// 30 September of the fiscal year `due` lies in: the due date's calendar
// year, the next one for a due date in October, November or December.
[[nodiscard]] QDate fiscalYearEnd(const QDate& due);

enum class CalendarRow {
  Instalment,    // stu "7", "งวดชำระเงิน", on the due date
  FiscalYearEnd, // stu "8", "งวดตามบัญชี", on the fiscal-year end of the due date
};

// The contract a hand-entered row belongs to and what the clerk gave for it.
struct HandRow {
  QString mindex;          // contract key, compared exactly
  QString rentno;          // contract number, compared exactly
  QDate due{};             // due date
  common::Decimal amount{}; // baht
  common::Decimal rate{};  // the contract's interest rate, percent a year
  common::Decimal rateC{}; // the contract's penalty rate, percent a year
  QDate today{};           // date_e, without a time
};

// A new current-schedule row of the contract, or none when `schedule`
// holds no visible row of it. The keys (rid, mdate, pv_code, mindex,
// prentno, rentno, projcode, projname, code) are copied from the contract's
// first visible row; item is the highest visible item of the contract
// (pending rows included) plus one, rid_it the record number and that item.
[[nodiscard]] std::optional<data::Record> newScheduleRow(const data::TableBuffer& schedule, const HandRow& row);

// A new calendar row of the contract, or none when `schedule` holds no
// visible row of it. Keys as newScheduleRow; item is the highest item among
// the contract's visible calendar rows plus one; mindex1 and mindex_1 are
// derived from the contract key with the row's date and item; the rates
// (rate_s, rate, rate_n, rate_c, rate_nc) are those of the contract's
// calendar row of the highest item, or the contract's own rates when it has
// none, since the card runs read them.
[[nodiscard]] std::optional<data::Record> newCalendarRow(const data::TableBuffer& schedule,
                                                         const data::TableBuffer& calendar, CalendarRow kind,
                                                         const HandRow& row);

// A new condition as the clerk typed it.
struct NewCondition {
  data::Record values; // the loan_cnd fields the screen fills; the others are ignored
  QString office;      // gcode: the contract must be one of this office's
  QString userId;      // cuserid
  QDateTime when;      // date_e
};

// Appends the new condition to `conditions` and saves it with every pending
// row of the three buffers in one short transaction. The condition takes
// its project code, project name and prentno from the office's contract
// whose key and number it names; item, cmd_item and the rates other than
// rate stay empty. Under the write lock the save is refused with
// NumberStored (control "rid") when an unmarked condition holds the record
// number, and with NotStored (control "rentno") when no contract of the
// office has that key and number. The "changed by another user" questions
// go to `ask`. Throws data::CheckRefused or data::DataError; then nothing is
// stored and every buffer keeps its pending rows (the new condition goes).
void saveNewCondition(data::Database& db, data::TableBuffer& conditions, data::TableBuffer& schedule,
                      data::TableBuffer& calendar, const NewCondition& condition, const data::ConflictResolver& ask);

} // namespace conditions
