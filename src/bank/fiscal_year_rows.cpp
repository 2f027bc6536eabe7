/*
 * Builds rows for the calendar table loan_duc from the contracts in loan_rec and their schedules
 * in loan_dus, and holds them in m_pending until save() appends them. rebuild(), endedSchedules()
 * and newYear() choose the contracts and years that need a row, shape it with rowFrom() and hand
 * it to add(), which drops a row whose key is known. Each returns the growth of m_pending, so
 * dropped rows are not counted. The stored keys are read at the first add() and kept until
 * discard(), which save() also calls once its transaction is committed.
 */
#include "bank/fiscal_year_rows.h"


#include "common/thai_calendar.h"
#include "contracts/calendar.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/conversion.h"
#include "exchange/table_rows.h"
#include "platform/tablefile/table_file.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace bank {

using common::Decimal;

namespace {

// Taken under the same names from loan_rec and loan_dus rows alike, whichever of the two rowFrom()
// is given.
const QStringList KeyFields{QStringLiteral("rid"),      QStringLiteral("mdate"),    QStringLiteral("mindex"),
                            QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("prentno"),
                            QStringLiteral("rentno"),   QStringLiteral("pv_code")};

const data::TableSchema& calendar() { return data::tableSchema(QStringLiteral("loan_duc")); }

// Fiscal year 2024 runs from 1 October 2023 to 30 September 2024, so its number is the year in
// which it ends.
QDate yearEnd(int year) { return QDate(year, 9, 30); }

// A calendar row taking the key fields and rates of a contract or schedule row.
data::Record rowFrom(const data::Record& source, const QString& kind, const QDate& due, const Decimal& payrec) {
  data::Record row(calendar());
  for (const QString& f : KeyFields)
    row.setValue(f, source.value(f));
  // The kind picks only the label. rid_it and item are not filled here; callers holding a schedule
  // row set them afterwards.
  const bool instalment = kind == contracts::InstalmentKind;
  row.setValue(QStringLiteral("rcpno"), instalment ? contracts::InstalmentLabel : contracts::FiscalYearEndLabel);
  row.setValue(QStringLiteral("stu"), kind);
  row.setValue(QStringLiteral("duedate"), due);
  row.setValue(QStringLiteral("payrec"), QVariant::fromValue(payrec));
  // Each pair is target, then source: rate_n and rate_nc start as copies of rate and rate_c.
  for (const auto& [to, from] : {std::pair{"rate", "rate"}, std::pair{"rate_c", "rate_c"}, std::pair{"rate_n", "rate"},
                                 std::pair{"rate_nc", "rate_c"}})
    row.setValue(QLatin1String(to), source.value(QLatin1String(from)));
  return row;
}

bool byContract(const data::Record& a, const data::Record& b) {
  return exchange::codePointLess(a.text(QStringLiteral("mindex")), b.text(QStringLiteral("mindex")));
}

// The first loan_rec row of each contract, in contract-key order.
QList<data::Record> contractsInKeyOrder(data::Database& db) {
  QList<data::Record> all = data::Table(db, QStringLiteral("loan_rec")).select();
  std::stable_sort(all.begin(), all.end(), byContract);
  QList<data::Record> first;
  // The sort has put equal keys side by side, so a look at the last row kept is enough. Being
  // stable, it leaves the first selected row of a contract in front.
  for (const data::Record& r : all)
    if (first.isEmpty() || first.back().text(QStringLiteral("mindex")) != r.text(QStringLiteral("mindex")))
      first << r;
  return first;
}

// The schedule rows of each contract, in stored order.
QHash<QString, QList<data::Record>> schedules(data::Database& db) {
  QHash<QString, QList<data::Record>> by;
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_dus")).select())
    by[r.text(QStringLiteral("mindex"))] << r;
  return by;
}

} // namespace

CalendarSet::CalendarSet(data::Database& db, QString office) : m_db(db), m_office(std::move(office)) {}

// The separator keeps neighbouring parts from running together, as "1" + "23" and "12" + "3"
// would. rid_it counts for instalments only: two instalments due on one day stay distinct, while a
// contract has one fiscal-year row per date whatever its rid_it.
QString CalendarSet::keyOf(const data::Record& row) {
  const QString kind = row.text(QStringLiteral("stu"));
  return row.text(QStringLiteral("mindex")) + QChar(0x1f) + kind + QChar(0x1f) +
         row.date(QStringLiteral("duedate")).toString(Qt::ISODate) + QChar(0x1f) +
         (kind == contracts::InstalmentKind ? row.text(QStringLiteral("rid_it")) : QString());
}

void CalendarSet::add(data::Record row) {
  // A flag rather than a test for an empty set, since an empty loan_duc would otherwise be read
  // again.
  if (!m_keysRead) {
    for (const data::Record& r : data::Table(m_db, QStringLiteral("loan_duc")).select())
      m_keys.insert(keyOf(r));
    m_keysRead = true;
  }
  const QString key = keyOf(row);
  // The row already stored or pending wins, even if the new one carries another amount.
  if (m_keys.contains(key))
    return;
  m_keys.insert(key);
  m_pending << std::move(row);
}

int CalendarSet::rebuild(const QString& workFile) {
  const auto before = m_pending.size();
  QList<data::Record> latestFirst = data::Table(m_db, QStringLiteral("loan_dus")).select();
  // This order serves the work table only; the calendar rows below come from schedules(), in
  // stored order. An invalid date compares lowest, so undated rows end up last.
  std::stable_sort(latestFirst.begin(), latestFirst.end(), [](const data::Record& a, const data::Record& b) {
    return a.date(QStringLiteral("duedate")) > b.date(QStringLiteral("duedate"));
  });
  // A table file's field names hold ten characters: longer ones are cut, as a free table cuts them.
  data::TableSchema work = data::tableSchema(QStringLiteral("loan_dus"));
  work.name = QStringLiteral("v_dus");
  for (data::Field& f : work.fields)
    f.name = f.name.left(10);
  QList<data::Record> written;
  for (const data::Record& r : latestFirst) {
    data::Record w(work);
    // Values go across by position, because the cut names may no longer match those of loan_dus.
    for (int i = 0; i < work.fields.size(); ++i)
      w.setValue(i, r.value(i));
    written << std::move(w);
  }
  // Written before the first add(), so a failure here leaves the pending rows as they were.
  platform::tablefile::write(workFile, work, written);
  const QHash<QString, QList<data::Record>> schedule = schedules(m_db);
  for (const data::Record& c : contractsInKeyOrder(m_db)) {
    const auto rows = schedule.constFind(c.text(QStringLiteral("mindex")));
    if (rows == schedule.cend())
      continue;
    QDate first;
    for (const data::Record& s : *rows) {
      const QDate due = s.date(QStringLiteral("duedate"));
      if (due.isValid() && (!first.isValid() || due < first))
        first = due;
    }
    const QDate lent = c.date(QStringLiteral("loandate"));
    if (!first.isValid() || !lent.isValid())
      continue;
    // A loan of fiscal year 2021 with its first instalment in 2024 gets zero rows for 30 September
    // 2021, 2022 and 2023; with both in the same year it gets none.
    for (int year = common::byear(lent); year < common::byear(first); ++year)
      add(rowFrom(c, contracts::FiscalYearEndKind, yearEnd(year), Decimal()));
  }
  // A QHash has no dependable order; sorting the keys makes the order of the pending rows
  // repeatable.
  QStringList keys = schedule.keys();
  std::sort(keys.begin(), keys.end(), exchange::codePointLess);
  for (const QString& key : keys)
    for (const data::Record& s : schedule.value(key)) {
      data::Record row = rowFrom(s, contracts::InstalmentKind, s.date(QStringLiteral("duedate")),
                                 s.decimal(QStringLiteral("payrec")));
      // Must be set before add(), because keyOf() reads rid_it for instalments.
      row.setValue(QStringLiteral("rid_it"), s.value(QStringLiteral("rid_it")));
      row.setValue(QStringLiteral("item"), s.value(QStringLiteral("item")));
      add(std::move(row));
    }
  for (const QString& key : keys) {
    // The rows are taken by address: they must be the hash's own, not a
    // copy that ends with the loop.
    const QList<data::Record>& dues = *schedule.constFind(key);
    // The map yields the years in ascending order. Undated rows belong to no year and are left
    // out.
    QMap<int, QList<const data::Record*>> years;
    for (const data::Record& s : dues)
      if (s.date(QStringLiteral("duedate")).isValid())
        years[common::byear(s.date(QStringLiteral("duedate")))] << &s;
    for (auto y = years.cbegin(); y != years.cend(); ++y) {
      // Instalments of 1,000.00 in March 2024 and 1,500.00 in September 2024 give one row dated 30
      // September 2024 with payrec 2,500.00.
      Decimal total;
      for (const data::Record* s : y.value())
        total = total + s->decimal(QStringLiteral("payrec"));
      const data::Record& last = *y.value().back();
      data::Record row = rowFrom(last, contracts::FiscalYearEndKind, yearEnd(y.key()), total);
      row.setValue(QStringLiteral("rid_it"), last.value(QStringLiteral("rid_it")));
      row.setValue(QStringLiteral("item"), last.value(QStringLiteral("item")));
      add(std::move(row));
    }
  }
  return int(m_pending.size() - before);
}

int CalendarSet::endedSchedules(int year) {
  const auto before = m_pending.size();
  const QHash<QString, QList<data::Record>> schedule = schedules(m_db);
  QHash<QString, QDate> lastPaid;
  // Each insert replaces the one before, so the date of the last selected receipt stays, even if
  // an earlier one bears a later date.
  for (const data::Record& r : data::Table(m_db, QStringLiteral("loan_rcp")).select())
    lastPaid.insert(r.text(QStringLiteral("mindex")), r.date(QStringLiteral("date")));
  const QDate start(year - 1, 10, 1);
  for (const data::Record& c : contractsInKeyOrder(m_db)) {
    const QString mindex = c.text(QStringLiteral("mindex"));
    const auto rows = schedule.constFind(mindex);
    if (rows == schedule.cend())
      continue;
    QDate last;
    // A null QDate compares below any valid one, so undated rows do not count; the result is
    // invalid only if no row has a date.
    for (const data::Record& s : *rows)
      last = std::max(last, s.date(QStringLiteral("duedate")));
    if (!last.isValid() || !(last < start))
      continue;
    const auto paid = lastPaid.constFind(mindex);
    if (!(c.decimal(QStringLiteral("dcapital")) >= Decimal(1) ||
          (paid != lastPaid.cend() && paid->isValid() && *paid > last)))
      continue;
    // With the last instalment in fiscal year 2021 and year 2024, rows for 2022, 2023 and 2024 are
    // offered; add() drops those the calendar already has.
    for (int y = common::byear(last) + 1; y <= year; ++y)
      add(rowFrom(c, contracts::FiscalYearEndKind, yearEnd(y), Decimal()));
  }
  return int(m_pending.size() - before);
}

int CalendarSet::newYear(int year) {
  const auto before = m_pending.size();
  const QHash<QString, QList<data::Record>> schedule = schedules(m_db);
  const QDate from(year - 1, 10, 1);
  const QDate to = yearEnd(year);
  for (const data::Record& c : contractsInKeyOrder(m_db)) {
    // Strictly above 1.00: a principal of exactly 1.00 qualifies in endedSchedules() but not here.
    if (!(c.decimal(QStringLiteral("dcapital")) > Decimal(1)))
      continue;
    // A contract without schedule rows yields an empty list, so nothing is due and it gets the
    // year's row.
    const QList<data::Record> rows = schedule.value(c.text(QStringLiteral("mindex")));
    const bool dueInYear = std::any_of(rows.cbegin(), rows.cend(), [&](const data::Record& s) {
      const QDate due = s.date(QStringLiteral("duedate"));
      return due >= from && due <= to;
    });
    if (!dueInYear)
      add(rowFrom(c, contracts::FiscalYearEndKind, to, Decimal()));
  }
  return int(m_pending.size() - before);
}

void CalendarSet::save() {
  // Held over both the append and the numbering. An exception before commit() also skips
  // discard(), so the pending rows remain for another try.
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_duc")});
  std::vector<exchange::RowImage> images;
  images.reserve(size_t(m_pending.size()));
  for (const data::Record& r : std::as_const(m_pending)) {
    data::checkWritable(m_db.engine(), r);
    exchange::RowImage image(calendar());
    // Copying by index works because rowFrom() created the rows with this same schema.
    for (int i = 0; i < calendar().fields.size(); ++i)
      image.set(i, r.value(i));
    images.push_back(std::move(image));
  }
  (void)exchange::appendImages(m_db, calendar(), images);
  // Runs after the append so that the numbering covers the new rows too.
  if (m_renumber)
    exchange::Conversion(m_db, m_office).calendarItems();
  use.commit();
  discard();
}

void CalendarSet::discard() {
  m_pending.clear();
  // Forgetting the keys makes the next add() read loan_duc again, with the rows just saved.
  m_keys.clear();
  m_keysRead = false;
  m_renumber = false;
}

} // namespace bank
