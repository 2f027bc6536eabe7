#pragma once

#include "common/decimal.h"
#include "maintenance/contract_edit.h"

#include <QDate>

#include <optional>

// The new repayment schedule a court-order or changed contract is keyed
// with, one instalment at a time, into the edit's pending rows of the
// current and contractual schedules and the calculation calendar.
namespace maintenance {

// The highest instalment number a schedule can take: its calendar items
// (instalment n at 2n − 1, its fiscal-year row at 2n) stay below 100.
inline constexpr qint64 HighestInstalment = 49;

class ScheduleRekey {
public:
  explicit ScheduleRekey(ContractEdit& edit) : m_edit(edit) {}

  // The total of the contract's current schedule, stored and pending rows
  // not marked deleted (baht).
  [[nodiscard]] common::Decimal total() const;
  // The instalment number to propose: the schedule's rows not marked, plus one.
  [[nodiscard]] qint64 nextNumber() const;
  // The due date to propose: the contract date moved on by 12 × n months
  // (the month's last day where the day does not exist).
  [[nodiscard]] static QDate proposedDue(const QDate& rentdate, qint64 n);
  // What is left of the principal.
  [[nodiscard]] common::Decimal left(const common::Decimal& principal) const { return principal - total(); }
  [[nodiscard]] bool complete(const common::Decimal& principal) const { return total() == principal; }

  // Adds instalment n, due on `due` for `amount` baht, to the contract
  // `header` (the loan_rec row as the screen holds it): one row each in the
  // current and contractual schedules, an instalment row in the calendar at
  // item 2n − 1 and, when the calendar has no fiscal-year row for the due
  // date's fiscal year yet, that row at item 2n. Refuses a number outside 1
  // to 49 or already in the schedule, an empty due date, an amount not above
  // 0, and an amount that would bring the total above the principal.
  [[nodiscard]] std::optional<Refusal> add(const data::Record& header, qint64 n, const QDate& due,
                                           const common::Decimal& amount, const common::Session& session);

private:
  ContractEdit& m_edit;
};

} // namespace maintenance
