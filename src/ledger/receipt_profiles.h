#pragma once

#include "ledger/card_profile.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The card runs of the receipt screens, as profiles of the one engine, and
// what each screen reads back from the card. Every profile keeps the
// contract card run's rate periods and sorts the as-of row last on its date.
namespace ledger {

// The label of the period-end marker row (loan_date kind 9).
inline const QString periodEndLabel = QStringLiteral("ประมวลผลสิ้นงวด");

// The receipt-edit run: the receipts and other payment documents of the
// as-of date itself are left out (court and conversion documents and
// reductions of that date stay); a penalty payment is taken whole and what
// exceeds the penalty due is booked as overpaid penalty (a_charge), the
// balance staying at 0.
[[nodiscard]] CardProfile receiptEditCardProfile();

// The receipt-issue run of the hidden button: every document up to the
// as-of date; other money (pother) never counts; the marker is the
// period-end row (kind 9); the penalty cancellation falls on 30 September
// 1994; penalty as the edit run; the overdue principal and the unpaid
// instalments move together (zero when no principal is brought in, else
// less the principal paid at every event); unpaid2 is the unpaid part of
// the latest instalment.
[[nodiscard]] CardProfile receiptIssueCardProfile();

// The invoice-receipt run: the receipt-issue run's options, with other
// money counted from fiscal year 2016 and instalments due not drawing on
// the continuing-reduction pool.
[[nodiscard]] CardProfile invoiceReceiptCardProfile();

// The bank-receipt run: the contract card run, except that receipts and
// court or conversion documents that set debt up, dated on the as-of date,
// are left out whole.
[[nodiscard]] CardProfile bankReceiptCardProfile();

// The profile of a receipt card run by its name ("receipt_edit",
// "receipt_issue", "invoice_receipt", "bank_receipt"); none for another name.
[[nodiscard]] std::optional<CardProfile> receiptCardProfile(const QString& name);

// The balance boxes a receipt screen fills from one card row. Amounts are
// baht, rates percent a year; nothing is rounded.
struct ReadBack {
  QDate date;                 // txtDate, txtDue_date
  common::Decimal principal;  // txt_principle (and the screen's other principal boxes)
  common::Decimal credit;     // txt_credit
  common::Decimal carried;    // txt_pay (txtPint_1 where the screen offers it)
  common::Decimal interest;   // txt_interest (txtPint_2 where the screen offers it)
  common::Decimal totalInterest; // txt_totint, txtDinterest
  common::Decimal penalty;    // txt_charge
  common::Decimal total;      // txt_totloan
  common::Decimal unpaid;     // txtUnpaid
  common::Decimal rate;       // txtRate_n
  common::Decimal penaltyRate; // txtRate_nc
};

// The receipt-edit screen: the last card row of contract `mindex` dated on
// or before `receiptDate` that carries the receipt number `rcpno`; when no
// row carries it, the as-of row (the last marker row). The carried interest
// is the row's pint_0 plus `storedPint1`, the edited receipt's stored
// pint_1, which is added to the as-of row only when `receiptDate` is before
// the as-of date (a receipt of the as-of date is no event of the run, so that
// row still holds it). txt_credit shows the principal. None when the card
// holds neither.
[[nodiscard]] std::optional<ReadBack> receiptEditReadBack(const QList<CardRow>& card, const QString& mindex,
                                                          const QDate& receiptDate, const QString& rcpno,
                                                          const common::Decimal& storedPint1);

// The receipt-issue screen's hidden run: the last row of the contract dated
// on the payment date; carried the row's pint_0, interest binterest − pint_0,
// unpaid floored at 0, total that unpaid + dinterest. None when there is no
// such row.
[[nodiscard]] std::optional<ReadBack> receiptIssueReadBack(const QList<CardRow>& card, const QString& mindex,
                                                           const QDate& paymentDate);

// The invoice-receipt screen: the last row of the contract dated on the
// receipt date; txt_credit and txtUnpaid the row's unpaid, txt_credit
// floored at 0 (it feeds the split as the principal due); total unpaid +
// dinterest + dcharge. None when there is no such row.
[[nodiscard]] std::optional<ReadBack> invoiceReceiptReadBack(const QList<CardRow>& card, const QString& mindex,
                                                             const QDate& receiptDate);

// The bank-receipt screen: the last row of the contract dated on the
// receipt date, whichever receipt it is; total dcapital + pint_1 + pint_2 +
// dcharge. None when there is no such row.
[[nodiscard]] std::optional<ReadBack> bankReceiptReadBack(const QList<CardRow>& card, const QString& mindex,
                                                          const QDate& receiptDate);

} // namespace ledger
