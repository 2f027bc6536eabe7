#pragma once

#include "common/prompter.h"
#include "common/progress.h"
#include "data/database.h"

#include <QString>

#include <optional>

// The table maintenance programs and the diskette backup. Each program is
// one transaction under exclusive use of its tables and throws
// data::DataError (a table in use) or platform::FileError (a table file
// that cannot be read or written) with a Thai message; nothing is changed
// then.
namespace exchange {

// rep_cash: emptied, then every contract of loan_rec copied into it.
// Returns the rows copied.
qint64 copyContractsToRepCash(data::Database& db);

// The bank work tables bank/ktb_s, bank/apb_s, bank/bbb, bank/atpko2,
// dbf/tr_ktb and dbf/tr_apb (table files in the installation root, names
// in any case) emptied, each keeping its fields. All are read before any
// is written; a missing one is already empty. Returns how many were
// emptied.
int emptyBankTables(const QString& root);
// Each of the bank work tables with the rows it holds (none where it is
// missing), for the question before they are emptied.
[[nodiscard]] QList<common::Removal> bankTableRows(const QString& root);

// The card table rcp_m of this session, zapped.
void zapCardTable(data::Database& db);
// The message shown after the card table is zapped.
[[nodiscard]] QString cardTableZapped();

// The archive a typed backup name stands for: one drive letter, a colon and
// one to eight letters or digits (trailing blanks dropped), which becomes
// NAME.zip in the installation root, the drive standing for the root.
// nullopt for any other form and for a name the system reserves.
[[nodiscard]] std::optional<QString> backupArchive(const QString& root, const QString& typedName);

// Writes the office's backup (writeOfficeBackup(): the data folder with a
// consistent copy of the database, checked) into the archive of the typed
// name. Returns the archive's path, or nullopt (and writes nothing) for a
// name of another form. Throws platform::FileError or data::DataError when
// the archive cannot be written or fails its check; an older archive of
// that name is then left as it was. `progress` is told its steps.
std::optional<QString> writeBackup(data::Database& db, const QString& root, const QString& typedName,
                                   const common::Progress& progress = {});
// The message shown once the backup is written and checked: the archive's
// file name and the folder it lies in.
[[nodiscard]] QString backupWritten(const QString& archive);

} // namespace exchange
