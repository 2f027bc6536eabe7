/*
 * Holds the data-transfer buttons and the work behind them: each button ties a name and caption to
 * a function that copies, derives or renumbers fields of the loan tables, some with a second
 * function that lists rows. The usual path reads rows into memory, orders them, collects the
 * changes in a RowPatch or in row images, and writes them inside exclusive(), so one button's
 * changes are committed together. Steps driven by loan_cnd turn its rows into Condition lists and
 * apply them through Target, where a later condition overwrites an earlier one; the sort order
 * therefore decides the result. Many steps join tables on mindex, so pv_code, projcode and rentno,
 * from which contractKeysOnly() derives it, have to be right before those steps run.
 */
#include "exchange/old_data.h"

#include "common/decimal.h"
#include "common/paths.h"
#include "contracts/keys.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/row_rules.h"
#include "exchange/table_rows.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "receipts/payment_split.h"

#include <QDir>
#include <QMap>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace exchange {

using common::Decimal;
using data::DataError;

namespace {

// Stands in as the end of a condition that has no enddate, so that window tests can compare dates
// without a special case. rateConditionsByStart() and twinPass() put it in.
const QDate OpenEnd(2999, 12, 30);

// Both sides of the joins made here go through this trim, so a key padded with blanks in one table
// still finds the unpadded key in another.
QString key(const TableRows& rows, int i, int column) { return rows.text(i, column).trimmed(); }
QDate dateOf(const TableRows& rows, int i, int column) { return rows.values[size_t(i)][column].toDate(); }
// QVariant::value() yields a default-constructed Decimal when the column holds nothing
// convertible, so an empty amount does not throw here.
Decimal amountOf(const TableRows& rows, int i, int column) { return rows.values[size_t(i)][column].value<Decimal>(); }
QVariant money(const Decimal& d) { return QVariant::fromValue(d); }

// An empty date comes before every date, as the old tables compared them.
bool before(const QDate& a, const QDate& b) { return !a.isValid() ? b.isValid() : b.isValid() && a < b; }
// Both ends count as inside. An empty d is outside any window, and since an invalid QDate compares
// below every valid one, an empty `to` matches nothing while an empty `from` sets no lower limit.
bool within(const QDate& d, const QDate& from, const QDate& to) { return d.isValid() && d >= from && d <= to; }

// Year first and fixed width, so comparing the texts gives the order of the dates: 5 March 2015
// becomes 20150305 and comes before 20150401. An empty date gives an empty text, which sorts ahead
// of them all.
QString dateKey(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(); }

// Rows of one contract by trimmed key, in stored order.
QMultiMap<QString, int> rowsByContract(const TableRows& rows, int mindex) {
  // The column need not be a contract key: lookupAndFill() indexes its target key this way and the
  // receipt steps index rcpno. Rows with a blank key are entered too, under the empty text, so a
  // caller that must not match them has to skip blank keys itself.
  QMultiMap<QString, int> byKey;
  for (int i = rows.size() - 1; i >= 0; --i)
    byKey.insert(key(rows, i, mindex), i); // QMultiMap keeps the last inserted first
  return byKey;
}
// Callers rely on the stored order of this list: its first() is taken as the contract's first row
// in several condition steps. An unknown contract gives an empty list, so first() needs an
// isEmpty() test before it.
QList<int> contractRows(const QMultiMap<QString, int>& byKey, const QString& contract) { return byKey.values(contract); }

// Runs one button's work under exclusive use of the tables it writes. The commit is reached only
// when work() returns; an exception passes it by. Callers read the target rows inside work(), so
// that the row numbers and values they patch belong to the state they hold exclusively.
void exclusive(data::Database& db, const QStringList& tables, const std::function<void()>& work) {
  const LargeCache cache(db);
  data::ExclusiveUse use(db, tables);
  work();
  use.commit();
}

// --- project codes, contract keys, contract fields -------------------------

void projectCodes(OldDataPlace& p, const QString& list, const QString& target) {
  exclusive(p.db, {target}, [&] { setProjectCodes(p.db, list, target); });
}

// Recomputes mindex for every row from the row's own three parts, whatever it held before. The
// parts are handed over untrimmed, and contractKey() wants them in the order province code,
// project code, contract number, which is the order of the fields read.
void contractKeysOnly(OldDataPlace& p, const QString& target) {
  exclusive(p.db, {target}, [&] {
    const TableRows rows =
        readRows(p.db, target, {QStringLiteral("pv_code"), QStringLiteral("projcode"), QStringLiteral("rentno")});
    RowPatch patch(p.db, target, {QStringLiteral("mindex")});
    for (int i = 0; i < rows.size(); ++i)
      patch.set(rows.rownos[size_t(i)], {contracts::contractKey(rows.text(i, 0), rows.text(i, 1), rows.text(i, 2))});
    patch.apply(p.progress);
  });
}

void fromContracts(OldDataPlace& p, const QString& target, const QList<FieldFromContract>& fields) {
  exclusive(p.db, {target}, [&] { copyFromContracts(p.db, target, fields); });
}

// The first calendar row numbered 0 of each contract takes 30 September of
// the calendar year of the contract's loan date.
void firstCalendarDate(OldDataPlace& p) {
  exclusive(p.db, {QStringLiteral("loan_duc")}, [&] {
    const TableRows contracts = readRows(p.db, QStringLiteral("loan_rec"), {QStringLiteral("mindex"), QStringLiteral("loandate")});
    const TableRows calendar = readRows(p.db, QStringLiteral("loan_duc"), {QStringLiteral("mindex"), QStringLiteral("item")});
    // Filled from the last row backwards, so that a later insert overwrites and the first stored
    // row numbered 0 is what remains for each contract. An empty item also converts to 0 and
    // counts as such.
    QHash<QString, qint64> firstZero;
    for (int i = calendar.size() - 1; i >= 0; --i)
      if (calendar.values[size_t(i)][1].toLongLong() == 0)
        firstZero.insert(key(calendar, i, 0), calendar.rownos[size_t(i)]);
    RowPatch patch(p.db, QStringLiteral("loan_duc"), {QStringLiteral("duedate")});
    for (int i : orderBy(contracts, [&](int r) { return key(contracts, r, 0); })) {
      // Only the year of the loan date matters: loans of 12 March 2015 and of 1 December 2015 both
      // give 30 September 2015. A contract without a loan date, or without a row numbered 0,
      // leaves the calendar as it is.
      const QDate loan = dateOf(contracts, i, 1);
      const auto found = firstZero.constFind(key(contracts, i, 0));
      if (found != firstZero.cend() && loan.isValid())
        patch.set(*found, {QDate(loan.year(), 9, 30)});
    }
    patch.apply(p.progress);
  });
}

// Contract fields from the contract's first row of `source` with item 1.
void contractsFromRows(OldDataPlace& p, const QString& source, const QStringList& from, const QStringList& to) {
  // `from` and `to` are paired by position and must be equally long: values are gathered in the
  // order of `from` and written to the fields in the order of `to`.
  exclusive(p.db, {QStringLiteral("loan_rec")}, [&] {
    const TableRows rows = readRows(p.db, source, QStringList{QStringLiteral("mindex"), QStringLiteral("item")} + from);
    const TableRows contracts = readRows(p.db, QStringLiteral("loan_rec"), {QStringLiteral("mindex")});
    const QMultiMap<QString, int> byKey = rowsByContract(contracts, 0);
    RowPatch patch(p.db, QStringLiteral("loan_rec"), to);
    for (int i : orderBy(rows, [&](int r) { return key(rows, r, 0); })) {
      if (rows.values[size_t(i)][1].toLongLong() != 1)
        continue;
      QVariantList values;
      // Columns 0 and 1 are mindex and item, read ahead of the wanted fields, hence the offset of
      // 2.
      for (int f = 0; f < from.size(); ++f)
        values << rows.values[size_t(i)][2 + f];
      // Contracts that share a key all take the values; a source row whose key matches no contract
      // is passed over without an error.
      for (int c : contractRows(byKey, key(rows, i, 0)))
        patch.set(contracts.rownos[size_t(c)], values);
    }
    patch.apply(p.progress);
  });
}

// The loan dates of the contracts of the second data folder, read only.
void loanDatesFromSecondFolder(OldDataPlace& p) {
  // Folder and file are found by listing and comparing without regard to case, because a file
  // system may tell LOAN_REC.DBF from loan_rec.dbf. Should several entries match, the last one
  // listed is used.
  const QDir root(p.root);
  QString file;
  for (const QString& folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (folder.compare(SecondDataFolder, Qt::CaseInsensitive) == 0)
      for (const QString& entry : QDir(root.filePath(folder)).entryList(QDir::Files))
        if (entry.compare(QStringLiteral("loan_rec.dbf"), Qt::CaseInsensitive) == 0)
          file = QDir(root.filePath(folder)).filePath(entry);
  if (file.isEmpty())
    return; // a missing table reads as an empty one
  // The file is read and its fields are checked before exclusive use is taken, so an unreadable or
  // unsuitable file fails without loan_rec having been claimed.
  const platform::tablefile::Contents other = platform::tablefile::read(file);
  // Both fields must be there, and loandate must also be a real date field; a text column of that
  // name is refused with the same message as a missing one, as the loop below reads it with
  // date().
  for (const char* field : {"mindex", "loandate"})
    if (!other.schema->field(QLatin1String(field)) ||
        (QLatin1String(field) == QLatin1String("loandate") &&
         other.schema->field(QLatin1String(field))->type != data::FieldType::Date))
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2").arg(QDir::toNativeSeparators(file), QLatin1String(field)),
                                file);
  exclusive(p.db, {QStringLiteral("loan_rec")}, [&] {
    const TableRows contracts = readRows(p.db, QStringLiteral("loan_rec"), {QStringLiteral("mindex")});
    const QMultiMap<QString, int> byKey = rowsByContract(contracts, 0);
    // These pointers refer into other.records, which stays unchanged until the function ends.
    // Sorting pointers avoids moving whole records.
    QList<const data::Record*> driving;
    for (const data::Record& r : other.records)
      driving << &r;
    // The sort is stable, so records that share a trimmed key keep the order they have in the file
    // and reach the patch in that order.
    std::stable_sort(driving.begin(), driving.end(), [](const data::Record* a, const data::Record* b) {
      return codePointLess(a->text(QStringLiteral("mindex")).trimmed(), b->text(QStringLiteral("mindex")).trimmed());
    });
    RowPatch patch(p.db, QStringLiteral("loan_rec"), {QStringLiteral("loandate")});
    for (const data::Record* r : driving)
      for (int c : contractRows(byKey, r->text(QStringLiteral("mindex")).trimmed()))
        patch.set(contracts.rownos[size_t(c)], {r->date(QStringLiteral("loandate"))});
    patch.apply(p.progress);
  });
}

// Only reads, and so needs no exclusive use. The QMap adds up each trimmed key, starting from a
// default Decimal, and hands the sums back in ascending key order. Sums go out as text, which
// keeps the decimal form instead of passing through a floating-point number.
data::ResultTable receiptSums(OldDataPlace& p) {
  const TableRows rows = readRows(p.db, QStringLiteral("loan_rcp"), {QStringLiteral("mindex"), QStringLiteral("pay")});
  QMap<QString, Decimal> sums;
  for (int i = 0; i < rows.size(); ++i)
    sums[key(rows, i, 0)] += amountOf(rows, i, 1);
  data::ResultTable table;
  table.columns = {QStringLiteral("mindex"), QStringLiteral("pay")};
  for (auto it = sums.cbegin(); it != sums.cend(); ++it)
    table.rows << QVariantList{it.key(), it.value().toString()};
  return table;
}

// --- item numbers ------------------------------------------------------------

// Items in step with a list of contracts: the rows in the tag's order, each
// run of adjacent rows of a listed contract numbered from 1. Rows of a
// contract the list lacks keep their items and do not stop the walk.
void itemsInStep(OldDataPlace& p, const QString& table, const QString& tag, const QString& listTable) {
  // The numbering and the list are kept apart: items are worked out over all rows, then written
  // only for the listed contracts. Leaving unlisted rows out of the walk instead would join runs
  // that they separate.
  exclusive(p.db, {table}, [&] {
    const TableRows rows = readRows(p.db, table, {QStringLiteral("mindex"), tag, QStringLiteral("item")});
    const TableRows list = readRows(p.db, listTable, {QStringLiteral("mindex")});
    QSet<QString> listed;
    for (int i = 0; i < list.size(); ++i)
      listed.insert(key(list, i, 0));
    // Only the tag's field orders the rows. Under mindex the rows of a contract lie together and
    // form one run. Under another field such as mindex1 they may be apart, and then each run
    // starts from 1 again: rows of A, A, B, A get 1, 2, 1, 1.
    const std::vector<int> order = orderBy(rows, [&](int r) { return rows.text(r, 1).trimmed(); });
    // The result is indexed by the row's place in `rows`, not by its place in `order`, which is
    // why the loop below can use one index for both the row number and the item.
    const std::vector<qint64> items = itemsAlong(rows, order, 0, p.progress);
    RowPatch patch(p.db, table, {QStringLiteral("item")});
    for (int i = 0; i < rows.size(); ++i)
      if (listed.contains(key(rows, i, 0)))
        patch.set(rows.rownos[size_t(i)], {items[size_t(i)]});
    patch.apply(p.progress);
  });
}

// Items per contract in the order of a date field.
void itemsPerContract(OldDataPlace& p, const QString& table, const QString& dateField) {
  // Unlike itemsInStep() this numbers every row of the table and consults no list, and the date
  // decides the order within a contract. Rows without a date come first in their contract.
  exclusive(p.db, {table}, [&] {
    const TableRows rows = readRows(p.db, table, {QStringLiteral("mindex"), dateField});
    // The separator U+0001 sorts below any printable character and keeps a contract's rows
    // adjacent when its key begins another key. Take contract 1 with an undated row and one of
    // 2015, and contract 10 with one of 2014: without it the texts 1, 1020140101, 120150101 would
    // put contract 10 in the middle of contract 1 and restart its numbering.
    const std::vector<int> order =
        orderBy(rows, [&](int r) { return key(rows, r, 0) + QChar(1) + dateKey(dateOf(rows, r, 1)); });
    const std::vector<qint64> items = itemsAlong(rows, order, 0, p.progress);
    RowPatch patch(p.db, table, {QStringLiteral("item")});
    for (int i = 0; i < rows.size(); ++i)
      patch.set(rows.rownos[size_t(i)], {items[size_t(i)]});
    patch.apply(p.progress);
  });
}

// --- conditions --------------------------------------------------------------

struct Condition {
  // The order of these members matters: conditions() fills them by position from the columns it
  // reads, so a member added or moved here must be matched there.
  QString mindex;
  QDate start;       // startdate, or start + 1 where the button says so
  QDate end;
  QDate order;       // cmddate
  QDate mdate;
  QString types;
  // Kept as stored, without the trim that mindex and types get, because it is copied on into
  // cmdno1 and cmdno2.
  QString cmdno;
  Decimal rate;
  Decimal rateO;
  Decimal amount;
  // Records that the stored enddate was empty. It stays true after `end` has been replaced by
  // OpenEnd, so steps can still tell an open condition from one with a real end.
  bool openEnded = false;
};

// `which` is given the trimmed type code and picks the rows. The column numbers below follow the
// field list, and the result keeps the stored order, which the stable sorts of the callers then
// preserve among equals.
QList<Condition> conditions(OldDataPlace& p, const QString& table, const std::function<bool(const QString& types)>& which) {
  const TableRows rows = readRows(p.db, table,
                                  {QStringLiteral("mindex"), QStringLiteral("startdate"), QStringLiteral("enddate"),
                                   QStringLiteral("cmddate"), QStringLiteral("mdate"), QStringLiteral("types"),
                                   QStringLiteral("cmdno"), QStringLiteral("rate"), QStringLiteral("rate_o"),
                                   QStringLiteral("amount")});
  QList<Condition> list;
  for (int i = 0; i < rows.size(); ++i) {
    const QString types = key(rows, i, 5);
    if (!which(types))
      continue;
    list << Condition{key(rows, i, 0), dateOf(rows, i, 1), dateOf(rows, i, 2), dateOf(rows, i, 3), dateOf(rows, i, 4),
                      types, rows.text(i, 6), amountOf(rows, i, 7), amountOf(rows, i, 8), amountOf(rows, i, 9),
                      !dateOf(rows, i, 2).isValid()};
  }
  return list;
}

// Codes are compared whole and with case, so "M" matches neither "m" nor "2M".
bool isType(const QString& types, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (types == QLatin1String(c))
      return true;
  return false;
}

// Callers apply the list front to back and overwrite as they go, so for one contract the condition
// with the latest start has the last word. Conditions without a start come first and are the
// weakest; equal starts keep stored order, so the later stored row wins.
void byKeyAndStart(QList<Condition>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Condition& a, const Condition& b) {
    if (a.mindex != b.mindex)
      return codePointLess(a.mindex, b.mindex);
    return before(a.start, b.start);
  });
}

// Dates play no part here: conditions of one contract stay in stored order, and where two apply to
// the same schedule row, the one stored later prevails.
void byKey(QList<Condition>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Condition& a, const Condition& b) { return codePointLess(a.mindex, b.mindex); });
}

data::ResultTable conditionList(const QList<Condition>& list) {
  data::ResultTable t;
  t.columns = {QStringLiteral("mindex"), QStringLiteral("types"), QStringLiteral("cmdno"), QStringLiteral("startdate"),
               QStringLiteral("enddate"), QStringLiteral("rate"), QStringLiteral("amount")};
  for (const Condition& c : list)
    t.rows << QVariantList{c.mindex, c.types, c.cmdno, c.start, c.end, c.rate.toString(), c.amount.toString()};
  return t;
}

// The rows of a target table held in memory, written back at the end.
struct Target {
  // mindex is read ahead of the caller's fields, so field number f of value() and set() lies in
  // column f + 1. Callers number fields by their place in the list given here. Create it inside
  // exclusive(), as the rows are read at this point.
  Target(OldDataPlace& p, const QString& table, const QStringList& fields)
      : rows(readRows(p.db, table, QStringList{QStringLiteral("mindex")} + fields)), patch(p.db, table, fields),
        byKey(rowsByContract(rows, 0)), width(int(fields.size())), progress(p.progress) {}
  QList<int> of(const QString& contract) const { return contractRows(byKey, contract); }
  // Sees what earlier set() calls stored, not only what the table held. A step that tests a field
  // it also writes would react to its own changes; twinPass() takes copies beforehand for that
  // reason.
  QVariant value(int row, int field) const { return rows.values[size_t(row)][field + 1]; }
  void set(int row, int field, const QVariant& v) {
    rows.values[size_t(row)][field + 1] = v;
    changed.insert(row);
  }
  // Call it once, as the last step of the work: until then nothing of what set() stored has left
  // memory. A changed row is written with all its fields, those not set keeping the value read;
  // mid(1, width) leaves out mindex.
  void write() {
    for (int row : changed)
      patch.set(rows.rownos[size_t(row)], rows.values[size_t(row)].mid(1, width));
    patch.apply(progress);
  }
  // Must be declared before byKey: members are initialised in order of declaration, and byKey is
  // built from these rows.
  TableRows rows;
  RowPatch patch;
  QMultiMap<QString, int> byKey;
  // A set, so a row touched by several conditions is patched once, with the value the last of them
  // left.
  QSet<int> changed;
  int width;
  common::Progress progress;
};

// Puts the rate, order number and type of each type 5 condition into the schedule of its contract.
// Only the first stored schedule row is tested against the window; when it fits, all rows take the
// values. With a window of 1 January to 31 December 2015 and a first due date of 30 September
// 2015, the rows due in 2016 and later take the rate too.
void rateConditionsIntoSchedule(OldDataPlace& p) {
  QList<Condition> list = conditions(p, QStringLiteral("loan_cnd"), [](const QString& t) { return t == QLatin1String("5"); });
  byKey(list);
  exclusive(p.db, {QStringLiteral("loan_dus")}, [&] {
    Target dus(p, QStringLiteral("loan_dus"),
               {QStringLiteral("duedate"), QStringLiteral("rate_r"), QStringLiteral("cmdno1"), QStringLiteral("types1")});
    for (const Condition& c : list) {
      const QList<int> rows = dus.of(c.mindex);
      // The isEmpty() test has to precede rows.first(). Open conditions are left out of this step
      // altogether.
      if (c.openEnded || rows.isEmpty() || !within(dus.value(rows.first(), 0).toDate(), c.start, c.end))
        continue;
      for (int r : rows) {
        dus.set(r, 1, money(c.rate));
        dus.set(r, 2, c.cmdno);
        dus.set(r, 3, c.types);
      }
    }
    dus.write();
  });
}

// Shared by the button's list and its run, so that both work from the same selection in the same
// order.
QList<Condition> reductionConditions(OldDataPlace& p) {
  QList<Condition> list = conditions(p, QStringLiteral("loan_cnd"), [](const QString& t) { return isType(t, {"2", "M"}); });
  byKey(list);
  return list;
}

void reductionsIntoSchedule(OldDataPlace& p) {
  const QList<Condition> list = reductionConditions(p);
  exclusive(p.db, {QStringLiteral("loan_dus")}, [&] {
    Target dus(p, QStringLiteral("loan_dus"),
               {QStringLiteral("duedate"), QStringLiteral("reduce"), QStringLiteral("cmdno2"), QStringLiteral("types2")});
    for (const Condition& c : list) {
      const QList<int> rows = dus.of(c.mindex);
      // Without an order date there is no year to compare the due dates with, so the condition is
      // skipped.
      if (rows.isEmpty() || !c.order.isValid())
        continue;
      // The first stored row is a gate for the whole contract: if it has no due date, or falls due
      // in the year of the order or later, no row is touched, not even an earlier one stored
      // behind it.
      const QDate first = dus.value(rows.first(), 0).toDate();
      if (!(first.isValid() && first.year() < c.order.year()))
        continue;
      for (int r : rows) {
        const QDate due = dus.value(r, 0).toDate();
        // Years are compared, not days. For an order of 10 June 2015, rows due on 30 September
        // 2013 and 2014 take the reduction, while the row due on 30 September 2015 does not.
        if (due.isValid() && due.year() < c.order.year()) {
          dus.set(r, 1, money(c.amount));
          dus.set(r, 2, c.cmdno);
          dus.set(r, 3, c.types);
        }
      }
    }
    dus.write();
  });
}

// Moves the start on by a day, so a receipt dated on the stored start date itself falls outside
// the window.
QList<Condition> receiptRateConditions(OldDataPlace& p) {
  QList<Condition> list = conditions(p, QStringLiteral("loan_cnd"), [](const QString& t) { return t == QLatin1String("5"); });
  for (Condition& c : list)
    c.start = c.start.addDays(1);
  // Newest mdate first, an empty one last. As rateIntoReceipts() overwrites in this order, the
  // condition with the oldest or missing mdate wins where windows overlap, the reverse of what an
  // ascending sort would give.
  std::stable_sort(list.begin(), list.end(), [](const Condition& a, const Condition& b) {
    if (a.mindex != b.mindex)
      return codePointLess(a.mindex, b.mindex);
    return before(b.mdate, a.mdate);
  });
  return list;
}

void rateIntoReceipts(OldDataPlace& p) {
  const QList<Condition> list = receiptRateConditions(p);
  exclusive(p.db, {QStringLiteral("loan_rcp")}, [&] {
    Target rcp(p, QStringLiteral("loan_rcp"), {QStringLiteral("date"), QStringLiteral("rate_n")});
    for (const Condition& c : list) {
      // Two tests apply: the contract's first stored receipt must lie in the window for the
      // condition to count at all, and then each receipt is tested on its own date. A stored
      // window of 1 January to 31 December 2015 reaches receipts from 2 January to 31 December.
      const QList<int> rows = rcp.of(c.mindex);
      if (c.openEnded || rows.isEmpty() || !within(rcp.value(rows.first(), 0).toDate(), c.start, c.end))
        continue;
      for (int r : rows)
        if (within(rcp.value(r, 0).toDate(), c.start, c.end))
          rcp.set(r, 1, money(c.rate));
    }
    rcp.write();
  });
}

// Prepares type 5 conditions for steps that write rate_n. Callers passing endPlusOne test with a
// strict "less than" on the end, so the extra day keeps the stored last day inside. An open end
// becomes OpenEnd and gets no extra day. addDays() on an empty start leaves it empty.
QList<Condition> rateConditionsByStart(OldDataPlace& p, bool endPlusOne) {
  QList<Condition> list = conditions(p, QStringLiteral("loan_cnd"), [](const QString& t) { return t == QLatin1String("5"); });
  for (Condition& c : list) {
    c.start = c.start.addDays(1);
    c.end = c.openEnded ? OpenEnd : (endPlusOne ? c.end.addDays(1) : c.end);
  }
  byKeyAndStart(list);
  return list;
}

// rate_n of every row of the contract in the target whose first row starts
// the day after the condition.
void rateWhereFirstStarts(OldDataPlace& p, const QString& target) {
  // The end of the condition is not used here, so the flag for the extra day makes no difference.
  // The list is read from loan_cnd before the target is opened, which matters when loan_cnd is
  // itself the target: the rates applied are those read at the start.
  const QList<Condition> list = rateConditionsByStart(p, false);
  exclusive(p.db, {target}, [&] {
    Target t(p, target, {QStringLiteral("startdate"), QStringLiteral("rate_n")});
    for (const Condition& c : list) {
      const QList<int> rows = t.of(c.mindex);
      // The match is exact: a condition starting 1 October 2015 needs a first row starting 2
      // October 2015. Two empty dates are equal as well, so a condition without a start matches a
      // first row without one.
      if (rows.isEmpty() || t.value(rows.first(), 0).toDate() != c.start)
        continue;
      for (int r : rows)
        t.set(r, 1, money(c.rate));
    }
    t.write();
  });
}

// Tests and changes only the first stored row of a contract, whatever its type;
// ratesWithinWindows() applies the same test to each row. If several conditions fit, the one with
// the latest start leaves its rate.
void rateOfOneRow(OldDataPlace& p) {
  const QList<Condition> list = rateConditionsByStart(p, true);
  exclusive(p.db, {QStringLiteral("loan_cnd")}, [&] {
    Target t(p, QStringLiteral("loan_cnd"), {QStringLiteral("startdate"), QStringLiteral("rate_n")});
    for (const Condition& c : list) {
      const QList<int> rows = t.of(c.mindex);
      if (rows.isEmpty())
        continue;
      const QDate start = t.value(rows.first(), 0).toDate();
      // Both comparisons are strict and the window has already been moved. A stored window of 1
      // January to 31 December 2015 arrives as 2 January 2015 to 1 January 2016, so starts from 3
      // January to 31 December 2015 match.
      if (start.isValid() && start > c.start && start < c.end)
        t.set(rows.first(), 1, money(c.rate));
    }
    t.write();
  });
}

// Works on type 2 rows only, both as conditions and as rows to be written. Each condition sets all
// type 2 rows of its contract, so the last in order of start settles the value.
void reductionRates(OldDataPlace& p) {
  QList<Condition> list = conditions(p, QStringLiteral("loan_cnd"), [](const QString& t) { return t == QLatin1String("2"); });
  for (Condition& c : list)
    c.start = c.start.addDays(1);
  byKeyAndStart(list);
  exclusive(p.db, {QStringLiteral("loan_cnd")}, [&] {
    Target t(p, QStringLiteral("loan_cnd"), {QStringLiteral("types"), QStringLiteral("startdate"), QStringLiteral("rate_n")});
    for (const Condition& c : list) {
      // Filtered by type while keeping stored order, so rows.first() below is the contract's first
      // type 2 row and not merely its first row.
      QList<int> rows;
      for (int r : t.of(c.mindex))
        if (t.value(r, 0).toString().trimmed() == QLatin1String("2"))
          rows << r;
      if (rows.isEmpty())
        continue;
      const QDate first = t.value(rows.first(), 1).toDate();
      // Takes rate_o when the moved start is on or after the first row's start, otherwise rate.
      // With a first row starting 1 October 2014, a condition stored with 1 October 2016 arrives
      // as 2 October 2016 and gives its rate_o.
      const Decimal rate = !before(c.start, first) ? c.rateO : c.rate;
      for (int r : rows)
        t.set(r, 2, money(rate));
    }
    t.write();
  });
}

// Each row is judged by its own startdate, with no gate on the first row. Conditions are applied
// in order of start, so in overlapping windows a row ends up with the rate of the condition that
// started last.
void ratesWithinWindows(OldDataPlace& p) {
  const QList<Condition> list = rateConditionsByStart(p, true);
  exclusive(p.db, {QStringLiteral("loan_cnd")}, [&] {
    Target t(p, QStringLiteral("loan_cnd"), {QStringLiteral("startdate"), QStringLiteral("rate_n")});
    for (const Condition& c : list)
      for (int r : t.of(c.mindex)) {
        const QDate start = t.value(r, 0).toDate();
        if (start.isValid() && start > c.start && start < c.end)
          t.set(r, 1, money(c.rate));
      }
    t.write();
  });
}

// Takes conditions of every type and tests no dates: all loan_cnn rows of a contract receive the
// rate_o of its condition with the latest start. A contract without conditions keeps what it has.
void previousRatesOfTwins(OldDataPlace& p) {
  QList<Condition> list = conditions(p, QStringLiteral("loan_cnd"), [](const QString&) { return true; });
  byKeyAndStart(list);
  exclusive(p.db, {QStringLiteral("loan_cnn")}, [&] {
    Target t(p, QStringLiteral("loan_cnn"), {QStringLiteral("rate_o")});
    for (const Condition& c : list)
      for (int r : t.of(c.mindex))
        t.set(r, 0, money(c.rateO));
    t.write();
  });
}

// The pass over the twins numbered `item`; the first two passes also set
// the rate before the window.
void twinPass(OldDataPlace& p, int item) {
  // Both the driving rows and the rows changed come from loan_cnn. Rows with the given item and a
  // rate other than zero drive the pass; each sets rates on the rows of its own contract, itself
  // included.
  exclusive(p.db, {QStringLiteral("loan_cnn")}, [&] {
    Target t(p, QStringLiteral("loan_cnn"),
             {QStringLiteral("item"), QStringLiteral("rate"), QStringLiteral("startdate"), QStringLiteral("enddate"),
              QStringLiteral("mindex_1"), QStringLiteral("rate_n"), QStringLiteral("rate_o")});
    QList<int> driving;
    for (int r = 0; r < t.rows.size(); ++r)
      if (t.value(r, 0).toLongLong() == item && !t.value(r, 1).value<Decimal>().isZero())
        driving << r;
    // Ordered by mindex_1, although the rows to change are found by mindex. Equal keys keep stored
    // order, and where two driving rows reach the same row the later one prevails.
    std::stable_sort(driving.begin(), driving.end(), [&](int a, int b) {
      return codePointLess(t.value(a, 4).toString().trimmed(), t.value(b, 4).toString().trimmed());
    });
    // Copies of the driving values, taken before any change. The pass overwrites rate_o, which is
    // also the source of rateO; reading it during the loop would hand a later driving row the rate
    // an earlier one had just written.
    struct Snapshot {
      QString mindex;
      Decimal rate, rateO;
      QDate start, end;
    };
    QList<Snapshot> snapshots;
    for (int r : driving) {
      const QDate end = t.value(r, 3).toDate();
      snapshots << Snapshot{key(t.rows, r, 0), t.value(r, 1).value<Decimal>(), t.value(r, 6).value<Decimal>(),
                            t.value(r, 2).toDate().addDays(1), end.isValid() ? end : OpenEnd};
    }
    for (const Snapshot& d : snapshots)
      for (int r : t.of(d.mindex)) {
        const QDate start = t.value(r, 2).toDate();
        // Say a driving row runs from 1 January to 31 December 2015 with rate 6 and rate_o 5. A
        // row starting 1 June 2015 gets 6 in both rate_n and rate_o. One starting on 1 January,
        // such as the driving row itself, lies before the moved start; in passes 1 and 2 its
        // rate_n becomes 5 and its rate_o stays.
        if (within(start, d.start, d.end)) {
          t.set(r, 5, money(d.rate));
          t.set(r, 6, money(d.rate));
        } else if (item <= 2 && before(start, d.start)) {
          t.set(r, 5, money(d.rateO));
        }
      }
    t.write();
  });
}

// --- project lists, address tables, members, receipts ---------------------

struct Fill {
  // `field` is the column written in the target, `from` the column read in the source. Their order
  // in the braces is easy to swap, and both are plain text, so the compiler would not notice.
  QString field;
  QString from;
};

// Each source row, in order of `order`, found in the target by key: every
// target row with that key takes the fields.
void lookupAndFill(OldDataPlace& p, const QString& source, const QString& order, const QString& sourceKey,
                   const QString& target, const QString& targetKey, const QList<Fill>& fills) {
  // The key and the order field are read first and the fill columns after them, which is where the
  // offset of 2 below comes from. Target rows whose key no source row has are left unchanged.
  exclusive(p.db, {target}, [&] {
    QStringList from{sourceKey, order};
    QStringList to;
    for (const Fill& f : fills) {
      from << f.from;
      to << f.field;
    }
    const TableRows src = readRows(p.db, source, from);
    const TableRows dst = readRows(p.db, target, {targetKey});
    const QMultiMap<QString, int> byKey = rowsByContract(dst, 0);
    RowPatch patch(p.db, target, to);
    for (int i : orderBy(src, [&](int r) { return src.text(r, 1).trimmed(); })) {
      const QString k = key(src, i, 0);
      // A blank source key would otherwise match the target rows whose key is blank too and fill
      // them with unrelated values.
      if (k.isEmpty())
        continue;
      QVariantList values;
      for (int f = 0; f < fills.size(); ++f)
        values << src.values[size_t(i)][2 + f];
      for (int r : contractRows(byKey, k))
        patch.set(dst.rownos[size_t(r)], values);
    }
    patch.apply(p.progress);
  });
}

// Adds to projects the codes that only projitms has; projects already there are not changed, not
// even when the name differs.
void missingProjects(OldDataPlace& p) {
  exclusive(p.db, {QStringLiteral("projects")}, [&] {
    const TableRows items = readRows(p.db, QStringLiteral("projitms"), {QStringLiteral("pj_code"), QStringLiteral("pj_name")});
    const TableRows projects = readRows(p.db, QStringLiteral("projects"), {QStringLiteral("pj_code")});
    QSet<QString> known;
    for (int i = 0; i < projects.size(); ++i)
      known.insert(key(projects, i, 0));
    std::vector<RowImage> added;
    const data::TableSchema& schema = data::tableSchema(QStringLiteral("projects"));
    for (int i : orderBy(items, [&](int r) { return key(items, r, 0); })) {
      const QString code = key(items, i, 0);
      if (code.isEmpty() || known.contains(code))
        continue;
      // Marks the code at once, so a second projitms row with the same code is skipped and the
      // first in code order supplies the name.
      known.insert(code);
      RowImage row(schema);
      row.set(QStringLiteral("pj_code"), code);
      row.set(QStringLiteral("pj_name"), items.values[size_t(i)][1]);
      added.push_back(std::move(row));
    }
    appendImages(p.db, schema, added, p.progress);
  });
}

void projectsOfContractsIntoOldList(OldDataPlace& p) {
  exclusive(p.db, {QStringLiteral("projitem")}, [&] {
    const TableRows contracts = readRows(p.db, QStringLiteral("loan_rec"),
                                         {QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("pv_code")});
    // Overwriting on insert leaves the last stored contract of each project code, and that
    // contract supplies the name and province code. The QMap also makes the new rows come out in
    // code order. Contracts with a blank project code form a group of their own.
    QMap<QString, int> last;
    for (int i = 0; i < contracts.size(); ++i)
      last.insert(key(contracts, i, 0), i);
    const data::TableSchema& schema = data::tableSchema(QStringLiteral("projitem"));
    std::vector<RowImage> added;
    // Every code found is appended without comparing it with the rows projitem already holds; the
    // button names that table in appendsTo.
    for (auto it = last.cbegin(); it != last.cend(); ++it) {
      RowImage row(schema);
      row.set(QStringLiteral("pj_code"), it.key());
      row.set(QStringLiteral("pj_name"), contracts.values[size_t(it.value())][1]);
      row.set(QStringLiteral("pj_pv_code"), contracts.values[size_t(it.value())][2]);
      added.push_back(std::move(row));
    }
    appendImages(p.db, schema, added, p.progress);
  });
}

// Matches contracts to members by full name, updates the members found and adds the others. A
// member already present gets only rid, mdate and pv_code; a new one also gets the copied personal
// fields.
void membersByName(OldDataPlace& p) {
  exclusive(p.db, {QStringLiteral("loan_cus")}, [&] {
    const QStringList copied{QStringLiteral("sex"),     QStringLiteral("firstname"), QStringLiteral("lastname"),
                             QStringLiteral("farmer"),  QStringLiteral("address"),   QStringLiteral("no"),
                             QStringLiteral("moo"),     QStringLiteral("tbone"),     QStringLiteral("aphur"),
                             QStringLiteral("jwat")};
    // The four leading fields fix the column numbers used below: 1 is rid, 2 mdate, 3 pv_code, and
    // the copied fields start at 4, so 4 to 6 are sex, firstname and lastname. Reordering `copied`
    // would change how the name is put together.
    const TableRows contracts = readRows(p.db, QStringLiteral("loan_rec"),
                                         QStringList{QStringLiteral("rentno"), QStringLiteral("rid"), QStringLiteral("mdate"),
                                                     QStringLiteral("pv_code")} + copied);
    // Contracts are walked in order of rentno and a later insert replaces an earlier one, so a
    // person with several contracts is represented by the one with the highest number. Two blanks
    // separate first and last name and must agree with the form stored in loan_cus.name.
    QMap<QString, int> byName;
    for (int i : orderBy(contracts, [&](int r) { return key(contracts, r, 0); }))
      byName.insert(key(contracts, i, 4) + key(contracts, i, 5) + QStringLiteral("  ") + key(contracts, i, 6), i);
    const TableRows members = readRows(p.db, QStringLiteral("loan_cus"), {QStringLiteral("name")});
    // Filled backwards, so that of several members with one name the first stored is the one
    // updated.
    QHash<QString, qint64> memberOf;
    for (int i = members.size() - 1; i >= 0; --i)
      memberOf.insert(key(members, i, 0), members.rownos[size_t(i)]);
    const data::TableSchema& schema = data::tableSchema(QStringLiteral("loan_cus"));
    RowPatch patch(p.db, QStringLiteral("loan_cus"), {QStringLiteral("rid"), QStringLiteral("mdate"), QStringLiteral("pv_code")});
    // Collects the number each matched member is about to receive, by row number, for the checks
    // and the clearing that follow the loop.
    QHash<qint64, QString> numbers;
    QStringList addedNumbers;
    std::vector<RowImage> added;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
      const QVariantList& c = contracts.values[size_t(it.value())];
      const auto found = memberOf.constFind(it.key());
      if (found != memberOf.cend()) {
        patch.set(*found, {c[1], c[2], c[3]});
        numbers.insert(*found, c[1].toString());
        continue;
      }
      RowImage row(schema);
      row.set(QStringLiteral("rid"), c[1]);
      row.set(QStringLiteral("mdate"), c[2]);
      row.set(QStringLiteral("pv_code"), c[3]);
      for (int f = 0; f < copied.size(); ++f)
        row.set(copied[f], c[4 + f]);
      row.set(QStringLiteral("name"), it.key());
      addedNumbers << c[1].toString();
      added.push_back(std::move(row));
    }
    // The order of these four calls matters. Shared numbers are refused before anything is
    // written; then the matched members' numbers are cleared before the new ones go in, so two
    // members who trade numbers do not both hold one of them in between; new members are appended
    // last.
    refuseSharedNumbers(p.db, numbers, addedNumbers);
    clearNumbers(p.db, QStringLiteral("loan_cus"), std::vector<qint64>(numbers.keyBegin(), numbers.keyEnd()));
    patch.apply(p.progress);
    appendImages(p.db, schema, added, p.progress);
  });
}

// The month ledger's receipt rows split the interest paid of the receipts
// of the same number, as receipts::splitReceiptInterest() divides it; the
// penalty paid goes to the receipt's charge, the field in which receipts
// carry it.
void receiptSplitsFromMonthLedger(OldDataPlace& p) {
  // The ledger is read, checked and split entirely before loan_rcp is claimed, so a bad amount or
  // a missing field stops the step with no receipt changed.
  const common::SearchPath search(p.root);
  QString file;
  const QDir data(search.resolve(QStringLiteral("loan")));
  for (const QString& entry : data.entryList(QDir::Files))
    if (entry.compare(QStringLiteral("wexas_m.dbf"), Qt::CaseInsensitive) == 0)
      file = data.filePath(entry);
  if (file.isEmpty())
    return; // a missing ledger table reads as empty
  const platform::tablefile::Contents ledger = platform::tablefile::read(file);
  for (const char* field : {"mid", "rcpno", "payment", "pcapital", "pinterest", "pint_0", "pcharge"})
    if (!ledger.schema->field(QLatin1String(field)))
      throw platform::FileError(
          QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2").arg(QDir::toNativeSeparators(file), QLatin1String(field)), file);
  // Turns a failed conversion into a FileError that names the field, so the clerk learns which
  // column is at fault instead of seeing a bare conversion message.
  const auto amount = [](const data::Record& r, const char* f) {
    try {
      return data::asDecimal(r.value(QLatin1String(f)));
    } catch (const std::exception&) {
      throw platform::FileError(QStringLiteral("ช่อง %1 ของแฟ้ม wexas_m ไม่ใช่จำนวนเงิน").arg(QLatin1String(f)));
    }
  };
  // This ledger column may be absent, so it is not among the required fields above. nullopt tells
  // splitReceiptInterest() that the ledger gives no such amount, which differs from giving zero.
  const bool hasRowSplit = ledger.schema->field(QStringLiteral("pint_1")) != nullptr;
  struct Split {
    QString rcpno;
    Decimal pcapital, pcharge;
    receipts::LedgerInterestSplit interest;
  };
  QList<Split> splits;
  for (const data::Record& r : ledger.records) {
    // Only rows with mid 9 and a payment other than zero count as receipt rows here.
    if (r.value(QStringLiteral("mid")).toString().trimmed() != QLatin1String("9") || amount(r, "payment").isZero())
      continue;
    splits << Split{r.value(QStringLiteral("rcpno")).toString().trimmed(), amount(r, "pcapital"), amount(r, "pcharge"),
                    receipts::splitReceiptInterest(amount(r, "pinterest"), amount(r, "pint_0"),
                                                  hasRowSplit ? std::optional(amount(r, "pint_1")) : std::nullopt)};
  }
  // Rows with the same receipt number keep ledger order, and are handed to the patch in that
  // order.
  std::stable_sort(splits.begin(), splits.end(), [](const Split& a, const Split& b) { return codePointLess(a.rcpno, b.rcpno); });
  exclusive(p.db, {QStringLiteral("loan_rcp")}, [&] {
    const TableRows receipts = readRows(p.db, QStringLiteral("loan_rcp"), {QStringLiteral("rcpno")});
    // Indexed by receipt number here, not by contract. Several receipts may carry one number, and
    // each of them takes the split.
    const QMultiMap<QString, int> byNumber = rowsByContract(receipts, 0);
    RowPatch patch(p.db, QStringLiteral("loan_rcp"),
                   {QStringLiteral("pcapital"), QStringLiteral("pint_1"), QStringLiteral("pint_2"), QStringLiteral("charge")});
    // The value list follows the patch's field list: the carried interest goes to pint_1, the
    // current interest to pint_2 and the ledger's pcharge to charge. The pint_1 of the ledger is
    // an input to the split and is not copied as it stands.
    for (const Split& s : splits)
      for (int r : contractRows(byNumber, s.rcpno))
        patch.set(receipts.rownos[size_t(r)],
                  {money(s.pcapital), money(s.interest.carried), money(s.interest.current), money(s.pcharge)});
    patch.apply(p.progress);
  });
}

// The first day that counts; receipts dated on it are included.
const QDate SecondNumbersFrom(2014, 10, 1);

// Expects the receipt number in column 0 and the date in column 1, as both callers read them. It
// returns row indexes, so the list shown and the numbering run share one selection and one order.
QList<int> receiptsForSecondNumbers(const TableRows& rows) {
  QList<int> list;
  for (int i = 0; i < rows.size(); ++i) {
    const QString number = key(rows, i, 0);
    const QDate date = dateOf(rows, i, 1);
    // The emptiness test must come before front(), which needs at least one character. isDigit()
    // accepts the decimal digits of any script, Thai ones included, not only 0 to 9.
    if (!number.isEmpty() && number.front().isDigit() && date.isValid() && date >= SecondNumbersFrom)
      list << i;
  }
  // Receipts of one day keep their stored order, which makes the numbering repeatable as long as
  // the rows stay the same.
  std::stable_sort(list.begin(), list.end(), [&](int a, int b) { return dateOf(rows, a, 1) < dateOf(rows, b, 1); });
  return list;
}

data::ResultTable secondNumberList(OldDataPlace& p) {
  const TableRows rows = readRows(p.db, QStringLiteral("loan_rcp"), {QStringLiteral("rcpno"), QStringLiteral("date")});
  data::ResultTable t;
  t.columns = {QStringLiteral("rcpno"), QStringLiteral("date")};
  for (int i : receiptsForSecondNumbers(rows))
    t.rows << QVariantList{key(rows, i, 0), dateOf(rows, i, 1)};
  return t;
}

void secondReceiptNumbers(OldDataPlace& p) {
  exclusive(p.db, {QStringLiteral("loan_rcp")}, [&] {
    const TableRows rows = readRows(p.db, QStringLiteral("loan_rcp"), {QStringLiteral("rcpno"), QStringLiteral("date")});
    const QMultiMap<QString, int> byNumber = rowsByContract(rows, 0);
    RowPatch patch(p.db, QStringLiteral("loan_rcp"), {QStringLiteral("rcpno1")});
    int n = 0;
    for (int i : receiptsForSecondNumbers(rows)) {
      // Padded with zeros to seven places: the first receipt gets 2558/0000001 and the twelfth
      // 2558/0000012. The count starts from 1 on every run and does not continue from numbers
      // already stored.
      const QString second = QStringLiteral("2558/%1").arg(++n, 7, 10, QLatin1Char('0'));
      // The number goes to every receipt row with the same rcpno, including rows that the date
      // test left out. Two selected rows sharing an rcpno use up two running numbers.
      for (int r : contractRows(byNumber, key(rows, i, 0)))
        patch.set(rows.rownos[size_t(r)], {second});
    }
    patch.apply(p.progress);
  });
}

// The contracts of project 00259 take running numbers of the 4 series.
void renumberProject(OldDataPlace& p) {
  // Keeps only the names that the schema declares, so a table of this list that is not declared is
  // passed over instead of failing when read.
  QStringList tables;
  for (const char* t : {"loan_rec", "loan_iss", "loan_rcp", "loan_due", "loan_dus", "loan_duc", "loan_cnn", "loan_cnd",
                        "loan_adv", "loan_adv1", "loan_adv2"})
    for (const data::TableSchema& s : data::allTables())
      if (s.name == QLatin1String(t))
        tables << s.name;
  // All tables are claimed and committed together, because mindex joins them: a contract
  // renumbered in loan_rec but not in its receipts or schedules would lose its rows.
  exclusive(p.db, tables, [&] {
    for (const QString& table : tables) {
      // Among the loan_adv tables, those with a pindex field need that key rebuilt as well, as it
      // begins with the contract number being changed.
      const bool invoices = data::tableSchema(table).field(QStringLiteral("pindex")) && table.startsWith(QStringLiteral("loan_adv"));
      QStringList fields{QStringLiteral("projcode"), QStringLiteral("pv_code"), QStringLiteral("rentno")};
      if (invoices)
        fields << QStringLiteral("ref_id");
      const TableRows rows = readRows(p.db, table, fields);
      QStringList written{QStringLiteral("rentno"), QStringLiteral("prentno"), QStringLiteral("mindex")};
      if (invoices)
        written << QStringLiteral("pindex");
      RowPatch patch(p.db, table, written);
      for (int i = 0; i < rows.size(); ++i) {
        if (key(rows, i, 0) != QLatin1String("00259"))
          continue;
        // Replaces the first character and keeps the next nine: 1123456789 becomes 4123456789, and
        // anything past the tenth character is dropped. A number that already starts with 4 keeps
        // its digits, so running the step again gives the same result.
        const QString rentno = QStringLiteral("4") + rows.text(i, 2).mid(1, 9);
        const QString prentno = contracts::prefixedContractNumber(rows.text(i, 1), rentno);
        // The rows were read as projcode, pv_code, rentno, while contractKey() takes the province
        // code first, hence column 1 before column 0. Both derived values use the new number, not
        // the stored one.
        QVariantList values{rentno, prentno, contracts::contractKey(rows.text(i, 1), rows.text(i, 0), rentno)};
        if (invoices)
          values << prentno.trimmed() + rows.text(i, 3).trimmed();
        patch.set(rows.rownos[size_t(i)], values);
      }
      patch.apply(p.progress);
    }
  });
}

// Table and field names are placed in the SQL text as they are, without quoting, so pass only
// fixed names from the code, as the callers here do. Sorting by _rowno shows the rows in stored
// order.
data::ResultTable tableList(OldDataPlace& p, const QString& table, const QStringList& fields) {
  return data::query(p.db, QStringLiteral("SELECT %1 FROM %2 ORDER BY _rowno").arg(fields.join(QStringLiteral(", ")), table));
}

std::function<data::ResultTable(OldDataPlace&)> contractsList() {
  return [](OldDataPlace& p) {
    return tableList(p, QStringLiteral("loan_rec"), {QStringLiteral("mindex"), QStringLiteral("rentno"), QStringLiteral("projname")});
  };
}

} // namespace

// Built on the first call and shared afterwards; the reference stays valid until the program ends.
// The small factories below bind table and field names to the work functions so that each button
// is one entry.
const QList<OldDataButton>& oldDataButtons() {
  // Takes the run function before the list, since most entries have no list, whereas OldDataButton
  // is filled with the list first. Without a list the std::function stays empty, and calling it
  // would throw, so test it beforehand.
  const auto b = [](const char* name, const char* caption, std::function<void(OldDataPlace&)> run,
                    std::function<data::ResultTable(OldDataPlace&)> list = {}, const char* appendsTo = "") {
    return OldDataButton{QString::fromLatin1(name), QString::fromUtf8(caption), std::move(list), std::move(run),
                         QString::fromLatin1(appendsTo)};
  };
  // The lambdas made by these factories keep bare char pointers. That works because the arguments
  // are string literals, which last as long as the program; a pointer into a temporary string
  // would dangle by the time the button is pressed.
  const auto codes = [](const char* list, const char* target) {
    return [list, target](OldDataPlace& p) { projectCodes(p, QLatin1String(list), QLatin1String(target)); };
  };
  const auto keys = [](const char* target) { return [target](OldDataPlace& p) { contractKeysOnly(p, QLatin1String(target)); }; };
  const auto copy = [](const char* target, QList<FieldFromContract> fields) {
    return [target, fields](OldDataPlace& p) { fromContracts(p, QLatin1String(target), fields); };
  };
  // The list of contracts is loan_rec unless named. Command8 names loan_cnd as its own list, so
  // every row counts as listed and all items are rewritten.
  const auto inStep = [](const char* table, const char* tag, const char* list = "loan_rec") {
    return [=](OldDataPlace& p) { itemsInStep(p, QLatin1String(table), QLatin1String(tag), QLatin1String(list)); };
  };
  const auto perContract = [](const char* table, const char* field) {
    return [=](OldDataPlace& p) { itemsPerContract(p, QLatin1String(table), QLatin1String(field)); };
  };
  // The button pairs that share a pass number run identical work, although their names and
  // captions differ.
  const auto pass = [](int item) { return [item](OldDataPlace& p) { twinPass(p, item); }; };
  const auto fill = [](const char* source, const char* order, const char* sourceKey, const char* target,
                       const char* targetKey, QList<Fill> fills) {
    return [=](OldDataPlace& p) {
      lookupAndFill(p, QLatin1String(source), QLatin1String(order), QLatin1String(sourceKey), QLatin1String(target),
                    QLatin1String(targetKey), fills);
    };
  };
  // Has to pass the same flag as rateOfOneRow(), or the list beside that button would show other
  // end dates than the run applies.
  const auto rateConditionList = [](OldDataPlace& p) { return conditionList(rateConditionsByStart(p, true)); };
  const QList<FieldFromContract> ridAndDate{{"rid", "rid"}, {"mdate", "mdate"}};
  // Several captions occur more than once, so only the name tells such buttons apart. What a
  // button reads and writes is settled by the arguments in its entry, not by its caption.
  static const QList<OldDataButton> buttons{
      b("Command18", "โอนข้อมูล proj>rec", codes("projitms", "loan_rec")),
      b("Command19", "โอนข้อมูล proj>rcp", codes("projitms", "loan_rcp")),
      b("Command20", "โอนข้อมูล proj>dus", codes("projitms", "loan_dus"),
        [](OldDataPlace& p) { return tableList(p, QStringLiteral("projitms"), {QStringLiteral("pj_code"), QStringLiteral("pj_name")}); }),
      b("Command21", "โอนข้อมูล proj>due", codes("projitms", "loan_due")),
      b("Command33", "โอนข้อมูล proj>cnd", codes("projitms", "loan_cnd")),
      b("Command34", "โอนข้อมูล proj>iss", codes("projitms", "loan_iss")),
      b("Command15", "โอนข้อมูล rec", codes("projitem", "loan_rec")),
      b("Command16", "โอนข้อมูล rcp", codes("projitem", "loan_rcp")),
      b("Command22", "โอนข้อมูล mindex>rec", keys("loan_rec")),
      b("Command23", "โอนข้อมูล mindex>rcp", keys("loan_rcp")),
      b("Command24", "โอนข้อมูล mindex>dus", keys("loan_dus")),
      b("Command25", "โอนข้อมูล mindex>due", keys("loan_due")),
      b("Command35", "โอนข้อมูล mindex>iss", keys("loan_iss")),
      b("Command27", "โอนข้อมูล rec >dus", copy("loan_dus", ridAndDate)),
      b("Command31", "โอนข้อมูล rec >dus", copy("loan_dus", ridAndDate)),
      b("Command28", "โอนข้อมูล rec >due", copy("loan_due", ridAndDate)),
      b("Command36", "โอนข้อมูล rec >iss", copy("loan_iss", ridAndDate)),
      b("Command12", "โอนข้อมูล rec >rcp", copy("loan_rcp", {{"rate", "rate"}})),
      b("Command7", "โอนข้อมูล rec >dus", copy("loan_cnd", {{"rate_o", "rate"}})),
      b("Command61", "โอนข้อมูล rec >duc", copy("loan_duc", {{"code", "code"}})),
      b("Command66", "โอนข้อมูล rec >duc", copy("loan_duc", {{"rate_nc", "rate_c"}})),
      b("Command67", "โอนข้อมูล rec >cnn", copy("loan_cnn", {{"rate_nc", "rate_c"}})),
      b("Command68", "โอนข้อมูล rec >rcp", copy("loan_rcp", {{"rate_nc", "rate_c"}})),
      b("Command42", "โอนข้อมูล rec >duc", firstCalendarDate),
      b("Command59", "โอนข้อมูล iss>rec",
        [](OldDataPlace& p) {
          // The fields pair up by position: loandate of the issue goes to the contract's paydate
          // and principle to pamount, taken from the rows with item 1, so the items of loan_iss
          // must be numbered first.
          contractsFromRows(p, QStringLiteral("loan_iss"), {QStringLiteral("loandate"), QStringLiteral("principle")},
                            {QStringLiteral("paydate"), QStringLiteral("pamount")});
        }),
      b("Command60", "โอนข้อมูล dus>rec",
        [](OldDataPlace& p) {
          // Here duedate keeps its name in the contract while payrec goes to damount. It relies on
          // item 1 of loan_dus, which Command29 assigns in the order of mindex1.
          contractsFromRows(p, QStringLiteral("loan_dus"), {QStringLiteral("duedate"), QStringLiteral("payrec")},
                            {QStringLiteral("duedate"), QStringLiteral("damount")});
        }),
      b("Command73", "โอนข้อมูล iss>rec", loanDatesFromSecondFolder),
      b("Command17", "โอนข้อมูล rec", [](OldDataPlace&) {}, receiptSums),
      b("Command29", "โอนข้อมูล rec >dus", inStep("loan_dus", "mindex1"), contractsList()),
      b("Command26", "โอนข้อมูล rec >dus", inStep("loan_duc", "mindex1")),
      b("Command30", "โอนข้อมูล rec >due", inStep("loan_due", "mindex"), contractsList()),
      b("Command32", "โอนข้อมูล rec >rcp", inStep("loan_rcp", "mindex"), contractsList()),
      b("Command37", "โอนข้อมูล rec >iss", inStep("loan_iss", "mindex"), contractsList()),
      b("Command8", "โอนข้อมูล item cnd", inStep("loan_cnd", "mindex", "loan_cnd"),
        [](OldDataPlace& p) { return tableList(p, QStringLiteral("loan_cnd"), {QStringLiteral("mindex"), QStringLiteral("item")}); }),
      b("Command48", "โอนข้อมูล cnn>item", perContract("loan_cnn", "cmddate")),
      b("Command53", "โอนข้อมูล cnd>item", perContract("loan_cnd", "cmddate")),
      b("Command55", "โอนข้อมูล rcp>item", perContract("loan_rcp", "date")),
      b("Command56", "โอนข้อมูล duc>item", perContract("loan_duc", "duedate")),
      b("Command9", "โอนข้อมูล cmd >dus", rateConditionsIntoSchedule),
      b("Command10", "โอนข้อมูล cmd >dus", reductionsIntoSchedule,
        [](OldDataPlace& p) { return conditionList(reductionConditions(p)); }),
      b("Command11", "โอนข้อมูล cmd >rcp", rateIntoReceipts,
        [](OldDataPlace& p) { return conditionList(receiptRateConditions(p)); }),
      b("Command13", "โอนข้อมูล cmd >cmd", [](OldDataPlace& p) { rateWhereFirstStarts(p, QStringLiteral("loan_cnd")); }),
      b("Command40", "โอนข้อมูล cmd >cmd", rateOfOneRow, rateConditionList),
      b("Command41", "โอนข้อมูล cmd >cmd", reductionRates),
      b("Command14", "โอนข้อมูล cmd >cmd", ratesWithinWindows),
      b("Command43", "โอนข้อมูล cmd >cnn", [](OldDataPlace& p) { rateWhereFirstStarts(p, QStringLiteral("loan_cnn")); }),
      b("Command58", "โอนข้อมูล cmd >cnn", previousRatesOfTwins),
      b("Command44", "โอนข้อมูล cmn >cmn", pass(1)),
      b("Command45", "โอนข้อมูล cmd >cmd", pass(1)),
      b("Command49", "โอนข้อมูล cmn >cmn", pass(2)),
      b("Command46", "โอนข้อมูล cmd >cmd", pass(2)),
      b("Command50", "โอนข้อมูล cmn >cmn", pass(3)),
      b("Command47", "โอนข้อมูล cmd >cmd", pass(3)),
      b("Command51", "โอนข้อมูล cmn >cmn", pass(4)),
      b("Command52", "โอนข้อมูล cmd >cmd", pass(4)),
      b("Command62", "โอนข้อมูล proj>projitms",
        fill("projitem", "pj_code", "pj_code", "projitms", "pj_code", {{QStringLiteral("pj_canc_yr"), QStringLiteral("pj_canc_yr")}})),
      b("Command54", "โอนข้อมูล province>projitms",
        fill("province", "pv_name", "pv_name", "projitms", "pj_pv_name",
             {{QStringLiteral("pj_pv_code"), QStringLiteral("pvscode")}, {QStringLiteral("pj_pcode"), QStringLiteral("pv_code")}})),
      b("Command38", "โอนข้อมูล province>proj",
        fill("province", "pv_name", "pv_name", "projitms", "pj_pv_name", {{QStringLiteral("pj_pv_code"), QStringLiteral("pvscode")}})),
      b("Command39", "โอนข้อมูล province>rec",
        fill("province", "pv_name", "pv_name", "loan_rec", "jwat", {{QStringLiteral("pv_code"), QStringLiteral("pvscode")}})),
      b("Command70", "โอนข้อมูล province>tambon",
        fill("province", "pv_code", "pv_code", "tumbones", "pv_code", {{QStringLiteral("tb_pv_name"), QStringLiteral("pv_name")}})),
      b("Command71", "โอนข้อมูล province>ampur",
        fill("province", "pv_code", "pv_code", "amphurs", "pv_code", {{QStringLiteral("am_pv_name"), QStringLiteral("pv_name")}})),
      b("Command72", "โอนข้อมูล amp>tambon",
        fill("amphurs", "am_code", "am_code", "tumbones", "am_code", {{QStringLiteral("tb_amphur"), QStringLiteral("am_name")}})),
      b("Command65", "โอนข้อมูล proj>projitms", missingProjects),
      b("Command63", "โอนข้อมูล loan_rec >projitm", projectsOfContractsIntoOldList, {}, "projitem"),
      b("Command57", "โอนข้อมูล rec >cus", membersByName),
      b("Command64", "โอนข้อมูล wexas_m >rcp", receiptSplitsFromMonthLedger),
      b("Command75", "โอนข้อมูล rcp", secondReceiptNumbers, secondNumberList),
      b("Command74", "โอน test wexas",
        [](OldDataPlace&) {
          // The other office's copy of the ledger rows is never open in this system.
          throw platform::FileError(QStringLiteral("ไม่ได้เปิดแฟ้มรายการบัญชีของสำนักงานอื่น จึงโอนข้อมูลไม่ได้"));
        }),
      b("Command76", "ปรับปรุงข้อมูล", renumberProject),
      b("Command69", "Command1", [](OldDataPlace&) {}),
  };
  return buttons;
}

} // namespace exchange
