/*
 * Checks that a ledger table has the fields its reader needs and turns its amount cells into
 * Decimal.
 */
#include "bank/ledger_cells.h"

#include "platform/file_error.h"

namespace bank {

void requireFields(const platform::tablefile::Contents& contents, const QString& file,
                   std::initializer_list<const char*> fields) {
  for (const char* f : fields)
    if (contents.schema->indexOf(QLatin1String(f)) < 0)
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2").arg(file, QLatin1String(f)), file);
}

common::Decimal ledgerAmount(const data::Record& row, const char* field, const QString& file) {
  const QVariant v = row.value(QLatin1String(field));
  if (v.userType() == qMetaTypeId<common::Decimal>())
    return v.value<common::Decimal>();
  const QString text = platform::tablefile::cellText(v);
  // An empty cell becomes zero without being parsed, so only text that is present but unreadable
  // as an amount leaves parsed empty and throws.
  const auto parsed = text.isEmpty() ? std::optional<common::Decimal>(common::Decimal()) : common::Decimal::parse(text);
  if (!parsed)
    throw platform::FileError(QStringLiteral("ช่อง %1 ของแฟ้ม %2 ไม่ใช่จำนวนเงิน").arg(QLatin1String(field), file), file);
  return *parsed;
}

} // namespace bank
