/*
 * Runs the replacement of an office's data from exported table files against a test database. The
 * tests begin with a sample export on disk, may store older rows, and then drive
 * exchange::OfficeUpload, or the four free functions behind the menu programs, through emptying
 * and appending. Results are judged by reading the tables back and comparing them with the files,
 * with fixed counts or with digests taken beforehand. The refusal tests spoil a file or hold a
 * table first, and then check that the failed step changed nothing. Emptying comes before
 * appending, because an append adds to the rows already there.
 */
#include "exchange/replacement.h"
#include "exchange_fixture.h"

#include <QFileInfo>
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include "data/transaction.h"
#include "support/table_digest.h"

#include <QFile>

#include <functional>

namespace {

// Serves as the folder below the upload folder and also as the prefix of most file names, so the
// contracts' export is DEMO/DEMOrec.dbf, while projects and projitms carry no prefix.
const QString Office = QStringLiteral("DEMO");

} // namespace

// Adds to the exchange fixture a sample export written before the test body, a set of older rows
// to be replaced, and a field-by-field comparison of a table with its file.
class ReplacementTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    writeSample();
  }

  // Takes the file name without folder or extension: "DEMOrec" gives DEMO/DEMOrec.dbf below the
  // upload folder.
  QString exportFile(const QString& name) const { return QDir(uploadFolder()).filePath(Office + '/' + name + ".dbf"); }

  // Rows the office held before the replacement, one of them marked deleted.
  void storeOldOffice() {
    store("loan_rec", {{"rid", text("OLD1")}, {"rentno", text("99999/2500")}});
    const qint64 marked = store("loan_rec", {{"rid", text("OLD2")}});
    // A marked row stays in the table but is passed over by a plain count. That is why the refusal
    // tests expect count("loan_rec") to be 1 although two rows are stored here; Marks::Included is
    // needed to see both.
    data::Table(*db, QStringLiteral("loan_rec")).mark(marked);
    store("loan_cnn", {{"rid", text("OLD3")}});
    store("loan_duc", {{"rid", text("OLD4")}});
    store("loan_adv", {{"pindex", text("OLD5")}});
    store("loan_cus", {{"rid", text("OLD6")}});
    store("projects", {{"pj_code", text("99999")}});
  }

  // Every row of the table, marked ones included, holds exactly the rows of
  // its export file in their order: each field the two share.
  void expectHoldsExport(const char* table, const QString& file) {
    SCOPED_TRACE(table);
    const platform::tablefile::Contents source = platform::tablefile::read(exportFile(file));
    const QList<data::Record> stored =
        data::Table(*db, QString::fromLatin1(table)).select({}, {}, {}, data::Marks::Included);
    // This has to be an ASSERT: the loop below uses the stored row's position as index into
    // source.records, and would run past its end if the table held more rows than the file.
    ASSERT_EQ(stored.size(), source.records.size());
    for (int i = 0; i < stored.size(); ++i)
      for (const data::Field& f : source.schema->fields) {
        const data::Field* target = stored[i].schema().field(f.name);
        if (!target)
          continue; // a field the table does not have is ignored
        // A decimal field of the file may feed an integer column, so 7.00 has to be compared as
        // the whole number 7. Other values are normalized for the table's field first, because the
        // file and the table may hold the same value in different forms.
        const QVariant expected = f.type == data::FieldType::Decimal && target->type == data::FieldType::Integer
                                      ? QVariant(source.records[i].decimal(f.name).toUnits(0, common::Round::Exact))
                                      : data::normalize(*target, source.records[i].value(f.name));
        // The comparison goes by the table's field rather than the file's, since the expected
        // value has already been brought to that type.
        EXPECT_TRUE(data::sameValue(*target, stored[i].value(f.name), expected))
            << "row " << i << " field " << f.name.toStdString() << ": " << stored[i].value(f.name).toString().toStdString();
      }
  }
};

// Follows the steps in their working order: office tables emptied, contract records, members and
// opening balances appended, then the project tables emptied and appended. The old rows stored
// first must leave no trace in the final comparison.
TEST_F(ReplacementTest, TheWholeRoadLeavesEachTableHoldingExactlyItsExport) {
  storeOldOffice();
  exchange::OfficeUpload upload(*db, root(), Office);
  upload.emptyOfficeData();
  // Marked rows are counted too, so the row OLD2, which was marked before the replacement, must be
  // gone as well and not merely hidden.
  for (const char* table : {"loan_rec", "loan_cnn", "loan_duc", "loan_adv", "loan_cus"})
    EXPECT_EQ(data::Table(*db, QString::fromLatin1(table)).count({}, {}, data::Marks::Included), 0) << table;
  // The old project 99999 outlives emptyOfficeData and goes with emptyProjects further down.
  EXPECT_EQ(count("projects"), 1) << "the project tables are replaced apart";

  EXPECT_GT(upload.uploadRecords(), 0);
  // The -wal file beside the database exists for SQLite alone. QFileInfo gives size 0 for a
  // missing file too, so both a removed and a truncated log pass.
  if (db->engine() == data::Engine::Sqlite) {
    EXPECT_EQ(QFileInfo(settings.sqliteFile + QStringLiteral("-wal")).size(), 0)
        << "the upload leaves no log for the next clerk's save to cut";
  }
  EXPECT_GT(upload.uploadMembers(), 0);
  EXPECT_EQ(upload.uploadOpeningBalances(), 2);
  upload.emptyProjects();
  // Six is the total over projects and projitms together, which one call appends.
  EXPECT_EQ(upload.uploadProjects(), 6);

  // One suffix names both sides of the comparison: "rec" compares the table loan_rec with the file
  // DEMOrec.
  for (const char* suffix : {"cnd", "due", "dus", "rcp", "rec", "iss", "cus", "set"})
    expectHoldsExport(QByteArray("loan_").append(suffix).constData(), Office + QLatin1String(suffix));
  expectHoldsExport("projects", QStringLiteral("projects"));
  expectHoldsExport("projitms", QStringLiteral("projitms"));
  for (const char* table : {"loan_cnn", "loan_duc", "loan_adv", "loan_padv"})
    EXPECT_EQ(count(table), 0) << table << " is rebuilt by the conversion or stays empty";

  EXPECT_TRUE(exchange::holdsRows(*db, upload.contractExport())) << "a second press appends again";
}

// An upload tells each table as a step and its rows as they are appended,
// in order, ending each step at its count.
TEST_F(ReplacementTest, AnUploadTellsItsTablesAndTheirRowsInOrder) {
  exchange::OfficeUpload upload(*db, root(), Office);
  upload.emptyProjects();
  QList<common::ProgressReport> told;
  // The callback is set after emptyProjects, so the list holds the reports of uploadProjects
  // alone.
  upload.setProgress(common::Progress([&](const common::ProgressReport& r) { told << r; }));
  const qint64 added = upload.uploadProjects();
  ASSERT_EQ(added, 6);
  QStringList steps;
  qint64 counted = 0;
  for (int i = 0; i < told.size(); ++i) {
    // A report with the same step as the one before belongs to the same table, and its row count
    // may stand still but not drop. A changed step number opens a new table and adds its caption
    // to the list.
    if (i > 0 && told[i].step == told[i - 1].step)
      EXPECT_GE(told[i].done, told[i - 1].done) << "rows only go forward";
    else
      steps << QStringLiteral("%1/%2 %3").arg(told[i].step).arg(told[i].steps).arg(told[i].caption);
    // The last report of a step is followed by another step or by nothing. The end of the list is
    // tested first, so that told[i + 1] is not read past it.
    if (i + 1 == told.size() || told[i + 1].step != told[i].step) {
      EXPECT_EQ(told[i].done, told[i].count) << "a step ends at its count";
      counted += told[i].done;
    }
  }
  EXPECT_EQ(steps, (QStringList{"1/2 projects", "2/2 projitms"}));
  // The final counts of the steps must add up to the number of rows the upload returned.
  EXPECT_EQ(counted, added);
}

// Emptying has to look at the export files before it touches a table: one unreadable or unfitting
// file among them must stop the step with an error that names that file.
TEST_F(ReplacementTest, AnExportThatCannotBeReadEmptiesNothingAndNamesTheFile) {
  struct Case {
    const char* name;
    const char* file;
    // Receives the full path of the case's file and makes it unusable in its own way.
    std::function<void(const QString&)> spoil;
  };
  const QList<Case> cases{
      {"missing", "DEMOiss", [](const QString& path) { QFile::remove(path); }},
      {"damaged", "DEMOcus",
       [](const QString& path) {
         QFile f(path);
         // An ASSERT in a lambda leaves the lambda and not the test; the failure is still
         // recorded.
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         // A dbf file starts with a 32-byte header followed by field descriptors of 32 bytes, so a
         // cut at 40 bytes falls inside the first descriptor.
         f.resize(40);
       }},
      {"another table's fields", "DEMOset",
       [](const QString& path) {
         // This file is well formed and has no rows, so the refusal can come from its field list
         // and from nothing else.
         const data::TableSchema other{QStringLiteral("x"), {data::text(QStringLiteral("colour"), 5)}, {}};
         platform::tablefile::write(path, other, QList<data::Record>{});
       }},
      {"a field of another kind", "DEMOrec",
       [](const QString& path) {
         // The field name is one the contracts have, but here it is text where the contracts keep
         // an amount. A check by name alone would let it pass.
         const data::TableSchema other{QStringLiteral("x"), {data::text(QStringLiteral("principle"), 5)}, {}};
         platform::tablefile::write(path, other, QList<data::Record>{});
       }},
  };
  // Stored once for all cases: as no case may empty anything, the same rows must still be there
  // after the last one.
  storeOldOffice();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writing the sample again repairs the file that the previous case spoilt, so that one bad
    // file is present at a time.
    writeSample();
    c.spoil(exportFile(QString::fromLatin1(c.file)));
    exchange::OfficeUpload upload(*db, root(), Office);
    try {
      upload.emptyOfficeData();
      ADD_FAILURE() << "emptied despite the export";
    } catch (const platform::FileError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.file))) << e.message().toStdString();
    }
    EXPECT_EQ(count("loan_rec"), 1);
    EXPECT_EQ(count("loan_cnn"), 1);
    EXPECT_EQ(count("loan_cus"), 1);
  }
}

// The files here can be read and have the right fields; the fault sits in a single value of the
// last row. Emptying must therefore test the rows as strictly as the later append, or the office
// would lose its old data to an upload that then fails.
TEST_F(ReplacementTest, AnExportTheUploadWouldRefuseInAnyRowEmptiesNoTable) {
  // The contracts' export with its last row spoilt in a way the file holds
  // and the contracts table does not.
  struct Case {
    const char* what;
    const char* field; // named by the refusal
    data::DataError::Kind kind;
    // The first record is handed over as well, so that a case can make the last one collide with
    // it.
    std::function<void(data::Record& last, const data::Record& first)> spoil;
  };
  const QList<Case> cases{
      {"a principal of 19 digits", "principle", data::DataError::Kind::BadValue,
       [](data::Record& last, const data::Record&) {
         last.setValue(QStringLiteral("principle"), amount("12345678901234567.89"));
       }},
      {"a contract record number twice", "rid", data::DataError::Kind::Duplicate,
       [](data::Record& last, const data::Record& first) {
         last.setValue(QStringLiteral("rid"), first.value(QStringLiteral("rid")));
       }},
  };
  storeOldOffice();
  // Digests that include marked rows show a change in any row, where a count would miss a replaced
  // or unmarked one.
  QHash<QString, QByteArray> before;
  for (const QString& t : exchange::replacedTables())
    before.insert(t, support::tableDigest(*db, t, data::Marks::Included));
  // Guards the comparison at the end, which would pass without testing anything if the list of
  // tables were empty. A table listed twice would count once here.
  EXPECT_EQ(before.size(), 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeSample();
    const QString contracts = exportFile(Office + QStringLiteral("rec"));
    const platform::tablefile::Contents read = platform::tablefile::read(contracts);
    data::TableSchema wider = *read.schema;
    // The amount 12345678901234567.89 has 19 digits and takes 20 characters with its point. The
    // file's field is widened to 22 so that the file can hold it and the refusal is left to the
    // contracts table.
    wider.fields[wider.indexOf(QStringLiteral("principle"))].width = 22;
    QList<data::Record> records;
    for (const data::Record& r : read.records) {
      // The records are rebuilt on the wider schema. Values can be copied by position because the
      // copy differs from the read schema in one width and not in the order of its fields.
      data::Record copy(wider);
      for (int i = 0; i < wider.fields.size(); ++i)
        copy.setValue(i, r.value(i));
      records << copy;
    }
    // With a single record, first and last would be the same one, and the duplicate case would
    // spoil nothing.
    ASSERT_GT(records.size(), 1);
    c.spoil(records.last(), records.first());
    platform::tablefile::write(contracts, wider, records);

    exchange::OfficeUpload upload(*db, root(), Office);
    try {
      upload.emptyOfficeData();
      ADD_FAILURE() << "emptied for an upload that cannot be stored";
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.field))) << e.message().toStdString();
      // The message must name the file as well as the field, since one call checks several
      // exports.
      EXPECT_TRUE(e.message().contains(Office + QStringLiteral("rec"))) << e.message().toStdString();
    }
    for (const QString& t : exchange::replacedTables())
      EXPECT_EQ(support::tableDigest(*db, t, data::Marks::Included), before.value(t)) << t.toStdString();
  }
}

// The opening balances are replaced on disk after emptyOfficeData has checked them. The append
// must take the rows from the new file and not from anything kept since the check.
TEST_F(ReplacementTest, AnExportFileChangedAfterTheCheckIsReadAgain) {
  exchange::OfficeUpload upload(*db, root(), Office);
  upload.emptyOfficeData();
  const data::TableSchema set{QStringLiteral("x"), {data::text(QStringLiteral("rentno"), 12)}, {}};
  QList<data::Record> balances;
  for (const char* number : {"00001/2566", "00002/2566"}) {
    data::Record r(set);
    r.setValue(QStringLiteral("rentno"), QString::fromLatin1(number));
    balances << r;
  }
  platform::tablefile::write(exportFile(Office + QStringLiteral("set")), set, balances);
  EXPECT_EQ(upload.uploadOpeningBalances(), 2);
  // The count of 2 would not tell the files apart, as the sample's own file gives 2 as well; the
  // last number is therefore read too.
  EXPECT_EQ(rows("loan_set").last().text(QStringLiteral("rentno")), QStringLiteral("00002/2566"));
}

TEST_F(ReplacementTest, ATableAnotherClerkHoldsStopsTheStepBeforeAnythingIsEmptied) {
  storeOldOffice();
  const std::unique_ptr<data::Database> clerk = secondUser();
  {
    // The surrounding braces keep the other clerk's transaction open during the attempt and end it
    // before the tables are counted.
    data::Transaction holding(*clerk);
    EXPECT_EQ(data::Table(*clerk, QStringLiteral("loan_cus")).count(), 1);
    exchange::OfficeUpload upload(*db, root(), Office);
    try {
      upload.emptyOfficeData();
      ADD_FAILURE() << "emptied while another clerk holds loan_cus";
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), data::DataError::Kind::Locked);
      EXPECT_TRUE(e.message().contains(QStringLiteral("กำลังถูกใช้งาน"))) << e.message().toStdString();
    }
  }
  // Nobody held loan_rec, yet it keeps its row: a table in use must be noticed before the first
  // table is emptied.
  EXPECT_EQ(count("loan_rec"), 1);
  EXPECT_EQ(count("loan_cus"), 1);
}

TEST_F(ReplacementTest, AValueTheTableCannotHoldStopsTheAppendWithNothingAdded) {
  const data::TableSchema wide{QStringLiteral("x"),
                               {data::text(QStringLiteral("pj_code"), 9), data::text(QStringLiteral("pj_name"), 10)},
                               {}};
  data::Record r(wide);
  // Nine characters fit the field as this file declares it, so the file is valid and the refusal
  // comes from the narrower field of the table.
  r.setValue(QStringLiteral("pj_code"), QStringLiteral("123456789"));
  // The bad row is put in projitms, the second of the two steps, so that the test also shows
  // projects being left without rows when the later table fails.
  platform::tablefile::write(exportFile(QStringLiteral("projitms")), wide, {r});
  exchange::OfficeUpload upload(*db, root(), Office);
  try {
    (void)upload.uploadProjects();
    ADD_FAILURE() << "a code longer than its field was stored";
  } catch (const data::DataError& e) {
    EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
    EXPECT_TRUE(e.message().contains(QStringLiteral("pj_code"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("projitms"))) << e.message().toStdString();
  }
  EXPECT_EQ(count("projects"), 0) << "both project tables are one step";
  EXPECT_EQ(count("projitms"), 0);
}

// The constructor itself must refuse, before any path is built from the code. The cases cover path
// parts before and after a name, a code of two letters, a space within the code and an empty code.
TEST_F(ReplacementTest, OfficeCodesThatWouldLeaveTheExchangeFolderAreRefused) {
  for (const char* office : {"../X", "AB", "DEMO/..", "DE O", ""}) {
    SCOPED_TRACE(office);
    EXPECT_THROW(exchange::OfficeUpload(*db, root(), QString::fromLatin1(office)), platform::FileError);
  }
}

TEST_F(ReplacementTest, TheMenuProgramsReadTheFixedExportWhateverTheOfficeCode) {
  QDir(uploadFolder()).mkdir(QStringLiteral("tolv"));
  for (const QString& entry : QDir(QDir(uploadFolder()).filePath(Office)).entryList(QDir::Files)) {
    // Only the office prefix is exchanged: DEMOrec.dbf is copied as tolvrec.dbf, while
    // projects.dbf keeps its name.
    QString name = entry;
    if (name.startsWith(Office))
      name = QStringLiteral("tolv") + name.mid(Office.size());
    ASSERT_TRUE(QFile::copy(QDir(uploadFolder()).filePath(Office + '/' + entry),
                            QDir(uploadFolder()).filePath(QStringLiteral("tolv/") + name)));
  }
  storeOldOffice();
  // These functions take no office code, so the copy under tolv is what they have to find.
  // Transactions and masters are emptied by separate calls, and the counts between them show which
  // tables belong to which.
  exchange::emptyTransactions(*db, root());
  EXPECT_EQ(count("loan_rec"), 0);
  EXPECT_EQ(count("loan_cus"), 1) << "members stay";
  exchange::emptyMasters(*db, root());
  EXPECT_EQ(count("loan_cus"), 0);
  EXPECT_EQ(count("projects"), 0);

  EXPECT_GT(exchange::appendTransactions(*db, root()), 0);
  EXPECT_GT(exchange::appendMasters(*db, root()), 0);
  EXPECT_EQ(count("loan_rec"), 10);
  EXPECT_EQ(count("loan_cus"), 8);
  EXPECT_EQ(count("projitms"), 3);
  // The older rows included none for loan_set, so zero here means that neither append filled it.
  EXPECT_EQ(count("loan_set"), 0) << "the programs leave the opening balances";
}
