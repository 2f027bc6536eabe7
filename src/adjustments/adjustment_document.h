#pragma once

#include "common/decimal.h"
#include "data/record.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace data {
class Database;
}

// Adjustment documents: rows of loan_rcp with s_flag 1 that change a
// contract's debt without cash at the counter. Negative parts set debt up
// again, positive parts settle it; the label's first characters tell the
// card runs what the document is.
namespace adjustments {

using common::Decimal;

// The kind a document is issued as; stored only on the contract (tran_stu).
enum class AdjustmentKind { CourtOrder = 1, Conversion = 2, Zov = 3 };

// Labels are kept whole in loan_rcp; every adjustment screen takes this many
// characters.
inline constexpr int LabelLength = 19;
// The label F12 types on the entry screen.
inline const QString AdjustmentLabel = QStringLiteral("ปป.ปรับปรุงรายการ");

// The label proposed for a document of contract number `rentno`: "ปน.ศาล"
// and the trimmed number.
[[nodiscard]] QString proposedLabel(const QString& rentno);

// The next record number of an adjustment document recorded on `today` by
// office `gcode`: the office code, the kind digit "1", the Buddhist year's
// last two digits and the month of `today`, "/" and the highest stored
// serial of that prefix plus one, five digits (WXYZ14903/00042 after
// WXYZ14903/00041). Whatever the document's own date, the series is the
// machine date's month. Throws DataError when the month's series is full.
[[nodiscard]] QString nextAdjustmentNumber(data::Database& db, const QString& gcode, const QDate& today);

// What the entry screen has for a new document.
struct NewDocument {
  QString rid;
  QDate mdate;
  QString gcode;                // office code, the document's pv_code
  QString projcode, projname;   // of the contract
  QString rentno, mindex;       // of the contract
  QString rcpno;                // the label, kept whole
  QDate date;                   // the document date
  Decimal pay, intr, charge;    // the signed principal, interest and penalty parts, baht
  Decimal pcapital;             // principal settled, baht
  Decimal pint_1, pint_2;       // the interest split, baht
  Decimal rate, rate_c;         // the contract's interest and penalty rates, percent a year
  Decimal rate_n, rate_nc;      // the card's rates at the document date, percent a year
};

// Fills `row` (a loan_rcp record) with the document: the given fields,
// prentno (office code and contract number), mindex1 (key and the date as
// yyyymmdd), item 0, payment pay + int, rate_s and rate the contract rate,
// s_flag 1. The row's own stamps and the other fields are left as they are.
void fillDocumentRow(data::Record& row, const NewDocument& document);

// Stamps a contract row (loan_rec) with the document just issued: tran_stu
// the kind, tran_capital, tran_int and tran_charge its parts, and date_e,
// cuserid and cname.
void stampContract(data::Record& contract, AdjustmentKind kind, const NewDocument& document, const QDateTime& when,
                   const QString& userId, const QString& userName);

// The amount lent less the principal (`field`, "pay" or "pcapital") of
// every unmarked row of loan_rcp of contract `mindex` (receipts and
// documents alike) dated on or before `date`; a part that sets debt up is
// negative and so raises it. Without a date nothing is subtracted. Exact;
// the sum is made in Decimal.
[[nodiscard]] Decimal principalLeft(data::Database& db, const QString& mindex, const Decimal& principle,
                                    const QDate& date, const QString& field = QStringLiteral("pay"));

} // namespace adjustments
