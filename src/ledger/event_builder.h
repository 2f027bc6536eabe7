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

// Whether a code is one character among codes (a condition type of a set).
[[nodiscard]] bool isOneOf(const QString& value, QLatin1StringView codes);

// An event with its code, contract key and the source row's project and
// contract number; every other column 0 or empty.
[[nodiscard]] CardEvent eventOf(QChar mid, const QString& mindex, const SourceKey& key);

// The receipt-side event of a document: dated (and paid) on its date, its
// label, its rates, types "0", action 0, kind 4; its amounts are left to
// the caller.
[[nodiscard]] CardEvent documentEvent(QChar mid, const QString& mindex, const DocumentRow& d);

// The opening of a court-order or changed contract, dated its loan date,
// with its opening balances; pstu is carried for the profiles that read it.
[[nodiscard]] CardEvent courtOrderOpening(const ContractRow& c, const QString& pstu = {});

// A disbursement of contract c: "0" for the first (item 1 or lower), "1"
// for a later one, whose principal balance is the contract's opening
// principal plus the amount disbursed.
[[nodiscard]] CardEvent disbursementEvent(const ContractRow& c, const DisbursementRow& d, const QString& pstu = {});

// The as-of markers ("9") of a contract, dated `date`: one per
// calculation-date row of kind tps, or one made from the contract row
// ("วันที่คำนวณ", the contract's rates) when it has none.
void gatherMarkers(const ContractSources& s, const QDate& date, qint64 tps, EventStream& out);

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

// The events of `all` dated on or before asOf, in their order, moved out of
// it, each with the contract's key `mindex` trimmed (one text shared by them
// all), its mid1 and its position in the result as its source; events
// without a date are dropped.
[[nodiscard]] EventStream keptEvents(EventStream& all, const QDate& asOf, const QString& mindex);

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
