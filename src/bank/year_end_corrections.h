#pragma once

#include "common/decimal.h"
#include "data/buffer.h"
#include "data/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The contracts and receipts brought into line with the fund's yearly
// ledger wexas_y at the end of a budget year. Contract balances and the
// principal repaid are written at once; the receipts' splits and the
// correction rows stay pending until save().
namespace bank {

struct YearLedger {
  struct MonthEnd {
    QString mindex;
    common::Decimal dcapital, dinterest, dcharge; // baht
  };
  struct Payment {
    QString rcpno; // trimmed
    common::Decimal pcapital, pinterest, pint0, pcharge; // baht
    std::optional<common::Decimal> pint1; // baht; none where the ledger has no pint_1 field
  };
  QList<MonthEnd> monthEnds; // mid 9 rows whose rcpno is the month-end marker and a blank, by contract key
  QList<Payment> payments;   // mid 9 rows with a payment, by receipt number
};

// The yearly ledger's table file name in the data folder.
inline const QString YearLedgerFile = QStringLiteral("wexas_y.dbf");

// Reads wexas_y.dbf of `dataFolder` (the name in any case); a missing file
// reads as empty. Throws platform::FileError naming the file when it is
// damaged or lacks a field read here.
[[nodiscard]] YearLedger readYearLedger(const QString& dataFolder);

class YearEndSet {
public:
  YearEndSet(data::Database& db, QString office);

  // Each month-end row's balances into the contract rows of its key, stored
  // at once in one transaction. Returns the contract rows written.
  int takeMonthEndBalances(const YearLedger& ledger);
  // Each payment row's split into the receipts of its number, pending: the
  // interest as receipts::splitReceiptInterest() divides it. Returns the
  // receipt rows given a split.
  int takePaymentSplits(const YearLedger& ledger);
  // A pending correction row "ปป ปรับปรุงรายการ" clearing the remaining
  // principal of each contract with 0 < dcapital < 1.00 that has stored
  // loan_rcp rows, copied from its last stored row, in the order of those
  // rows' dates; the contract's date_e becomes `today` at once. Returns the
  // rows added.
  int addCorrections(const QDate& today);
  // rpay of each contract with stored loan_rcp rows: the sum of their
  // pcapital, stored at once. Returns the contracts written.
  int takePrincipalRepaid();

  [[nodiscard]] bool isOpen() const;
  [[nodiscard]] const QList<data::Record>& corrections() const { return m_corrections; }
  [[nodiscard]] const data::TableBuffer& receipts() const { return m_receipts; }

  // Stores the pending splits and correction rows in one transaction; each
  // correction row takes its own record number of adjustment documents
  // (kind "1") of `today`'s month under the write lock. Throws
  // data::DataError with nothing stored and everything still pending.
  void save(const data::ConflictResolver& resolve, const QDate& today);
  void discard();

private:
  data::Database& m_db;
  QString m_office;
  data::TableBuffer m_receipts;
  bool m_loaded = false;
  QList<data::Record> m_corrections;
};

} // namespace bank
