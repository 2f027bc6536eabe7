#pragma once

#include "common/session.h"
#include "data/record.h"

#include <optional>

namespace data {

class Database;

// Which budget year a screen loads as its working year.
enum class WorkingYear { ShortYear /* profile.sh_year */, BudgetYear /* profile.ref_year */ };

// The office's settings row, or nothing on a new installation.
[[nodiscard]] std::optional<Record> readProfile(Database& db);

// Checks a settings row before it is stored; returns the Thai message of
// the first fault and the field it concerns, or an empty message.
struct ProfileFault {
  QString field;
  QString message;
};
[[nodiscard]] std::optional<ProfileFault> checkProfile(const Record& profile);

// Stores the settings as the one row of `profile` (replacing any row), and
// the office code on the office's own row of `province` (the row of its
// province number pcode, added with the settings' province name where there
// is none), in one transaction. Throws DataError, or DataError::BadValue for a row that
// checkProfile refuses.
void writeProfile(Database& db, const Record& profile);

// The steps every data screen takes when it opens: the office values into
// the session (gcode, mref_year from the year the screen names, tcompany,
// mcompany, tprovince, pcode, ramdrv). Returns false when the office has no
// settings row yet. Global values are not cleared when a screen closes.
bool loadOfficeValues(Database& db, common::Session& session, WorkingYear year = WorkingYear::ShortYear);

} // namespace data
