#pragma once

// The annual credit plans, their adjustments and the reports that set them
// beside the lending: numbering, the amounts in force and the query results
// the plan layouts print. No widgets; every amount is a Decimal in baht.

#include "common/decimal.h"
#include "data/result.h"

#include <QDate>
#include <QString>

namespace data {
class Database;
}

namespace plans {

using common::Decimal;

// Which of the two numbered tables: plans ("loan_plan") or adjustments
// ("loan_plan_ed"), whose numbers and references carry the digit "1".
enum class Series { Plans, Adjustments };

[[nodiscard]] QString tableOf(Series series);

// The prefix of the next record number (see proposeNumber()).
[[nodiscard]] QString numberPrefix(data::Database& db, Series series, const QString& gcode, const QDate& today);

// The proposed record number: the prefix of the highest stored unmarked
// number (its first seven characters for plans, eight for adjustments), or,
// on an empty table, the office code, "1" for adjustments, the last two
// digits of today's Buddhist year and "/"; then the highest five-digit serial
// stored under that whole prefix, as a number, plus one. So the year part
// stays that of the first number stored and the series never restarts.
// Throws data::DataError when the series is full.
[[nodiscard]] QString proposeNumber(data::Database& db, Series series, const QString& gcode, const QDate& today);

// The item and reference of a new row: n is the number of stored unmarked
// rows whose record date lies in the fiscal year (October to September) of
// `today`; the item is n + 1 without leading zeros, the reference "1" for
// adjustments, the short budget year `shYear`, "/" and n + 1 in four digits.
struct ItemAndReference {
  QString item;
  QString ref_id;
};
[[nodiscard]] ItemAndReference itemAndReference(data::Database& db, Series series, const QString& shYear,
                                                const QDate& today);

// Whether a stored unmarked row's number begins with the typed text (its
// blanks trimmed); an empty text finds nothing.
[[nodiscard]] bool numberBegins(data::Database& db, Series series, const QString& typed);

// The approved amounts of a plan after its adjustments: the plan's approved
// amounts plus the signed changes of every stored unmarked adjustment of the
// same plan year (compared without trailing blanks), leaving out the
// adjustment `exceptRid` (the one being edited) when it is given.
struct InForce {
  Decimal loan_app1; // individual borrowers
  Decimal loan_app2; // projects
};
[[nodiscard]] InForce amountsInForce(data::Database& db, const QString& planYear, const Decimal& approved1,
                                     const Decimal& approved2, const QString& exceptRid = {});

// A change amount with the sign its direction gives: 1 (increase) its
// absolute value, 2 (decrease) minus it, anything else unchanged.
[[nodiscard]] Decimal signedChange(int direction, const Decimal& amount);

// Every field of the stored plans (or adjustments) whose number begins with
// `ridPrefix` (all of them when it is empty), in number order: the print of
// a plan (`vloan_plan`) or of adjustments (`vloan_plan_ed`).
[[nodiscard]] data::ResultTable printedRows(data::Database& db, Series series, const QString& ridPrefix);

// `vloan_plan2`: myear, mapp1, mapp2 (the plan's year and approved amounts)
// and every field of loan_plan_ed, one row per adjustment of `planYear` and
// per plan row of that year (an adjustment without a plan row has the three
// plan columns empty), ordered by the adjustment's reference. An empty plan
// year takes every adjustment with the plans of its own year.
[[nodiscard]] data::ResultTable planYearWithAdjustments(data::Database& db, const QString& planYear);

// `vloan_iss`: plan_year, pay1, pay2 — per plan year ("25" and the
// contract's `plan`, blank when that is blank) the principal of the
// contracts that have a disbursement row, once each (the principal of the
// contract's last stored disbursement row): typeplan "01" or blank in pay1,
// "02" in pay2, any other type in neither. Ordered by plan year, blank first.
[[nodiscard]] data::ResultTable lendingByPlanYear(data::Database& db);

// `vloan1`: plan_year, pay1, pay2, loan_app1, loan_app2 — one row per plan in
// plan-year order, its approved amounts after the adjustments of its year
// beside the lending of that year (0.00 when nothing was lent).
[[nodiscard]] data::ResultTable remainingByPlan(data::Database& db);

} // namespace plans
