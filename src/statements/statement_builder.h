#pragma once

#include "common/progress.h"
#include "data/buffer.h"
#include "data/database.h"
#include "data/record.h"
#include "data/result.h"
#include "statements/statement_ledger.h"

#include <QHash>
#include <QList>
#include <QString>

// The statement builder: the yearly ledger grouped by contract and fiscal
// year into rows of loan_stt. It computes no interest; every value is a
// ledger value or a sum of them, in baht, unrounded.
namespace statements {

enum class Transfer {
  Plain,         // every row but the processing-date rows; negative interest payments count as zero
  Signed,        // the same rows with signed sums
  WithContracts, // every row, "9" included; key and office code from the contract
};

// What the transfer with contracts takes of a contract row.
struct Contract {
  QString mindex;
  QString pvCode;
};

// The unmarked contracts by their key without surrounding blanks.
[[nodiscard]] QHash<QString, Contract> contractsByKey(data::Database& db);

// The statement rows of `ledger` (file order), one per contract and fiscal
// year, in contract-key order and the fiscal years of a contract ascending.
// A group's last row is its latest-dated row, the one stored last among
// rows of one date. pv_code is `officeCode` except for WithContracts, which
// writes the matched contract's key and office code; the rows of a key that
// no contract has are grouped by the ledger's own key and written with an
// empty key and office code. Fields the transfer does not write stay empty.
// `progress` is told the ledger rows grouped as they go.
[[nodiscard]] QList<data::Record> statementRows(const QList<LedgerRow>& ledger, Transfer kind,
                                                const QString& officeCode,
                                                const QHash<QString, Contract>& contracts = {},
                                                const common::Progress& progress = {});

// The preview: the rows of the plain transfer, in contract-key and date
// order, each with its contract's particulars (empty without a matching
// unmarked contract), dates as day/month/four-digit year.
[[nodiscard]] data::ResultTable previewRows(data::Database& db, const QList<LedgerRow>& ledger);

// Whether loan_stt holds any unmarked row.
[[nodiscard]] bool statementsStored(data::Database& db);

// The save check of a transfer: run inside the save's transaction, it
// refuses when loan_stt already holds a row, so of two clerks who each
// transferred only the first to save stores a set.
[[nodiscard]] data::LockedCheck transferSaveCheck(data::Database& db);

// The message of a transfer refused because the table is not empty.
inline const QString TransferRefused =
    QStringLiteral("ตาราง loan_stt มีข้อมูลแล้ว โอนข้อมูลได้เฉพาะเมื่อยังไม่มีข้อมูล");

} // namespace statements

namespace statements {

// The work table vl.dbf of the grouped rows in `folder`, replacing an
// earlier one. Throws platform::FileError and leaves the old file when the
// disk refuses.
void writeWorkTable(const QString& folder, const QList<data::Record>& rows);

} // namespace statements
