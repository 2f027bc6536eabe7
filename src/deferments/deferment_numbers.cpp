/*
 * Builds the two running numbers of a loan_cns row by giving data::nextRunningNumber a column, a
 * series code and a finished prefix.
 */
#include "deferments/deferment_numbers.h"

#include "data/numbering.h"
#include "data/schema.h"

namespace deferments {

namespace {

QString yearMonth(const QDate& d) {
  // Both parts are padded to two digits, so 5 March 2009 gives 0903.
  return QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0')) +
         QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
}

const data::TableSchema& requests() { return data::tableSchema(QStringLiteral("loan_cns")); }

} // namespace

QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate) {
  const QString code = office.trimmed();
  return data::nextRunningNumber(db, requests(), QStringLiteral("rid"), code,
                                 code + yearMonth(machineDate) + QLatin1Char('/'));
}

QString nextPetitionNumber(data::Database& db, const QDate& petitionDate) {
  // An invalid QDate has year and month 0 and would give the prefix 0000/.
  if (!petitionDate.isValid())
    return {};
  return data::nextRunningNumber(db, requests(), QStringLiteral("ref_id"), QString(),
                                 yearMonth(petitionDate) + QLatin1Char('/'));
}

} // namespace deferments
