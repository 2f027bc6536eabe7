/*
 * Builds the old-contract profile from the contract card run's, resolves a ref_id to a contract
 * key, and turns a finished card into print rows. The key found by the second step is what the
 * print step filters the card by.
 */
#include "ledger/old_contract_card.h"

#include "data/database.h"
#include "data/record.h"
#include "data/table.h"

namespace ledger {

CardProfile oldContractCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("old_contract");
  p.potherFromFiscalYear.reset();
  return p;
}

std::optional<QString> oldContractKey(data::Database& db, const QString& refId) {
  const QString ref = refId.trimmed();
  if (ref.isEmpty())
    return std::nullopt;
  const data::Table contracts(db, QStringLiteral("loan_rec"));
  if (contracts.first(QStringLiteral("mindex = ?"), {ref}))
    return ref;
  // Fetches every match instead of the first, so a number shared by two contracts yields nothing
  // rather than an arbitrary one.
  const QList<data::Record> numbered = contracts.select(QStringLiteral("rentno = ?"), {ref});
  if (numbered.size() != 1)
    return std::nullopt;
  return numbered.first().value(QStringLiteral("mindex")).toString().trimmed();
}

CardPrint oldContractCardPrint(data::Database& db, const QList<CardRow>& card, const QString& key) {
  static const QStringList columns = [] {
    QStringList c = statementCardColumns();
    // The order matters: a_capital is placed by looking up a_charge, giving pcharge, a_charge,
    // a_capital. A name not found would give index -1 and put the new column first.
    c.insert(c.indexOf(QStringLiteral("pcharge")) + 1, QStringLiteral("a_charge"));
    c.insert(c.indexOf(QStringLiteral("a_charge")) + 1, QStringLiteral("a_capital"));
    return c;
  }();
  const QString k = key.trimmed();
  QList<CardRow> rows;
  for (const CardRow& r : card)
    if (r.mindex.trimmed() == k)
      rows << r;
  CardPrint print;
  print.rows = statementRows(db, rows, columns);
  if (const auto contract = data::Table(db, QStringLiteral("loan_rec")).first(QStringLiteral("mindex = ?"), {k}))
    print.mprinciple = data::asDecimal(contract->value(QStringLiteral("principle")));
  return print;
}

} // namespace ledger
