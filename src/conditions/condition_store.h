#pragma once

#include "data/buffer.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Storing restructuring conditions: each condition row of loan_cnd with its
// one twin row of loan_cnn, written, changed and deleted together.
namespace conditions {

inline const QString NumberStored = QStringLiteral("รหัสนี้มีในระบบแล้ว");
inline const QString NotStored = QStringLiteral("รหัสนี้ไม่มีในระบบ");
inline const QString NoTwin = QStringLiteral("รหัสนี้ ไม่มีในระบบ LOAN_CNN ");
inline const QString NoType = QStringLiteral("ประเภทไม่ได้ป้อน กรุณาเลือกประเภท");
inline const QString UnknownType = QStringLiteral("ประเภทนี้ไม่มีในระบบ กรุณาเลือกประเภทใหม่");
inline const QString NoStartDate = QStringLiteral("วันที่เริ่มไม่ได้ป้อน กรุณาป้อนวันที่เริ่ม");
inline const QString EndBeforeStart = QStringLiteral("วันที่สิ้นสุดก่อนวันที่เริ่ม กรุณาป้อนวันที่สิ้นสุดใหม่");

// The condition rows and twin rows a screen holds: every unmarked row of
// both tables, with the values as read, so a save can tell this screen's
// changes from another user's.
class ConditionBuffers {
public:
  explicit ConditionBuffers(data::Database& db);

  // Reads every unmarked row again, the conditions in `conditionOrder` (a
  // field list), the twins by contract key; pending changes are dropped.
  void load(const QString& conditionOrder = QStringLiteral("rid"));

  [[nodiscard]] data::TableBuffer& conditions() { return m_conditions; }
  [[nodiscard]] data::TableBuffer& twins() { return m_twins; }
  [[nodiscard]] data::Database& db() { return *m_db; }

  // The first buffer row, not marked for deletion, whose rid (trimmed)
  // equals `rid` (trimmed); -1 when there is none.
  [[nodiscard]] int conditionRow(const QString& rid) const { return rowOf(m_conditions, rid); }
  [[nodiscard]] int twinRow(const QString& rid) const { return rowOf(m_twins, rid); }
  [[nodiscard]] bool hasChanges() const { return m_conditions.hasChanges() || m_twins.hasChanges(); }

private:
  static int rowOf(const data::TableBuffer& buffer, const QString& rid);

  data::Database* m_db;
  data::TableBuffer m_conditions;
  data::TableBuffer m_twins;
};

enum class Change {
  Add,    // a new condition and its twin
  Edit,   // rewrites the condition's fields of editedFields() in both rows
  Delete, // marks the condition and its twin
};

// One change of one condition.
struct ConditionChange {
  Change kind = Change::Add;
  // Add and Edit: the condition's values as a loan_cnd row (tps and tps_
  // are taken from conditn, whatever it holds); Delete: its rid.
  data::Record values;
  QString userId;   // cuserid
  QDateTime when;   // date_e
  // Delete only: leave both marks pending in the buffers, for the save of
  // the open edit to store them (or its cancel to take them back).
  bool joinPending = false;
};

// The checks of a condition's values, in this order: a type, a type that
// conditn holds, a start date, an end date not before the start date. The
// failure names the loan_cnd field it is about.
[[nodiscard]] std::optional<data::LockedCheck> checkValues(data::Database& db, const data::Record& values);

// Stores one change in one short transaction through the buffers (saving
// their pending rows with it: deletions an open edit joined).
// - Add appends the condition row with the stamps and the class and action
//   code of its type, and its twin with every shared field and the twin's
//   own keys (condition_rows.h); refused with NumberStored when either table
//   holds the rid, checked under the write lock (and by the unique index).
// - Edit finds the condition by rid in the buffer and rewrites the edited
//   fields, the class and action code and the stamps in it and in its twin,
//   deriving the twin's keys again; a condition without a twin (made by the
//   restructured-schedule screens) changes its own row only. Refused with
//   NotStored when the row is no longer stored.
// - Delete marks the condition and its twin (if any).
// The "changed by another user" questions go to `ask` (none: Yes) once per
// field of the condition row; the twin's same field, or a twin key derived
// from it, takes the same answer, and the stamps are never asked about.
// Throws data::CheckRefused (its control is the loan_cnd field) or
// data::DataError; then nothing is stored and the buffers are as before.
void storeCondition(ConditionBuffers& buffers, const ConditionChange& change, const data::ConflictResolver& ask);

} // namespace conditions
