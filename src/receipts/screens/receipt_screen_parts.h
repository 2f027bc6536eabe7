#pragma once

#include "data/result.h"
#include "data/table.h"
#include "ledger/rcp_ad.h"
#include "ledger/receipt_profiles.h"
#include "ui/fields/project_picker.h"
#include "ui/record/record_screen.h"

#include "receipts/payment_split.h"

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
class TableBuffer;
} // namespace data
class QComboBox;
namespace ui {
class FocusHooks;
}
class QTableWidget;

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
// The message of a save, split or print that needs the balances of a run
// for the shown contract and dates, with none made.
[[nodiscard]] QString noRunMessage();

// A card run that refused, with its message.
struct CardRefused {
  QString message;
};

// Runs `run`; when it throws CardRefused, a data error or a file error,
// runs `failed` and then shows the message. Whether `run` went through.
bool runReporting(common::Prompter& prompter, const std::function<void()>& run, const std::function<void()>& failed);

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

// The date boxes a card run before a payment needs: the receipt date whose
// row it reads and the payment date it runs to.
[[nodiscard]] QStringList cardRunDates();

// Runs `read` for the screen's txtMindex, txtPay_date and txtRcp_date and
// fills the balance boxes, except those named in `untouched`. With a
// contract, a date box of `needed` left empty is named in a refusal and
// nothing runs (none is given, the boxes keep what they show). A refusal or a database failure
// shows its message, empties the boxes and gives none; with no card row the
// boxes are emptied and noCardRowMessage() is shown.
[[nodiscard]] std::optional<ShownRun> runCardIntoBoxes(ui::FieldSet& fields, common::Prompter& prompter,
                                                       const CardReader& read, const QStringList& untouched = {},
                                                       const QStringList& needed = cardRunDates());

// Fills the balance boxes from `boxes`, or empties them, except those named
// in `untouched`.
void showBalanceBoxes(ui::FieldSet& fields, const ledger::BalanceBoxes& boxes, bool empty,
                      const QStringList& untouched = {});

// The boxes a screen's read-back fills: every principal box from the
// principal, txtPint_1 and txtPint_2 from the carried and current interest.
[[nodiscard]] ledger::BalanceBoxes boxesFrom(const ledger::ReadBack& read);

// Shows a contract row in a receipt screen's contract and borrower boxes
// (those the screen has), with the codes and names of its project category,
// loan kind and borrowing type; a code missing from its table shows blank.
void showContract(ui::FieldSet& fields, data::Database& db, const data::Record& contract);

// Stamps the contract row `rowno` of loan_rec (date_e now, cuserid, cname)
// as stored now; meant to run inside a save's transaction. Throws
// data::DataError with `goneMessage` when the row is no longer stored.
void stampContract(data::Database& db, qint64 rowno, const QString& userId, const QString& userName,
                   const QString& goneMessage);

// The record cycle of the receipt-issue screens: always ready for a new
// receipt, pending from an accepted number, a cancel that asks nothing.
[[nodiscard]] ui::CycleOptions receiptIssueCycle();

// An amount box of a receipt screen: bound to `field` when given (as wide
// as it), else of 14 digits.
[[nodiscard]] ui::FieldSpec amountBox(const char* control, const char* label, const char* field = "",
                                      bool readOnly = true);

// The first of the checks every receipt save makes of its boxes: a record
// number, the borrower's first name and national ID, a contract number.
[[nodiscard]] std::optional<ui::CheckFailure> receiptBoxesMissing(const ui::FieldSet& fields);

// The contract-search group: the name and contract-number search boxes.
[[nodiscard]] QList<ui::FieldSpec> contractSearchGroup();
// The record number and record date of a new receipt.
[[nodiscard]] QList<ui::FieldSpec> recordNumberFields();
// The project name and code, the office's codes, province and plan year.
[[nodiscard]] QList<ui::FieldSpec> projectFields();
// The contract number, its date (read-only when `dateReadOnly`) and key.
[[nodiscard]] QList<ui::FieldSpec> contractNumberFields(bool dateReadOnly);
// The receipt's numbers, date, item, last date and payment date.
[[nodiscard]] QList<ui::FieldSpec> receiptNumberFields();
// The parts of the amount paid: principal, interest, penalty, carried and
// current interest (captioned `currentLabel`).
[[nodiscard]] QList<ui::FieldSpec> paymentPartFields(const char* currentLabel);
// A contract's read-only details: its three codes with their names (the
// project category captioned `categoryLabel`), loan date, amount lent,
// rates, edit date and remarks.
[[nodiscard]] QList<ui::FieldSpec> contractDetailFields(const char* categoryLabel);
// The balance boxes before payment, read-only: principal, principal due,
// carried and current interest (captioned `currentLabel`), total interest,
// penalty and the total to pay.
[[nodiscard]] QList<ui::FieldSpec> balanceFields(const char* currentLabel);
// The borrower group: title, names and national ID, read-only.
[[nodiscard]] QList<ui::FieldSpec> borrowerGroup();

// The first `count` unmarked rows of `where` in the order of the field
// `order` (as Table::rownos() orders), read by their numbers.
[[nodiscard]] QList<data::Record> firstRows(const data::Table& table, const QString& where, const QVariantList& params,
                                            const QString& order, int count);

// Entering txtRentno fills `list` with the contracts not closed whose
// project name begins with the text of txtProjname, in contract-number
// order (contract number, project name, plan year and record date; the
// contract of each list row into `rows`), and runs `shown`; typing there,
// while the list shows, narrows it to the contract numbers that begin
// with the text. The list holds a window of them at a time, from the
// first, that scrolling to either end moves on, so every contract is
// reached by scrolling. Down in txtRentno takes the cursor into the shown
// list without leaving the box; Return or Enter there picks the current
// row as a click on it does.
void attachContractList(ui::FieldSet& fields, ui::FocusHooks& hooks, data::Database& db, QTableWidget* list,
                        QList<data::Record>& rows, const std::function<void()>& shown);

// One row per project code of the contracts, from the first contract of
// the code in stored order, in code order: code, project name, province
// name (jwat) and plan year. Reads the codes, and one contract a code.
[[nodiscard]] QList<QStringList> contractProjects(data::Database& db);

// The projects of projitms in code order, each as code, name, office name
// and plan year; only those of office `pvCode` when one is given.
[[nodiscard]] QList<QStringList> projectRows(data::Database& db, const std::optional<QString>& pvCode = std::nullopt);
// Takes `project` (as projectRows() gives it) into the project box and the
// project-code, project-name, province-name and plan fields.
void takeProject(ui::FieldSet& fields, const QStringList& project);

// The boxes a card run fills before payment, by control name, with the
// value each takes from the card row's boxes.
[[nodiscard]] QList<QPair<const char*, common::Decimal ledger::BalanceBoxes::*>> balanceBoxMembers();

// A code of a contract shown with its name: the code table with its code
// and name fields, the contract's field, and the code and name boxes.
struct ContractCode {
  const char* table;
  const char* codeField;
  const char* nameField;
  const char* contractField;
  const char* codeControl;
  const char* nameControl;
};
// The contract's three codes: loan kind, project category and loan type.
[[nodiscard]] const QList<ContractCode>& contractCodes();
// The row of `c`'s code table for `code`.
[[nodiscard]] std::optional<data::Record> codeRow(data::Database& db, const ContractCode& c, const QString& code);

// A list of loan_rcp rows: its captions (the last two `itemCaption` and
// `keyCaption`) and its rows: record number, record date, project code and
// name, contract number, receipt date and number, principal, interest,
// penalty, item and contract key.
[[nodiscard]] QStringList receiptListCaptions(const QString& itemCaption, const QString& keyCaption);
void fillReceiptList(QTableWidget* list, const QList<data::Record>& receipts);
// Shows contracts in a contract list: number, project name, plan year and record date.
void showContracts(QTableWidget* list, const QList<data::Record>& contracts);
// Shows a contract's receipts: contract and receipt number, date, principal, interest and penalty.
void showContractReceipts(QTableWidget* list, const QList<data::Record>& receipts);

// Connects the name and contract-number search boxes EdtName and edtRentno
// to the search grid `grid` over the contracts of `filter` (a condition
// bound to false): entering a box or typing in it lists a window of them by
// name or number from the text on and selects the first row that begins
// with the text, a click on one of the
// first four columns hands its contract to `picked`, hides the grid and
// moves to txtRentno.
void attachContractSearch(ui::FieldSet& fields, ui::FocusHooks& hooks, data::Database& db, QTableWidget* grid,
                          const QString& filter, const std::function<void(const data::Record&)>& picked);

// Boxes' values by control, as a screen keeps them across an emptying.
using FieldValues = QList<QPair<QString, QVariant>>;
// The values of the boxes `names`.
[[nodiscard]] FieldValues fieldValues(const ui::FieldSet& fields, const QStringList& names);
// The values of every box `kept` accepts (every box without it).
[[nodiscard]] FieldValues fieldValues(const ui::FieldSet& fields,
                                      const std::function<bool(const QString& control)>& kept = {});
void setFieldValues(ui::FieldSet& fields, const FieldValues& values);
// Empties every box but those of `kept`.
void clearFieldsBut(ui::FieldSet& fields, const QStringList& kept);

// The message for a contract that is not (or no longer) stored.
[[nodiscard]] QString contractNotFoundMessage();

// The screen's "number exists" message for a record number already stored.
[[nodiscard]] QString recordNumberStoredMessage();

// The checks of a new receipt before its save, in order: those of
// receiptBoxesMissing(); balances shown by
// a run of `contract` on the shown dates; an amount received (txtPamount)
// other than 0.
[[nodiscard]] std::optional<ui::CheckFailure> newReceiptChecks(const ui::FieldSet& fields,
                                                               const std::optional<data::Record>& contract,
                                                               const std::optional<ShownRun>& shown);

// The receipt-number check a new receipt's save runs under the write lock
// (the record cycle checks the record number itself).
[[nodiscard]] QList<data::LockedCheck> newReceiptLockedChecks(data::Database& db, const ui::FieldSet& fields);

// Proposes the next record number of office `gcode` into txtRid; a month
// whose numbers ran out shows its message instead.
void proposeRecordNumber(ui::FieldSet& fields, data::Database& db, const QString& gcode, common::Prompter& prompter);

// The invoice split into a screen's boxes: of the amount received
// (txtPamount) into txtInt, txtPint_1, txtPint_2, txtPay and the principal
// paid txtAmount; or, `fromPrincipal`, worked back from the principal to
// pay (txtAmount) into the same parts and the amount txtPamount.
void splitInvoiceIntoBoxes(ui::FieldSet& fields, const SplitBalances& balances, bool fromPrincipal);

// Prints `layout` with `rows` and `values` through the context's printer,
// with printer choice and preview, the office's name, province and code as
// its header; a stop message when no printer is installed.
void printReceiptReport(ui::ScreenContext& context, const QString& layout, const data::ResultTable& rows,
                        const QVariantMap& values = {});

// Prints the card of the contract shown (txtMindex) on `layout` from
// `card`, the rows the screen's last card run made, with the amount lent
// (mprinciple), the payment date (x_date) and the values `more`. Refuses,
// with a message, without a contract or without card rows of it.
void printContractCard(ui::ScreenContext& context, const ui::FieldSet& fields, const QList<ledger::CardRow>& card,
                       const QString& layout = QStringLiteral("rep_detail22"), const QVariantMap& more = {});

// Whether the save of buffer row `row` kept nothing of this screen's
// change (the user answered No to the changed-by-another-user question):
// a field this screen changed holds another value in `stored`.
[[nodiscard]] bool changeDropped(const data::TableBuffer& buffer, int row, const data::Record& stored);

} // namespace receipts
