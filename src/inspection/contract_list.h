#pragma once

#include "common/decimal.h"
#include "data/database.h"
#include "data/record.h"
#include "data/result.h"

#include <QList>
#include <QMap>
#include <QString>

namespace inspection {

// The fields of loan_rec the contract list selects on, in the order of its
// choices: code, projcode1, type, plan, obj_code, typeplan, cus_code.
[[nodiscard]] const QStringList& selectionFields();

enum class ContractStatus { Any, Open, Paid };

// A condition over loan_rec: an SQL fragment over quoted field names, every
// value bound from params.
struct ContractCondition {
  QString where;
  QVariantList params;
};

// The contracts of the selection: each field given a non-blank code (keyed
// by field name) begins with that code (trimmed, compared as a value), and
// finish_flag is false for Open, true for Paid.
[[nodiscard]] ContractCondition selectionCondition(const QMap<QString, QString>& codes, ContractStatus status);

// The selected unmarked contracts, every field, in contract-key order.
[[nodiscard]] QList<data::Record> selectedContracts(data::Database& db, const ContractCondition& condition);

struct ContractTotals {
  qint64 count = 0;
  common::Decimal remaining; // sum of dcapital
  common::Decimal principal; // sum of principle
};

// The count and sums of the rows; with `leaveOutCourtCodes` the rows of
// code "07" or "08" are not counted.
[[nodiscard]] ContractTotals contractTotals(const QList<data::Record>& contracts, bool leaveOutCourtCodes);

// The sheet of the contracts: every loan_rec field in its order, one row each.
[[nodiscard]] data::ResultTable contractSheet(const QList<data::Record>& contracts);

// The sheet of open contracts with the interest paid of the year processing
// run: every field, then p_intr from each row of `yearLedger` (the rows of
// wexas_y.dbf) whose mid is 9 and whose mindex is the contract's; a
// contract with none is written once with an empty p_intr, one with
// several once for each.
[[nodiscard]] data::ResultTable openContractSheet(const QList<data::Record>& contracts,
                                                  const QList<data::Record>& yearLedger);

// The Excel 5 files the contract list writes, by name without extension.
inline const QString OpenContractsFile = QStringLiteral("สัญญาที่มีหนี้คงเหลือ");
inline const QString PaidContractsFile = QStringLiteral("สัญญาที่จ่ายเงินครบ");
inline const QString AllContractsFile = QStringLiteral("สัญญาทั้งหมด");

} // namespace inspection
