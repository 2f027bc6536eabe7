/*
 * Builds SQL fragments paired with the values for their ? marks; names go into the text quoted,
 * values stay apart as parameters.
 */
#include "ui/browser/browser_conditions.h"

#include "data/table.h"

#include <QDateTime>

namespace ui::browser {

Condition isTrue(const QString& field) { return {data::quoted(field) + QStringLiteral(" <> 0"), {}}; }

Condition isFalse(const QString& field) { return {data::quoted(field) + QStringLiteral(" = 0"), {}}; }

Condition equals(const QString& field, const QVariant& value) {
  return {data::quoted(field) + QStringLiteral(" = ?"), {value}};
}

Condition beginsWith(const QString& field, const QString& text) {
  // The text is bound twice, for the length and for the comparison: "ab" tests substr(field, 1, 2)
  // = 'ab'.
  return {QStringLiteral("substr(%1, 1, length(?)) = ?").arg(data::quoted(field)), {text, text}};
}

Condition partBeginsWith(const QString& field, int from, int length, const QString& text) {
  return {QStringLiteral("substr(substr(%1, %2, %3), 1, length(?)) = ?").arg(data::quoted(field)).arg(from).arg(length),
          {text, text}};
}

Condition onOrAfterDay(const QString& field, const QDate& day) {
  // A day that cannot be read keeps no row rather than every row.
  if (!day.isValid())
    return {QStringLiteral("1 = 0"), {}};
  return {data::quoted(field) + QStringLiteral(" >= ?"), {QDateTime(day, QTime(0, 0))}};
}

Condition both(const Condition& a, const Condition& b) {
  if (a.where.isEmpty())
    return b;
  if (b.where.isEmpty())
    return a;
  // The parameters join in the order of the two texts, since marks are filled by position; the
  // brackets keep an OR inside either text from reaching across the AND.
  return {QStringLiteral("(%1) AND (%2)").arg(a.where, b.where), a.params + b.params};
}

} // namespace ui::browser
