#pragma once

#include "ledger/card_profile.h"

namespace ledger {

// The labels the card runs give to the events they make themselves.
namespace labels {
inline const QString disbursement = QStringLiteral("งวดจ่ายเงิน");
inline const QString courtOpening = QStringLiteral("ปน.ศาล&ปรับเปลี่ยน");
inline const QString debtSetUp = QStringLiteral("ปนตั้งหนี้ ");
inline const QString courtOrder = QStringLiteral("ปน.ศาล");
inline const QString conversion = QStringLiteral("ปน.Zov");
inline const QString reduction = QStringLiteral("ปป");
inline const QString adjustment1 = QStringLiteral("ป1.");
inline const QString adjustment2 = QStringLiteral("ป2.");
inline const QString temporaryRate = QStringLiteral("ปปป");
inline const QString temporaryPenaltyRate = QStringLiteral("uuu");
inline const QString committeeCut = QStringLiteral("ปรับดอกเบี้ย");
inline const QString committeeCut1 = QStringLiteral("ปรับดอกเบี้ย Orvane.6/2536");
inline const QString committeeCut2 = QStringLiteral("ปรับดอกเบี้ย Orvane.2/2545");
inline const QString penaltyCancellation = QStringLiteral("ยกเลิกค่าปรับ");
inline const QString setBalances = QStringLiteral("ปรับปรุงตั้งยอดตาราง SET");
inline const QString asOf = QStringLiteral("วันที่คำนวณ");
} // namespace labels

// The open end of a rate period without an end date.
inline const QDate OpenEnd{2999, 12, 31};

// The contract card run's events of one contract, unordered, in gathering
// order (contract side, then schedule, documents, marker, reductions and
// opening balances): openings and disbursements of loan_rec and loan_iss,
// condition events of loan_cnn, the two committee rate cuts, instalments due
// and fiscal-year ends of loan_duc, the penalty cancellation, payments, debt
// set-ups, court clearings, reduction and extra-interest documents of
// loan_rcp, the as-of marker and the opening balances of loan_set. Only
// events dated on or before the as-of date are kept; events without a date
// are dropped, since no interval can be charged to them. A contract without
// a marker row still gets its as-of marker, made from the contract row.
// Amounts are taken as they are stored; nothing is rounded here.
[[nodiscard]] EventStream gatherContractEvents(const ContractSources& sources, const RunDates& dates,
                                               const CardProfile& profile);

// The event of a document that pays money in, as the receipts give it:
// its principal, interest and penalty as paid parts, its money (principal,
// interest and, from the profile's fiscal year, other money) negated in
// payrec and payment, its negative principal as paid where the profile
// says so. Not filtered by date; mid1 and source are left to the caller.
[[nodiscard]] CardEvent documentPayment(QChar mid, const QString& mindex, const DocumentRow& d,
                                        const CardProfile& profile);

// A condition amount as its event remark writes it: "#", the amount with
// two decimals, "บาท" ("#1000.00บาท").
[[nodiscard]] QString amountRemark(const common::Decimal& amount);
// A condition rate as its event remark writes it: "#", the rate with two
// decimals, "%" ("#3.50%").
[[nodiscard]] QString rateRemark(const common::Decimal& rate);

} // namespace ledger
