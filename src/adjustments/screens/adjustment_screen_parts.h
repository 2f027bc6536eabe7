#pragma once

#include "data/record.h"
#include "data/result.h"
#include "ledger/rcp_ad.h"
#include "ui/fields/field_set.h"

#include <QList>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace data {
class Database;
}

// What the adjustment entry, edit and browse screens share: the contract
// and member boxes, the balance boxes, and the document list.
namespace adjustments {

inline const QString ContractNotFound = QStringLiteral("รหัสนี้ไม่มีในระบบ");
inline const QString NumberStored = QStringLiteral("รหัสนี้มีในระบบแล้ว");

// The unmarked adjustment documents (s_flag 1) in `order` (a loan_rcp
// field name).
[[nodiscard]] QList<data::Record> adjustmentDocuments(data::Database& db, const QString& order = QStringLiteral("rid"));

// The document list's captions and rows: record number, record date,
// project code and name, contract number, document date, label, the three
// parts, the sequence and the contract key.
[[nodiscard]] QStringList documentListCaptions(const QString& itemCaption, const QString& keyCaption);
void fillDocumentList(QTableWidget* list, const QList<data::Record>& documents);

// Fills the contract and member boxes the screen has (txtSex, txtFirstname,
// txtLastname, txtFarmer, txtRentdate, txtLoandate, txtPrinciple, txtRate,
// txtRate_c, txtPlan, txtEditdate, edtRemarks, and txtCode/txtPt_name,
// txtType/txtPl_name, txtTypeplan/txtPo_name from the code tables) from
// `contract`; none empties them.
void showContract(ui::FieldSet& fields, data::Database& db, const data::Record* contract);

// The boxes a card read-back fills, by control name, with the value each
// takes from the boxes.
[[nodiscard]] QList<QPair<const char*, common::Decimal ledger::BalanceBoxes::*>> balanceBoxMembers();

// Sets every box of `names` the screen has from `boxes` (dates included).
void showBalances(ui::FieldSet& fields, const ledger::BalanceBoxes& boxes, const QStringList& names);

// The amount in a box (0 when empty).
[[nodiscard]] common::Decimal amountIn(const ui::FieldSet& fields, const QString& control);

} // namespace adjustments
