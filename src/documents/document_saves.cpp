/*
 * Turns what the clerk typed into a pending row of the documents buffer and stores the buffer,
 * giving back either nothing or the reason for refusal. Both saves first test the typed values,
 * then change the buffer, and last hand over checks that look at the database again during the
 * save. Errors thrown by the data layer come back as refusals, so callers need only test the
 * result.
 */
#include "documents/document_saves.h"

#include "common/messages.h"
#include "data/table.h"
#include "documents/document_fields.h"

namespace documents {

namespace msg = common::messages;

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

Refusal refusal(const char* control, const char* message) {
  return Refusal{n(control), QString::fromUtf8(message), msg::CheckTitle};
}

// Goes by the field map, so a column outside it keeps the value that `row` already had.
void copyShownFields(const data::Record& typed, data::Record& row) {
  for (const DocumentField& f : documentFields())
    row.setValue(f.field, typed.value(f.field));
}

bool stored(data::Database& db, const char* field, const QString& value) {
  return data::Table(db, n("loan_sanya")).count(n(field) + QStringLiteral(" = ?"), {value}) > 0;
}

SaveResult store(data::Database& db, data::TableBuffer& documents, const data::ConflictResolver& resolve,
                 const QList<data::LockedCheck>& checks) {
  // A refused check names its own box. Other data errors concern no single box, so their control
  // stays empty.
  try {
    data::saveBuffers(db, {&documents}, resolve, {}, checks);
  } catch (const data::CheckRefused& e) {
    return Refusal{e.control(), e.message(), msg::CheckTitle};
  } catch (const data::DataError& e) {
    return Refusal{QString(), msg::SaveFailed + QLatin1Char(' ') + e.message(), msg::CheckTitle};
  }
  return std::nullopt;
}

} // namespace

// A blank number matches nothing, even a row whose own number is blank. Rows not yet stored are
// passed over, and the first match wins.
int documentRow(const data::TableBuffer& documents, const QString& rid) {
  const QString wanted = rid.trimmed();
  if (wanted.isEmpty())
    return -1;
  for (int i = 0; i < documents.size(); ++i)
    if (!documents.isNew(i) && documents.row(i).text(n("rid")).trimmed() == wanted)
      return i;
  return -1;
}

SaveResult addDocument(data::Database& db, data::TableBuffer& documents, const data::Record& typed,
                       const data::ConflictResolver& resolve) {
  const QString rid = typed.text(n("rid")).trimmed();
  const QString refId = typed.text(n("ref_id")).trimmed();
  if (rid.isEmpty())
    return refusal("txtRid", "รหัสบันทึกไม่ได้ป้อน กรุณาป้อน");
  if (refId.isEmpty())
    return refusal("txtRef_id", "รหัสคำขอไม่ได้ป้อน กรุณาป้อน");
  data::Record row(documents.schema());
  copyShownFields(typed, row);
  const int at = documents.append(row);
  // A check that returns true refuses the save with the message and box listed beside it.
  const QList<data::LockedCheck> checks{
      {n("loan_sanya"), rid, [&db, rid] { return stored(db, "rid", rid); }, QStringLiteral("เลขที่บันทึกนี้มีแล้ว"),
       n("txtRid")},
      {n("loan_sanya"), refId, [&db, refId] { return stored(db, "ref_id", refId); },
       QStringLiteral("เลขที่คำขอกู้นี้มีแล้ว กรุณาตรวจสอบ"), n("txtRef_id")},
  };
  SaveResult result = store(db, documents, resolve, checks);
  // A result that holds a value is a refusal. The appended row must go then, or the next save of
  // this buffer would try to store it again.
  if (result)
    documents.revert(at);
  return result;
}

SaveResult saveDocument(data::Database& db, data::TableBuffer& documents, const data::Record& typed,
                        const data::ConflictResolver& resolve) {
  const QString rid = typed.text(n("rid")).trimmed();
  if (rid.isEmpty())
    return refusal("txtRid", "รหัสบันทึกไม่ได้ป้อน กรุณาป้อน");
  if (typed.integer(n("y_n")) == Approved && !typed.date(n("yn_d")).isValid())
    return refusal("txtyn_d", "วันที่อนุมัติ ไม่ได้ป้อน กรุณาป้อน");
  const int at = documentRow(documents, rid);
  if (at < 0)
    return Refusal{n("txtRid"), msg::SaveFailed + QStringLiteral(" ไม่พบเอกสารเลขที่บันทึกนี้"), msg::CheckTitle};
  // Works on a copy of the buffered row, which keeps its row number and the columns outside the
  // field map.
  data::Record row = documents.row(at);
  copyShownFields(typed, row);
  // The record number stays the one the row was read with.
  row.setValue(n("rid"), documents.row(at).value(n("rid")));
  documents.setRecord(at, row);
  // The check looks for the row by its row number, so it asks about the very row that was read.
  const qint64 rowno = row.rowno();
  const QList<data::LockedCheck> checks{
      {n("loan_sanya"), rid,
       [&db, rowno] { return !data::Table(db, n("loan_sanya")).byRowno(rowno).has_value(); },
       msg::SaveFailed + QStringLiteral(" เอกสารนี้ถูกลบไปแล้ว"), n("txtRid")},
  };
  return store(db, documents, resolve, checks);
}

} // namespace documents
