#pragma once

#include <QDate>
#include <QString>

namespace common {

enum class Role { Staff, Administrator };

// The global values of one running program. One Session lives for the
// program's run and is handed to every screen; nothing of it is stored, so
// the next start reads the office settings from the database again.
struct Session {
  // Set by the login.
  QString pcUserID;       // user identifier
  QString PcName;         // display name, may be empty
  Role role = Role::Staff;

  // Loaded from the office settings row when a screen opens.
  QString gcode;          // office code, four characters
  QString mref_year;      // working budget year, Buddhist Era, as text
  QString ref_year;       // budget year shown on the background screen
  QString tcompany;       // office name as written on documents
  QString mcompany;       // office name as shown in window titles
  QString tprovince;      // province name
  QString pcode;          // province number
  QString ramdrv = QStringLiteral("loan/"); // data folder, relative to the installation root
  int mmyear = 0;         // fiscal year of the machine date

  // Handed from a calling screen to the quick-add member window.
  QString pfarmer;

  // Texts of the About window.
  QString _systems;
  QString _versions;
  QString _dates;

  [[nodiscard]] bool isAdministrator() const { return role == Role::Administrator; }
  // The identifier and name stamped into cuserid and cname of written rows;
  // "admin" only where the login left them unknown.
  [[nodiscard]] QString stampUserId() const { return pcUserID.isEmpty() ? QStringLiteral("admin") : pcUserID; }
  [[nodiscard]] QString stampName() const { return PcName.isEmpty() ? QStringLiteral("admin") : PcName; }
};

} // namespace common
