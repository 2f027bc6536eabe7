#pragma once

#include "requests/request_saves.h"

namespace requests {

// The numbers of a stored transfer.
struct TransferredNumbers {
  QString document;  // loan_sanya.rid
  QString contract;  // rentno of both new rows
  QString pending;   // loan_rec.rid of the pending contract
  QString mindex;    // the contract key of both new rows
};

struct TransferResult {
  std::optional<Refusal> refusal; // set: nothing was stored
  TransferredNumbers numbers;
};

// Turns the approved request with this record number and request number
// into a contract document awaiting approval (loan_sanya), a pending
// contract without contract or loan date (loan_rec, unstamped, the request
// date in trnf_date) and the request's transfer mark pstu "1" with date_e
// stamped, all in one transaction. The numbers are drawn under the write
// lock from the stored rows. Refused, storing nothing, without a record or
// request number, when a document of the request exists already
// ("เลขที่บันทึกสัญญานี้มีแล้ว"), and when the stored request is no longer
// approved or is transferred.
[[nodiscard]] TransferResult transferRequest(data::Database& db, const common::Session& session, const QString& rid,
                                             const QString& refId, const QDateTime& now,
                                             const data::ConflictResolver& resolve);

// The contract document and the pending contract of an approved request,
// with their numbers already drawn.
[[nodiscard]] data::Record contractDocument(const data::Record& request, const TransferredNumbers& numbers,
                                            const common::Session& session, const QDateTime& now);
[[nodiscard]] data::Record pendingContract(const data::Record& request, const TransferredNumbers& numbers);

} // namespace requests
