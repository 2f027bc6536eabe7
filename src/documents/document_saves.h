#pragma once

#include "data/buffer.h"
#include "data/record.h"

#include <QString>

#include <optional>

// The two saves of the contract-document screen. Each takes what the boxes
// hold as a loan_sanya record (`typed`, see documentFields()), writes its
// 109 fields into the screen's buffered row and stores every pending row of
// the buffer in one short transaction with the "changed by another user"
// question; the checks another clerk's save could change run under the
// write lock. Neither touches date_e, cuserid or any other table. Nothing is
// stored when a save is refused, and the buffer keeps no change of a
// refused add.
namespace documents {

// Why a save stored nothing: the message, its title and the box it is about.
struct Refusal {
  QString control;
  QString message;
  QString title;
};
// nullopt: stored.
using SaveResult = std::optional<Refusal>;

// Stores a new document. Refused without a record number or a request
// number, and when a stored document already has the record number
// ("เลขที่บันทึกนี้มีแล้ว") or the request number.
SaveResult addDocument(data::Database& db, data::TableBuffer& documents, const data::Record& typed,
                       const data::ConflictResolver& resolve);

// Stores the buffered document whose record number equals the typed one.
// Refused without a record number, for an approved document without its
// decision date, and when the document is no longer stored.
SaveResult saveDocument(data::Database& db, data::TableBuffer& documents, const data::Record& typed,
                        const data::ConflictResolver& resolve);

// The buffered row whose record number equals `rid` (blanks around it
// ignored); -1 for none.
[[nodiscard]] int documentRow(const data::TableBuffer& documents, const QString& rid);

} // namespace documents
