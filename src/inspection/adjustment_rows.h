#pragma once

#include "data/database.h"
#include "data/record.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace inspection {

// The two kinds of adjustment row the receipt browser adds to a receipt:
// "ป1." is replayed as a payment, "ป2." as interest added to the debt.
enum class AdjustmentKind { Payment, AddedInterest };

// Who adds the row, and when.
struct AdjustmentStamp {
  QString gcode;       // office code, the record number's prefix
  QString userId;      // cuserid
  QString userName;    // cname
  QDateTime now;       // date_e, and the month of the record number
};

struct AdjustmentRow {
  std::optional<data::Record> row;
  QString refusal;     // the message when there is no row
};

// A new loan_rcp row for the stored receipt whose record number is
// `sourceRid` (the first unmarked row with it in stored order): the
// receipt's mdate, mindex, mindex1, item, projcode, projname, prentno,
// rentno, mindex_1, pv_code and code; rcpno "ป1.ปรับปรุงรายการ" or
// "ป2.ปรับปรุงรายการ"; date one day before the receipt's; s_flag 1; its own
// record number in the adjustment documents' series of the month, past
// every number in `taken` (rows this screen holds unsaved); stamped with
// date_e, cuserid and cname; every other field empty. Refused, with the
// message, when no stored row carries `sourceRid`. Throws DataError when
// the month's series is full.
[[nodiscard]] AdjustmentRow adjustmentRow(data::Database& db, const QString& sourceRid, AdjustmentKind kind,
                                          const AdjustmentStamp& stamp, const QStringList& taken);

} // namespace inspection
