#pragma once

#include "data/database.h"
#include "data/record.h"
#include "data/result.h"

#include <QList>
#include <QString>

#include <optional>

// The look-ups of the code, project, fiscal-period and address tables. Rows
// marked deleted never take part. Codes and names are compared without
// their surrounding blanks, exactly (a code "1" is not the code "10"), and
// a blank value never matches a stored one. Every function throws
// data::DataError when a table cannot be read.
namespace codes {

// One entry of a code pick list.
struct CodeRow {
  QString code;
  QString name;
  QString note; // the loan kinds' note; empty for the other tables
};

enum class PickOrder { Stored, ByCode };

// The pick list of one code table: every row's code and name (the loan
// kinds also their note), in stored order or in the code-point order of the
// code. Throws std::invalid_argument for a table that is not a code table.
[[nodiscard]] QList<CodeRow> pickList(data::Database& db, const QString& table, PickOrder order = PickOrder::Stored);

// The name of a stored code: that of the first row in stored order whose
// code equals it. Empty text, and no message, when the code is blank or no
// row holds it. Throws std::invalid_argument for a table that is not a
// code table.
[[nodiscard]] QString nameOf(data::Database& db, const QString& table, const QString& code);

// What taking a project copies into a contract or request: the codes under
// the names of the record's fields, and the names shown beside them.
struct ProjectDefaults {
  QString projcode;  // pj_code
  QString projname;  // pj_name
  QString projcode1; // pj_code1
  QString projname1; // pj_name1
  QString type;      // pj_pl_code
  QString typeplan;  // pj_po_code
  QString code;      // pj_pt_code
  QString obj_code;  // pj_obj_code
  QString cus_code;  // pj_cus_code
  QString plan;      // pj_plan
  QString pl_name;   // pj_pl_name
  QString po_name;   // pj_po_name
  QString pt_name;   // pj_pt_name
  QString obj_name;  // pj_obj_name
  QString cus_name;  // pj_cus_name
};

// The office's project pick list: the projitms rows whose pj_pv_code equals
// the office code, in pj_code order. Empty for a blank office code or an
// office with no project.
[[nodiscard]] QList<data::Record> officeProjects(data::Database& db, const QString& officeCode);

// The defaults of one projitms row.
[[nodiscard]] ProjectDefaults projectDefaults(const data::Record& project);

enum class SubDistrictOrder { ByName, ByCode };

// The sub-district pick list: the tumbones rows whose tb_pv_name equals the
// province name, in tb_name or tb_code order (code points). Empty for a
// blank name or a province without sub-districts.
[[nodiscard]] QList<data::Record> subDistricts(data::Database& db, const QString& provinceName,
                                               SubDistrictOrder order = SubDistrictOrder::ByName);

// The province pick list: every province row in stored order.
[[nodiscard]] QList<data::Record> provinces(data::Database& db);

// The district pick list: every amphurs row in stored order.
[[nodiscard]] QList<data::Record> districts(data::Database& db);

// The name of the province whose office code pvscode equals the given
// office code; empty when it is blank or no province has it.
[[nodiscard]] QString provinceNameOfOffice(data::Database& db, const QString& officeCode);

// One calendar month's place in the fiscal year.
struct FiscalMonth {
  int period = 0;   // fiscal_p: 1 for October to 12 for September
  QString thaiName; // fiscal_mt
};

// The fiscal period of a calendar month, given as two digits ("01" to
// "12") or as a number (1 to 12), from the first gl_fisca row of that
// month; nothing when no row holds it.
[[nodiscard]] std::optional<FiscalMonth> fiscalMonth(data::Database& db, const QString& month);
[[nodiscard]] std::optional<FiscalMonth> fiscalMonth(data::Database& db, int month);

// The ORDER BY term that sorts a declared text field of `table` in
// code-point order on this engine.
[[nodiscard]] QString codePointOrder(const data::Database& db, const QString& field);

// The stored row number of the first row, in the code-point order of
// `field`, whose value begins with the text without its surrounding blanks;
// an empty text finds the first row. Nothing when no row begins so. The
// text is a bound value: quotes and wildcards in it are plain characters.
// Throws std::invalid_argument for a field the table does not declare.
[[nodiscard]] std::optional<qint64> firstBeginningWith(data::Database& db, const QString& table,
                                                       const QString& field, const QString& text);

// Every field of every row of a table, in the code-point order of one of
// its fields: what a code table's print hands its layout.
[[nodiscard]] data::ResultTable allRows(data::Database& db, const QString& table, const QString& orderField);

} // namespace codes
