#pragma once

#include "data/database.h"
#include "data/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The merge of the rows another copy of the office's data changed: the
// exchange set upload/<office>/, one table file per table named as the
// table. For each merged table the exchange rows stamped (date_e) from the
// first moment of the start date to the end of the stop date are taken in
// key order; each overwrites the carried fields of every stored row with
// its key, or is appended with every field of its name. Each table's merge
// is one transaction: a table is merged whole or not at all.
namespace bank {

enum class MergeGroup {
  Conditions, // loan_cnd, loan_cnn
  Schedules,  // loan_due, loan_dus, loan_duc
  Contracts,  // loan_rec, loan_iss
  Receipts,   // loan_rcp
  Invoices,   // loan_padv, loan_adv
  Reminders,  // loan_padv1, loan_adv1
};

// The group's tables that this database declares, in merge order.
[[nodiscard]] QStringList mergeTables(MergeGroup group);

struct MergeOutcome {
  qint64 selected = 0;   // exchange rows in the date window
  qint64 updated = 0;    // stored rows overwritten with other values
  qint64 appended = 0;
  data::ResultTable refused; // table, key, reason: rows of another office, without a key or with a stamp that is no date
};

// Merges the group's tables in order. A null start date takes every row,
// unstamped ones included; a null stop date sets no upper bound. A receipt
// without rid_it is matched by its record number, receipt number and
// contract key instead. Throws platform::FileError (the exchange folder or a
// file missing or damaged, a file without the key or date_e, named) and
// data::DataError (a value a table cannot hold); the table in hand is then
// left as it was, the tables merged before stay merged.
MergeOutcome mergeGroup(data::Database& db, const QString& root, const QString& office, MergeGroup group,
                        const QDate& start, const QDate& stop);

// The master tables projects, projitms and loan_cus: emptied under
// exclusive use, after their exchange files were read; appended from them.
void emptyMasters(data::Database& db, const QString& root, const QString& office);
qint64 appendMasters(data::Database& db, const QString& root, const QString& office);

} // namespace bank
