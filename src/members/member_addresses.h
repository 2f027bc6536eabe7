#pragma once

#include "data/record.h"

#include <QList>
#include <QString>

namespace data {
class Database;
}

// The sub-district pick lists of the member screens beside those of the
// code tables (codes::subDistricts): rows of `tumbones` in the code-point
// order of `tb_code`. Throw DataError when the table cannot be read.
namespace members {

// Every sub-district.
[[nodiscard]] QList<data::Record> allSubDistricts(data::Database& db);

// The sub-districts whose province name begins with the text (trimmed);
// every sub-district when it is empty.
[[nodiscard]] QList<data::Record> subDistrictsBeginning(data::Database& db, const QString& province);

} // namespace members
