#include "exchange/condition_twins.h"

#include "data/table.h"

namespace exchange {

void appendConditionTwins(data::Database& db) {
  // Until the conditions' twin derivation is linked here, a conversion with
  // conditions stops at this step rather than leave their twins unmade.
  if (data::Table(db, QStringLiteral("loan_cnd")).count() > 0)
    throw data::DataError(data::DataError::Kind::Failed,
                          QStringLiteral("ยังสร้างข้อมูลเงื่อนไขคู่ (loan_cnn) ไม่ได้ในโปรแกรมรุ่นนี้"));
}

} // namespace exchange
