#pragma once

#include "common/decimal.h"
#include "common/progress.h"
#include "data/database.h"
#include "data/record.h"
#include "data/result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// Bank receipts: the invoice lines paid on the day of the fund's day
// processing, turned into loan_rcp rows with stu 1 and split against that
// processing's balances. Staged rows live in memory; save() numbers and
// stores them in one short transaction.
namespace bank {

// A contract's balances of the day processing (a wexas_d row with mid 9).
struct ProcessingRow {
  QString mindex;
  QDate date;
  common::Decimal principal; // P: dcapital, baht
  common::Decimal interest;  // I: dinterest, interest due up to the date, baht
  common::Decimal carried;   // I0: pint_0, the part of I due at the last fiscal-year end, baht
};

// What the bank screens read of the day ledger wexas_d.dbf.
struct DayLedger {
  bool fileFound = false;
  QDate receiptDate;                     // date of the first processing row in stored order; null when none
  QHash<QString, ProcessingRow> rows;    // processing rows of the receipt date by contract key (the first of each)
};

// The day ledger's table file name in the data folder.
inline const QString DayLedgerFile = QStringLiteral("wexas_d.dbf");

// Reads wexas_d.dbf of `dataFolder` (the name in any case). A missing file
// reads as empty. Throws platform::FileError naming the file when it is
// damaged or lacks a field the bank import reads.
[[nodiscard]] DayLedger readDayLedger(const QString& dataFolder);

// The message of a bank step that finds no processing row.
[[nodiscard]] QString noProcessingRowMessage();

// Who stages the receipts and from which file.
struct TransferOptions {
  QString gcode;      // office code
  QString userId;     // cuserid
  QString userName;   // cname
  QString stamp;      // the bank file's stamp; empty for the converted-table screen
  QString digest;     // the bank file's SHA-256; empty for the converted-table screen
  QDate today;        // the machine date (date_e)
};

// An invoice line paid on the receipt date that receives no receipt.
struct LeftOutLine {
  QString pindex;
  QString mindex;
  QString reason;
};

// The receipts of one transfer, in contract-key order.
struct ReceiptRun {
  QDate date;                          // the receipt date
  TransferOptions options;
  data::ResultTable selection;         // the selected lines with their balances, as shown before staging
  QList<data::Record> receipts;        // staged loan_rcp rows, numbered from the stored rows when staged
  QList<LeftOutLine> leftOut;
  QList<int> overBalance;              // positions in `receipts` whose principal part exceeds the balance
};

// The split of payment A against P, I and I0: interest first, the part due
// at the last fiscal-year end before the rest, then principal, not capped
// at P. Exact; nothing is rounded.
struct BankSplit {
  common::Decimal principal; // pay, pcapital
  common::Decimal interest;  // int
  common::Decimal carried;   // pint_1
  common::Decimal current;   // pint_2
  common::Decimal balance;   // bcapital: P less the principal part (negative when A exceeds I + P)
};
[[nodiscard]] BankSplit splitPayment(const common::Decimal& amount, const ProcessingRow& row);

// Stages one receipt for every loan_adv line whose r_date is the ledger's
// receipt date, in contract-key order (code points, then stored order).
// Left out and listed: lines whose contract has no processing row of the
// date, and lines already receipted (a stored stu 1 receipt of the same
// pindex and date). Each receipt's item, previous date and rates come from
// the contract's latest stored loan_rcp row (by date, the last stored on a
// tie); a second receipt of a contract in the run follows the first.
// Throws data::DataError; refuses (DataError::Failed with
// noProcessingRowMessage()) when the ledger has no receipt date.
[[nodiscard]] ReceiptRun stageReceipts(data::Database& db, const DayLedger& ledger, const TransferOptions& options);

// Gives the run's receipts their numbers from the stored unmarked rows, in
// order and without gaps: record numbers of the receipt date's month (kind
// "0"), receipt numbers (rcpno = rcpno1) in the book of its Buddhist fiscal
// year, each the highest stored serial of its prefix plus one. Throws
// data::DataError when a series is full.
void numberReceipts(data::Database& db, ReceiptRun& run);

// Stores every staged receipt in one transaction, numbering them again
// under the write lock (so two clerks never store equal numbers), and
// records the bank file's digest when the run has one. Refuses
// (DataError::Duplicate) when a line was receipted since the transfer. On
// failure throws data::DataError and stores nothing; the run stays staged.
// `progress` is told the receipts stored as they go.
void saveReceipts(data::Database& db, ReceiptRun& run, const common::Progress& progress = {});

} // namespace bank
