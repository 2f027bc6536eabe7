/*
 * Stores the office's settings in the profile table and reads them back. writeProfile() checks the
 * record, puts it over the stored row or inserts it, and has the province row of the office's
 * number carry the office code, all before one commit. loadOfficeValues() copies the stored
 * settings into the session, with the working year the caller asks for.
 */
#include "data/office_settings.h"

#include "common/paths.h"
#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QRegularExpression>

namespace data {

std::optional<Record> readProfile(Database& db) {
  return Table(db, QStringLiteral("profile")).first();
}

// Stops at the first fault, so the order of the checks decides which field is reported; nullopt
// means that all of them passed.
std::optional<ProfileFault> checkProfile(const Record& p) {
  // Accepts 2500 to 2599, years of the Buddhist era.
  static const QRegularExpression year(QStringLiteral("^25[0-9]{2}$"));
  static const QRegularExpression province(QStringLiteral("^[0-9]{1,2}$"));
  if (!common::isSafeName(p.text(QStringLiteral("gcode")), common::officeCodePattern()))
    return ProfileFault{QStringLiteral("gcode"), QStringLiteral("รหัสสำนักงานต้องเป็นตัวอักษรหรือตัวเลข 4 ตัว")};
  if (p.text(QStringLiteral("mcompany")).isEmpty())
    return ProfileFault{QStringLiteral("mcompany"), QStringLiteral("กรุณาป้อนชื่อสำนักงาน")};
  if (p.text(QStringLiteral("tcompany")).isEmpty())
    return ProfileFault{QStringLiteral("tcompany"), QStringLiteral("กรุณาป้อนชื่อสำนักงานที่พิมพ์ในเอกสาร")};
  if (p.text(QStringLiteral("tprovince")).isEmpty())
    return ProfileFault{QStringLiteral("tprovince"), QStringLiteral("กรุณาป้อนชื่อจังหวัด")};
  if (!province.match(p.text(QStringLiteral("pcode"))).hasMatch())
    return ProfileFault{QStringLiteral("pcode"), QStringLiteral("รหัสจังหวัดต้องเป็นตัวเลข 2 หลัก")};
  if (!year.match(p.text(QStringLiteral("ref_year"))).hasMatch())
    return ProfileFault{QStringLiteral("ref_year"), QStringLiteral("ปีงบประมาณต้องเป็นปี พ.ศ. 4 หลัก")};
  if (!year.match(p.text(QStringLiteral("sh_year"))).hasMatch())
    return ProfileFault{QStringLiteral("sh_year"), QStringLiteral("ปีงบประมาณต้องเป็นปี พ.ศ. 4 หลัก")};
  return std::nullopt;
}

namespace {

// The office's own province row (its number pcode) carries the office code,
// which every print and report looks the province up by; a row that carried
// the code under another number gives it up. An office whose province has
// no row gets one, named as its settings name it.
void keepOfficeProvince(Database& db, const Record& profile) {
  const QString office = profile.text(QStringLiteral("gcode"));
  const QString number = profile.text(QStringLiteral("pcode"));
  Table provinces(db, QStringLiteral("province"));
  if (provinces.first(QStringLiteral("pvscode = ? AND pv_code = ?"), {office, number}))
    return;
  // Runs before the code is given to the right row, or it would be cleared there as well. If
  // office 1001 moves from province 10 to 12, row 10 loses the code here, then row 12 gets it, or
  // is inserted when there is none.
  for (Record r : provinces.select(QStringLiteral("pvscode = ?"), {office})) {
    r.setValue(QStringLiteral("pvscode"), QString());
    provinces.update(r);
  }
  if (auto own = provinces.first(QStringLiteral("pv_code = ?"), {number})) {
    own->setValue(QStringLiteral("pvscode"), office);
    provinces.update(*own);
    return;
  }
  Record r(provinces.schema());
  r.setValue(QStringLiteral("pv_code"), number);
  r.setValue(QStringLiteral("pvscode"), office);
  r.setValue(QStringLiteral("pv_name"), profile.text(QStringLiteral("tprovince")));
  provinces.insert(r);
}

} // namespace

void writeProfile(Database& db, const Record& profile) {
  // Checked before the transaction starts, so a bad profile throws with nothing written.
  if (const auto fault = checkProfile(profile))
    throw DataError(DataError::Kind::BadValue, fault->message);
  Table table(db, QStringLiteral("profile"));
  Transaction t(db);
  auto stored = table.first();
  if (stored) {
    Record row = profile;
    // The caller's record may carry another row number or none; taking the stored one sends the
    // update to the row already there.
    row.setRowno(stored->rowno());
    row.setMarked(false);
    table.update(row);
    // A settings table holds one row; any other row left by an import goes.
    table.mark(QStringLiteral("_rowno <> ?"), {stored->rowno()});
  } else {
    table.insert(profile);
  }
  keepOfficeProvince(db, profile);
  t.commit();
}

// Returns false and leaves the session untouched when no profile is stored.
bool loadOfficeValues(Database& db, common::Session& session, WorkingYear year) {
  const auto p = readProfile(db);
  if (!p)
    return false;
  session.gcode = p->text(QStringLiteral("gcode"));
  // Only mref_year follows the caller's choice. With ref_year 2567 and sh_year 2568, ShortYear
  // gives mref_year 2568 while the session's ref_year stays 2567.
  session.mref_year = p->text(year == WorkingYear::ShortYear ? QStringLiteral("sh_year") : QStringLiteral("ref_year"));
  session.ref_year = p->text(QStringLiteral("ref_year"));
  session.tcompany = p->text(QStringLiteral("tcompany"));
  session.mcompany = p->text(QStringLiteral("mcompany"));
  session.tprovince = p->text(QStringLiteral("tprovince"));
  session.pcode = p->text(QStringLiteral("pcode"));
  session.ramdrv = QStringLiteral("loan/");
  return true;
}

} // namespace data
