/*
 * Builds a contract's instalment schedule again, one instalment at a time, in the pending buffers
 * of the contract edit. add tests the entry against the rows already held, then appends matching
 * rows to the current schedule, the contractual schedule and the calendar. The rows are stored
 * only when the edit is confirmed.
 */
#include "maintenance/schedule_rekey.h"

#include "contracts/calendar.h"
#include "contracts/contract_rows.h"

namespace maintenance {

using common::Decimal;

// Rows marked deleted no longer count, so their amounts are free to be entered again.
Decimal ScheduleRekey::total() const {
  Decimal sum;
  const data::TableBuffer& dus = m_edit.dus();
  for (int i = 0; i < dus.size(); ++i)
    if (!dus.isDeleted(i))
      sum = sum + dus.row(i).decimal(QStringLiteral("payrec"));
  return sum;
}

qint64 ScheduleRekey::nextNumber() const {
  qint64 rows = 0;
  const data::TableBuffer& dus = m_edit.dus();
  for (int i = 0; i < dus.size(); ++i)
    if (!dus.isDeleted(i))
      ++rows;
  return rows + 1;
}

// Counts from the contract date each time, not from the previous instalment, so a shortened day
// does not carry on: 29 February 2024 gives 28 February 2025 for n = 1 and 29 February 2028 for n
// = 4.
QDate ScheduleRekey::proposedDue(const QDate& rentdate, qint64 n) {
  return rentdate.isValid() ? rentdate.addMonths(int(12 * n)) : QDate();
}

// Every test comes before the first append, so a refusal leaves all three buffers as they were.
std::optional<Refusal> ScheduleRekey::add(const data::Record& header, qint64 n, const QDate& due,
                                          const Decimal& amount, const common::Session& session) {
  data::TableBuffer& dus = m_edit.dus();
  if (n < 1 || n > HighestInstalment)
    return Refusal{QStringLiteral("งวดชำระต้องอยู่ระหว่าง 1 ถึง %1 กรุณาตรวจสอบ").arg(HighestInstalment),
                   QStringLiteral("txtitem")};
  for (int i = 0; i < dus.size(); ++i)
    if (!dus.isDeleted(i) && dus.row(i).integer(QStringLiteral("item")) == n)
      return Refusal{QStringLiteral("งวดที่ %1 มีแล้ว กรุณาตรวจสอบ").arg(n), QStringLiteral("txtitem")};
  if (!due.isValid())
    return Refusal{QStringLiteral("วันที่ครบกำหนดชำระไม่ได้ป้อน กรุณาป้อนวันที่"), QStringLiteral("txtDuedate")};
  if (amount <= Decimal())
    return Refusal{QStringLiteral("จำนวนเงินต้นไม่ได้ป้อน กรุณาป้อน"), QStringLiteral("txtPayrec")};
  // Reaching the principal exactly is allowed: with 7000 held and a principle of 10000, 3000
  // passes and 3001 is refused.
  if (total() + amount > header.decimal(QStringLiteral("principle")))
    return Refusal{QStringLiteral("เงินงวดชำระมากกว่าเงินกู้ กรุณาตรวจสอบ"), QStringLiteral("txtPayrec")};

  const contracts::ContractHeader h = contracts::ContractHeader::of(header);
  const contracts::Stamp stamp = contracts::stampNow(session);
  dus.append(contracts::currentInstalmentRow(h, n, due, amount, stamp));
  m_edit.due().append(contracts::contractualInstalmentRow(h, n, due, amount, stamp));

  data::TableBuffer& duc = m_edit.duc();
  const QDate yearEnd = contracts::fiscalYearEnd(due);
  bool yearRowHeld = false;
  for (int i = 0; i < duc.size() && !yearRowHeld; ++i)
    yearRowHeld = !duc.isDeleted(i) && duc.row(i).text(QStringLiteral("stu")) == contracts::FiscalYearEndKind &&
                  duc.row(i).date(QStringLiteral("duedate")) == yearEnd;
  // Instalment n owns calendar numbers 2n - 1 and 2n, so instalment 3 takes 5 and 6 and never
  // meets another's. When an earlier row already marks this fiscal-year end, the even number stays
  // unused.
  duc.append(contracts::instalmentCalendarRow(h, 2 * n - 1, due, amount));
  if (!yearRowHeld)
    duc.append(contracts::fiscalYearEndRow(h, 2 * n, due, amount));
  return std::nullopt;
}

} // namespace maintenance
