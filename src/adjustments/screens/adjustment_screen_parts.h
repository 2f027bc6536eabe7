#pragma once

#include "adjustments/adjustment_split.h"
#include "data/record.h"
#include "data/result.h"
#include "ledger/rcp_ad.h"
#include "ui/fields/field_set.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;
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

// The member and contract boxes both adjustment screens show, read-only:
// title, names, national ID, loan date, amount lent, both rates, edit date,
// remarks, the three codes with their names and the plan year.
[[nodiscard]] QList<ui::FieldSpec> memberAndContractFields();

// The balance panel both adjustment screens show, read-only, with the
// boxes a card run fills that are not shown.
[[nodiscard]] QList<ui::FieldSpec> balancePanelFields(const QString& rateNcControl);

// One command button of a screen: placed beside a laid out box, or in the
// screen's command bar (before the cycle's cancel) when `beside` is empty.
struct Command {
  const char* name;
  const char* caption;
  std::function<void()> action;
  const char* beside = nullptr;
  bool shown = true;
};
// Creates the buttons; `cancel` names the bar they join.
void placeCommands(QWidget* screen, ui::FieldSet& fields, QPushButton* cancel, const QList<Command>& commands);

// The contract a typed contract number names: the first, in contract-number
// order, whose number begins with it (only those not closed when
// `openOnly`); none for an empty number.
[[nodiscard]] std::optional<data::Record> contractBeginning(data::Database& db, const QString& typed, bool openOnly);

// The balances the amount splits work against, from the screen's boxes:
// txtCapital, txt_totint, txt_pay, txt_charge and txt_credit.
[[nodiscard]] SplitBalances splitBalances(const ui::FieldSet& fields);

// The amount in a box (0 when empty).
[[nodiscard]] common::Decimal amountIn(const ui::FieldSet& fields, const QString& control);

} // namespace adjustments
