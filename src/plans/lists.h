#pragma once

// The member, contract and special-programme lists of the disbursement
// report screen, its monthly contract count and its credit indicator. No
// widgets; amounts are Decimals in baht, summed here.

#include "data/result.h"
#include "plans/debt_status.h"
#include "plans/disbursements.h"

#include <QDate>
#include <QList>
#include <QString>

namespace data {
class Database;
}

namespace plans {

// The office's projects for the project chooser: pj_code, pj_name,
// pj_pv_name and pj_canc_yr of the projitms rows of office `gcode`, in
// stored order.
[[nodiscard]] data::ResultTable projectChoices(data::Database& db, const QString& gcode);

// The day and month of the period start in the following year; a null date
// for a start on 29 February or an empty start.
[[nodiscard]] QDate baseDate(const QDate& start);

// The new members: each member of loan_cus dated in the period who holds,
// by national ID, exactly one counted contract (status not 2, loan code
// not "07", "08" or "15"), whatever its date: projcode, projname, rentno,
// principle01, mdate (the member's), sex, firstname, lastname, farmer, no,
// moo, tbone, aphur, jwat, postal, code, num (1), principle, num1 (1), the
// member's columns from loan_cus and the contract's from loan_rec; ordered
// by project code, then the project selection. A member without a national
// ID pairs with no contract. Throws data::DataError.
[[nodiscard]] data::ResultTable newMembers(data::Database& db, const Period& period, const QString& projcode);

// The new contracts: the counted contracts dated (rentdate) in the period
// of borrowers (by national ID) with no other counted contract dated in
// the period, their principal above zero: projcode, projname, rentno,
// principle, mdate (the contract date), sex, firstname, lastname, farmer,
// no, moo, tbone, aphur, jwat, postal, code, num (1); ordered by project
// code and contract number, then the project selection. The exported list
// keeps only contracts dated on or after the base date.
enum class NewContracts { Printed, Exported };
[[nodiscard]] data::ResultTable newContracts(data::Database& db, const Period& period, const QString& projcode,
                                             NewContracts which);

// The new-member and new-contract export columns: projcode, projname,
// rentno, farmer, sex, firstname, lastname, mdate, principle, no, moo,
// tbone, aphur, jwat, postal.
[[nodiscard]] data::ResultTable newMemberExport(const data::ResultTable& rows);

// The contracts opened per fiscal month: the ledger's opening rows (mid
// "0") dated in the period whose project passes the selection, grouped by
// fiscal month (October first): cn, principle, projcode, projname, yearno
// (fiscal year), date (of the month's last row in contract-key order), mm,
// and the sums payment, pcap0 (pcap1 + pcap2), pcap1, pcap2, pint_1,
// pint_2 (less k_interest), pcharge, pother (a_capital + a_interest +
// a_charge), a_capital, a_interest, a_charge.
[[nodiscard]] data::ResultTable monthlyContracts(const QList<LedgerRow>& ledger, const Period& period,
                                                 const QString& projcode);
// Its export: date (the full Thai month name), cn, principle.
[[nodiscard]] data::ResultTable monthlyExport(const data::ResultTable& months);

// The credit indicator, one row over every project: cn1, principle1 (the
// disbursements from the base date to the period stop), cn2, principle2
// (new members dated in that span), p1, cn3, principle3 (the exported new
// contracts), p2; p1 and p2 are their principal as a percentage of
// principle1 to two decimals, halves away from zero, 0.00 when the
// numerator is not above zero or when nothing was disbursed.
[[nodiscard]] data::ResultTable creditIndicator(data::Database& db, const Period& period);

// The disbursement rows (with address and projcode1) of a special
// programme: loan code "16" for the natural disasters, loan code "17" with
// main-project code "20" for the coronavirus.
enum class Programme { NaturalDisaster, Coronavirus };
[[nodiscard]] data::ResultTable specialProgramme(data::Database& db, const Period& period, const QString& projcode,
                                                 Programme programme);

} // namespace plans
