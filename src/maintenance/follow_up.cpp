/*
 * Numbers, checks and stores follow-up notes. A note number is proposed from the office and month,
 * checkNote tests the required entries, and saveNote writes the note row together with the
 * contract's history row. The proposed number is not held for the caller, so saveNote tests it
 * again under a lock through noteNumberStored.
 */
#include "maintenance/follow_up.h"

#include "common/thai_calendar.h"
#include "data/buffer.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/table.h"

namespace maintenance {

namespace {

// A text that merely starts with a space counts as blank too, so " 12" is refused as a note
// number.
bool blank(const QString& text) { return text.isEmpty() || text.front().isSpace(); }

} // namespace

// For office "1234" and a day in March 2026, 2026 + 543 = 2569 gives "69" and the month is padded
// to "03", so the prefix is "123406903/".
QString notePrefix(const QString& office, const QDate& day) {
  const QString year = QString::number(day.year() + 543).right(2);
  return office + QStringLiteral("0") + year + QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0')) +
         QStringLiteral("/");
}

QString nextNoteNumber(data::Database& db, const QString& office, const QDate& day) {
  return data::nextNumber(db, data::tableSchema(QStringLiteral("loan_recm")), QStringLiteral("rid"),
                          notePrefix(office, day), 5);
}

bool noteNumberStored(data::Database& db, const QString& rid) {
  return data::Table(db, QStringLiteral("loan_recm")).count(QStringLiteral("rid = ?"), {rid.trimmed()}) > 0;
}

// The contract key is trimmed before the test, unlike the note number, so leading spaces in it are
// accepted here.
std::optional<Refusal> checkNote(const FollowUpNote& note) {
  if (blank(note.rid))
    return Refusal{QStringLiteral("เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน"), QStringLiteral("txtRid")};
  if (!note.mdate.isValid())
    return Refusal{QStringLiteral("วันที่ไม่ได้ป้อน กรุณาป้อนวันที่"), QStringLiteral("txtmdate")};
  if (note.mindex.trimmed().isEmpty())
    return Refusal{QStringLiteral("เลขที่สัญญาไม่ได้ป้อน กรุณาป้อน"), QStringLiteral("txtMindex")};
  return std::nullopt;
}

QString noteDateText(const QDate& day) { return common::typedDate(day); }

void saveNote(data::Database& db, const FollowUpNote& note, const QString& userId, const QDateTime& now) {
  data::TableBuffer notes(db, QStringLiteral("loan_recm"));
  // The buffer starts empty because the save only appends; no stored note is read or changed.
  notes.load(data::TableBuffer::NoRows);
  data::Record r(notes.schema());
  r.setValue(QStringLiteral("rid"), note.rid);
  r.setValue(QStringLiteral("mdate"), note.mdate);
  r.setValue(QStringLiteral("ref_year"), note.refYear);
  r.setValue(QStringLiteral("projcode"), note.projcode);
  r.setValue(QStringLiteral("projname"), note.projname);
  r.setValue(QStringLiteral("rentno"), note.rentno);
  r.setValue(QStringLiteral("mindex"), note.mindex);
  r.setValue(QStringLiteral("pv_code"), note.pvCode);
  r.setValue(QStringLiteral("activity"), note.activity);
  r.setValue(QStringLiteral("date_e"), now);
  r.setValue(QStringLiteral("cuserid"), userId);
  notes.append(r);

  const QString rid = note.rid.trimmed();
  const QString key = note.mindex.trimmed();
  const QString text = note.activity.trimmed();
  // The trimmed number is tested, so trailing spaces in note.rid do not hide a number already
  // stored.
  const data::LockedCheck numberFree{QStringLiteral("loan_recm"), rid, [&db, rid] { return noteNumberStored(db, rid); },
                                     QStringLiteral("รหัสบันทึกนี้มีแล้ว"), QStringLiteral("txtRid")};
  // Refuses nothing: it only makes the writers of this contract's history wait for each other.
  const data::LockedCheck history{QStringLiteral("loan_rech"), key, {}, {}, {}};
  // Runs within the save's transaction while the history lock is held. Reading the old text
  // earlier could lose a note that another clerk adds in between. A first note "A" gives five
  // blanks and "A"; a second note "B" then adds eight blanks and "B".
  const auto extend = [&db, &note, key, text] {
    data::Table histories(db, QStringLiteral("loan_rech"));
    if (auto row = histories.first(QStringLiteral("mindex = ?"), {key})) {
      row->setValue(QStringLiteral("activity"), row->value(QStringLiteral("activity")).toString() + QString(8, QLatin1Char(' ')) + text);
      histories.update(*row);
      // Leaving here keeps the contract to one history row; the insert below is for a contract
      // without any.
      return;
    }
    data::Record created(histories.schema());
    created.setValue(QStringLiteral("mindex"), key);
    created.setValue(QStringLiteral("pv_code"), note.pvCode);
    created.setValue(QStringLiteral("activity"), QString(5, QLatin1Char(' ')) + text);
    histories.insert(created);
  };
  data::saveBuffers(db, {&notes}, {}, extend, {numberFree, history});
}

} // namespace maintenance
