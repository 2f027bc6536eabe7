#pragma once

#include "common/decimal.h"
#include "data/record.h"

#include <QString>
#include <QStringList>

// The loan request row and its finances row: the stage fields and their
// transitions, the rows each request screen lists, and the values worked
// out from other fields (the applicant's name, the five-year table, the
// totals of the uses of funds and of the finances).
namespace requests {

// The stage stu of a request.
enum Stage : qint64 {
  Received = 0,   // details missing or incomplete
  Detailed = 1,   // details complete; not passed by the analysis
  Passed = 2,     // passed by the analysis; decision pending
  Decided = 3,    // approved or rejected
};

// The decision y_n.
enum Decision : qint64 { Waiting = 1, Rejected = 2, Approved = 3 };

// The transfer mark pstu of a transferred request.
inline const QString TransferredMark = QStringLiteral("1");

// The filters of the four screens' lists, the office code their one parameter.
inline const QString IntakeRows = QStringLiteral("pv_code = ?");
inline const QString DetailsRows = QStringLiteral("pv_code = ? AND stu <= 1");
inline const QString AnalysisRows = QStringLiteral("pv_code = ? AND stu >= 1 AND stu <= 2");
inline const QString ApprovalRows = QStringLiteral("pv_code = ? AND stu >= 2 AND stu <= 3 AND qstu7 = 1");

// The numeric value of a code: the number its text begins with, leading
// blanks ignored; 0 for a blank code or one that does not begin with a
// digit ("01" gives 1, "2x" gives 2).
[[nodiscard]] qint64 codeValue(const QString& code);

// The stage the details save writes: Detailed when the borrowing type, the
// purpose and the borrower type all have a value, else Received.
[[nodiscard]] qint64 detailsStage(qint64 qstu1, qint64 qstu2, qint64 qstu3);
// The code fields a request's details still lack before the analysis
// lists it: of typeplan (borrowing type), obj_code (purpose) and cus_code
// (borrower type), in that order, those whose code has no value; empty
// when the details save makes the request Detailed.
[[nodiscard]] QStringList codesAwaited(const data::Record& request);
// The stage the analysis save writes: Passed for the result 1 ("ผ่าน"), else Detailed.
[[nodiscard]] qint64 analysisStage(qint64 qstu7);
// The stage the approval save writes: Passed while waiting, else Decided.
[[nodiscard]] qint64 approvalStage(qint64 decision);

[[nodiscard]] bool isTransferred(const data::Record& request);

// The applicant's name: the trimmed title run into the trimmed first name,
// one blank, the trimmed last name ("นายสมชาย ใจดี").
[[nodiscard]] QString applicantName(const QString& title, const QString& first, const QString& last);
// A guarantor's full name from the member register: trimmed title and first
// name run together, two blanks, the trimmed last name.
[[nodiscard]] QString guarantorName(const QString& title, const QString& first, const QString& last);

// The texts, each trimmed, joined by one blank between neighbours; an empty
// text keeps its place, so gaps show as extra blanks.
[[nodiscard]] QString joinedTexts(const QStringList& texts);

// Works out the computed cells of one year (1 to 5) of the five-year table
// from its typed cells, exactly, without rounding: total income yN3 =
// output × price, net income before debt service sN3 = yN3 − cost, total
// debt service yN7 = principal + interest, net income yN8 = sN3 − yN7.
void recomputeYear(data::Record& request, int year);
void recomputeFiveYears(data::Record& request);

// The total of the uses of funds a01 + a02 + a03, in baht.
[[nodiscard]] common::Decimal usesTotal(const data::Record& request);

// Works out the finances row's joined lenders and occupations (bank,
// activity, cut to their width) and the totals of the debts, the arrears
// and the incomes, in baht.
void recomputeFinances(data::Record& finances);

} // namespace requests
