/*
 * Derives address, name, loan type and year texts from stored fields. rebuildMemberAddress() alone
 * changes its record, in memory, and leaves saving to the caller.
 */
#include "inspection/inspection_rules.h"

namespace inspection {

QString rebuiltAddress(const data::Record& c) {
  const auto part = [&c](const char* field) { return c.text(QString::fromLatin1(field)).trimmed(); };
  return part("no") + QStringLiteral(" ม.") + part("moo") + QStringLiteral(" ต.") + part("tbone") +
         QStringLiteral(" อ.") + part("aphur") + QStringLiteral(" จ.") + part("jwat") + QStringLiteral(" ") +
         part("postal");
}

void rebuildMemberAddress(data::Record& m) {
  const auto part = [&m](const char* field) { return m.text(QString::fromLatin1(field)).trimmed(); };
  m.setValue(QStringLiteral("address"), rebuiltAddress(m));
  m.setValue(QStringLiteral("name"), part("sex") + part("firstname") + QStringLiteral("  ") + part("lastname"));
  // The caddr and caddr1 tests are independent and let existing text stand, whereas address and
  // name above are overwritten on every call.
  if (part("caddr").isEmpty())
    m.setValue(QStringLiteral("caddr"), part("no") + QStringLiteral(" ม.") + part("moo") + QStringLiteral(" ต.") + part("tbone"));
  if (part("caddr1").isEmpty())
    m.setValue(QStringLiteral("caddr1"), QStringLiteral(" อ.") + part("aphur") + QStringLiteral(" จ.") + part("jwat") +
                                             QStringLiteral(" ") + part("postal"));
}

QString borrowingType(const QString& code) {
  return code.trimmed() == QStringLiteral("02") ? QStringLiteral("02") : QStringLiteral("01");
}

// Positions count from zero, so "1234562566/1" gives "2566"; a number of six characters or fewer
// gives an empty text.
QString contractYear(const QString& rentno) { return rentno.mid(6, 4).remove(QLatin1Char(' ')); }

} // namespace inspection
