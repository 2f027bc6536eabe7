/*
 * Keeps one fixed list that tells which fields of a code table hold its code, its name and perhaps
 * a note, and finds an entry by table name. codeTable() searches the list that codeTables() builds
 * on first use. The list is a const static, so the references both functions return stay valid
 * until the program shuts down.
 */
#include "codes/code_tables.h"

#include <stdexcept>

namespace codes {

const QList<CodeTable>& codeTables() {
  // Values go by position: table, code field, name field, note field. An entry ending in {} has an
  // empty noteField.
  static const QList<CodeTable> tables{
      {QStringLiteral("pjtypes"), QStringLiteral("pt_code"), QStringLiteral("pt_name"), {}},
      {QStringLiteral("pjloans"), QStringLiteral("pl_code"), QStringLiteral("pl_name"), QStringLiteral("pl_note")},
      {QStringLiteral("pjobjs"), QStringLiteral("po_code"), QStringLiteral("po_name"), {}},
      {QStringLiteral("pjname"), QStringLiteral("pj_code"), QStringLiteral("pj_name1"), {}},
      {QStringLiteral("loan_obj"), QStringLiteral("obj_code"), QStringLiteral("obj_name"), {}},
      {QStringLiteral("typecus"), QStringLiteral("cus_code"), QStringLiteral("cus_name"), {}},
      {QStringLiteral("typeproj"), QStringLiteral("typ_code"), QStringLiteral("typ_name"), {}},
      {QStringLiteral("typeland"), QStringLiteral("land_code"), QStringLiteral("land_name"), {}},
      {QStringLiteral("landtype"), QStringLiteral("ltype_code"), QStringLiteral("ltype_name"), {}},
      {QStringLiteral("land_own"), QStringLiteral("own_code"), QStringLiteral("own_name"), {}},
      {QStringLiteral("loan_insure"), QStringLiteral("insur_code"), QStringLiteral("insur_name"), {}},
      {QStringLiteral("loan_status"), QStringLiteral("sta_code"), QStringLiteral("sta_name"), {}},
      {QStringLiteral("typeanalyze"), QStringLiteral("type_code"), QStringLiteral("type_name"), {}},
      {QStringLiteral("approve"), QStringLiteral("app_code"), QStringLiteral("app_name"), {}},
      {QStringLiteral("doc_plan"), QStringLiteral("plan_code"), QStringLiteral("plan_name"), {}},
  };
  return tables;
}

const CodeTable& codeTable(const QString& table) {
  // The match is exact, case included: "pjloans" finds its entry, "PJLOANS" runs through the list
  // to the throw.
  for (const CodeTable& t : codeTables())
    if (t.table == table)
      return t;
  throw std::invalid_argument("not a code table: " + table.toStdString());
}

} // namespace codes
