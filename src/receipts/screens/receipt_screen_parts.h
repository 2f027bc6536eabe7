#pragma once

#include "ledger/rcp_ad.h"
#include "ledger/receipt_profiles.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace common {
class Prompter;
}
namespace data {
class Database;
class Record;
}
namespace ui {
class FieldSet;
}

// Pieces the receipt screens share: the balance boxes a card run fills, the
// run that fills them, the contract a lookup shows and the stamp a save
// writes on it.
namespace receipts {

// The message of a card run that read no card row of the contract on the
// receipt date.
[[nodiscard]] QString noCardRowMessage();

// A card run that refused, with its message.
struct CardRefused {
  QString message;
};

// The run whose balances a screen shows: its contract, dates and whether a
// card row was read.
struct ShownRun {
  QString mindex;
  QDate payDate, receiptDate;
  bool hasRow = false;

  // Whether the boxes are those of `contractKey` on the dates the screen
  // shows now (its txtMindex, txtPay_date and txtRcp_date), with a row.
  [[nodiscard]] bool shows(const ui::FieldSet& fields, const QString& contractKey) const;
};

// Reads a card for the contract as of the payment date and gives the boxes
// of the receipt date; none when no card row is read. Throws CardRefused.
using CardReader = std::function<std::optional<ledger::BalanceBoxes>(const QString& mindex, const QDate& payDate,
                                                                     const QDate& receiptDate)>;

// Runs `read` for the screen's txtMindex, txtPay_date and txtRcp_date and
// fills the balance boxes, except those named in `untouched`. A refusal or a
// database failure shows its message, empties the boxes and gives none;
// with no card row the boxes are emptied and noCardRowMessage() is shown.
[[nodiscard]] std::optional<ShownRun> runCardIntoBoxes(ui::FieldSet& fields, common::Prompter& prompter,
                                                       const CardReader& read, const QStringList& untouched = {});

// Fills the balance boxes from `boxes`, or empties them, except those named
// in `untouched`.
void showBalanceBoxes(ui::FieldSet& fields, const ledger::BalanceBoxes& boxes, bool empty,
                      const QStringList& untouched = {});

// The boxes a screen's read-back fills: every principal box from the
// principal, txtPint_1 and txtPint_2 from the carried and current interest.
[[nodiscard]] ledger::BalanceBoxes boxesFrom(const ledger::ReadBack& read);

// Shows `contract` in the screen's controls named in `copied` (control,
// contract field) and the code and name of its borrowing type, project
// category and loan kind (txtTypeplan/txtPo_name, txtCode/txtPt_name,
// txtType/txtPl_name); a code missing from its table shows blank.
void showContract(ui::FieldSet& fields, data::Database& db, const data::Record& contract,
                  const QList<QPair<const char*, const char*>>& copied);

// Stamps the contract row `rowno` of loan_rec (date_e now, cuserid, cname)
// as stored now; meant to run inside a save's transaction. Throws
// data::DataError with `goneMessage` when the row is no longer stored.
void stampContract(data::Database& db, qint64 rowno, const QString& userId, const QString& userName,
                   const QString& goneMessage);

} // namespace receipts
