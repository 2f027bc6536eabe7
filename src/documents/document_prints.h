#pragma once

#include "data/result.h"
#include "documents/document_fields.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace data {
class Database;
}

// What the contract-document screen and the document print screen hand
// their layouts: stored rows only (changes a screen has not saved do not
// appear), rows marked deleted never. Each throws data::DataError when a
// table cannot be read.
namespace documents {

// The contract print (vloan_sanya): every field of the document whose
// record number is `rid` (blanks around it ignored; no row for an empty
// one), as the screen's row load shows it (a pending document's empty
// lender fields hold the office's signatory), with the borrower's address
// from the first member row, in stored order, whose national ID is the
// document's: c_no, c_moo, c_tnone, c_tbone, c_aphur and c_jwat, empty when
// no member has that ID; and the loan of its contract (the loan_rec row of
// its mindex): principle, rate, rate_c and loandate, empty without one.
[[nodiscard]] data::ResultTable contractDocumentRows(data::Database& db, const QString& rid);

// The request-contract print (vloan_rec): every field of every contract,
// in contract-key order.
[[nodiscard]] data::ResultTable requestContractRows(data::Database& db);

// The office's signatory beside the request contract's rows, under the
// settings' names: name5, t_order, t_o_date, position5, position51 and
// position52 (the print adds tcompany and tprovince itself).
[[nodiscard]] QVariantMap signatoryValues(const LenderDefaults& defaults);

// The document print screen's receipt list (vloan_rcp): every field of the
// receipts and adjustment documents whose project code begins with
// `projcode` (every project when it is empty), dated from `from` to `to`,
// both included, in receipt-number order.
[[nodiscard]] data::ResultTable projectReceipts(data::Database& db, const QString& projcode, const QDate& from,
                                                const QDate& to);

} // namespace documents
