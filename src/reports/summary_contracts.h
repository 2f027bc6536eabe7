#pragma once

#include "common/decimal.h"
#include "data/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// The contract columns the summary reports print beside their figures.
namespace reports {

struct SummaryContract {
  QHash<QString, QString> texts; // mindex, pv_code, code, pt_name, projcode, projname, prentno, rentno,
                                 // farmer, sex, firstname, lastname; blanks trimmed
  QString mindex, projcode, rentno, code;
  common::Decimal principle;     // loan amount, baht
  QDate rentdate, loandate;
  bool finished = false;         // finish_flag: closed as paid off

  [[nodiscard]] QString text(const QString& column) const { return texts.value(column); }
  // The contract's cell of a result column: principle as a Decimal, the
  // dates (empty when none), finish_flag, or the text column.
  [[nodiscard]] QVariant cell(const QString& column) const;
};

// The contracts of loan_rec (marked rows left out) whose pv_code begins
// with `office` and whose projcode begins with `project` (empty: every
// one), in contract-key order, each with the pt_name of its category code
// in pjtypes (empty when pjtypes lacks the code). Throws data::DataError.
[[nodiscard]] QList<SummaryContract> summaryContracts(data::Database& db, const QString& office,
                                                      const QString& project);

} // namespace reports
