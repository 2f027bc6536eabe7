/*
 * Collects the rows behind the document prints, from the tables directly or through the ledger's
 * receipt query. The contract print is the composite one: it passes each document through
 * shownDocument() and then widens it with columns from the member register and the contract table.
 */
#include "documents/document_prints.h"

#include "codes/lookups.h"
#include "data/table.h"
#include "documents/document_fields.h"
#include "ledger/statement_queries.h"
#include "members/member_prints.h"

namespace documents {

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

} // namespace

data::ResultTable contractDocumentRows(data::Database& db, const QString& rid) {
  data::Table documents(db, n("loan_sanya"));
  const QString wanted = rid.trimmed();
  // A blank number skips the query; the result then has its full set of columns and no rows.
  QList<data::Record> rows =
      wanted.isEmpty() ? QList<data::Record>{} : documents.select(n("rid = ?"), {wanted}, n("_rowno"));
  const LenderDefaults defaults = readLenderDefaults(db);
  // Done before the lookups below, which is harmless to them: shownDocument() leaves farmer and
  // mindex as stored.
  for (data::Record& row : rows)
    row = shownDocument(row, defaults);
  data::ResultTable result = members::rowsOf(rows, documents.schema().fieldNames());
  const QList<QPair<QString, QString>> address{{n("c_no"), n("no")},       {n("c_moo"), n("moo")},
                                               {n("c_tnone"), n("tnone")}, {n("c_tbone"), n("tbone")},
                                               {n("c_aphur"), n("aphur")}, {n("c_jwat"), n("jwat")}};
  // Cells are matched to columns by position. The loops below must append six address cells and
  // then four loan cells to each row, in this order, even when a lookup finds nothing; a skipped
  // cell would shift the later ones under wrong headings.
  for (const auto& column : address)
    result.columns << column.first;
  const QStringList loan{n("principle"), n("rate"), n("rate_c"), n("loandate")};
  result.columns << loan;
  data::Table members(db, n("loan_cus"));
  data::Table contracts(db, n("loan_rec"));
  for (int i = 0; i < rows.size(); ++i) {
    const std::optional<data::Record> member =
        members.first(n("farmer = ?"), {rows[i].text(n("farmer"))}, n("_rowno"));
    for (const auto& column : address)
      // The register keeps no lane or road: c_tnone stays empty.
      result.rows[i] << (member && members.schema().field(column.second) ? member->text(column.second) : QString());
    // A blank key skips the lookup, so a document without a contract is not paired with a contract
    // row whose own key is empty.
    const QString key = rows[i].text(n("mindex")).trimmed();
    const std::optional<data::Record> contract =
        key.isEmpty() ? std::nullopt : contracts.first(n("mindex = ?"), {key}, n("_rowno"));
    // Loan values keep their stored types, and a missing contract gives null values, whereas the
    // address cells are text and fall back to an empty string.
    for (const QString& column : loan)
      result.rows[i] << (contract ? contract->value(column) : QVariant());
  }
  return result;
}

data::ResultTable requestContractRows(data::Database& db) {
  data::Table contracts(db, n("loan_rec"));
  // No condition is passed, so the print covers the whole contract table.
  return members::rowsOf(contracts.select({}, {}, codes::codePointOrder(db, n("mindex"))),
                         contracts.schema().fieldNames());
}

// All six keys are present even when the office has no profile row; their values are then empty
// strings and a null date.
QVariantMap signatoryValues(const LenderDefaults& defaults) {
  return {{n("name5"), defaults.name5},           {n("t_order"), defaults.t_order},
          {n("t_o_date"), defaults.t_o_date},     {n("position5"), defaults.position5},
          {n("position51"), defaults.position51}, {n("position52"), defaults.position52}};
}

data::ResultTable projectReceipts(data::Database& db, const QString& projcode, const QDate& from, const QDate& to) {
  return ledger::receiptList(db, ledger::ReceiptList::ContractDocuments, projcode, QString(), from, to);
}

} // namespace documents
