/*
 * Fills in the derived columns and rows of an office's loan tables: office and project codes,
 * record numbers, contract keys, item numbers, the calendar, running totals and row keys. A
 * writing step takes an ExclusiveUse on the tables it changes, usually reads whole tables into
 * memory, gathers the changes in a RowPatch or in row images, writes them and commits last, so an
 * exception leaves before the commit. Steps hand their results on through the tables themselves,
 * which makes their order matter. chainSteps() lists the main sequence; member numbering,
 * calculation dates, opening balances and the previews stand outside it.
 */
#include "exchange/conversion.h"

#include "common/decimal.h"
#include "common/paths.h"
#include "common/thai_calendar.h"
#include "contracts/calendar.h"
#include "contracts/keys.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/condition_twins.h"
#include "exchange/row_rules.h"
#include "exchange/table_rows.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace exchange {

using common::Decimal;
using data::DataError;

namespace {

// Used both as the list to claim and as the list to loop over. itemNumbers() adds loan_cnn and
// loan_duc to it, since those two are not part of this set.
const QStringList ContractTables{QStringLiteral("loan_cnd"), QStringLiteral("loan_due"), QStringLiteral("loan_dus"),
                                 QStringLiteral("loan_iss"), QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")};

QString trimmed(const QVariant& v) { return v.toString().trimmed(); }

// Guards the steps that append rows instead of overwriting them: on a second run calendar() and
// conditionTwins() would otherwise add a second set beside the first.
void refuseFilled(data::Database& db, const QString& table) {
  if (data::Table(db, table).count() > 0)
    throw DataError(DataError::Kind::Failed,
                    QStringLiteral("ตาราง %1 มีข้อมูลอยู่แล้ว ให้ลบข้อมูลเก่าและนำเข้าข้อมูลจังหวัดใหม่ก่อน").arg(table));
}

// Five digits filled with zeros, so position 7 gives "00007". Position 100000 would need a sixth
// digit and break the fixed width, so it is refused.
QString serial(int position, const QString& table) {
  if (position > 99999)
    throw DataError(DataError::Kind::BadValue,
                    QStringLiteral("ตาราง %1 มีเกิน 99,999 แถว ให้เลขที่ห้าหลักไม่ได้").arg(table));
  return QStringLiteral("%1").arg(position, 5, 10, QLatin1Char('0'));
}

// The record number of the row at `position` (from 1) of a table.
QString recordNumber(const QString& office, const QString& kind, const QDate& date, int position,
                     const QString& table, const QString& dateField) {
  // The middle of the number is made from the date, so a row without a valid one cannot be
  // numbered. The exception ends the whole step, and its message names the row, the table and the
  // date field.
  if (!date.isValid())
    throw DataError(DataError::Kind::BadValue,
                    QStringLiteral("แถวที่ %1 ของตาราง %2 ไม่มี %3 ให้เลขที่ไม่ได้").arg(position).arg(table, dateField));
  // Office "ABCD", kind "0", a date in March 2024 and position 12 give "ABCD06703/00012".
  return office + kind + yearMonth(date) + QLatin1Char('/') + serial(position, table);
}

// Empty text counts as no. QChar::isDigit() accepts every Unicode decimal digit, so a number that
// starts with a Thai digit counts as yes.
bool beginsWithDigit(const QString& text) { return !text.isEmpty() && text.front().isDigit(); }

// Keeps the amount as a Decimal inside the QVariant, the form that value<Decimal>() takes out
// again in dueAmounts() and documents().
QVariant decimalValue(const Decimal& d) { return QVariant::fromValue(d); }

// rid_it as contracts::rowKey() makes it from a row's stored (trimmed) rid
// and item, in SQL that both engines read alike.
const QString RowKeySql =
    QStringLiteral("rid || CASE WHEN item BETWEEN 0 AND 9 THEN '0' ELSE '' END || CAST(item AS TEXT)");

} // namespace

// The last two digits of the Buddhist-era year, then the month: 2024 + 543 = 2567, so March 2024
// gives "6703". An invalid QDate reports year 0 and month 0 and would come out as "4300", which is
// why recordNumber() checks the date first.
QString yearMonth(const QDate& date) {
  return QStringLiteral("%1%2").arg((date.year() + 543) % 100, 2, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}

Conversion::Conversion(data::Database& db, const QString& office)
    : m_db(db), m_cache(db), m_office(office.trimmed()) {
  // Checked on the trimmed code before any step can run, because the steps put m_office into
  // pv_code and record numbers without looking at it again.
  if (!common::isSafeName(m_office, common::officeCodePattern()))
    throw DataError(DataError::Kind::BadValue,
                    QStringLiteral("รหัสสำนักงาน \"%1\" ไม่ถูกต้อง ต้องเป็นตัวอักษรหรือตัวเลข 4 ตัว").arg(m_office));
}

// Stamps the office code on each projitms row and takes the province code and name from the
// province row whose pvscode is that office code. When there is no such row, the two values just
// read are written back, so those columns keep their content while pj_pv_code is still set.
void Conversion::officeFieldsOfProjects() {
  data::ExclusiveUse use(m_db, {QStringLiteral("projitms")});
  const auto province = data::Table(m_db, QStringLiteral("province")).first(QStringLiteral("pvscode = ?"), {m_office});
  const TableRows items = readRows(m_db, QStringLiteral("projitms"), {QStringLiteral("pj_pcode"), QStringLiteral("pj_pv_name")});
  RowPatch patch(m_db, QStringLiteral("projitms"),
                 {QStringLiteral("pj_pv_code"), QStringLiteral("pj_pcode"), QStringLiteral("pj_pv_name")});
  for (int i = 0; i < items.size(); ++i)
    patch.set(items.rownos[size_t(i)],
              {m_office, province ? province->value(QStringLiteral("pv_code")) : items.values[size_t(i)][0],
               province ? province->value(QStringLiteral("pv_name")) : items.values[size_t(i)][1]});
  patch.apply(m_progress);
  use.commit();
}

// Copies project names into projitms by trimmed pj_code. An item whose code is not in projects
// gets no patch entry and keeps the name it has.
void Conversion::projectNames() {
  data::ExclusiveUse use(m_db, {QStringLiteral("projitms")});
  const TableRows projects = readRows(m_db, QStringLiteral("projects"), {QStringLiteral("pj_code"), QStringLiteral("pj_name")});
  QHash<QString, QString> nameOf;
  // insert() replaces an earlier entry, so when a code occurs twice in projects the one that comes
  // last in this order supplies the name.
  for (int i : orderBy(projects, [&](int r) { return projects.text(r, 0).trimmed(); }))
    nameOf.insert(projects.text(i, 0).trimmed(), projects.text(i, 1));
  const TableRows items = readRows(m_db, QStringLiteral("projitms"), {QStringLiteral("pj_code")});
  RowPatch patch(m_db, QStringLiteral("projitms"), {QStringLiteral("pj_name")});
  for (int i = 0; i < items.size(); ++i) {
    const auto found = nameOf.constFind(items.text(i, 0).trimmed());
    if (found != nameOf.cend())
      patch.set(items.rownos[size_t(i)], {*found});
  }
  patch.apply(m_progress);
  use.commit();
}

// Handles three groups of tables. loan_cus gets a number without a date; tables with a date field
// get the office code, mdate and a dated number; loan_due and loan_dus get the office code alone,
// because contractCodesInRows() later gives them the rid and mdate of their contract.
void Conversion::officeCodesAndRecordNumbers() {
  struct Numbered {
    const char* table;
    const char* dateField; // null: no record number from a date
  };
  const QList<Numbered> tables{{"loan_rec", "rentdate"}, {"loan_cnd", "cmddate"}, {"loan_due", nullptr},
                               {"loan_dus", nullptr},    {"loan_iss", "loandate"}, {"loan_rcp", "date"},
                               {"loan_cus", nullptr}};
  QStringList names;
  for (const Numbered& t : tables)
    names << QLatin1String(t.table);
  data::ExclusiveUse use(m_db, names);
  for (const Numbered& t : tables) {
    const QString table = QLatin1String(t.table);
    if (table == QLatin1String("loan_cus")) {
      // No field values are needed here; the row numbers alone tell which rows to renumber.
      const TableRows rows = readRows(m_db, table, {});
      // The old numbers are cleared before the patch runs, so a new number cannot meet the same
      // one still standing on a row further down.
      clearNumbers(m_db, table, rows.rownos);
      RowPatch patch(m_db, table, {QStringLiteral("pv_code"), QStringLiteral("rid")});
      // The third row of office "ABCD" becomes "ABCD00/00003". The two member-numbering methods
      // further down put a backslash where this one puts a slash.
      for (int i = 0; i < rows.size(); ++i)
        patch.set(rows.rownos[size_t(i)], {m_office, m_office + QStringLiteral("00/") + serial(i + 1, table)});
      patch.apply(m_progress);
      continue;
    }
    if (!t.dateField) {
      const TableRows rows = readRows(m_db, table, {QStringLiteral("pv_code")});
      RowPatch patch(m_db, table, {QStringLiteral("pv_code")});
      for (int i = 0; i < rows.size(); ++i)
        patch.setChanged(rows.rownos[size_t(i)], {m_office}, rows.values[size_t(i)]);
      patch.apply(m_progress);
      continue;
    }
    const QString dateField = QLatin1String(t.dateField);
    // Receipts also need rcpno, since its first character decides the kind digit in their record
    // number.
    const bool receipts = table == QLatin1String("loan_rcp");
    const TableRows rows =
        readRows(m_db, table, receipts ? QStringList{dateField, QStringLiteral("rcpno")} : QStringList{dateField});
    clearNumbers(m_db, table, rows.rownos);
    RowPatch patch(m_db, table, {QStringLiteral("pv_code"), QStringLiteral("mdate"), QStringLiteral("rid")});
    for (int i = 0; i < rows.size(); ++i) {
      const QDate date = rows.values[size_t(i)][0].toDate();
      // loan_rec uses "0". A receipt uses "0" if its rcpno begins with a digit and "1" otherwise,
      // an empty rcpno included. loan_cnd and loan_iss leave the kind empty, so their numbers are
      // one character shorter, as in "ABCD6703/00012".
      QString kind;
      if (table == QLatin1String("loan_rec"))
        kind = QStringLiteral("0");
      else if (receipts)
        kind = beginsWithDigit(rows.text(i, 1).trimmed()) ? QStringLiteral("0") : QStringLiteral("1");
      // The serial is the row's place in the whole table and does not restart with the month, so
      // two rows of the same date still get different numbers.
      patch.set(rows.rownos[size_t(i)], {m_office, date, recordNumber(m_office, kind, date, i + 1, table, dateField)});
    }
    patch.apply(m_progress);
  }
  // One commit covers all seven tables, so the contracts are not renumbered without the rows that
  // belong to them.
  use.commit();
}

// contractKeys() builds mindex from projcode, so the chain runs this step before that one.
void Conversion::projectCodes() {
  data::ExclusiveUse use(m_db, ContractTables);
  for (const QString& table : ContractTables)
    setProjectCodes(m_db, QStringLiteral("projects"), table);
  use.commit();
}

// Derives prentno from the office code and rentno, and mindex from the office code, project code
// and rentno. All three are read from the row itself, so officeCodesAndRecordNumbers() and
// projectCodes() have to run first; a key made earlier would be built from old or empty codes.
void Conversion::contractKeys() {
  data::ExclusiveUse use(m_db, ContractTables);
  for (const QString& table : ContractTables) {
    const TableRows rows = readRows(m_db, table,
                                    {QStringLiteral("pv_code"), QStringLiteral("projcode"), QStringLiteral("rentno"),
                                     QStringLiteral("prentno"), QStringLiteral("mindex")});
    RowPatch patch(m_db, table, {QStringLiteral("prentno"), QStringLiteral("mindex")});
    for (int i = 0; i < rows.size(); ++i) {
      const QVariantList& v = rows.values[size_t(i)];
      // v[3] and v[4] are the stored prentno and mindex. The new values, the old values and the
      // patch's field list must keep the same order.
      patch.setChanged(rows.rownos[size_t(i)],
                       {contracts::prefixedContractNumber(rows.text(i, 0), rows.text(i, 2)),
                        contracts::contractKey(rows.text(i, 0), rows.text(i, 1), rows.text(i, 2))},
                       {v[3], v[4]});
    }
    patch.apply(m_progress);
  }
  use.commit();
}

// Copies codes and rates from loan_rec into five child tables, then splits the amount of each
// condition into principal or interest. The split reads loan_cnd after the copying and touches
// other columns, so the two parts do not overwrite each other.
void Conversion::contractCodesInRows() {
  data::ExclusiveUse use(m_db, ContractTables);
  // The second name of a pair is the contract's field: rate_n takes the contract's rate and
  // rate_nc its rate_c. calendar() fills the same columns of loan_duc by the same rule.
  const QList<QPair<const char*, QList<FieldFromContract>>> children{
      {"loan_iss", {{"rate", "rate"}, {"rate_c", "rate_c"}, {"rate_n", "rate"}, {"code", "code"}}},
      {"loan_rcp",
       {{"code", "code"}, {"rate", "rate"}, {"rate_s", "rate"}, {"rate_c", "rate_c"}, {"rate_n", "rate"},
        {"rate_nc", "rate_c"}}},
      {"loan_due", {{"code", "code"}, {"rid", "rid"}, {"mdate", "mdate"}}},
      {"loan_dus",
       {{"code", "code"}, {"rid", "rid"}, {"mdate", "mdate"}, {"rate", "rate"}, {"rate_c", "rate_c"},
        {"rate_n", "rate"}, {"rate_nc", "rate_c"}}},
      {"loan_cnd",
       {{"code", "code"}, {"rate_c", "rate_c"}, {"rate_s", "rate"}, {"rate_n", "rate"}, {"rate_nc", "rate_c"}}},
  };
  for (const auto& [table, fields] : children)
    copyFromContracts(m_db, QLatin1String(table), fields);
  const TableRows conditions = readRows(m_db, QStringLiteral("loan_cnd"),
                                        {QStringLiteral("types"), QStringLiteral("amount"), QStringLiteral("mcapital"),
                                         QStringLiteral("minterest"), QStringLiteral("payment")});
  RowPatch spread(m_db, QStringLiteral("loan_cnd"),
                  {QStringLiteral("mcapital"), QStringLiteral("minterest"), QStringLiteral("payment")});
  for (int i = 0; i < conditions.size(); ++i) {
    const QString types = conditions.text(i, 0).trimmed();
    const QVariantList& v = conditions.values[size_t(i)];
    // "M" and "1" put the amount into mcapital, "2" and "N" into minterest, and payment takes it
    // in both cases. A row of type "2" with amount 500 ends with minterest 500 and payment 500,
    // while mcapital is written back as it was read.
    const bool principal = types == QLatin1String("M") || types == QLatin1String("1");
    const bool interest = types == QLatin1String("2") || types == QLatin1String("N");
    // Conditions of any other type get no patch entry and keep all three columns.
    if (!principal && !interest)
      continue;
    spread.set(conditions.rownos[size_t(i)], {principal ? v[1] : v[2], interest ? v[1] : v[3], v[1]});
  }
  spread.apply(m_progress);
  use.commit();
}

namespace {

// Numbers the rows of a table in the order of its date-ordered key, rebuilt
// first from the contract key and `dateField` (stored in mindex1 where the
// table has it); writes item and, with `itemKeys`, mindex_1. `alsoDate`
// copies the date field into `date` first (the twins' start date).
// `rowKeys` also writes rid_it from rid and the new item, and rate_s from
// rate (the calendar's), in the same pass over the rows.
void numberTable(data::Database& db, const common::Progress& progress, const QString& table, const QString& dateField,
                 bool itemKeys, bool alsoDate, bool rowKeys = false) {
  const data::TableSchema& schema = data::tableSchema(table);
  const bool storesKey = schema.field(QStringLiteral("mindex1")) != nullptr;
  // The positions are used below: 0 is mindex, 1 the date and, with `rowKeys`, 2 is rid and 3 is
  // rate.
  QStringList read{QStringLiteral("mindex"), dateField};
  if (rowKeys)
    read << QStringLiteral("rid") << QStringLiteral("rate");
  const TableRows rows = readRows(db, table, read);
  // Keys stay in reading order and the sort yields only a list of row indexes, so keys, items and
  // row numbers can all be looked up with the same i when the patch is filled.
  std::vector<QString> keys(size_t(rows.size()));
  for (int i = 0; i < rows.size(); ++i)
    keys[size_t(i)] = contracts::dateOrderedKey(rows.text(i, 0), rows.values[size_t(i)][1].toDate());
  const std::vector<int> order = orderBy(rows, [&keys](int r) { return keys[size_t(r)]; });
  const std::vector<qint64> items = itemsAlong(rows, order, 0, progress);
  // `fields` here and `values` in the loop below are built by the same conditions in the same
  // order. A column added to one needs its value at the same place in the other, or values land in
  // the wrong columns.
  QStringList fields{QStringLiteral("item")};
  if (storesKey)
    fields << QStringLiteral("mindex1");
  if (itemKeys)
    fields << QStringLiteral("mindex_1");
  if (alsoDate)
    fields << QStringLiteral("date");
  if (rowKeys)
    fields << QStringLiteral("rid_it") << QStringLiteral("rate_s");
  RowPatch patch(db, table, fields);
  for (int i = 0; i < rows.size(); ++i) {
    QVariantList values{items[size_t(i)]};
    if (storesKey)
      values << keys[size_t(i)];
    if (itemKeys)
      values << contracts::itemOrderedKey(rows.text(i, 0), items[size_t(i)]);
    if (alsoDate)
      values << rows.values[size_t(i)][1];
    // rid_it is made from the item assigned in this pass, not from the one stored before, so the
    // two columns agree once the patch is applied.
    if (rowKeys)
      values << contracts::rowKey(rows.text(i, 2), items[size_t(i)]) << rows.values[size_t(i)][3];
    patch.set(rows.rownos[size_t(i)], values);
  }
  patch.apply(progress);
}

} // namespace

// Numbers seven tables, each by its own date field; loan_rec is claimed with the others but not
// numbered. In the chain, loan_cnn and loan_duc are filled only after this step, by
// conditionTwins() and calendar(), which refuse a table that already has rows. The two calls for
// them therefore matter when the step runs on tables already filled.
void Conversion::itemNumbers() {
  data::ExclusiveUse use(m_db, ContractTables + QStringList{QStringLiteral("loan_cnn"), QStringLiteral("loan_duc")});
  numberTable(m_db, m_progress, QStringLiteral("loan_due"), QStringLiteral("duedate"), false, false);
  numberTable(m_db, m_progress, QStringLiteral("loan_dus"), QStringLiteral("duedate"), false, false);
  numberTable(m_db, m_progress, QStringLiteral("loan_iss"), QStringLiteral("loandate"), false, false);
  numberTable(m_db, m_progress, QStringLiteral("loan_rcp"), QStringLiteral("date"), true, false);
  numberTable(m_db, m_progress, QStringLiteral("loan_cnd"), QStringLiteral("startdate"), true, false);
  numberTable(m_db, m_progress, QStringLiteral("loan_cnn"), QStringLiteral("startdate"), true, true);
  numberTable(m_db, m_progress, QStringLiteral("loan_duc"), QStringLiteral("duedate"), true, false);
  use.commit();
}

// Builds loan_duc from two sources: year-end rows made from each contract in loan_rec, and one row
// for each instalment in loan_dus. It then refills v_dus with a copy of loan_dus ordered by
// duedate. Numbering is left to calendarItems() and the running totals to dueAmounts(), so both
// have to follow.
void Conversion::calendar() {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_duc"), QStringLiteral("v_dus")});
  refuseFilled(m_db, QStringLiteral("loan_duc"));
  // Both reads below begin with these nine fields, so mindex is at 2 in either one and the fields
  // peculiar to each begin at keyCount. Adding or moving a name here shifts the fixed index 2 used
  // further down.
  const QStringList keyFields{QStringLiteral("rid"),      QStringLiteral("mdate"),    QStringLiteral("mindex"),
                              QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("code"),
                              QStringLiteral("prentno"),  QStringLiteral("rentno"),   QStringLiteral("pv_code")};
  const TableRows contracts = readRows(m_db, QStringLiteral("loan_rec"),
                                       keyFields + QStringList{QStringLiteral("loandate"), QStringLiteral("rate"),
                                                               QStringLiteral("rate_c")});
  const TableRows schedule = readRows(m_db, QStringLiteral("loan_dus"),
                                      keyFields + QStringList{QStringLiteral("duedate"), QStringLiteral("payrec"),
                                                              QStringLiteral("rate"), QStringLiteral("rate_c"),
                                                              QStringLiteral("rid_it")});
  const int keyCount = int(keyFields.size());
  // The latest valid due date of each trimmed mindex. Instalments without a valid date are passed
  // over, so a contract may have no entry; value() then returns an invalid QDate, which the year
  // loop allows for.
  QHash<QString, QDate> lastDue;
  for (int i = 0; i < schedule.size(); ++i) {
    const QString key = schedule.text(i, 2).trimmed();
    const QDate due = schedule.values[size_t(i)][keyCount].toDate();
    if (due.isValid() && (!lastDue.contains(key) || due > lastDue.value(key)))
      lastDue.insert(key, due);
  }
  const data::TableSchema& duc = data::tableSchema(QStringLiteral("loan_duc"));
  // Column positions are looked up by name once, outside the loops that run for each row.
  const auto at = [&duc](const QString& field) { return duc.indexOf(field); };
  QList<int> keyColumns;
  for (const QString& f : keyFields)
    keyColumns << at(f);
  const int colDuedate = at(QStringLiteral("duedate"));
  const int colPayrec = at(QStringLiteral("payrec"));
  const int colRate = at(QStringLiteral("rate"));
  const int colRateC = at(QStringLiteral("rate_c"));
  const int colRateN = at(QStringLiteral("rate_n"));
  const int colRateNc = at(QStringLiteral("rate_nc"));
  const int colRcpno = at(QStringLiteral("rcpno"));
  const int colRidIt = at(QStringLiteral("rid_it"));
  const int colStu = at(QStringLiteral("stu"));
  std::vector<RowImage> rows;
  // Eight year-end rows per contract is only an estimate to save reallocations; the vector grows
  // by itself for longer loans.
  rows.reserve(size_t(schedule.size() + contracts.size() * 8));
  // Every row starts as a copy of one empty row, not from each field's own empty value.
  const RowImage blank(duc);
  const auto keys = [&](RowImage& row, const TableRows& from, int i) {
    for (int f = 0; f < keyCount; ++f)
      row.set(keyColumns[f], from.values[size_t(i)][f]);
  };
  for (int i : orderBy(contracts, [&](int r) { return contracts.text(r, 2).trimmed(); })) {
    const QVariantList& c = contracts.values[size_t(i)];
    // Without a loan date there is no year to start from, so the step stops and names the contract
    // by its mindex.
    const QDate first = contracts::fiscalYearEnd(c[keyCount].toDate());
    if (!first.isValid())
      throw DataError(DataError::Kind::BadValue,
                      QStringLiteral("สัญญา %1 ไม่มีวันที่จ่ายเงินกู้ สร้างงวดตามบัญชีไม่ได้").arg(trimmed(c[2])));
    QDate last = contracts::fiscalYearEnd(lastDue.value(trimmed(c[2])));
    // Covers a contract with no dated instalment and one whose last instalment falls in a fiscal
    // year before the loan's: both are treated as ending in their first year.
    if (!last.isValid() || last < first)
      last = first;
    // Runs one year past the last one. Year ends in 2020 for `first` and 2022 for `last` give four
    // rows, for 2020 to 2023; a contract with `last` equal to `first` still gets two.
    for (QDate year = first; year <= last.addYears(1); year = year.addYears(1)) {
      RowImage row = blank;
      keys(row, contracts, i);
      row.set(colRcpno, contracts::FiscalYearEndLabel);
      row.set(colDuedate, year);
      // The contract's rate goes to both rate and rate_n, and its rate_c to both rate_c and
      // rate_nc. rate_s is not set here; calendarItems() copies it from rate.
      row.set(colRate, c[keyCount + 1]);
      row.set(colRateC, c[keyCount + 2]);
      row.set(colRateN, c[keyCount + 1]);
      row.set(colRateNc, c[keyCount + 2]);
      // dueAmounts() recognises year-end rows by this mark and adds nothing for them, so the mark
      // has to differ from the one on instalments.
      row.set(colStu, contracts::FiscalYearEndKind);
      rows.push_back(std::move(row));
    }
  }
  // Instalments are added after all the year-end rows. The two sorts only settle the order in
  // which rows are appended; the numbering by date across both kinds comes from calendarItems().
  for (int i : orderBy(schedule, [&](int r) { return schedule.text(r, 2).trimmed(); })) {
    const QVariantList& s = schedule.values[size_t(i)];
    RowImage row = blank;
    keys(row, schedule, i);
    row.set(colRcpno, contracts::InstalmentLabel);
    // After the nine keys come duedate, payrec, rate, rate_c and rid_it, at keyCount to keyCount +
    // 4.
    row.set(colDuedate, s[keyCount]);
    row.set(colPayrec, s[keyCount + 1]);
    row.set(colRate, s[keyCount + 2]);
    row.set(colRateC, s[keyCount + 3]);
    row.set(colRateN, s[keyCount + 2]);
    row.set(colRateNc, s[keyCount + 3]);
    row.set(colStu, contracts::InstalmentKind);
    // Holds the key of the instalment in loan_dus until calendarItems() replaces it with one made
    // from the calendar's own item number.
    row.set(colRidIt, s[keyCount + 4]);
    rows.push_back(std::move(row));
  }
  appendImages(m_db, duc, rows, m_progress);
  // v_dus may still hold the copy made by an earlier run or by previewCalendar(). It is emptied
  // first so that the instalments do not stand in it twice.
  removeAllRows(m_db, {QStringLiteral("v_dus")});
  copyRows(m_db, QStringLiteral("loan_dus"), QStringLiteral("v_dus"), {}, QStringLiteral("duedate"));
  use.commit();
}

// Numbers year ends and instalments together by contract and due date, which is possible only once
// calendar() has added both. The last argument also fills rid_it and rate_s, so the table is
// passed over once.
void Conversion::calendarItems() {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_duc")});
  numberTable(m_db, m_progress, QStringLiteral("loan_duc"), QStringLiteral("duedate"), true, false, true);
  use.commit();
}

// Takes tps and tps_ from the conditn row whose cd_code equals the condition's types, and copies
// startdate into date. Without a matching code the row's own tps and tps_ are written back, but
// date is still set.
void Conversion::conditionActionCodes() {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_cnd")});
  const TableRows codes =
      readRows(m_db, QStringLiteral("conditn"), {QStringLiteral("cd_code"), QStringLiteral("tps"), QStringLiteral("tps_")});
  // Holds row indexes into `codes`, so both columns can be fetched from one lookup. If a code is
  // repeated, the row that comes last in the order below stands.
  QHash<QString, int> byCode;
  for (int i : orderBy(codes, [&](int r) { return codes.text(r, 0).trimmed(); }))
    byCode.insert(codes.text(i, 0).trimmed(), i);
  const TableRows rows = readRows(m_db, QStringLiteral("loan_cnd"),
                                  {QStringLiteral("types"), QStringLiteral("tps"), QStringLiteral("tps_"),
                                   QStringLiteral("startdate")});
  RowPatch patch(m_db, QStringLiteral("loan_cnd"), {QStringLiteral("tps"), QStringLiteral("tps_"), QStringLiteral("date")});
  for (int i = 0; i < rows.size(); ++i) {
    const QVariantList& v = rows.values[size_t(i)];
    const auto found = byCode.constFind(rows.text(i, 0).trimmed());
    if (found == byCode.cend())
      patch.set(rows.rownos[size_t(i)], {v[1], v[2], v[3]});
    else
      patch.set(rows.rownos[size_t(i)], {codes.values[size_t(*found)][1], codes.values[size_t(*found)][2], v[3]});
  }
  patch.apply(m_progress);
  use.commit();
}

// The chain runs this after conditionActionCodes(), so the twins are made from conditions whose
// codes and dates are already in place. appendConditionTwins() opens no transaction and relies on
// the one taken here; loan_cnd is only read, so it is not claimed.
void Conversion::conditionTwins() {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_cnn")});
  refuseFilled(m_db, QStringLiteral("loan_cnn"));
  appendConditionTwins(m_db);
  use.commit();
}

// Writes into dueamount the running total of payrec within each contract. The calendar is ordered
// by mindex1, so its numbering must have been done first. loan_due and loan_dus are ordered by
// mindex alone, so within a contract the sum follows the order in which orderBy() leaves equal
// keys.
void Conversion::dueAmounts() {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_due"), QStringLiteral("loan_dus"), QStringLiteral("loan_duc")});
  for (const QString& table : {QStringLiteral("loan_due"), QStringLiteral("loan_dus"), QStringLiteral("loan_duc")}) {
    const bool calendar = table == QLatin1String("loan_duc");
    const TableRows rows = readRows(m_db, table,
                                    calendar ? QStringList{QStringLiteral("mindex"), QStringLiteral("payrec"),
                                                           QStringLiteral("mindex1"), QStringLiteral("stu")}
                                             : QStringList{QStringLiteral("mindex"), QStringLiteral("payrec")});
    const std::vector<int> order = orderBy(rows, [&](int r) {
      return calendar ? rows.text(r, 2).trimmed() : rows.text(r, 0).trimmed();
    });
    // Filled in sorted order but indexed by reading position, so the patch below can pair each
    // total with its row number.
    std::vector<Decimal> totals(size_t(rows.size()));
    Decimal total;
    QString previous;
    for (size_t n = 0; n < order.size(); ++n) {
      const int i = order[n];
      const QString key = rows.text(i, 0).trimmed();
      // A year-end row stands for a date and not for a payment. Counted as zero, it shows the
      // total reached by that date.
      const bool yearRow = calendar && rows.text(i, 3).trimmed() == contracts::FiscalYearEndKind;
      const Decimal payrec = yearRow ? Decimal() : rows.values[size_t(i)][1].value<Decimal>();
      // Starts again when mindex changes. Instalments of 100, 100 and 50 with a year end after the
      // second give 100, 200, 200 and 250. The test for n == 0 starts the first row even when its
      // key is empty and so equals the initial `previous`.
      total = (n == 0 || key != previous) ? payrec : total + payrec;
      previous = key;
      totals[size_t(i)] = total;
    }
    RowPatch patch(m_db, table, {QStringLiteral("dueamount")});
    for (int i = 0; i < rows.size(); ++i)
      patch.set(rows.rownos[size_t(i)], {decimalValue(totals[size_t(i)])});
    patch.apply(m_progress);
  }
  use.commit();
}

// Computes rid_it in SQL from the stored rid and item, so both must be final by now: loan_due and
// loan_dus, for example, get their rid in contractCodesInRows() and their item in itemNumbers(). A
// rid of "ABCD6703/00012" with item 7 gives "ABCD6703/0001207", and with item 12
// "ABCD6703/0001212".
void Conversion::rowKeys() {
  const QStringList tables{QStringLiteral("loan_due"), QStringLiteral("loan_dus"), QStringLiteral("loan_duc"),
                           QStringLiteral("loan_iss"), QStringLiteral("loan_cnn")};
  data::ExclusiveUse use(m_db, tables);
  for (const QString& table : tables)
    setComputedText(m_db, table, QStringLiteral("rid_it"), RowKeySql);
  use.commit();
}

// Finds the contract of each loan_set row by project name and contract number, and copies the
// contract's rid, mdate, mindex, projcode and pv_code into it. Rows without a match keep what they
// have. The parameter hides the trimmed() function of this file, so inside this method text is
// trimmed through QString's own member.
void Conversion::openingBalanceKeys(bool trimmed) {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_set")});
  const data::TableSchema& rec = data::tableSchema(QStringLiteral("loan_rec"));
  // Widths are taken from loan_rec and applied to the values of both tables, so equal texts give
  // equal keys whichever table they come from.
  const int nameWidth = rec.field(QStringLiteral("projname"))->width;
  const int numberWidth = rec.field(QStringLiteral("rentno"))->width;
  // Padding keeps the border between the two parts. Name "AB" with number "1" and name "A" with
  // number "B1" both become "AB1" when trimmed, but stay apart when the name is filled to its
  // width. leftJustified() does not cut text that is longer than the width.
  const auto key = [&](const QString& name, const QString& number) {
    // At full width a name and a number are compared each on its own; the
    // hand button joins them without their blanks.
    return trimmed ? name.trimmed() + number.trimmed()
                   : name.leftJustified(nameWidth, QLatin1Char(' ')) + number.leftJustified(numberWidth, QLatin1Char(' '));
  };
  const TableRows contracts = readRows(m_db, QStringLiteral("loan_rec"),
                                       {QStringLiteral("projname"), QStringLiteral("rentno"), QStringLiteral("rid"),
                                        QStringLiteral("mdate"), QStringLiteral("mindex"), QStringLiteral("projcode"),
                                        QStringLiteral("pv_code")});
  QHash<QString, int> byKey;
  // Contracts that share a key replace one another here, and the last one in this order supplies
  // the values.
  for (int i : orderBy(contracts, [&](int r) { return key(contracts.text(r, 0), contracts.text(r, 1)); }))
    byKey.insert(key(contracts.text(i, 0), contracts.text(i, 1)), i);
  const TableRows balances = readRows(m_db, QStringLiteral("loan_set"), {QStringLiteral("projname"), QStringLiteral("rentno")});
  RowPatch patch(m_db, QStringLiteral("loan_set"),
                 {QStringLiteral("rid"), QStringLiteral("mdate"), QStringLiteral("mindex"), QStringLiteral("projcode"),
                  QStringLiteral("pv_code")});
  for (int i = 0; i < balances.size(); ++i) {
    const auto found = byKey.constFind(key(balances.text(i, 0), balances.text(i, 1)));
    if (found == byKey.cend())
      continue;
    const QVariantList& c = contracts.values[size_t(*found)];
    // c[2] to c[6] match the patch's five fields in order; c[0] and c[1] served only to find the
    // contract.
    patch.set(balances.rownos[size_t(i)], {c[2], c[3], c[4], c[5], c[6]});
  }
  patch.apply(m_progress);
  use.commit();
}

// calculationDates() only appends, so this is the step that clears the rows of earlier
// calculations before a new set is made.
void Conversion::emptyCalculationDates() {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_date")});
  removeAllRows(m_db, {QStringLiteral("loan_date")});
  use.commit();
}

// Appends one loan_date row for each contract, stamped with a date, the kind and a label. Kind 7
// keeps the date it is given; kinds 8 and 9 move it to the end of its month, so 10 February 2024
// becomes 29 February 2024.
void Conversion::calculationDates(int kind, const QDate& calculationDate) {
  // The range check also protects labels[kind - 7], which has entries only for 7, 8 and 9. An
  // invalid date would leave no month end to compute.
  if (kind < 7 || kind > 9 || !calculationDate.isValid())
    throw DataError(DataError::Kind::BadValue, QStringLiteral("วันที่คำนวณไม่ถูกต้อง"));
  static const QStringList labels{QStringLiteral("วันที่คำนวณ"), QStringLiteral("ประมวลผลสิ้นเดือน"),
                                  QStringLiteral("ประมวลผลสิ้นงวด")};
  const QDate monthEnd(calculationDate.year(), calculationDate.month(), calculationDate.daysInMonth());
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_date")});
  // Marks where the new rows begin. With 40 rows already present the patch starts at index 40 and
  // leaves the older ones alone, which relies on readRows() returning the appended rows last.
  const qint64 before = data::Table(m_db, QStringLiteral("loan_date")).count();
  copyRows(m_db, QStringLiteral("loan_rec"), QStringLiteral("loan_date"),
           {{QStringLiteral("date"), kind == 7 ? calculationDate : monthEnd},
            {QStringLiteral("tps"), qint64(kind)},
            {QStringLiteral("rcpno"), labels[kind - 7]}});
  // rate_s and rate_n follow the contract's interest rate in the rows just added.
  const TableRows rows = readRows(m_db, QStringLiteral("loan_date"), {QStringLiteral("rate")});
  RowPatch patch(m_db, QStringLiteral("loan_date"), {QStringLiteral("rate_s"), QStringLiteral("rate_n")});
  for (int i = int(before); i < rows.size(); ++i)
    patch.set(rows.rownos[size_t(i)], {rows.values[size_t(i)][0], rows.values[size_t(i)][0]});
  patch.apply(m_progress);
  use.commit();
}

// Gives a number to each distinct, non-empty farmer value found in loan_rec. A member already in
// loan_cus gets a new rid, mdate and pv_code and keeps its other fields; for an unknown one a
// whole row is built from the contract. Members without a contract are not touched.
void Conversion::membersByNationalId(const QString& provinceName) {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_cus")});
  const QStringList copied{QStringLiteral("sex"),   QStringLiteral("firstname"), QStringLiteral("lastname"),
                           QStringLiteral("farmer"), QStringLiteral("address"),  QStringLiteral("no"),
                           QStringLiteral("moo"),   QStringLiteral("tbone"),     QStringLiteral("aphur"),
                           QStringLiteral("jwat")};
  // Each pair names the member's field first and the contract's field second.
  const QList<QPair<QString, QString>> land{
      {QStringLiteral("lmoo1"), QStringLiteral("lmoo")},       {QStringLiteral("ltbone1"), QStringLiteral("ltbone")},
      {QStringLiteral("lamphur1"), QStringLiteral("lamphur")}, {QStringLiteral("ltype1"), QStringLiteral("ltype")},
      {QStringLiteral("titleno1"), QStringLiteral("titleno")}, {QStringLiteral("group1"), QStringLiteral("group")},
      {QStringLiteral("plang1"), QStringLiteral("plang")},     {QStringLiteral("rai1"), QStringLiteral("rai")},
      {QStringLiteral("ngan1"), QStringLiteral("ngan")},       {QStringLiteral("wa1"), QStringLiteral("wa")}};
  // Sets the positions used when a row is built: 0 to 2 are these three, 3 to 12 the copied fields
  // and 13 to 22 the land fields. farmer is read twice, once as the key and once as a field to
  // copy.
  QStringList fields{QStringLiteral("farmer"), QStringLiteral("mdate"), QStringLiteral("pv_code")};
  fields += copied;
  for (const auto& [member, contract] : land)
    fields << contract;
  const TableRows contracts = readRows(m_db, QStringLiteral("loan_rec"), fields);
  QMap<QString, int> byId; // ordered by ID; the last contract read stands
  for (int i = 0; i < contracts.size(); ++i)
    if (!contracts.text(i, 0).trimmed().isEmpty())
      byId.insert(contracts.text(i, 0).trimmed(), i);
  const TableRows members = readRows(m_db, QStringLiteral("loan_cus"), {QStringLiteral("farmer")});
  QHash<QString, qint64> memberRow;
  // Goes backwards because insert() replaces: when several members have the same ID, the first of
  // them in the table is the one that remains and gets the number.
  for (int i = members.size() - 1; i >= 0; --i)
    memberRow.insert(members.text(i, 0).trimmed(), members.rownos[size_t(i)]);
  RowPatch patch(m_db, QStringLiteral("loan_cus"), {QStringLiteral("rid"), QStringLiteral("mdate"), QStringLiteral("pv_code")});
  const data::TableSchema& cus = data::tableSchema(QStringLiteral("loan_cus"));
  std::vector<RowImage> added;
  QHash<qint64, QString> numbers;
  QStringList addedNumbers;
  int counter = 0;
  for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
    const QVariantList& c = contracts.values[size_t(it.value())];
    // Uses the contract's pv_code instead of m_office. The counter rises for existing and new
    // members alike in ID order, so the second ID of "ABCD" gets "ABCD00\00002" whether or not it
    // is already a member.
    const QString rid = trimmed(c[2]) + QStringLiteral("00\\") + serial(++counter, QStringLiteral("loan_cus"));
    m_progress.counter(counter, it.value() + 1, contracts.size());
    const auto found = memberRow.constFind(it.key());
    if (found != memberRow.cend()) {
      // The patch holds what will be written; `numbers` keeps the same rid by row, so the whole
      // plan can be checked before anything changes.
      patch.set(*found, {rid, c[1], c[2]});
      numbers.insert(*found, rid);
      continue;
    }
    addedNumbers << rid;
    RowImage row(cus);
    row.set(QStringLiteral("rid"), rid);
    row.set(QStringLiteral("mdate"), c[1]);
    row.set(QStringLiteral("pv_code"), c[2]);
    for (int f = 0; f < copied.size(); ++f)
      row.set(copied[f], c[3 + f]);
    for (int f = 0; f < land.size(); ++f)
      row.set(land[f].first, c[3 + int(copied.size()) + f]);
    // The one land field here that is not read from the contract; the caller supplies the province
    // name.
    row.set(QStringLiteral("ljwat1"), provinceName);
    added.push_back(std::move(row));
  }
  m_progress.counter(counter, contracts.size(), contracts.size());
  // The order matters. The planned numbers are checked before anything is written, then the old
  // numbers of the rows to be renumbered are cleared so they cannot collide with new ones, and
  // only then are the patch and the added rows written.
  refuseSharedNumbers(m_db, numbers, addedNumbers);
  clearNumbers(m_db, QStringLiteral("loan_cus"), std::vector<qint64>(numbers.keyBegin(), numbers.keyEnd()));
  patch.apply(m_progress);
  appendImages(m_db, cus, added, m_progress);
  use.commit();
}

// Renumbers members by matching their rentno to the contracts, taken in order of contract number.
// Unlike membersByNationalId() it adds no rows, and members whose number matches no contract keep
// their rid.
void Conversion::memberNumbersByContract() {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_cus")});
  const TableRows contracts = readRows(m_db, QStringLiteral("loan_rec"),
                                       {QStringLiteral("rentno"), QStringLiteral("mdate"), QStringLiteral("pv_code")});
  const TableRows members = readRows(m_db, QStringLiteral("loan_cus"), {QStringLiteral("rentno")});
  // Several members may carry the same contract number, so every row is kept and not just the
  // last.
  QMultiHash<QString, qint64> byNumber;
  for (int i = 0; i < members.size(); ++i)
    byNumber.insert(members.text(i, 0).trimmed(), members.rownos[size_t(i)]);
  RowPatch patch(m_db, QStringLiteral("loan_cus"), {QStringLiteral("rid"), QStringLiteral("mdate"), QStringLiteral("pv_code")});
  QHash<qint64, QString> numbers;
  int counter = 0;
  for (int i : orderBy(contracts, [&](int r) { return contracts.text(r, 0).trimmed(); })) {
    m_progress.counter(++counter, i + 1, contracts.size());
    const QString number = contracts.text(i, 0).trimmed();
    // The counter has already risen, so a contract without a number uses up a serial: after two
    // blank ones the next contract gets 00003.
    if (number.isEmpty())
      continue;
    const QVariantList& c = contracts.values[size_t(i)];
    const QString rid = trimmed(c[2]) + QStringLiteral("00\\") + serial(counter, QStringLiteral("loan_cus"));
    // Entries with equal keys stand side by side in a QMultiHash, so the loop has to stop at the
    // first other key as well as at the end. Every member of the contract is given the same rid.
    for (auto it = byNumber.constFind(number); it != byNumber.cend() && it.key() == number; ++it) {
      patch.set(it.value(), {rid, c[1], c[2]});
      numbers.insert(it.value(), rid);
    }
  }
  m_progress.counter(counter, contracts.size(), contracts.size());
  refuseSharedNumbers(m_db, numbers, {});
  clearNumbers(m_db, QStringLiteral("loan_cus"), std::vector<qint64>(numbers.keyBegin(), numbers.keyEnd()));
  patch.apply(m_progress);
  use.commit();
}

namespace {

// The opening text of rcpno that marks an adjustment of each kind. Any kind other than CourtOrder
// gets the second one.
QString adjustmentPrefix(Conversion::Adjustment kind) {
  return kind == Conversion::Adjustment::CourtOrder ? QStringLiteral("ปน.ศาล") : QStringLiteral("ปน.Zov");
}

// One adjustment as read from loan_rcp. pay and interest keep their stored signs; the callers take
// the absolute values.
struct Document {
  QString mindex;
  QDate date;
  QString rcpno;
  Decimal pay;
  Decimal interest;
};

// Selects the adjustments for both adjustmentDocuments() and openingBalances(), so the list that
// is shown and the balances that are written follow the same rule.
QList<Document> documents(data::Database& db, Conversion::Adjustment kind) {
  const QString prefix = adjustmentPrefix(kind);
  const TableRows rows = readRows(db, QStringLiteral("loan_rcp"),
                                  {QStringLiteral("rcpno"), QStringLiteral("pay"), QStringLiteral("mindex"),
                                   QStringLiteral("date"), QStringLiteral("int")});
  QList<Document> found;
  for (int i = 0; i < rows.size(); ++i) {
    const QVariantList& v = rows.values[size_t(i)];
    // A receipt needs both the prefix and a negative pay. One with zero or positive pay is passed
    // over, whatever its interest.
    if (rows.text(i, 0).trimmed().startsWith(prefix) && v[1].value<Decimal>().sign() < 0)
      found << Document{rows.text(i, 2).trimmed(), v[3].toDate(), rows.text(i, 0).trimmed(), v[1].value<Decimal>(),
                        v[4].value<Decimal>()};
  }
  // Undated documents come first, then the rest by date, and the stable sort keeps table order
  // among equals. openingBalances() works through this order, so a later document of a contract is
  // set after an earlier one.
  std::stable_sort(found.begin(), found.end(), [](const Document& a, const Document& b) {
    if (a.date.isValid() != b.date.isValid())
      return !a.date.isValid();
    return a.date < b.date;
  });
  return found;
}

} // namespace

// Only reads, so it takes no ExclusiveUse. The last two columns show what openingBalances() would
// store: a pay of -1500 appears as capital 1500.
data::ResultTable Conversion::adjustmentDocuments(Adjustment kind) {
  data::ResultTable table;
  table.columns = {QStringLiteral("mindex"), QStringLiteral("date"), QStringLiteral("rcpno"), QStringLiteral("pay"),
                   QStringLiteral("int"), QStringLiteral("capital"), QStringLiteral("interest")};
  for (const Document& d : documents(m_db, kind))
    table.rows << QVariantList{d.mindex, d.date, d.rcpno, d.pay.toString(), d.interest.toString(),
                               d.pay.abs().toString(), d.interest.abs().toString()};
  return table;
}

// Writes the absolute pay and interest of each document into the contract with the same mindex,
// with stu 1 for a court order and 2 otherwise. A court order also fills bcapital1 and binterest1.
// Contracts without a document are left alone.
void Conversion::openingBalances(Adjustment kind) {
  data::ExclusiveUse use(m_db, {QStringLiteral("loan_rec")});
  const bool court = kind == Adjustment::CourtOrder;
  const TableRows contracts = readRows(m_db, QStringLiteral("loan_rec"), {QStringLiteral("mindex")});
  QMultiHash<QString, qint64> byKey;
  for (int i = 0; i < contracts.size(); ++i)
    byKey.insert(contracts.text(i, 0).trimmed(), contracts.rownos[size_t(i)]);
  QStringList fields{QStringLiteral("bcapital"), QStringLiteral("binterest"), QStringLiteral("stu")};
  if (court)
    fields << QStringLiteral("bcapital1") << QStringLiteral("binterest1");
  RowPatch patch(m_db, QStringLiteral("loan_rec"), fields);
  for (const Document& d : documents(m_db, kind)) {
    // Follows the order of `fields`, with the two court columns added last under the same
    // condition.
    QVariantList values{decimalValue(d.pay.abs()), decimalValue(d.interest.abs()), qint64(court ? 1 : 2)};
    if (court)
      values << decimalValue(d.pay.abs()) << decimalValue(d.interest.abs());
    // Each loan_rec row with this mindex gets the values; a document whose mindex matches none
    // changes nothing.
    for (auto it = byKey.constFind(d.mindex); it != byKey.cend() && it.key() == d.mindex; ++it)
      patch.set(it.value(), values);
  }
  patch.apply(m_progress);
  use.commit();
}

// Returns two tables for display but also refills v_dus from loan_dus, which is why it takes an
// ExclusiveUse and commits. loan_duc itself is neither read nor changed.
Conversion::CalendarPreview Conversion::previewCalendar() {
  data::ExclusiveUse use(m_db, {QStringLiteral("v_dus")});
  const TableRows contracts = readRows(m_db, QStringLiteral("loan_rec"),
                                       {QStringLiteral("mindex"), QStringLiteral("rentno"), QStringLiteral("projname"),
                                        QStringLiteral("loandate"), QStringLiteral("rate"), QStringLiteral("rate_c")});
  const TableRows schedule = readRows(m_db, QStringLiteral("loan_dus"), {QStringLiteral("mindex"), QStringLiteral("duedate")});
  // Collected by the same rule as in calendar(): only valid dates count, and the latest one
  // stands.
  QHash<QString, QDate> lastDue;
  for (int i = 0; i < schedule.size(); ++i) {
    const QString key = schedule.text(i, 0).trimmed();
    const QDate due = schedule.values[size_t(i)][1].toDate();
    if (due.isValid() && (!lastDue.contains(key) || due > lastDue.value(key)))
      lastDue.insert(key, due);
  }
  CalendarPreview preview;
  preview.contracts.columns = {QStringLiteral("mindex"), QStringLiteral("rentno"), QStringLiteral("projname"),
                               QStringLiteral("rcpno"),  QStringLiteral("payrec"), QStringLiteral("year")};
  preview.years.columns = {QStringLiteral("mindex"), QStringLiteral("rentno"), QStringLiteral("first_year"),
                           QStringLiteral("last_year")};
  for (int i = 0; i < contracts.size(); ++i) {
    const int first = common::byear(contracts.values[size_t(i)][3].toDate());
    preview.contracts.rows << QVariantList{contracts.text(i, 0), contracts.text(i, 1), contracts.text(i, 2),
                                           contracts::FiscalYearEndLabel, QStringLiteral("0"), first};
  }
  // This table follows the contract numbers, while the one above keeps the reading order, so rows
  // at the same position need not belong to the same contract.
  for (int i : orderBy(contracts, [&](int r) { return contracts.text(r, 1).trimmed(); })) {
    const int first = common::byear(contracts.values[size_t(i)][3].toDate());
    const QString key = contracts.text(i, 0).trimmed();
    // A contract without a dated instalment ends in its first year. Unlike calendar(), no further
    // year is added, and a last year earlier than the first is shown as it stands.
    const int last = lastDue.contains(key) ? common::byear(lastDue.value(key)) : first;
    preview.years.rows << QVariantList{contracts.text(i, 0), contracts.text(i, 1), first, last};
  }
  removeAllRows(m_db, {QStringLiteral("v_dus")});
  copyRows(m_db, QStringLiteral("loan_dus"), QStringLiteral("v_dus"), {}, QStringLiteral("duedate"));
  use.commit();
  return preview;
}

// Ordered by _rowno, so the list follows the rows' own numbering and not the contract number.
data::ResultTable Conversion::contractNumbers() {
  return data::query(m_db, QStringLiteral("SELECT projname, rentno FROM loan_rec ORDER BY _rowno"));
}

// Each entry finds its input ready: codes before keys, keys before the calendar, and the calendar
// before its numbering and the totals. The list is built on the first call and lives until the
// program ends, so the reference may be kept. The lambdas capture nothing and receive the
// Conversion as an argument, so one list serves any office.
const QList<ChainStep>& chainSteps() {
  static const QList<ChainStep> steps{
      {QStringLiteral("cmd_projItms1"), QStringLiteral("โอนข้อมูล จังหวัด เข้าprojitms"),
       [](Conversion& c) { c.officeFieldsOfProjects(); }},
      {QStringLiteral("cmd_projItms2"), QStringLiteral("โอนข้อมูลชื่อโครงการ เข้าprojitms"),
       [](Conversion& c) { c.projectNames(); }},
      {QStringLiteral("cmdProv"), QStringLiteral("ประมวลผลใส่รหัสจังหวัด"),
       [](Conversion& c) { c.officeCodesAndRecordNumbers(); }},
      {QStringLiteral("cmdProj"), QStringLiteral("ประมวลผลใส่รหัสโครงการ"), [](Conversion& c) { c.projectCodes(); }},
      {QStringLiteral("cmdIndex"), QStringLiteral("ประมวลผลใส่ mindex"), [](Conversion& c) { c.contractKeys(); }},
      {QStringLiteral("cmdRec"), QStringLiteral("ประมวลผลใส่รหัส REC > due  ,  dus ,  cnd , iss , rcp"),
       [](Conversion& c) { c.contractCodesInRows(); }},
      {QStringLiteral("cmdItem"), QStringLiteral("ประมวลผลใส่รหัส REC > item"), [](Conversion& c) { c.itemNumbers(); }},
      {QStringLiteral("cmdTr0"), QStringLiteral("เริ่มระบบ โอนข้อมูล DUS,REC  >  duc"),
       [](Conversion& c) { c.calendar(); }},
      {QStringLiteral("cmdTr1"), QStringLiteral("ประมวลผลใส่รหัส REC >item ( DUC )"),
       [](Conversion& c) { c.calendarItems(); }},
      {QStringLiteral("cmdCnd"), QStringLiteral("ใส่ รหัส condition > CND"),
       [](Conversion& c) { c.conditionActionCodes(); }},
      {QStringLiteral("cmdCnn"), QStringLiteral("โอนข้อมูล CND  >  cnn"), [](Conversion& c) { c.conditionTwins(); }},
      {QStringLiteral("cmdDueamount"), QStringLiteral("ประมวลผลใส่รหัส  > dueamount"),
       [](Conversion& c) { c.dueAmounts(); }},
      {QStringLiteral("cmdRid_it"), QStringLiteral("ประมวลผลใส่รหัส  > rid_it"), [](Conversion& c) { c.rowKeys(); }},
      {QStringLiteral("cmdRec_set"), QStringLiteral("ใส่รหัส rec > set"),
       [](Conversion& c) { c.openingBalanceKeys(); }},
  };
  return steps;
}

} // namespace exchange
