#pragma once

#include "data/database.h"
#include "maintenance/contract_edit.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Follow-up notes: one loan_recm row per note and one growing history row
// per contract in loan_rech.
namespace maintenance {

// A note as the follow-up screen holds it before the save.
struct FollowUpNote {
  QString rid;       // record number, e.g. "12340" "6903" "/" "00042"
  QDate mdate;       // date of the note
  QString refYear;   // budget year, Buddhist, as text
  QString projcode;
  QString projname;
  QString rentno;
  QString mindex;    // contract key, as typed (stored untrimmed in the note)
  QString pvCode;    // office code
  QString activity;  // the note text, exactly as typed
};

// The record-number prefix of the notes of `day`'s month: office code,
// "0", the Buddhist year's last two digits, the month, "/".
[[nodiscard]] QString notePrefix(const QString& office, const QDate& day);
// The next note number of that month: the highest five-digit serial among
// the stored notes with the whole prefix, read as a number, plus one
// (00001 for a new month). Nothing is reserved. Throws DataError when the
// month's series is full.
[[nodiscard]] QString nextNoteNumber(data::Database& db, const QString& office, const QDate& day);
// Whether a stored note has exactly this record number (trimmed).
[[nodiscard]] bool noteNumberStored(data::Database& db, const QString& rid);

// The checks of the save in their order, the first failure.
[[nodiscard]] std::optional<Refusal> checkNote(const FollowUpNote& note);

// The note's text at the head of its history: the date, so every note
// begins with its day ("26/12/2569").
[[nodiscard]] QString noteDateText(const QDate& day);

// Stores the note and extends the contract's history in one short
// transaction: the note row, then the history row whose key equals the
// trimmed contract key exactly gets eight blanks and the trimmed note
// (five blanks and the note for the contract's first). Writers of one
// contract's history wait for each other, so two clerks storing a
// contract's first note at once leave one history row holding both; no
// question is asked. A number stored meanwhile throws CheckRefused with
// "รหัสบันทึกนี้มีแล้ว"; any failure throws DataError and stores nothing.
void saveNote(data::Database& db, const FollowUpNote& note, const QString& userId, const QDateTime& now);

} // namespace maintenance
