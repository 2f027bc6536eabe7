#pragma once

#include "common/session.h"
#include "data/database.h"
#include "data/record.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace codes {

// The twelve gl_fisca rows of a fiscal year, given as a Gregorian year Y
// (1 October Y-1 to 30 September Y), in fiscal order: period 1 is October
// of Y-1, period 12 September of Y. Each row holds the period, the month as
// two digits, the month's last day, that day written out in Thai
// ("31 ตุลาคม 2566"), the English and Thai month names and the Christian and
// Buddhist years of that day as text.
[[nodiscard]] QList<data::Record> fiscalYearRows(int fiscalYear);

// Stores one edited value of the gl_fisca row with that stored row number
// at once, leaving the row's other fields as they are stored now. Only an
// administrator may change the table. Because the monthly receipt
// summaries join receipts to the table by month, a month must be two digits
// from "01" to "12" and may stand in no other row. Throws data::DataError
// (nothing stored) for a staff user, a row that is gone, a value the field
// cannot hold or a refused month.
void storeFiscalValue(data::Database& db, const common::Session& session, qint64 rowno, const QString& field,
                      const QVariant& value);

} // namespace codes
