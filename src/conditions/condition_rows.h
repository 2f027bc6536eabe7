#pragma once

#include "data/record.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace data {
class Database;
}

// The condition rows of loan_cnd, their twin rows of loan_cnn and the
// condition types of conditn they carry.
namespace conditions {

// One condition type of conditn.
struct ConditionCode {
  QString code;     // cd_code
  QString name;     // cd_name
  QString desc;     // cd_desc
  qint64 tps = 0;   // class
  qint64 action = 0; // tps_: the action the card runs carry out
};

// Every condition type, in code order.
[[nodiscard]] QList<ConditionCode> conditionCodes(data::Database& db);
// The type of code `code` (surrounding blanks ignored, compared exactly); none when conditn has no such row.
[[nodiscard]] std::optional<ConditionCode> conditionCode(data::Database& db, const QString& code);

// An item written as two digits: a leading zero below 10, the last two digits from 100 on.
[[nodiscard]] QString twoDigits(qint64 item);

// The fields of loan_cnd an edit of a condition rewrites in the condition row
// and its twin, besides tps, tps_ and the stamps date_e and cuserid.
[[nodiscard]] const QStringList& editedFields();

// Copies `fields` of `condition` that the twin also has into `twin`, then
// derives the twin's own fields from the result: rid_it (trimmed rid and the
// item as two digits), date (the start date), mindex1 (trimmed contract key
// and the start date as yyyyMMdd, Gregorian) and mindex_1 (trimmed contract
// key and the item as two digits). The request number ref_id is never copied.
void copyToTwin(const data::Record& condition, const QStringList& fields, data::Record& twin);

// Every field of the condition row the add-save fills and the twin shares.
[[nodiscard]] QStringList sharedFields();

} // namespace conditions
