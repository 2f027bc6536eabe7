/*
 * Carries out one add, edit or delete of a condition on the buffered loan_cnd and loan_cnn rows,
 * then saves both buffers in one call. Values are checked first, the buffer rows are changed next,
 * and the checks that depend on what is stored now go along to the save. When the save throws a
 * DataError, the rows of this change are put back and the error goes on to the caller. The buffers
 * must have been loaded before an edit or delete, which find their rows there by rid.
 */
#include "conditions/condition_store.h"

#include "conditions/condition_rows.h"
#include "common/messages.h"
#include "data/table.h"

#include <QHash>

#include <memory>

namespace conditions {

namespace {

const QString Conditions = QStringLiteral("loan_cnd");
const QString Twins = QStringLiteral("loan_cnn");

// A check whose test is constantly true, used to carry a message and its field in a CheckRefused
// when the failure is already known.
data::LockedCheck refusal(const QString& field, const QString& message) {
  return {Conditions, {}, [] { return true; }, message, field};
}

bool stamp(const QString& field) { return field == QLatin1String("date_e") || field == QLatin1String("cuserid"); }

// The condition fields a twin field follows.
QStringList sourcesOf(const QString& twinField) {
  if (twinField == QLatin1String("date"))
    return {QStringLiteral("startdate")};
  if (twinField == QLatin1String("mindex1"))
    return {QStringLiteral("startdate"), QStringLiteral("mindex")};
  if (twinField == QLatin1String("mindex_1"))
    return {QStringLiteral("item"), QStringLiteral("mindex")};
  // The rid is part of this key too, but an edit does not rewrite it, so only the item is a
  // source.
  if (twinField == QLatin1String("rid_it"))
    return {QStringLiteral("item")};
  return {twinField};
}

// Wraps the caller's resolver so that answers given for the condition row can settle questions
// about its twin. This relies on the condition's questions coming first, hence the order of the
// buffers in the save.
data::ConflictResolver twinAware(const data::ConflictResolver& ask) {
  struct Answers {
    QHash<QString, bool> byField;
    bool tookTheirs = false;
  };
  // Shared ownership, because the returned resolver outlives this call and copies of it must see
  // the same answers.
  auto answers = std::make_shared<Answers>();
  return [ask, answers](const data::ConflictQuestion& q) {
    // Each save writes its own time and user, so a difference here says nothing about the
    // condition itself; this save's stamps win.
    if (stamp(q.field))
      return true;
    if (q.table == Twins) {
      if (answers->tookTheirs)
        return false;
      // The first source with a recorded answer decides: mindex1 looks up startdate, then mindex.
      // With none recorded, the question goes on to the caller's resolver.
      for (const QString& source : sourcesOf(q.field))
        if (answers->byField.contains(source))
          return answers->byField.value(source);
    }
    const bool mine = !ask || ask(q);
    if (q.table == Conditions) {
      answers->byField.insert(q.field, mine);
      answers->tookTheirs = answers->tookTheirs || !mine;
    }
    return mine;
  };
}

// Asks the database and not the buffer, so that rows another user stored since the load are seen.
bool ridStored(data::Database& db, const QString& table, const QString& rid) {
  return data::Table(db, table).count(QStringLiteral("rid = ?"), {rid}) > 0;
}

// Puts the class and action code of the stored type and the stamps on a row.
void stampRow(data::Record& row, const ConditionCode& code, const ConditionChange& change) {
  row.setValue(QStringLiteral("tps"), code.tps);
  row.setValue(QStringLiteral("tps_"), code.action);
  row.setValue(QStringLiteral("date_e"), change.when);
  row.setValue(QStringLiteral("cuserid"), change.userId);
}

} // namespace

// Only the address of the database is kept, so it must outlive this object.
ConditionBuffers::ConditionBuffers(data::Database& db) : m_db(&db), m_conditions(db, Conditions), m_twins(db, Twins) {}

void ConditionBuffers::load(const QString& conditionOrder) {
  m_conditions.load({}, {}, conditionOrder);
  m_twins.load({}, {}, QStringLiteral("mindex, rid"));
}

// Rows marked for deletion are passed over, so a condition whose deletion is still pending is
// reported as not found.
int ConditionBuffers::rowOf(const data::TableBuffer& buffer, const QString& rid) {
  const QString wanted = rid.trimmed();
  if (wanted.isEmpty())
    return -1;
  for (int i = 0; i < buffer.size(); ++i)
    if (!buffer.isDeleted(i) && buffer.row(i).text(QStringLiteral("rid")) == wanted)
      return i;
  return -1;
}

std::optional<data::LockedCheck> checkValues(data::Database& db, const data::Record& values) {
  if (values.text(QStringLiteral("types")).isEmpty())
    return refusal(QStringLiteral("types"), NoType);
  if (!conditionCode(db, values.text(QStringLiteral("types"))))
    return refusal(QStringLiteral("types"), UnknownType);
  // The start date is tested first because the end date is compared with it. The end date may be
  // empty, or the same day as the start.
  const QDate start = values.date(QStringLiteral("startdate"));
  if (!start.isValid())
    return refusal(QStringLiteral("startdate"), NoStartDate);
  const QDate end = values.date(QStringLiteral("enddate"));
  if (end.isValid() && end < start)
    return refusal(QStringLiteral("enddate"), EndBeforeStart);
  return std::nullopt;
}

void storeCondition(ConditionBuffers& buffers, const ConditionChange& change, const data::ConflictResolver& ask) {
  data::Database& db = buffers.db();
  data::TableBuffer& conditions = buffers.conditions();
  data::TableBuffer& twins = buffers.twins();
  const QString rid = change.values.text(QStringLiteral("rid"));
  if (rid.isEmpty())
    throw data::CheckRefused(refusal(QStringLiteral("rid"), common::messages::MissingCode));

  if (change.kind == Change::Delete) {
    const int row = buffers.conditionRow(rid);
    if (row < 0)
      throw data::CheckRefused(refusal(QStringLiteral("rid"), NotStored));
    // Both rows are looked up before either is marked, since the lookup skips marked rows.
    const int twin = buffers.twinRow(rid);
    conditions.markDeleted(row);
    if (twin >= 0)
      twins.markDeleted(twin);
    // Nothing is written yet: the marks wait in the buffers for a later save.
    if (change.joinPending)
      return;
    try {
      // A deletion asks no questions; this user's mark wins over another user's changes.
      data::saveBuffers(db, {&conditions, &twins}, [](const data::ConflictQuestion&) { return true; });
    } catch (const data::DataError&) {
      conditions.unmarkDeleted(row);
      if (twin >= 0)
        twins.unmarkDeleted(twin);
      throw;
    }
    return;
  }

  // Tested before a buffer row is touched, so a refusal needs nothing undone.
  if (const auto failure = checkValues(db, change.values))
    throw data::CheckRefused(*failure);
  const ConditionCode code = *conditionCode(db, change.values.text(QStringLiteral("types")));

  QList<data::LockedCheck> checks;
  int row = -1;
  int twin = -1;
  if (change.kind == Change::Add) {
    // The test runs during the save, not here, and true means refuse. Both tables are looked at
    // because the twin is stored under the same rid.
    checks << data::LockedCheck{Conditions, rid,
                                [&db, rid] { return ridStored(db, Conditions, rid) || ridStored(db, Twins, rid); },
                                NumberStored, QStringLiteral("rid")};
    data::Record condition = change.values;
    // The values may come from a row already read; its row number must not pass to the new one.
    condition.setRowno(0);
    // Stamped before the twin is filled, since the twin copies from this record.
    stampRow(condition, code, change);
    row = conditions.append(condition);
    data::Record twinRow(twins.schema());
    copyToTwin(condition, sharedFields(), twinRow);
    twin = twins.append(twinRow);
  } else {
    row = buffers.conditionRow(rid);
    if (row < 0)
      throw data::CheckRefused(refusal(QStringLiteral("rid"), NotStored));
    twin = buffers.twinRow(rid);
    checks << data::LockedCheck{Conditions, rid, [&db, rid] { return !ridStored(db, Conditions, rid); }, NotStored,
                                QStringLiteral("rid")};
    // Starts from the buffered row, so fields outside editedFields() keep the values read and
    // those in change.values are ignored.
    data::Record condition = conditions.row(row);
    for (const QString& f : editedFields())
      condition.setValue(f, change.values.value(f));
    stampRow(condition, code, change);
    conditions.setRecord(row, condition);
    if (twin >= 0) {
      data::Record twinRow = twins.row(twin);
      // The class, action code and stamps are not in editedFields(), so they are added for the
      // twin to match the condition.
      copyToTwin(condition,
                 editedFields() + QStringList{QStringLiteral("tps"), QStringLiteral("tps_"), QStringLiteral("date_e"),
                                              QStringLiteral("cuserid")},
                 twinRow);
      twins.setRecord(twin, twinRow);
    }
  }
  try {
    data::saveBuffers(db, {&conditions, &twins}, twinAware(ask), {}, checks);
  } catch (const data::DataError&) {
    // Only this change's rows are reverted; deletions marked earlier are not touched here.
    if (twin >= 0)
      twins.revert(twin);
    conditions.revert(row);
    throw;
  }
}

} // namespace conditions
