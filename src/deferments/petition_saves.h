#pragma once

#include "data/buffer.h"
#include "data/record.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The saves of the deferment request rows (loan_cns): the petition's add
// and edit saves and the five-page request's save. Each takes what the
// screen's boxes hold as a loan_cns record (`typed`), checks it, writes the
// fields its screen owns into the buffered row and stores it in one short
// transaction with the "changed by another user" question; the checks that
// another clerk's save could change run under the write lock. A refused
// save stores nothing and leaves the buffer without its change.
namespace deferments {

// Why a save stored nothing: the message, its title and the box it is about.
struct Refusal {
  QString control;
  QString message;
  QString title;
};
using SaveResult = std::optional<Refusal>; // nullopt: stored

inline const QString NoContract = QStringLiteral("สัญญาเงินกู้ไม่ได้ป้อน กรุณาป้อน");
inline const QString NoDecisionDate = QStringLiteral("วันที่อนุมัติ ไม่ได้ป้อน กรุณาป้อน");
inline const QString RecordNumberTaken = QStringLiteral("เลขที่บันทึกนี้มีแล้ว");
inline const QString PetitionNumberTaken = QStringLiteral("เลขที่อ้างถึงคำร้องนี้มีแล้ว");
inline const QString ContractNotMatching =
    QStringLiteral("เลขที่สัญญาไม่ตรงกับรหัสสัญญาที่ค้นหา กรุณาค้นหาสัญญาใหม่");
inline const QString RequestGone = QStringLiteral("ไม่พบคำร้องนี้ในแฟ้มแล้ว");

// The decisions y_n.
enum Decision : qint64 { NotApproved = 1, Approved = 2, Pending = 3 };

// The contract fields a petition copies when its contract is found.
[[nodiscard]] const QStringList& contractCopy();

// The first contract, in contract-number order, whose number begins with
// `rentno` (blanks at the ends removed); none for an empty number.
[[nodiscard]] std::optional<data::Record> findContract(data::Database& db, const QString& rentno);

// What the decision option sets in the approval number and date of `typed`:
// not approved blanks the number; approved puts the petition number
// (trimmed) there; pending blanks the number and the date.
void applyDecision(data::Record& typed, qint64 decision);

// The contract key and as-of date the debt snapshot on a screen was taken
// for: by a card run, or read with a stored petition.
struct SnapshotMark {
  QString mindex;
  QDate asOf;
};
// Zeroes the snapshot fields of `typed` (bcapital, credit, binterest,
// bcharge, rate_n) when its contract key or petition date is no longer
// the one the snapshot was taken for.
void clearStaleSnapshot(data::Record& typed, const SnapshotMark& mark);

// The petition's add save: appends a row with the petition fields of
// `typed` (the numbers, petition date, the contract copy with prentno, the
// snapshot, the relief type with tps and tps_, the remarks, the decision)
// and date_e. Refused, in this order: no contract number, approved without
// a decision date, a contract number that is not the number of the contract
// key's contract; under the lock a record number or a (non-blank) petition
// number already stored.
SaveResult addPetition(data::Database& db, data::TableBuffer& petitions, const data::Record& typed,
                       const QDateTime& now, const data::ConflictResolver& resolve);
// The petition's edit save of buffered row `row`: the same fields and
// checks, the petition number compared with the other stored rows, and the
// row must still be stored.
SaveResult editPetition(data::Database& db, data::TableBuffer& petitions, int row, const data::Record& typed,
                        const QDateTime& now, const data::ConflictResolver& resolve);

// The five-page save of buffered row `row`: writes `typed`'s fields that
// the request's pages store (requestStoredFields()) with the repayment
// total worked out again, and date_e. Refused without a contract number,
// approved without a decision date, and when the row is no longer stored.
SaveResult saveRequest(data::Database& db, data::TableBuffer& requests, int row, const data::Record& typed,
                       const QDateTime& now, const data::ConflictResolver& resolve);

} // namespace deferments
