#pragma once

#include "common/decimal.h"
#include "data/record.h"
#include "data/result.h"
#include "ledger/card_row.h"

#include <QDate>
#include <QString>

#include <optional>

namespace data {
class Database;
}

// What the debtor statement shows and prints besides the card run: the
// project and contract lists, the contract found, the statement rows and the
// receipt lists. Every typed value is bound; "begins with" compares the start
// of the stored value with the text.
namespace ledger {

// One row per project code that occurs in loan_rec, ordered by project code:
// projcode, projname and the contract number rentno and contract date
// rentdate of the project's first contract in stored order.
[[nodiscard]] data::ResultTable projectList(data::Database& db);

// The contracts whose project name begins with projname (every contract for
// an empty name), ordered by contract number: rentno, projname, plan, mdate,
// prentno, mindex.
[[nodiscard]] data::ResultTable contractList(data::Database& db, const QString& projname);

// The contract whose key is mindex (surrounding blanks ignored), compared
// exactly; nothing for an empty or unknown key.
[[nodiscard]] std::optional<data::Record> findContract(data::Database& db, const QString& mindex);

// What a statement prints as an event's amount ("จำนวนเงิน"), in baht: on a
// payment row ("6") the whole money of its receipt or document, principal,
// interest, the other amount and penalty (-(payrec + paycharge)); on every
// other row payrec.
[[nodiscard]] common::Decimal eventAmount(const CardRow& row);

// The statement of a card, built from the card in memory: its rows ordered
// by their contract's project code, contract key and date (event order
// within a date), each with its contract's borrower and address columns (of
// the contract's first row in stored order), the province name pv_name, the
// contract's loan amount mprinciple and the event's amount (eventAmount);
// the contract columns are empty for a contract no longer stored. Card
// values keep their types (Decimal, QDate).
[[nodiscard]] data::ResultTable statementRows(data::Database& db, const QList<CardRow>& card);
// The statement's card columns, in their order.
[[nodiscard]] const QStringList& statementCardColumns();
// The same rows with these card columns, in this order, in place of the
// statement's own (for the cards that print other columns).
[[nodiscard]] data::ResultTable statementRows(data::Database& db, const QList<CardRow>& card,
                                              const QStringList& cardColumns);

// What a card print hands its layout: the rows and the card's principal
// (the layout's value mprinciple), in baht.
struct CardPrint {
  data::ResultTable rows;
  common::Decimal mprinciple;
};

// Which rows a receipt list takes.
enum class ReceiptList {
  ContractReceipts,  // the contract's receipts: rcpno begins with a digit
  ContractDocuments, // every row of the contract, receipts and adjustment documents
  ProjectAdjustments // the project's rows whose rcpno does not begin with a digit
};

// The loan_rcp rows of the project code (begins with) dated from `from` to
// `to`, both included, and for the contract lists of the contract number
// (begins with), ordered by rcpno; every field of loan_rcp.
[[nodiscard]] data::ResultTable receiptList(data::Database& db, ReceiptList kind, const QString& projcode,
                                            const QString& rentno, const QDate& from, const QDate& to);

// The project's rows dated in the range summed per calendar month (the same
// month of different years together), ordered by fiscal period (October
// first): mm (two-digit month), tmonth (the first receipt date of that
// month), fiscal_p (empty when gl_fisca lacks the month), pay, int, charge
// (exact sums in baht).
[[nodiscard]] data::ResultTable monthlyReceiptSummary(data::Database& db, const QString& projcode, const QDate& from,
                                                      const QDate& to);

} // namespace ledger
