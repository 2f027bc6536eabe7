#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace data {
class Database;
}

namespace conditions {

inline const QString PaidContract =
    QStringLiteral("สัญญานี้ลบไม่ได้  สัญญานี้มีการชำระหนี้แล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาป้อน");
inline const QString ClosedYear =
    QStringLiteral("สัญญานี้ลบไม่ได้  สัญญานี้สรุปเข้าบัญชีแล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาป้อน");
inline const QString NoContractDate = QStringLiteral("สัญญานี้ลบไม่ได้  ไม่มีวันที่สัญญา กรุณาตรวจสอบ");

// The close date of a contract dated `rentdate`: 30 September of its fiscal
// year (the calendar year, plus one from October on). Empty for an empty date.
[[nodiscard]] QDate closeDate(const QDate& rentdate);

// Why a condition of the contract `mindex` dated `rentdate` cannot be
// deleted on `today`, tested in this order: the contract has a receipt or
// an adjustment document (any unmarked loan_rcp row with that key); the
// contract has no date, so its year cannot be told closed or not; `today` is
// after the close date. None when the deletion may go ahead.
[[nodiscard]] std::optional<QString> deletionRefusal(data::Database& db, const QString& mindex, const QDate& rentdate,
                                                     const QDate& today);

} // namespace conditions
