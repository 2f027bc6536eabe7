/*
 * Flattens a card row into values matched to the schema's field names by position alone, so both
 * orders must agree.
 */
#include "ledger/card_row.h"

#include "data/schema.h"

#include <type_traits>

namespace ledger {

const QStringList& cardRowFields() {
  static const QStringList names = data::tableSchema(QStringLiteral("rcp_m")).fieldNames();
  return names;
}

QVariantList cardRowValues(const CardRow& row) {
  QVariantList v;
  v.reserve(92);
  forEachCardField(row, [&v](const auto& value) {
    // QVariant has no constructor for Decimal, so fromValue wraps it as a custom type.
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, common::Decimal>)
      v << QVariant::fromValue(value);
    else
      v << value;
  });
  return v;
}

} // namespace ledger
