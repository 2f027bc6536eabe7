/*
 * Runs the programs that empty, restore and pack whole tables, and checks both the rows they leave
 * and the changes announced beforehand. A restore reads one table file per table from backup/loan
 * under root(); the tests put those files there with writeBackup() or with
 * platform::tablefile::write(). programChanges() gives the counts to show before a run and
 * runTableProgram() does the work. Rows marked deleted stay in a table until a pack, so the tests
 * count them apart from the others.
 */
#include "bank/table_programs.h"
#include "bank_fixture.h"

#include "platform/file_error.h"
#include "support/table_digest.h"

#include <QFile>
#include <QProcess>

using bank::TableProgram;

// writeBackup() needs the environment variable LOAN_CHECKER_PYTHON to name a Python interpreter
// that has the dbf module; without it the tests that call the helper fail.
class TablePrograms : public BankFixture {
protected:
  // The backup copies of backup/loan, written by python-dbf: for every
  // restored table its key fields (or one text field), with `rows` rows and
  // one more row marked deleted; `leaveOut` is not written.
  void writeBackup(int rows, const QString& leaveOut = {}) {
    // One entry per table in the form table:field1,field2, which the script splits again at the
    // colon and the commas.
    QStringList specs;
    for (const QString& t : bank::programTables(TableProgram::RestoreLoans)) {
      if (t == leaveOut)
        continue;
      // Every field of a unique key gets a value, each row its own.
      const data::TableSchema& schema = data::tableSchema(t);
      QStringList fields;
      for (const data::Index& index : schema.indexes)
        if (index.unique)
          fields << index.fields;
      // The test for an empty list is made again for every field, so a table without a unique
      // index gets its first text field and no more.
      for (const data::Field& f : schema.fields)
        if (fields.isEmpty() && f.type == data::FieldType::Text)
          fields << f.name;
      // A field that belongs to two unique indexes would otherwise become two columns of the same
      // name in the file.
      fields.removeDuplicates();
      specs << t + QLatin1Char(':') + fields.join(QLatin1Char(','));
    }
    // Writes rows + 1 records numbered from 1 and then marks the last: with rows = 2 the records
    // are 1, 2 and 3, and t[2], counted from 0, is the marked 3. The number goes into every
    // column, which keeps the unique keys distinct. Each column is character data of width 30,
    // whatever type the schema gives the field.
    const QString script = QString::fromUtf8(R"py(
import dbf, os, sys
folder, rows = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
for spec in sys.argv[3:]:
    table, fields = spec.split(":")
    fields = fields.split(",")
    t = dbf.Table(os.path.join(folder, table + ".dbf"), "; ".join("%s C(30)" % f for f in fields),
                  codepage="cp874", dbf_type="db3")
    t.open(dbf.READ_WRITE)
    for n in range(rows + 1):
        t.append(tuple(str(n + 1) for f in fields))
    dbf.delete(t[rows])
    t.close()
)py");
    QProcess python;
    // With -c, Python puts the first argument after the script into sys.argv[1], so the folder and
    // the row count have to come before the table entries.
    python.start(qEnvironmentVariable("LOAN_CHECKER_PYTHON"),
                 QStringList{QStringLiteral("-c"), script, QDir(root()).filePath(QStringLiteral("backup/loan")),
                             QString::number(rows)} +
                     specs);
    // ASSERT_TRUE returns without a value, so this helper has to stay void. The wait ends after 60
    // seconds, and the script's error output becomes the failure message.
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
  }
  qint64 rowsIn(const QString& table) { return data::Table(*db, table).count(); }
  // count() leaves marked rows out unless Marks::Included is given, so the difference between the
  // two counts is the number of marked rows.
  qint64 markedIn(const QString& table) {
    return data::Table(*db, table).count({}, {}, data::Marks::Included) - rowsIn(table);
  }
};

TEST_F(TablePrograms, EmptyingTheLoansAndRestoringLeaveTheBackupsRowsWithoutTheDeletedOnes) {
  store("loan_rec", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}});
  store("loan_req", {{"rid", QStringLiteral("Q1")}});
  store("loan_reqc", {{"ref_id", QStringLiteral("Q1")}});
  const QStringList tables = bank::programTables(TableProgram::EmptyLoans);
  EXPECT_TRUE(tables.contains(QStringLiteral("loan_reqc")));
  // One entry for each of the three tables that has just received a row.
  EXPECT_EQ(bank::restoreTargetsHoldingRows(*db).size(), 3);

  (void)bank::runTableProgram(*db, root(), TableProgram::EmptyLoans);
  EXPECT_TRUE(bank::restoreTargetsHoldingRows(*db).isEmpty());

  // The targets are empty at this point, so the two rows counted in each table below come from the
  // copies alone.
  writeBackup(2);
  (void)bank::runTableProgram(*db, root(), TableProgram::RestoreLoans);
  // The list is that of the emptying program, so this also proves that every table it empties is
  // filled again by the restore.
  for (const QString& t : tables)
    EXPECT_EQ(rowsIn(t), 2) << t.toStdString();
}

TEST_F(TablePrograms, TheRestoreNamesTheRecordsEachCopyAddsAndAMissingCopyBeforeAsking) {
  writeBackup(2);
  const QList<common::Removal> added = bank::programChanges(*db, root(), TableProgram::RestoreLoans);
  ASSERT_EQ(added.size(), bank::programTables(TableProgram::RestoreLoans).size());
  for (const common::Removal& r : added)
    EXPECT_EQ(r.rows, 2) << r.what.toStdString() << ": the marked record is not added";
  // One copy less is enough for the announcement to throw, so the failure comes before a run has
  // been started.
  QFile::remove(QDir(root()).filePath(QStringLiteral("backup/loan/loan_rcp.dbf")));
  EXPECT_THROW((void)bank::programChanges(*db, root(), TableProgram::RestoreLoans), platform::FileError);
}

// Nothing is stored beforehand, so a row found in a target after the exception could only come
// from a copy restored before the missing loan_cus was noticed.
TEST_F(TablePrograms, ARestoreWithAMissingCopyChangesNothing) {
  writeBackup(1, QStringLiteral("loan_cus"));
  EXPECT_THROW((void)bank::runTableProgram(*db, root(), TableProgram::RestoreLoans), platform::FileError);
  EXPECT_TRUE(bank::restoreTargetsHoldingRows(*db).isEmpty());
}

// loan_rec has one marked row and one unmarked, loan_cus a single marked one. The pack has to take
// the first, leave the second, and not touch loan_cus, whose row stays marked.
TEST_F(TablePrograms, PackingRemovesTheMarkedRowsOfItsTablesOnly) {
  const qint64 rec = store("loan_rec", {{"rid", QStringLiteral("R1")}});
  store("loan_rec", {{"rid", QStringLiteral("R2")}});
  const qint64 member = store("loan_cus", {{"rentno", QStringLiteral("1/2557")}});
  data::Table(*db, QStringLiteral("loan_rec")).mark(rec);
  data::Table(*db, QStringLiteral("loan_cus")).mark(member);
  // The question before the pack names the marked rows it removes.
  const QList<common::Removal> changes = bank::programChanges(*db, root(), TableProgram::PackReindex);
  // Gives -1 for a table that is not in the list, to tell it from a table listed with 0 rows. The
  // cast is needed because the returns of a lambda without a declared return type must agree in
  // type.
  const auto rowsOf = [&changes](const char* table) {
    for (const common::Removal& r : changes)
      if (r.what == QLatin1String(table))
        return r.rows;
    return qint64(-1);
  };
  EXPECT_EQ(rowsOf("loan_rec"), 1);
  EXPECT_EQ(rowsOf("loan_cus"), -1) << "not a table the pack works on";

  EXPECT_EQ(bank::runTableProgram(*db, root(), TableProgram::PackReindex), 1);
  EXPECT_EQ(markedIn(QStringLiteral("loan_rec")), 0);
  EXPECT_EQ(rowsIn(QStringLiteral("loan_rec")), 1);
  EXPECT_EQ(markedIn(QStringLiteral("loan_cus")), 1);
}

TEST_F(TablePrograms, EmptyingOneTableLeavesTheOthers) {
  store("loan_duc", {{"rid_it", QStringLiteral("R101")}});
  store("chkfile", {{"mindex", QStringLiteral("M1")}});
  store("loan_rec", {{"rid", QStringLiteral("R1")}});
  (void)bank::runTableProgram(*db, root(), TableProgram::EmptyCalendar);
  (void)bank::runTableProgram(*db, root(), TableProgram::EmptyCheckList);
  EXPECT_EQ(rowsIn(QStringLiteral("loan_duc")), 0);
  EXPECT_EQ(rowsIn(QStringLiteral("chkfile")), 0);
  EXPECT_EQ(rowsIn(QStringLiteral("loan_rec")), 1);
}

TEST_F(TablePrograms, CopiesWrittenAsTableFilesRestoreEveryFieldLongNamesAndDateTimesIncluded) {
  // Two rows in every restored table with every field holding a value of its
  // own: the fields whose names a table file cannot hold whole
  // (finish_flag, tran_capital, ltype_code1 ...) and the date-times among them.
  const QStringList tables = bank::programTables(TableProgram::RestoreLoans);
  for (const QString& t : tables)
    for (int r = 0; r < 2; ++r) {
      const data::TableSchema& schema = data::tableSchema(t);
      data::Record row(schema);
      for (int i = 0; i < schema.fields.size(); ++i) {
        const data::Field& f = schema.fields[i];
        switch (f.type) {
        case data::FieldType::Text:
          // The row's letter comes first so that it survives the cut to the field width: field 12
          // of width 2 holds ก1 in the first row and B1 in the second. The Thai letter makes the
          // copy prove its text encoding too.
          row.setValue(i, QStringLiteral("%1%2").arg(r == 0 ? QStringLiteral("ก") : QStringLiteral("B")).arg(i).left(f.width));
          break;
        case data::FieldType::Memo:
          row.setValue(i, QStringLiteral("บันทึก %1").arg(r));
          break;
        case data::FieldType::Decimal:
        {
          // one is 1 in units of the field's last decimal. With two decimals the rows get 100 + 2
          // = 102 units, or 1.02, and 200 + 3 = 203 units, or 2.03; without decimals they get 1
          // and 2.
          qint64 one = 1;
          for (int d = 0; d < f.decimals; ++d)
            one *= 10;
          row.setValue(i, QVariant::fromValue(common::Decimal::fromUnits((r + 1) * one + (f.decimals > 0 ? r + 2 : 0), f.decimals)));
        }
          break;
        case data::FieldType::Integer:
          row.setValue(i, qint64(7 + r));
          break;
        case data::FieldType::Logical:
          row.setValue(i, r == 0);
          break;
        case data::FieldType::Date:
          row.setValue(i, QDate(2024, 3, 30).addDays(r));
          break;
        case data::FieldType::DateTime:
          // A time other than midnight, so that a copy keeping just the date would change the
          // digest.
          row.setValue(i, QDateTime(QDate(2024, 3, 30).addDays(r), QTime(12, 34, 56)));
          break;
        }
      }
      (void)data::Table(*db, t).insert(row);
    }
  QHash<QString, QByteArray> before;
  const QDir copies(QDir(root()).filePath(QStringLiteral("backup/loan")));
  QDir().mkpath(copies.path());
  for (const QString& t : tables) {
    // Digest and copy are taken from the same state, before the tables are emptied; afterwards
    // there would be nothing left to compare with.
    before.insert(t, support::tableDigest(*db, t));
    platform::tablefile::write(copies.filePath(t + QStringLiteral(".dbf")), data::tableSchema(t), data::Table(*db, t).select());
  }

  (void)bank::runTableProgram(*db, root(), TableProgram::EmptyLoans);
  (void)bank::runTableProgram(*db, root(), TableProgram::RestoreLoans);
  for (const QString& t : tables)
    EXPECT_EQ(support::tableDigest(*db, t), before.value(t)) << t.toStdString();
  // Equal digests say that the table is as before, not that the fields held anything. These checks
  // look at values of the first row itself, so a field already lost on insert would show.
  const data::Record contract = data::Table(*db, QStringLiteral("loan_rec")).select().first();
  EXPECT_TRUE(contract.value(QStringLiteral("finish_flag")).toBool());
  EXPECT_EQ(contract.date(QStringLiteral("finish_date")), QDate(2024, 3, 30));
  EXPECT_EQ(contract.value(QStringLiteral("date_e")).toDateTime(), QDateTime(QDate(2024, 3, 30), QTime(12, 34, 56)));
  // Cut to the ten characters of a table file's field name, ltype_code1 and ltype_code3 would both
  // read ltype_code, so the restore has to tell them apart.
  EXPECT_FALSE(data::Table(*db, QStringLiteral("loan_cus")).select().first().text(QStringLiteral("ltype_code3")).isEmpty());
}
