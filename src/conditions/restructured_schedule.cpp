/*
 * Builds new rows for a contract's schedule and calendar, and saves a new condition together with
 * them. newScheduleRow and newCalendarRow look the contract up in the given buffers through
 * contractRows, take the keys over with copiedKeys and return a detached row; appending it is left
 * to the caller. saveNewCondition then appends the condition itself and stores the three buffers
 * in one save. Item numbers come from the rows a buffer holds at that moment, so a returned row
 * has to be appended before the next one is built, or both get the same item.
 */
#include "conditions/restructured_schedule.h"

#include "conditions/condition_store.h"
#include "contracts/keys.h"
#include "data/schema.h"
#include "data/table.h"

namespace conditions {

namespace {

const QString Conditions = QStringLiteral("loan_cnd");

// The condition fields the screens type or take over; every other field of the new row stays empty.
const QStringList& typedFields() {
  // A field that is not listed here is not taken from the screen's record, even when the screen
  // filled it; saveNewCondition sets a few others itself.
  static const QStringList fields{
      QStringLiteral("rid"),     QStringLiteral("mdate"),     QStringLiteral("rentno"),  QStringLiteral("mindex"),
      QStringLiteral("cmdno"),   QStringLiteral("cmddate"),   QStringLiteral("startdate"), QStringLiteral("enddate"),
      QStringLiteral("types"),   QStringLiteral("tps"),       QStringLiteral("tps_"),    QStringLiteral("rate"),
      QStringLiteral("amount"),  QStringLiteral("mcapital"),  QStringLiteral("minterest"), QStringLiteral("mcharge"),
      QStringLiteral("pv_code")};
  return fields;
}

// Trims the clerk's key and number only; the stored side is compared as text() gives it.
bool ofContract(const data::Record& r, const HandRow& row) {
  return r.text(QStringLiteral("mindex")) == row.mindex.trimmed() && r.text(QStringLiteral("rentno")) == row.rentno.trimmed();
}

// The contract's visible rows of `buffer`: the first of them and the highest item.
struct ContractRows {
  int first = -1;
  int highest = -1; // the row of the highest item
  qint64 highestItem = 0;
};

ContractRows contractRows(const data::TableBuffer& buffer, const HandRow& row) {
  ContractRows found;
  // A blank key or number finds nothing, so it cannot match stored rows whose own key and number
  // are blank.
  if (row.mindex.trimmed().isEmpty() || row.rentno.trimmed().isEmpty())
    return found;
  for (int i = 0; i < buffer.size(); ++i) {
    if (buffer.isDeleted(i) || !ofContract(buffer.row(i), row))
      continue;
    if (found.first < 0)
      found.first = i;
    const qint64 item = buffer.row(i).integer(QStringLiteral("item"));
    // The first match is taken whatever its item, so a contract whose items are all 0 or lower
    // still gets a highest row. Of two rows with the same item the earlier one stays.
    if (found.highest < 0 || item > found.highestItem) {
      found.highest = i;
      found.highestItem = item;
    }
  }
  return found;
}

// Starts from an empty record of `table` and copies the nine key fields alone; amounts, rates and
// other values of `from` do not carry over.
data::Record copiedKeys(const QString& table, const data::Record& from, qint64 item, const HandRow& row) {
  data::Record r(data::tableSchema(table));
  for (const char* f : {"rid", "mdate", "pv_code", "mindex", "prentno", "rentno", "projcode", "projname", "code"})
    r.setValue(QString::fromLatin1(f), from.value(QString::fromLatin1(f)));
  r.setValue(QStringLiteral("item"), item);
  r.setValue(QStringLiteral("rid_it"), contracts::rowKey(from.text(QStringLiteral("rid")), item));
  r.setValue(QStringLiteral("duedate"), row.due);
  r.setValue(QStringLiteral("payrec"), QVariant::fromValue(row.amount));
  r.setValue(QStringLiteral("date_e"), QDateTime(row.today, QTime(0, 0)));
  return r;
}

} // namespace

QDate fiscalYearEnd(const QDate& due) {
  if (!due.isValid())
    return {};
  // A due date of 30 September 2024 gives 30 September 2024, one of 1 October 2024 gives 30
  // September 2025.
  return QDate(due.month() >= 10 ? due.year() + 1 : due.year(), 9, 30);
}

std::optional<data::Record> newScheduleRow(const data::TableBuffer& schedule, const HandRow& row) {
  const ContractRows rows = contractRows(schedule, row);
  if (rows.first < 0)
    return std::nullopt;
  // Gaps are not filled: with visible items 1, 2 and 4 the new row gets item 5.
  return copiedKeys(QStringLiteral("loan_dus"), schedule.row(rows.first), rows.highestItem + 1, row);
}

std::optional<data::Record> newCalendarRow(const data::TableBuffer& schedule, const data::TableBuffer& calendar,
                                           CalendarRow kind, const HandRow& row) {
  // The keys come from the schedule even for a calendar row, so a contract with no calendar rows
  // yet can still get its first one.
  const ContractRows keys = contractRows(schedule, row);
  if (keys.first < 0)
    return std::nullopt;
  const ContractRows existing = contractRows(calendar, row);
  // highestItem stays 0 when the contract has no calendar row, which makes the first item 1.
  const qint64 item = existing.highestItem + 1;
  data::Record r = copiedKeys(QStringLiteral("loan_duc"), schedule.row(keys.first), item, row);
  const bool instalment = kind == CalendarRow::Instalment;
  const QDate date = instalment ? row.due : fiscalYearEnd(row.due);
  // Replaces the due date copiedKeys stored. For a year-end row due on 15 November 2024 this puts
  // 30 September 2025 there, and mindex1 below is built from the same date.
  r.setValue(QStringLiteral("duedate"), date);
  r.setValue(QStringLiteral("rcpno"), instalment ? QStringLiteral("งวดชำระเงิน") : QStringLiteral("งวดตามบัญชี"));
  r.setValue(QStringLiteral("stu"), instalment ? QStringLiteral("7") : QStringLiteral("8"));
  const QString key = r.text(QStringLiteral("mindex"));
  r.setValue(QStringLiteral("mindex1"), contracts::dateOrderedKey(key, date));
  r.setValue(QStringLiteral("mindex_1"), contracts::itemOrderedKey(key, item));
  const QStringList rates{QStringLiteral("rate_s"), QStringLiteral("rate"), QStringLiteral("rate_n"),
                          QStringLiteral("rate_c"), QStringLiteral("rate_nc")};
  if (existing.highest >= 0) {
    for (const QString& f : rates)
      r.setValue(f, calendar.row(existing.highest).value(f));
  } else {
    // Depends on the order of `rates`: positions 0 to 2 (rate_s, rate, rate_n) take the interest
    // rate, positions 3 and 4 (rate_c, rate_nc) the penalty rate.
    for (int i = 0; i < rates.size(); ++i)
      r.setValue(rates[i], QVariant::fromValue(i < 3 ? row.rate : row.rateC));
  }
  return r;
}

void saveNewCondition(data::Database& db, data::TableBuffer& conditions, data::TableBuffer& schedule,
                      data::TableBuffer& calendar, const NewCondition& condition, const data::ConflictResolver& ask) {
  const data::Record& typed = condition.values;
  const QString rid = typed.text(QStringLiteral("rid"));
  const QString mindex = typed.text(QStringLiteral("mindex"));
  const QString rentno = typed.text(QStringLiteral("rentno"));
  const QString office = condition.office.trimmed();
  // Holds its own copies of the key, number and office, because it runs once here and again from
  // the check during the save.
  const auto contractOf = [&db, mindex, rentno, office] {
    return data::Table(db, QStringLiteral("loan_rec"))
        .first(QStringLiteral("mindex = ? AND rentno = ? AND pv_code = ?"), {mindex, rentno, office});
  };
  const data::LockedCheck noContract{QStringLiteral("loan_rec"), mindex, [contractOf] { return !contractOf(); },
                                     NotStored, QStringLiteral("rentno")};
  const auto contract = contractOf();
  // Refuses before anything is appended, so there is nothing to undo. Throwing the same check
  // gives the caller the same message and control as a refusal during the save.
  if (!contract)
    throw data::CheckRefused(noContract);

  data::Record row(conditions.schema());
  for (const QString& f : typedFields())
    row.setValue(f, typed.value(f));
  // Taken from the contract that was found, so a project typed or left over on the screen has no
  // effect.
  for (const char* f : {"projcode", "projname", "prentno"})
    row.setValue(QString::fromLatin1(f), contract->value(QString::fromLatin1(f)));
  row.setValue(QStringLiteral("date_e"), condition.when);
  row.setValue(QStringLiteral("cuserid"), condition.userId);

  // A check that returns true refuses the save. The contract is looked up a second time because
  // another user may have changed it since the lookup above.
  const QList<data::LockedCheck> checks{
      {Conditions, rid,
       [&db, rid] { return data::Table(db, Conditions).count(QStringLiteral("rid = ?"), {rid}) > 0; }, NumberStored,
       QStringLiteral("rid")},
      noContract};
  const int appended = conditions.append(row);
  try {
    data::saveBuffers(db, {&conditions, &schedule, &calendar}, ask, {}, checks);
  } catch (const data::DataError&) {
    // Only the row appended here is taken back; the clerk's other pending rows stay for another
    // try.
    conditions.revert(appended);
    throw;
  }
}

} // namespace conditions
