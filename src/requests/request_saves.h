#pragma once

#include "data/buffer.h"
#include "data/record.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace common {
struct Session;
}

// The saves of the four request screens. Each takes what the screen's
// boxes hold as a loan_req record (`typed`), checks it, writes the fields
// its screen owns into the screen's buffered row and stores it in one short
// transaction with the "changed by another user" question; the checks that
// another clerk's save could change run under the write lock. Nothing is
// stored when a save is refused, and the buffer keeps no change of it.
namespace requests {

// Why a save or the transfer stored nothing: the message, its title and
// the control it is about.
struct Refusal {
  QString control;
  QString message;
  QString title;
};
// nullopt: stored.
using SaveResult = std::optional<Refusal>;

// The member whose national ID begins with the digits typed, the first in
// ID order; none for an empty text.
[[nodiscard]] std::optional<data::Record> findMember(data::Database& db, const QString& digits);
// The address line of a member: house number, " ม." village, " ต."
// sub-district, " อ." district, " จ." province and a blank and the post
// code, each part trimmed.
[[nodiscard]] QString addressLine(const QString& no, const QString& moo, const QString& tbone, const QString& aphur,
                                  const QString& jwat, const QString& postal);

// The intake's checks, in order: record number, request date, national ID,
// age; the first failure.
[[nodiscard]] std::optional<Refusal> checkIntake(const data::Record& typed);
// Appends a new request from the intake boxes: its numbers, the applicant,
// pv_code the office, y_n waiting, stage Received, no transfer mark, the
// budget year, and date_e and cuserid stamped. Refused after the checks of
// checkIntake() without a request number, and when the record number
// ("รหัสบันทึกนี้มีแล้ว") or the request number is stored already.
SaveResult receiveRequest(data::Database& db, const common::Session& session, data::TableBuffer& requests,
                          const data::Record& typed, const QDateTime& now, const data::ConflictResolver& resolve);
// Re-confirms the applicant of buffered request `row`: the office, the
// applicant fields, the name rebuilt from them, date_e and cuserid; a
// decided request keeps its decision, any other one is waiting again. The
// numbers and the request date stay. Refused for a transferred request.
SaveResult reconfirmRequest(data::Database& db, const common::Session& session, data::TableBuffer& requests, int row,
                            const data::Record& typed, const QDateTime& now, const data::ConflictResolver& resolve);

// Saves the details of the buffered request whose record number is typed
// (its request number must match) and its finances row (appended when the
// request has none; `finances` holds the rows of its request number):
// pages 1 to 3 into loan_req with the requested amount also in principle
// and the instalments also in pay_y, the five-year table, the uses total
// and the finances totals worked out again, the guarantors' names in
// f1_sign_n and f2_sign_n while the collateral type is "1", qstu1 to qstu3
// and the stage from the codes, and editdate, date_e and cuserid stamped.
// Refused without a record number, request number or project code, for a
// request no longer on the details list, and for a transferred one.
SaveResult saveDetails(data::Database& db, const common::Session& session, data::TableBuffer& requests,
                       data::TableBuffer& finances, const data::Record& typed, const data::Record& typedFinances,
                       const QDateTime& now, const data::ConflictResolver& resolve);

// The analysis save's checks, in order: record number, request date, the
// six answers qstu1 to qstu6; the first failure.
[[nodiscard]] std::optional<Refusal> checkAnalysis(const data::Record& typed);
// Stores the analysis of the buffered request with the typed record number:
// qstu1 to qstu7, ayear, apay, the stage from the result and date_e.
SaveResult saveAnalysis(data::Database& db, data::TableBuffer& requests, const data::Record& typed,
                        const QDateTime& now, const data::ConflictResolver& resolve);

// Stores the decision of the buffered request with the typed record number:
// y_n, yn_d, qstu8, yn_d1, ref_id1, the approved terms, the stage from the
// decision and date_e. Refused without a record number or request date, and
// for a decision other than approved once the request is transferred.
SaveResult saveApproval(data::Database& db, data::TableBuffer& requests, const data::Record& typed,
                        const QDateTime& now, const data::ConflictResolver& resolve);

namespace detail {
// Runs saveBuffers and turns its refusals and failures into a Refusal.
SaveResult store(data::Database& db, const QList<data::TableBuffer*>& buffers, const data::ConflictResolver& resolve,
                 const QList<data::LockedCheck>& checks, const std::function<void()>& alsoWrite = {});
} // namespace detail

} // namespace requests
