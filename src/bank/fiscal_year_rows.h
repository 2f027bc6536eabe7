#pragma once

#include "data/database.h"
#include "data/record.h"

#include <QList>
#include <QSet>
#include <QString>

// The fiscal-year rows of the calculation calendar loan_duc, added over all
// contracts of the office: after the calendar was emptied, after schedules
// ended while debt remains, and at the start of a budget year. The rows
// added stay pending in memory; save() stores them with the calendar
// renumbered in one transaction, discard() drops them. No step adds a row
// the contract already has (stored or pending): the same kind and due date,
// and for an instalment the same rid_it. Fiscal years are Common Era
// numbers (the year of their 30 September).
namespace bank {

class CalendarSet {
public:
  // `office` is the office code the numbering runs for.
  CalendarSet(data::Database& db, QString office);

  // The calendar rebuilt from the current schedules: for every contract with
  // a loan_rec row and schedule rows, fiscal-year rows with payrec 0 for the
  // years from its loan date's up to the year before its first instalment;
  // an instalment row per schedule row; a fiscal-year row per contract and
  // year of instalments with the year's total, its single values from the
  // year's last schedule row in stored order. The whole current schedule,
  // latest due date first (stored order within a date), is first written to
  // the work table `workFile` (a table file, replaced without asking).
  // Returns the rows added. Throws platform::FileError, adding nothing,
  // when the work table cannot be written.
  int rebuild(const QString& workFile);
  // For each contract whose schedule ended before fiscal year `year` began,
  // with loan_rec and either a remaining principal of at least 1.00 or a
  // last stored loan_rcp row dated after its last instalment: fiscal-year
  // rows for the years after its last instalment's through `year`.
  int endedSchedules(int year);
  // For each contract with a remaining principal above 1.00 and no
  // instalment due in fiscal year `year`: that year's fiscal-year row.
  int newYear(int year);
  // The whole calendar, pending rows included, renumbered at save().
  void renumber() { m_renumber = true; }

  [[nodiscard]] bool isOpen() const { return !m_pending.isEmpty() || m_renumber; }
  [[nodiscard]] const QList<data::Record>& pending() const { return m_pending; }

  // Stores the pending rows and the numbering in one transaction under
  // exclusive use of loan_duc. Throws data::DataError and stores nothing;
  // the rows stay pending then.
  void save();
  void discard();

private:
  void add(data::Record row);
  [[nodiscard]] static QString keyOf(const data::Record& row);

  data::Database& m_db;
  QString m_office;
  QList<data::Record> m_pending;
  QSet<QString> m_keys; // of the stored and pending rows
  bool m_keysRead = false;
  bool m_renumber = false;
};

} // namespace bank
