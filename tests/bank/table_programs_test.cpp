#include "bank/table_programs.h"
#include "bank_fixture.h"

#include "platform/file_error.h"

#include <QProcess>

using bank::TableProgram;

class TablePrograms : public BankFixture {
protected:
  // The backup copies of backup/loan, written by python-dbf: for every
  // restored table its key fields (or one text field), with `rows` rows and
  // one more row marked deleted; `leaveOut` is not written.
  void writeBackup(int rows, const QString& leaveOut = {}) {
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
      for (const data::Field& f : schema.fields)
        if (fields.isEmpty() && f.type == data::FieldType::Text)
          fields << f.name;
      fields.removeDuplicates();
      specs << t + QLatin1Char(':') + fields.join(QLatin1Char(','));
    }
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
    python.start(qEnvironmentVariable("LOAN_CHECKER_PYTHON"),
                 QStringList{QStringLiteral("-c"), script, QDir(root()).filePath(QStringLiteral("backup/loan")),
                             QString::number(rows)} +
                     specs);
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
  }
  qint64 rowsIn(const QString& table) { return data::Table(*db, table).count(); }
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
  EXPECT_EQ(bank::restoreTargetsHoldingRows(*db).size(), 3);

  (void)bank::runTableProgram(*db, root(), TableProgram::EmptyLoans);
  EXPECT_TRUE(bank::restoreTargetsHoldingRows(*db).isEmpty());

  writeBackup(2);
  (void)bank::runTableProgram(*db, root(), TableProgram::RestoreLoans);
  for (const QString& t : tables)
    EXPECT_EQ(rowsIn(t), 2) << t.toStdString();
}

TEST_F(TablePrograms, ARestoreWithAMissingCopyChangesNothing) {
  writeBackup(1, QStringLiteral("loan_cus"));
  EXPECT_THROW((void)bank::runTableProgram(*db, root(), TableProgram::RestoreLoans), platform::FileError);
  EXPECT_TRUE(bank::restoreTargetsHoldingRows(*db).isEmpty());
}

TEST_F(TablePrograms, PackingRemovesTheMarkedRowsOfItsTablesOnly) {
  const qint64 rec = store("loan_rec", {{"rid", QStringLiteral("R1")}});
  store("loan_rec", {{"rid", QStringLiteral("R2")}});
  const qint64 member = store("loan_cus", {{"rentno", QStringLiteral("1/2557")}});
  data::Table(*db, QStringLiteral("loan_rec")).mark(rec);
  data::Table(*db, QStringLiteral("loan_cus")).mark(member);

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
