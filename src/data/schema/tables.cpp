/*
 * Gathers the schemas of the database tables into one shared list by calling their declaration
 * functions.
 */
#include "data/schema/tables.h"

namespace data {

// The reference stays valid until static objects are destroyed at program end, so callers need no
// copy.
const QList<TableSchema>& allTables() {
  // Built once, on the first call, and that initialisation is thread-safe in C++. A function
  // declared in tables.h joins the list only when added here; the table files, such as loanSet0
  // and projiss, are left out.
  static const QList<TableSchema> tables{
      schema::profile(),
      schema::users(),
      schema::projects(),
      schema::projitms(),
      schema::pjtypes(),
      schema::pjloans(),
      schema::pjobjs(),
      schema::pjname(),
      schema::loanObj(),
      schema::typecus(),
      schema::typeproj(),
      schema::typeland(),
      schema::landtype(),
      schema::landOwn(),
      schema::loanInsure(),
      schema::loanStatus(),
      schema::typeanalyze(),
      schema::approve(),
      schema::docPlan(),
      schema::glFisca(),
      schema::province(),
      schema::amphurs(),
      schema::tumbones(),
      schema::projitem(),
      schema::loanRec(),
      schema::loanSet(),
      schema::loanDate(),
      schema::loanDue(),
      schema::loanDus(),
      schema::loanDuc(),
      schema::loanIss(),
      schema::loanAdv(),
      schema::loanPadv(),
      schema::repCash(),
      schema::vDus(),
      schema::loanCus(),
      schema::loanReq(),
      schema::loanReqc(),
      schema::loanSanya(),
      schema::loanRcp(),
      schema::loanCnd(),
      schema::loanCnn(),
      schema::conditn(),
      schema::loanCns(),
      schema::rcpM(),
      schema::bankImp(),
      schema::chkfile(),
  };
  return tables;
}

} // namespace data
