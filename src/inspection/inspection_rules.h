#pragma once

#include "data/record.h"

#include <QDate>
#include <QString>

#include <optional>

namespace inspection {

// The contract's address line from its parts, each trimmed: `no`, " ม.",
// `moo`, " ต.", `tbone`, " อ.", `aphur`, " จ.", `jwat`, " ", `postal`; an
// empty part leaves its prefix in place. Writing it into `address` cuts it
// at the field's width.
[[nodiscard]] QString rebuiltAddress(const data::Record& contract);

// The member's address rebuild: `address` as rebuiltAddress(), `name` as
// `sex` and `firstname` joined, two blanks and `lastname`; where blank,
// `caddr` as `no` " ม." `moo` " ต." `tbone` and `caddr1` as " อ." `aphur`
// " จ." `jwat` " " `postal` (stored trimmed, so " อ." loses its blank).
void rebuildMemberAddress(data::Record& member);

// The borrowing type of a loan code: "02" (project) for code "02", "01"
// (individual) for every other code, an empty one included.
[[nodiscard]] QString borrowingType(const QString& code);

// The budget year of a contract number: characters 7 to 10 of `rentno`,
// without blanks.
[[nodiscard]] QString contractYear(const QString& rentno);

} // namespace inspection
