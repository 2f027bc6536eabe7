#include "data/schema/tables.h"

namespace data::schema {

// The twin rows of the conditions, one per condition: every field the condition row has except the imported code
// and payment, plus the twin's own keys. The card runs take a contract's condition events from here.
TableSchema loanCnn() {
  TableSchema t = loanCnd();
  t.name = QStringLiteral("loan_cnn");
  t.fields.removeIf([](const Field& f) { return f.name == QLatin1String("code") || f.name == QLatin1String("payment"); });
  t.fields << text(QStringLiteral("rid_it"), 18) << text(QStringLiteral("mindex1"), 29)
           << number(QStringLiteral("rate_r"), 6, 2);
  t.indexes = {
      {QStringLiteral("rid"), {QStringLiteral("rid")}, true},
      {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
      // The twins' list by contract, as the conditions' own.
      {QStringLiteral("mindex_rid"), {QStringLiteral("mindex"), QStringLiteral("rid")}},
      {QStringLiteral("mindex1"), {QStringLiteral("mindex1")}},
      {QStringLiteral("rentno"), {QStringLiteral("rentno")}},
      {QStringLiteral("projname"), {QStringLiteral("projname")}},
      {QStringLiteral("projcode"), {QStringLiteral("projcode")}},
  };
  return t;
}

} // namespace data::schema
