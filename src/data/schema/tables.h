#pragma once

#include "data/schema.h"

// One declaration function per table, each in its own file.
namespace data::schema {

[[nodiscard]] TableSchema profile();
[[nodiscard]] TableSchema users();

// The code, project, fiscal-period and address tables.
[[nodiscard]] TableSchema projects();
[[nodiscard]] TableSchema projitms();
[[nodiscard]] TableSchema pjtypes();
[[nodiscard]] TableSchema pjloans();
[[nodiscard]] TableSchema pjobjs();
[[nodiscard]] TableSchema pjname();
[[nodiscard]] TableSchema loanObj();
[[nodiscard]] TableSchema typecus();
[[nodiscard]] TableSchema typeproj();
[[nodiscard]] TableSchema typeland();
[[nodiscard]] TableSchema landtype();
[[nodiscard]] TableSchema landOwn();
[[nodiscard]] TableSchema loanInsure();
[[nodiscard]] TableSchema loanStatus();
[[nodiscard]] TableSchema typeanalyze();
[[nodiscard]] TableSchema approve();
[[nodiscard]] TableSchema docPlan();
[[nodiscard]] TableSchema glFisca();
[[nodiscard]] TableSchema province();
[[nodiscard]] TableSchema amphurs();
[[nodiscard]] TableSchema tumbones();
// The older copy of the project list.
[[nodiscard]] TableSchema projitem();

// Contracts, their schedules, disbursements, calculation dates and invoice lines.
[[nodiscard]] TableSchema loanRec();
[[nodiscard]] TableSchema loanSet();
// A table file, not a database table: the court orders' opening debts.
[[nodiscard]] TableSchema loanSet0();
// A table file, not a database table: the stand-alone ledger calculator's ledger.
[[nodiscard]] TableSchema wexa();
// Table files, not database tables: the ledger calculator's five input tables
// and the table its paid-rows pass appends to.
[[nodiscard]] TableSchema projiss();
[[nodiscard]] TableSchema projdus();
[[nodiscard]] TableSchema projrcp();
[[nodiscard]] TableSchema projcnd();
[[nodiscard]] TableSchema projset();
[[nodiscard]] TableSchema projstp();
[[nodiscard]] TableSchema loanDate();
[[nodiscard]] TableSchema loanDue();
[[nodiscard]] TableSchema loanDus();
[[nodiscard]] TableSchema loanDuc();
[[nodiscard]] TableSchema loanIss();
[[nodiscard]] TableSchema loanAdv();
[[nodiscard]] TableSchema loanPadv();
[[nodiscard]] TableSchema loanAdv1();
[[nodiscard]] TableSchema loanPadv1();
[[nodiscard]] TableSchema loanAdv2();
[[nodiscard]] TableSchema loanPadv2();
// Work tables of the exchange programs: a copy of the contracts, the current schedule by due date.
[[nodiscard]] TableSchema repCash();
[[nodiscard]] TableSchema vDus();

// Annual credit plans and their adjustments.
[[nodiscard]] TableSchema loanPlan();
[[nodiscard]] TableSchema loanPlanEd();

// The member register.
[[nodiscard]] TableSchema loanCus();

// Loan requests, their finances and the contract documents made from them.
[[nodiscard]] TableSchema loanReq();
[[nodiscard]] TableSchema loanReqc();
[[nodiscard]] TableSchema loanSanya();

// Receipts and adjustment documents, restructuring conditions and the card table.
[[nodiscard]] TableSchema loanRcp();
[[nodiscard]] TableSchema loanCnd();
[[nodiscard]] TableSchema loanCnn();
[[nodiscard]] TableSchema conditn();
// Deferment requests: read by the screen that makes conditions from approved ones.
[[nodiscard]] TableSchema loanCns();
[[nodiscard]] TableSchema rcpM();
// Follow-up notes on contracts and each contract's running history of them.
[[nodiscard]] TableSchema loanRecm();
[[nodiscard]] TableSchema loanRech();
// The bank import: table files aldat and p_up, the saved files and the check list.
[[nodiscard]] TableSchema aldat();
[[nodiscard]] TableSchema pUp();
[[nodiscard]] TableSchema bankImp();
[[nodiscard]] TableSchema chkfile();

// The yearly statements.
[[nodiscard]] TableSchema loanStt();

} // namespace data::schema
