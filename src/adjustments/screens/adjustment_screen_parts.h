#pragma once

#include "adjustments/adjustment_split.h"
#include "data/record.h"
#include "data/result.h"
#include "ledger/rcp_ad.h"
#include "ui/fields/field_set.h"
#include "ui/record/record_screen.h"
#include "ui/screen_context.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;
class QTableWidget;
class QWidget;

namespace common {
class Prompter;
}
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

// The slip of the adjustment document with the highest record number
// (vloan_rcp): every unmarked row of loan_rcp bearing its label (rcpno),
// each with the first contract, in stored order, of the same contract
// number: pay, int, pcapital, pint_1, pint_2, rcpno, date, rentno and the
// contract's principle, farmer, sex, firstname, lastname, address and
// projname (empty without a contract). No rows without a document.
[[nodiscard]] data::ResultTable adjustmentSlipRows(data::Database& db);

// The rows of the schedule `table` (loan_due or loan_dus) whose project
// name and contract number are those given, in contract-number order:
// item, rentno, duedate, payrec (as its exact text), projname.
[[nodiscard]] data::ResultTable scheduleRows(data::Database& db, const QString& table, const QString& projname,
                                             const QString& rentno);

// Shows every unmarked row of the card table rcp_m, all its fields, in
// stored order, in the screen's row window (nothing without one).
void showCardTable(ui::ScreenContext& context);


// Fills the contract and member boxes the screen has (txtSex, txtFirstname,
// txtLastname, txtFarmer, txtRentdate, txtLoandate, txtPrinciple, txtRate,
// txtRate_c, txtPlan, txtEditdate, edtRemarks, and txtCode/txtPt_name,
// txtType/txtPl_name, txtTypeplan/txtPo_name from the code tables) from
// `contract`; none empties them.
void showContract(ui::FieldSet& fields, data::Database& db, const data::Record* contract);

// The boxes a card read-back fills, by control name, with the value each
// takes from the boxes: those of a receipt's run and the amount to settle.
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

// The record cycle of both adjustment screens: a discarding cancel, the exit
// question, no edit button; a save that readies the next document when
// `addAgainAfterSave`.
[[nodiscard]] ui::CycleOptions adjustmentCycle(bool addAgainAfterSave);

// An amount box, bound to `field` when one is named, read-only unless told.
[[nodiscard]] ui::FieldSpec amountField(const char* control, const char* label, const char* field = "",
                                        bool readOnly = true);

// Runs the card run `run` and shows the boxes of `names` from what it
// returns; a refusal (receipts::CardRefused), a failed read or a missing
// file empties them and shows its message. Whether the run went through.
bool showRunBalances(ui::FieldSet& fields, common::Prompter& prompter, const QStringList& names,
                     const std::function<ledger::BalanceBoxes()>& run);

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
