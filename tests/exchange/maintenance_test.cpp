#include "exchange/maintenance.h"
#include "exchange/backup_step_hook.h"
#include "exchange/office_backup.h"
#include "exchange_fixture.h"
#include "platform/archive/zip_archive.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "support/busy_time.h"
#include "support/table_digest.h"

#include "data/file_work.h"
#include "data/statement_hook.h"
#include "data/transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

class MaintenanceTest : public ExchangeFixture {
protected:
  QString at(const QString& relative) const { return QDir(root()).filePath(relative); }

  void writeTable(const QString& relative, int rows) {
    QDir(root()).mkpath(QFileInfo(at(relative)).path());
    const data::TableSchema schema{QStringLiteral("bank"),
                                   {data::text(QStringLiteral("acc_no"), 10), data::number(QStringLiteral("amount"), 12, 2)},
                                   {}};
    QList<data::Record> records;
    for (int i = 0; i < rows; ++i) {
      data::Record r(schema);
      r.setValue(QStringLiteral("acc_no"), QStringLiteral("%1").arg(i));
      records << r;
    }
    platform::tablefile::write(at(relative), schema, records);
  }
};

TEST_F(MaintenanceTest, RepCashHoldsExactlyTheContractsAfterItsProgram) {
  store("rep_cash", {{"rid", text("OLD")}});
  store("loan_rec", {{"rid", text("R1")}, {"principle", amount("1234.56")}, {"loandate", QDate(2004, 3, 1)}});
  store("loan_rec", {{"rid", text("R2")}});
  data::Table(*db, QStringLiteral("loan_rec")).mark(store("loan_rec", {{"rid", text("R3")}}));
  EXPECT_EQ(exchange::copyContractsToRepCash(*db), 2);
  const QList<data::Record> copy = rows("rep_cash");
  ASSERT_EQ(copy.size(), 2);
  EXPECT_EQ(copy[0].text(QStringLiteral("rid")), QStringLiteral("R1"));
  EXPECT_EQ(copy[0].decimal(QStringLiteral("principle")), baht("1234.56"));
  EXPECT_EQ(copy[0].date(QStringLiteral("loandate")), QDate(2004, 3, 1));
  EXPECT_EQ(data::Table(*db, QStringLiteral("rep_cash")).count({}, {}, data::Marks::Included), 2);
}

TEST_F(MaintenanceTest, BankTablesAreEmptiedKeepingTheirFieldsAndADamagedOneStopsAll) {
  writeTable(QStringLiteral("bank/KTB_S.DBF"), 3);
  writeTable(QStringLiteral("dbf/tr_apb.dbf"), 2);
  EXPECT_EQ(exchange::emptyBankTables(root()), 2);
  for (const char* file : {"bank/KTB_S.DBF", "dbf/tr_apb.dbf"}) {
    const platform::tablefile::Contents c = platform::tablefile::read(at(QString::fromLatin1(file)));
    EXPECT_TRUE(c.records.isEmpty()) << file;
    EXPECT_EQ(c.schema->fieldNames(), (QStringList{"acc_no", "amount"})) << file;
  }

  QFile::remove(at(QStringLiteral("bank/KTB_S.DBF")));
  writeTable(QStringLiteral("bank/ktb_s.dbf"), 3);
  {
    QFile damaged(at(QStringLiteral("dbf/tr_apb.dbf")));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    damaged.resize(20);
  }
  EXPECT_THROW(exchange::emptyBankTables(root()), platform::FileError);
  EXPECT_EQ(platform::tablefile::read(at(QStringLiteral("bank/ktb_s.dbf"))).records.size(), 3)
      << "nothing is emptied before every table was read";
}

TEST_F(MaintenanceTest, TheCardTableIsZapped) {
  store("rcp_m", {{"mindex", text("K1")}});
  exchange::zapCardTable(*db);
  EXPECT_EQ(count("rcp_m"), 0);
  exchange::zapCardTable(*db);
  EXPECT_EQ(exchange::cardTableZapped(), QStringLiteral("ลบข้อมูลเรียบร้อยแล้ว"));
}

TEST_F(MaintenanceTest, ABackupNameOfTheRightFormWritesAnArchiveThatUnzipLists) {
  // The data folder holds the embedded database on SQLite only; a table file lies there on both engines.
  writeTable(QStringLiteral("loan/loan_set0.dbf"), 2);
  const std::optional<QString> written = exchange::writeBackup(*db, root(), QStringLiteral("A:DATA2024  "));
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, at(QStringLiteral("DATA2024.zip")));
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), *written});
  ASSERT_TRUE(unzip.waitForFinished(60000));
  EXPECT_EQ(unzip.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("loan_set0.dbf")));
}

TEST_F(MaintenanceTest, ABackupNameOfAnyOtherFormStartsNothing) {
  for (const char* name : {"A:", "A:MY DATA", "A:../X", "A:..", "AB:X", "A:123456789", "A:CON", "1:DATA", "A:DA\"TA",
                           "DATA2024", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(exchange::writeBackup(*db, root(), QString::fromLatin1(name)));
  }
  EXPECT_TRUE(QDir(root()).entryList({QStringLiteral("*.zip"), QStringLiteral("*.ZIP")}, QDir::Files).isEmpty());
}

TEST_F(MaintenanceTest, AnArchiveThatCannotBeWrittenIsReported) {
  QDir(root()).mkdir(QStringLiteral("FULL.zip"));
  EXPECT_THROW(exchange::writeBackup(*db, root(), QStringLiteral("A:FULL")), platform::FileError);
}

class OfficeBackupTest : public MaintenanceTest {
protected:
  // An office as the clerks leave it: Thai text, amounts, dates and
  // date-times, finished contracts, a row marked deleted beside a live one
  // of the same number.
  void fillOffice() {
    data::Record user(data::tableSchema(QStringLiteral("users")));
    user.setValue(QStringLiteral("userid"), QStringLiteral("clerk1"));
    (void)data::Table(*db, QStringLiteral("users")).insert(user);
    store("loan_rec", {{"rid", text("R0001")}, {"mindex", text("K1")}, {"principle", amount("123456789012.34")},
                       {"finish_flag", true}, {"finish_date", QDate(2566, 9, 30)}, {"tran_capital", amount("0.01")},
                       {"date_e", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))}});
    data::Table(*db, QStringLiteral("loan_rec")).mark(store("loan_rec", {{"rid", text("R0002")}}));
    store("loan_rec", {{"rid", text("R0002")}, {"mindex", text("K2")}});
    store("loan_cus", {{"rid", text("C0001")}, {"name", text("นายสมชาย ใจดี")}, {"ltype_code1", text("01")},
                       {"ltype_code3", text("03")}});
    store("loan_dus", {{"rid", text("D1")}, {"mindex", text("K1")}, {"dueinterest", amount("-45.67")}, {"finish_flag", true}});
    // Row numbers far apart, as years of saves and packs leave them.
    store("loan_due", {{"rid", text("E1")}});
    db->exec(QStringLiteral("INSERT INTO loan_due__all (_rowno, _deleted, rid) VALUES (?, 0, ?)"), {qint64(12345), text("E2")});
    writeTable(QStringLiteral("loan/loan_set0.dbf"), 2);
  }

  // Runs `statements` on the SQLite file `file` (made when missing).
  static void runOn(const QString& file, const QStringList& statements) {
    data::ConnectionSettings settings;
    settings.sqliteFile = file;
    settings.writeAheadLog = false;
    const auto on = data::Database::open(settings);
    for (const QString& statement : statements)
      on->exec(statement);
  }

  // An archive as `archive` whose database copy `statements` changed.
  QString changedArchive(const QString& archive, const QStringList& statements) {
    const QString folder = at(QStringLiteral("changed"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QStringLiteral("loan.db"));
    platform::extractArchiveFile(archive, QStringLiteral("loan.db"), copy);
    runOn(copy, statements);
    const QString changed = at(QStringLiteral("CHANGED.zip"));
    QFile::remove(changed);
    platform::writeFolderArchive(folder, changed);
    return changed;
  }

  // A second office, new and empty, on the same engine.
  struct Office {
    support::TempInstallation installation;
    std::unique_ptr<data::Database> db;
  };
  static std::unique_ptr<Office> emptyOffice() {
    auto office = std::make_unique<Office>();
    office->db = data::Database::open(support::freshDatabase(office->installation));
    data::ensureSchema(*office->db);
    return office;
  }
};

TEST_F(OfficeBackupTest, TheArchiveRestoresIntoAnEmptyOfficeWithEveryTableEqual) {
  fillOffice();
  // The lock file the office's saves queue on belongs to the running office.
  QFile lock(at(QStringLiteral("loan/loan.db-lock")));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:WHOLE"));
  ASSERT_TRUE(archive);
  QStringList names;
  for (const platform::ArchiveEntry& e : platform::archiveEntries(*archive))
    names << e.name;
  EXPECT_TRUE(names.contains(QStringLiteral("loan.db"))) << names.join(' ').toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("loan_set0.dbf"))) << names.join(' ').toStdString();
  EXPECT_EQ(names.filter(QRegularExpression(QStringLiteral("^loan\\.db-"))), QStringList()) << "the live database's files stay out";
  EXPECT_EQ(QDir(root()).entryList({QStringLiteral(".backup-*")}, QDir::AllEntries | QDir::Hidden).size(), 0)
      << "nothing of the work is left beside the archive";

  const auto office = emptyOffice();
  data::Record admin(data::tableSchema(QStringLiteral("users")));
  admin.setValue(QStringLiteral("userid"), QStringLiteral("admin2"));
  (void)data::Table(*office->db, QStringLiteral("users")).insert(admin);
  EXPECT_GT(exchange::restoreOfficeBackup(*office->db, *archive), 0);
  ASSERT_EQ(data::Table(*office->db, QStringLiteral("users")).select().size(), 1);
  EXPECT_EQ(data::Table(*office->db, QStringLiteral("users")).select()[0].text(QStringLiteral("userid")), QStringLiteral("admin2"))
      << "the restoring office keeps its own logins";
  for (const QString& t : exchange::restoredTables())
    EXPECT_EQ(support::tableDigest(*office->db, t, data::Marks::Included), support::tableDigest(*db, t, data::Marks::Included))
        << t.toStdString();
  data::Record added(data::tableSchema(QStringLiteral("loan_rec")));
  added.setValue(QStringLiteral("rid"), QStringLiteral("R0003"));
  const qint64 rowno = data::Table(*office->db, QStringLiteral("loan_rec")).insert(added);
  EXPECT_GT(rowno, data::Table(*db, QStringLiteral("loan_rec")).select().last().rowno())
      << "a row added after the restore comes after the restored ones";

  EXPECT_GT(exchange::restoreOfficeBackup(*office->db, *archive), 0) << "a second restore replaces, never adds";
  EXPECT_EQ(support::tableDigest(*office->db, QStringLiteral("loan_rec"), data::Marks::Included),
            support::tableDigest(*db, QStringLiteral("loan_rec"), data::Marks::Included));

  // The same archive into an office on the embedded database, whichever
  // engine it was taken on.
  support::TempInstallation embedded;
  data::ConnectionSettings local;
  local.sqliteFile = QDir(embedded.dataFolder()).filePath(QStringLiteral("loan.db"));
  const auto other = data::Database::open(local);
  data::ensureSchema(*other);
  (void)exchange::restoreOfficeBackup(*other, *archive);
  for (const QString& t : exchange::restoredTables())
    EXPECT_EQ(support::tableDigest(*other, t, data::Marks::Included), support::tableDigest(*db, t, data::Marks::Included))
        << "embedded " << t.toStdString();
}

TEST_F(OfficeBackupTest, ABackupTakenWhileEightClerksSaveRestoresToOneStateOfTheOffice) {
  fillOffice();
  // Each clerk stores a contract and its member in one save, numbered in
  // the order the clerk saves them.
  constexpr int Clerks = 8;
  std::atomic<int> saves{0};
  std::atomic<bool> stop{false};
  std::atomic<int> failures{0};
  std::mutex failed;
  QStringList messages;
  std::vector<std::thread> clerks;
  for (int c = 0; c < Clerks; ++c)
    clerks.emplace_back([&, c] {
      const auto connection = data::Database::open(settings);
      support::waitWithoutEnd(*connection);
      for (int n = 0; !stop || n < 10; ++n) {
        try {
          data::Transaction save(*connection);
          const QString rid = QStringLiteral("W%1-%2").arg(c).arg(n, 4, 10, QLatin1Char('0'));
          data::Record contract(data::tableSchema(QStringLiteral("loan_rec")));
          contract.setValue(QStringLiteral("rid"), rid);
          contract.setValue(QStringLiteral("principle"), QVariant::fromValue(common::Decimal::fromString(QStringLiteral("1000.25"))));
          data::Record member(data::tableSchema(QStringLiteral("loan_cus")));
          member.setValue(QStringLiteral("rid"), rid);
          data::Table(*connection, QStringLiteral("loan_rec")).insert(contract);
          data::Table(*connection, QStringLiteral("loan_cus")).insert(member);
          save.commit();
          ++saves;
          // A clerk types between two saves; back-to-back saves of eight
          // clerks would only measure the disk.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } catch (const data::DataError& e) {
          ++failures;
          const std::lock_guard<std::mutex> lock(failed);
          messages << e.message() + QStringLiteral(": ") + e.detail();
        }
      }
    });
  while (saves < 40)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::optional<QString> archive;
  EXPECT_NO_THROW(archive = exchange::writeBackup(*db, root(), QStringLiteral("A:BUSY")));
  stop = true;
  for (std::thread& t : clerks)
    t.join();
  ASSERT_TRUE(archive);
  EXPECT_EQ(failures, 0) << messages.join('\n').toStdString();

  const auto office = emptyOffice();
  (void)exchange::restoreOfficeBackup(*office->db, *archive);
  QStringList contracts, members;
  for (const data::Record& r : data::Table(*office->db, QStringLiteral("loan_rec")).select({}, {}, {}, data::Marks::Included)) {
    contracts << r.text(QStringLiteral("rid"));
    const std::optional<data::Record> stored = data::Table(*db, QStringLiteral("loan_rec")).byRowno(r.rowno(), data::Marks::Included);
    ASSERT_TRUE(stored) << r.text(QStringLiteral("rid")).toStdString();
    EXPECT_EQ(stored->text(QStringLiteral("rid")), r.text(QStringLiteral("rid")));
    EXPECT_EQ(stored->decimal(QStringLiteral("principle")), r.decimal(QStringLiteral("principle")));
  }
  for (const data::Record& r : data::Table(*office->db, QStringLiteral("loan_cus")).select({}, {}, {}, data::Marks::Included))
    members << r.text(QStringLiteral("rid"));
  contracts = contracts.filter(QRegularExpression(QStringLiteral("^W")));
  members = members.filter(QRegularExpression(QStringLiteral("^W")));
  EXPECT_GE(contracts.size(), 40);
  contracts.sort();
  members.sort();
  EXPECT_EQ(contracts.join(' ').toStdString(), members.join(' ').toStdString())
      << "every save is in the copy whole or not at all";
  for (int c = 0; c < Clerks; ++c) {
    // A clerk's saves in the copy are his first ones, without a gap.
    int held = 0;
    while (contracts.contains(QStringLiteral("W%1-%2").arg(c).arg(held, 4, 10, QLatin1Char('0'))))
      ++held;
    EXPECT_EQ(contracts.filter(QStringLiteral("W%1-").arg(c)).size(), held) << "clerk " << c;
  }
  for (const QString& t : exchange::restoredTables())
    if (t != QLatin1String("loan_rec") && t != QLatin1String("loan_cus")) {
      EXPECT_EQ(support::tableDigest(*office->db, t, data::Marks::Included), support::tableDigest(*db, t, data::Marks::Included))
          << t.toStdString();
    }
}

// A clerk's save begun while the backup reads the database stores at once:
// the copy is held in the middle of its read until the save has ended, far
// longer than a save would wait for a lock. The archive holds the office as
// it was when the copy began.
TEST_F(OfficeBackupTest, ASaveBegunWhileTheCopyIsReadStoresWithoutWaitingForIt) {
  fillOffice();
  // Rows enough that the copy reports from inside its read.
  db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                          "INSERT INTO loan_cus__all (_deleted, rid) SELECT 0, 'F' || i FROM n"));
  int reports = 0;
  bool insideTheCopy = false;
  std::optional<qint64> waitedMs;
  QString refused;
  const common::Progress holding([&](const common::ProgressReport& r) {
    // The second report of the copy's step with its size comes from inside
    // the copy's read.
    if (r.step != 2 || r.count == 0 || ++reports != 2)
      return;
    insideTheCopy = r.done < r.count;
    std::thread clerk([&] {
      const auto connection = data::Database::open(settings);
      // The second is the program's wait, not the disk's: a disk busy with
      // another program's writing can take longer to sync a commit.
      if (connection->engine() == data::Engine::Sqlite)
        connection->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
      QElapsedTimer waited;
      waited.start();
      try {
        data::Transaction save(*connection);
        data::Record contract(data::tableSchema(QStringLiteral("loan_rec")));
        contract.setValue(QStringLiteral("rid"), QStringLiteral("LATE"));
        data::Record member(data::tableSchema(QStringLiteral("loan_cus")));
        member.setValue(QStringLiteral("rid"), QStringLiteral("LATE"));
        (void)data::Table(*connection, QStringLiteral("loan_rec")).insert(contract);
        (void)data::Table(*connection, QStringLiteral("loan_cus")).insert(member);
        save.commit();
        waitedMs = waited.elapsed();
      } catch (const data::DataError& e) {
        refused = e.message() + QStringLiteral(": ") + e.detail();
      }
    });
    clerk.join();
  });
  std::optional<QString> archive;
  EXPECT_NO_THROW(archive = exchange::writeBackup(*db, root(), QStringLiteral("A:HELD"), holding));
  ASSERT_TRUE(archive);
  EXPECT_TRUE(insideTheCopy) << "the save was begun while the copy was being read";
  ASSERT_TRUE(waitedMs) << refused.toStdString();
  EXPECT_LT(*waitedMs, 1000) << "the save stored within a second";
  EXPECT_TRUE(data::Table(*db, QStringLiteral("loan_rec")).first(QStringLiteral("rid = ?"), {QStringLiteral("LATE")}));

  const auto office = emptyOffice();
  (void)exchange::restoreOfficeBackup(*office->db, *archive);
  EXPECT_FALSE(data::Table(*office->db, QStringLiteral("loan_rec")).first(QStringLiteral("rid = ?"), {QStringLiteral("LATE")}))
      << "a save after the copy began is not in it";
  EXPECT_FALSE(data::Table(*office->db, QStringLiteral("loan_cus")).first(QStringLiteral("rid = ?"), {QStringLiteral("LATE")}));
  EXPECT_EQ(data::Table(*office->db, QStringLiteral("loan_cus")).count(QStringLiteral("substr(rid, 1, 1) = ?"), {QStringLiteral("F")}),
            5000);
}

TEST_F(OfficeBackupTest, AFileThatIsNoBackupRestoresNothing) {
  const auto office = emptyOffice();
  const qint64 kept = data::Table(*office->db, QStringLiteral("loan_rec")).insert(data::Record(data::tableSchema(QStringLiteral("loan_rec"))));
  const QString folder = QDir(root()).filePath(QStringLiteral("other"));
  QDir().mkpath(folder);
  // A copy of this office with the page in its middle overwritten.
  const std::optional<QString> whole = exchange::writeBackup(*db, root(), QStringLiteral("A:WHOLE"));
  ASSERT_TRUE(whole);
  platform::extractArchiveFile(*whole, QStringLiteral("loan.db"), at(QStringLiteral("whole.db")));
  const auto bytes = [](const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    return f.readAll();
  };
  QByteArray damagedCopy = bytes(at(QStringLiteral("whole.db")));
  const qsizetype page = quint8(damagedCopy[16]) << 8 | quint8(damagedCopy[17]);
  damagedCopy.replace(damagedCopy.size() / page / 2 * page, page, QByteArray(page, char(0x5a)));
  // An SQLite file made by `statements`, run on a copy of this office's
  // when `fromCopy`, else on a new file.
  const auto madeDatabase = [&](bool fromCopy, const QStringList& statements) {
    const QString file = at(QStringLiteral("made.db"));
    QFile::remove(file);
    if (fromCopy) {
      EXPECT_TRUE(QFile::copy(at(QStringLiteral("whole.db")), file));
    }
    runOn(file, statements);
    return bytes(file);
  };
  const auto dropping = [](const QStringList& tables) {
    QStringList statements;
    for (const QString& t : tables)
      statements << QStringLiteral("DROP VIEW %1").arg(t)
                 << QStringLiteral("DROP TABLE %1").arg(data::tableSchema(t).storageName());
    return statements;
  };
  QStringList allButContracts = exchange::restoredTables();
  allButContracts.removeAll(QStringLiteral("loan_rec"));
  // The sentence of a copy without the office's tables; with `missing`,
  // naming one of them.
  const QString lacking = QStringLiteral("loan.db ไม่มีตารางข้อมูลของสำนักงาน");
  struct Case {
    const char* what;
    const char* name;
    QByteArray content;
    QStringList missing; // the tables the sentence may name
  };
  for (const Case& c : {Case{"no database", "notes.txt", "notes", {}}, Case{"no database file", "loan.db", QByteArray(8192, 'x'), {}},
                        Case{"a damaged page", "loan.db", damagedCopy, {}}, Case{"an empty database file", "loan.db", {}, {}},
                        Case{"a database of something else", "loan.db",
                             madeDatabase(false, {QStringLiteral("CREATE TABLE notes (line TEXT)"),
                                                  QStringLiteral("INSERT INTO notes VALUES ('R1')")}),
                             {}},
                        Case{"the version row and the logins without the office's tables", "loan.db",
                             madeDatabase(true, dropping(exchange::restoredTables())), {}},
                        Case{"the office's tables but the schedules", "loan.db",
                             madeDatabase(true, dropping({QStringLiteral("loan_due")})), {QStringLiteral("loan_due")}},
                        Case{"the contracts alone", "loan.db", madeDatabase(true, dropping(allButContracts)), allButContracts}}) {
    SCOPED_TRACE(c.what);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QString::fromLatin1(c.name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    const QString archive = at(QStringLiteral("OTHER.zip"));
    platform::writeFolderArchive(folder, archive);
    try {
      (void)exchange::restoreOfficeBackup(*office->db, archive);
      ADD_FAILURE() << "restored";
    } catch (const platform::FileError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("OTHER.zip"))) << e.message().toStdString();
      if (!c.missing.isEmpty()) {
        const QRegularExpressionMatch named =
            QRegularExpression(QRegularExpression::escape(lacking + QStringLiteral(": ")) + QStringLiteral("(\\w+)"))
                .match(e.message());
        EXPECT_TRUE(named.hasMatch() && c.missing.contains(named.captured(1))) << e.message().toStdString();
      }
    }
    ASSERT_EQ(data::Table(*office->db, QStringLiteral("loan_rec")).select().size(), 1);
    EXPECT_EQ(data::Table(*office->db, QStringLiteral("loan_rec")).select().first().rowno(), kept);
  }
}

// The restore's rows go through the log: once they are stored the log is
// written back into the file and emptied, so the next clerk's save finds
// no log of the restore's size to cut in its commit.
TEST_F(OfficeBackupTest, TheRestoreLeavesNoLogForTheNextSaveToCut) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server keeps its own log";
  fillOffice();
  // Rows enough that the restore's log holds many pages.
  db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                          "INSERT INTO loan_cus__all (_deleted, rid, name) SELECT 0, 'F' || i, printf('%060d', i) FROM n"));
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:LOG"));
  ASSERT_TRUE(archive);
  const QString log = settings.sqliteFile + QStringLiteral("-wal");
  EXPECT_GT(exchange::restoreOfficeBackup(*db, *archive), 20000);
  EXPECT_EQ(QFileInfo(log).size(), 0) << "the restore's pages are back in the file before the next save";

  const auto clerk = secondUser();
  data::Transaction save(*clerk);
  data::Record member(data::tableSchema(QStringLiteral("loan_cus")));
  member.setValue(QStringLiteral("rid"), QStringLiteral("AFTER"));
  (void)data::Table(*clerk, QStringLiteral("loan_cus")).insert(member);
  save.commit();
  EXPECT_LT(QFileInfo(log).size(), 1024 * 1024) << "the log holds the save alone";
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_cus")).count(QStringLiteral("substr(rid, 1, 1) = ?"), {QStringLiteral("F")}),
            20000);
}

// The restore's count moves while one big table is checked and replaced,
// not only from one table to the next: each stretch of the check begins
// once the count has moved since the stretch before it on its connection,
// and the count moves inside the one statement that copies the big table.
// Each unit of the work is slowed, standing for a slow machine's. A big
// copy is checked on several connections at once, a smaller one on one.
TEST_F(OfficeBackupTest, TheRestoresCountMovesWithinABigTable) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server's restore counts tables";
  fillOffice();
  for (const int bigRows : {30000, 120000}) {
    SCOPED_TRACE(bigRows);
    db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                            "INSERT INTO loan_duc__all (_deleted, rid, projname) SELECT 0, 'D' || i, printf('%050d', i) FROM n"),
             {bigRows - data::Table(*db, QStringLiteral("loan_duc")).count()});
    const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:BIG"));
    ASSERT_TRUE(archive);

    std::mutex lock;
    std::condition_variable moved;
    struct Step {
      int units = 0;
      int moves = 0;    // reports that moved the step's count
      int standing = 0; // units begun with the count where the one before on their thread left it
      std::map<std::thread::id, int> movesAtUnit; // when each thread's last unit began
    };
    std::array<Step, 5> steps;
    common::ProgressReport last;
    // What the office's connection does: the engine works inside each of
    // these single calls, which report nothing themselves.
    enum class Doing { Other, EmptyingTheBigTable, CopyingTheBigTable, Committing };
    Doing doing = Doing::Other;
    std::map<Doing, int> movesWhile;
    const common::Progress watched([&](const common::ProgressReport& r) {
      {
        const std::lock_guard hold(lock);
        if (r.step == last.step && r.done != last.done) {
          ++steps[size_t(r.step)].moves;
          ++movesWhile[doing];
        }
        last = r;
      }
      moved.notify_all();
    });
    exchange::restoreWorkHook = [&](int step) {
      std::unique_lock hold(lock);
      Step& s = steps[size_t(step)];
      ++s.units;
      // The replacing's units are the engine's own steps, several to a
      // megabyte: its count is seen moving inside the big table's copy.
      if (step != 2)
        return;
      hold.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      hold.lock();
      // Another connection's report may come a moment later; once a unit
      // has stood, the rest are only counted.
      const auto before = s.movesAtUnit.find(std::this_thread::get_id());
      const auto movedSince = [&] { return s.moves > before->second; };
      if (before != s.movesAtUnit.end() &&
          !(s.standing == 0 ? moved.wait_for(hold, std::chrono::seconds(20), movedSince) : movedSince()))
        ++s.standing;
      s.movesAtUnit[std::this_thread::get_id()] = s.moves;
    };
    data::statementHook = [&](const QString& statement) {
      const std::lock_guard hold(lock);
      // The replacing's commit, with the log's checkpoint after it: the
      // copy's own commits come before it.
      if (doing == Doing::Committing)
        return;
      doing = statement == QLatin1String("DELETE FROM loan_duc__all")                ? Doing::EmptyingTheBigTable
              : statement.startsWith(QLatin1String("INSERT")) &&
                        statement.contains(QLatin1String(" INTO main.loan_duc__all "))   ? Doing::CopyingTheBigTable
              : statement == QLatin1String("COMMIT") && last.step >= 3               ? Doing::Committing
                                                                                      : Doing::Other;
    };
    const auto unhook = qScopeGuard([] {
      exchange::restoreWorkHook = nullptr;
      data::statementHook = nullptr;
    });
    EXPECT_GT(exchange::restoreOfficeBackup(*db, *archive, watched), bigRows);
    exchange::restoreWorkHook = nullptr;
    data::statementHook = nullptr;

    EXPECT_GE(steps[2].units, 5) << "the big table is checked a stretch at a time";
    EXPECT_EQ(steps[2].standing, 0) << "a stretch of the check began before the one before it was counted";
    EXPECT_GE(movesWhile[Doing::CopyingTheBigTable], 3) << "the count moves while the big table is copied";
    EXPECT_GE(movesWhile[Doing::EmptyingTheBigTable], 1) << "the count moves while the big table is emptied";
    EXPECT_GE(movesWhile[Doing::Committing], 3) << "the count moves while the rows are written into the log and the file";
    EXPECT_EQ(last.step, 4);
    EXPECT_EQ(last.done, last.count) << "the last step ends counted whole";
    EXPECT_EQ(data::Table(*db, QStringLiteral("loan_duc")).count(), bigRows);
  }
}

// Big tables of wide rows restored onto themselves: the contracts, whose
// texts are longer than their fields and untrimmed, and the follow-up
// histories, whose long notes are stored as the restore stores them. Every
// step's total is told when the step starts and stays, and the count moves
// as the engine reads and writes, measured in the bytes the counting layer
// sees on the restore's thread between two reports that move the count.
// The table copied as it is stored writes nothing beside the rows it keeps
// in memory until the commit (no first state of each page it reuses), and
// the converted rows come back as a record would read them.
TEST_F(OfficeBackupTest, TheRestoresCountMovesOnBigTablesOfWideRowsWithEachStepsTotalKnownAtItsStart) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server's restore counts tables";
  fillOffice();
  constexpr int Rows = 4000;
  const QString wide = QStringLiteral("substr(replace(hex(zeroblob(300)), '00', 'road '), 1, 594)");
  db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                          "INSERT INTO loan_rec__all (_deleted, rid, mindex, address) SELECT 0, printf('W%05d', i), "
                          "printf('  K%d ', i), printf('%05d ', i) || %1 FROM n")
               .arg(wide),
           {Rows});
  db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                          "INSERT INTO loan_rech__all (_deleted, mindex, activity) SELECT 0, printf('K%d', i), "
                          "printf('%05d ', i) || %1 FROM n")
               .arg(wide),
           {Rows});
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:WIDE"));
  ASSERT_TRUE(archive);
  const qint64 copyBytes = db->integers(QStringLiteral("PRAGMA page_count")).front() *
                           db->integers(QStringLiteral("PRAGMA page_size")).front();

  struct Seen {
    common::ProgressReport report;
    qint64 read = 0;
    qint64 written = 0;
  };
  std::vector<Seen> seen;
  std::optional<data::FileWork> counted;
  const common::Progress watched(
      [&](const common::ProgressReport& r) { seen.push_back({r, counted->bytesRead(), counted->bytesWritten()}); });
  // The bytes read and written while the histories are copied: from their
  // statement to the next.
  std::optional<Seen> historiesFrom;
  qint64 historiesRead = -1, historiesWritten = -1;
  data::statementHook = [&](const QString& statement) {
    if (historiesFrom && historiesRead < 0) {
      historiesRead = counted->bytesRead() - historiesFrom->read;
      historiesWritten = counted->bytesWritten() - historiesFrom->written;
    }
    if (statement.startsWith(QLatin1String("INSERT")) && statement.contains(QLatin1String(" INTO main.loan_rech__all ")))
      historiesFrom = Seen{{}, counted->bytesRead(), counted->bytesWritten()};
  };
  const auto unhook = qScopeGuard([] { data::statementHook = nullptr; });
  counted.emplace([] {});
  EXPECT_GT(exchange::restoreOfficeBackup(*db, *archive, watched), 2 * Rows);
  counted.reset();
  data::statementHook = nullptr;

  std::map<int, std::set<qint64>> totals;
  std::map<int, qint64> firstTotal;
  // The bytes between two reports that moved the count, by step: those
  // written in the writing step, else those read.
  std::map<int, qint64> longestStill;
  const Seen* moved = nullptr;
  for (size_t i = 0; i < seen.size(); ++i) {
    const Seen& s = seen[i];
    const int step = s.report.step;
    if (s.report.count > 0) {
      totals[step].insert(s.report.count);
      if (!firstTotal.count(step))
        firstTotal[step] = i > 0 && seen[i - 1].report.step == step && seen[i - 1].report.count == 0 ? s.report.count : -1;
    }
    if (moved && (moved->report.step != step || moved->report.done != s.report.done)) {
      const int stood = moved->report.step;
      longestStill[stood] = std::max(longestStill[stood], stood == 4 ? s.written - moved->written : s.read - moved->read);
    }
    if (!moved || moved->report.step != step || moved->report.done != s.report.done)
      moved = &s;
  }
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(totals[step].size(), 1u) << "the step's total never changes";
    EXPECT_GT(firstTotal[step], 0) << "the step's first count tells its total";
  }
  // The check's stretches grow at most twofold, to half the rows at most.
  EXPECT_LT(longestStill[2], copyBytes * 3 / 4) << "the check stood still over this many bytes of " << copyBytes;
  for (const int step : {3, 4})
    EXPECT_LT(longestStill[step], copyBytes / 4) << "step " << step << " stood still over this many bytes of " << copyBytes;
  ASSERT_GT(historiesRead, Rows * 600) << "the histories were read";
  EXPECT_LT(historiesWritten, historiesRead / 8) << "written beside the histories' rows";

  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_rec")).count(QStringLiteral("substr(rid, 1, 1) = ?"), {QStringLiteral("W")}),
            Rows);
  const auto contract = data::Table(*db, QStringLiteral("loan_rec")).first(QStringLiteral("rid = ?"), {QStringLiteral("W00042")});
  ASSERT_TRUE(contract);
  EXPECT_EQ(contract->text(QStringLiteral("mindex")), QStringLiteral("K42"));
  EXPECT_EQ(contract->text(QStringLiteral("address")),
            (QStringLiteral("00042 ") + QStringLiteral("road ").repeated(20)).left(100).trimmed());
  const auto history = data::Table(*db, QStringLiteral("loan_rech")).first(QStringLiteral("mindex = ?"), {QStringLiteral("K42")});
  ASSERT_TRUE(history);
  EXPECT_EQ(history->text(QStringLiteral("activity")).size(), 600);
}

// The archive's values are checked as a record would be before any row of
// the office is replaced, whichever way the rows are copied: a value kept
// in another form is brought into the stored one, and one this engine
// cannot hold stops the restore naming its field, the office left as it was.
TEST_F(OfficeBackupTest, AnArchiveValueIsCheckedAsARecordWouldBeBeforeAnythingIsReplaced) {
  fillOffice();
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:ODD"));
  ASSERT_TRUE(archive);
  const auto office = emptyOffice();
  const qint64 kept = data::Table(*office->db, QStringLiteral("loan_rec")).insert(data::Record(data::tableSchema(QStringLiteral("loan_rec"))));
  struct Case {
    const char* what;
    const char* change; // run on the archive's copy
    const char* refusedField; // nullptr: restored
  };
  for (const Case& c : {
           Case{"a date before the year 1", "UPDATE loan_rec__all SET finish_date = '0000-09-30' WHERE rid = 'R0001'", "finish_date"},
           Case{"a word in a number", "UPDATE loan_rec__all SET principle = 'many' WHERE rid = 'R0001'", "principle"},
           Case{"more decimals than the field", "UPDATE loan_rec__all SET tran_capital = 0.125 WHERE rid = 'R0001'", "tran_capital"},
           Case{"30 February", "UPDATE loan_rec__all SET mdate = '2024-02-30' WHERE rid = 'R0001'", "mdate"},
           Case{"29 February of a common year", "UPDATE loan_rec__all SET mdate = '2023-02-29' WHERE rid = 'R0001'", "mdate"},
           Case{"31 April", "UPDATE loan_rec__all SET finish_date = '2024-04-31' WHERE rid = 'R0001'", "finish_date"},
           Case{"a time on 30 February", "UPDATE loan_rec__all SET date_e = '2024-02-30 10:00:00' WHERE rid = 'R0001'", "date_e"},
           Case{"the hour 24", "UPDATE loan_rec__all SET date_e = '2024-01-01 24:00:00' WHERE rid = 'R0001'", "date_e"},
           // Last: it restores.
           Case{"an untrimmed text, a float off its 15 digits and a leap day",
                "UPDATE loan_rec__all SET mindex = '  K1 ', tran_capital = 0.1 + 0.2, mdate = '2024-02-29', "
                "date_e = '2024-02-29 23:59:59' WHERE rid = 'R0001'",
                nullptr},
       }) {
    SCOPED_TRACE(c.what);
    const QString changed = changedArchive(*archive, {QString::fromLatin1(c.change)});
    if (!c.refusedField) {
      EXPECT_GT(exchange::restoreOfficeBackup(*office->db, changed), 0);
      const auto r = data::Table(*office->db, QStringLiteral("loan_rec")).first(QStringLiteral("rid = ?"), {QStringLiteral("R0001")});
      ASSERT_TRUE(r);
      EXPECT_EQ(r->text(QStringLiteral("mindex")), QStringLiteral("K1"));
      EXPECT_EQ(r->decimal(QStringLiteral("tran_capital")), baht("0.30"));
      EXPECT_EQ(r->date(QStringLiteral("mdate")), QDate(2024, 2, 29));
      EXPECT_EQ(r->dateTime(QStringLiteral("date_e")), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
      for (const QString& t : exchange::restoredTables())
        if (t != QLatin1String("loan_rec")) {
          EXPECT_EQ(support::tableDigest(*office->db, t, data::Marks::Included), support::tableDigest(*db, t, data::Marks::Included))
              << t.toStdString();
        }
      continue;
    }
    try {
      (void)exchange::restoreOfficeBackup(*office->db, changed);
      ADD_FAILURE() << "restored";
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.refusedField))) << e.message().toStdString();
    }
    const QList<data::Record> left = data::Table(*office->db, QStringLiteral("loan_rec")).select({}, {}, {}, data::Marks::Included);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().rowno(), kept);
    EXPECT_EQ(data::Table(*office->db, QStringLiteral("loan_cus")).count({}, {}, data::Marks::Included), 0);
  }
}

// An archive of an office whose program declared fewer tables and fields
// restores as it always has: what it lacks is made empty, the rest is its own.
TEST_F(OfficeBackupTest, AnArchiveOfAnOlderSchemaIsBroughtUpToDate) {
  fillOffice();
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:OLDER"));
  ASSERT_TRUE(archive);
  const QString older = changedArchive(
      *archive, {QStringLiteral("DROP VIEW loan_due"), QStringLiteral("DROP TABLE loan_due__all"), QStringLiteral("DROP VIEW loan_rec"),
                 QStringLiteral("ALTER TABLE loan_rec__all DROP COLUMN date_e"),
                 QStringLiteral("CREATE VIEW loan_rec AS SELECT * FROM loan_rec__all WHERE _deleted = 0"),
                 QStringLiteral("UPDATE schema_version__all SET fingerprint = 'older declarations'")});
  const auto office = emptyOffice();
  data::Record due(data::tableSchema(QStringLiteral("loan_due")));
  due.setValue(QStringLiteral("rid"), QStringLiteral("OWN"));
  (void)data::Table(*office->db, QStringLiteral("loan_due")).insert(due);

  EXPECT_GT(exchange::restoreOfficeBackup(*office->db, older), 0);
  EXPECT_EQ(data::Table(*office->db, QStringLiteral("loan_due")).count({}, {}, data::Marks::Included), 0)
      << "the archive's table of none replaces the office's";
  const auto contract = data::Table(*office->db, QStringLiteral("loan_rec")).first(QStringLiteral("rid = ?"), {QStringLiteral("R0001")});
  ASSERT_TRUE(contract);
  EXPECT_EQ(contract->decimal(QStringLiteral("principle")), baht("123456789012.34"));
  EXPECT_FALSE(contract->dateTime(QStringLiteral("date_e")).isValid());
  for (const QString& t : exchange::restoredTables())
    if (t != QLatin1String("loan_rec") && t != QLatin1String("loan_due")) {
      EXPECT_EQ(support::tableDigest(*office->db, t, data::Marks::Included), support::tableDigest(*db, t, data::Marks::Included))
          << t.toStdString();
    }
}

namespace {

// Another program's restore of `archive` into the office `settings` open,
// in a process of its own, once it has unpacked the archive's copy:
// killed there, or held there until `resume` is written to.
pid_t restoreInAnotherProgram(const data::ConnectionSettings& settings, const QString& archive, bool killed, int ready,
                              int resume) {
  const pid_t child = ::fork();
  if (child != 0)
    return child;
  try {
    const auto office = data::Database::open(settings);
    (void)exchange::restoreOfficeBackup(*office, archive, common::Progress([&](const common::ProgressReport& r) {
      if (r.step < 2)
        return;
      if (killed)
        ::raise(SIGKILL);
      char c = 'r';
      (void)!::write(ready, &c, 1);
      (void)!::read(resume, &c, 1);
      ::_exit(0);
    }));
  } catch (...) {
  }
  ::_exit(1);
}

} // namespace

// A restore killed at its work leaves its copy unpacked in the temporary
// folder: the next restore removes it, and leaves the copy of a restore
// that another program is still at.
TEST_F(OfficeBackupTest, ARestoreRemovesTheCopyAKilledRestoreLeftAndKeepsOneInUse) {
  fillOffice();
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:TEMP"));
  ASSERT_TRUE(archive);
  const auto office = emptyOffice();
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QByteArray tmpdir = qgetenv("TMPDIR");
  const auto back = qScopeGuard([&tmpdir] {
    if (tmpdir.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpdir);
  });
  qputenv("TMPDIR", QFile::encodeName(temp.path()));
  ASSERT_EQ(QDir(QDir::tempPath()).canonicalPath(), QDir(temp.path()).canonicalPath());
  const auto folders = [&temp] {
    return QDir(temp.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  };

  int ready[2], resume[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(resume), 0);
  const auto closed = qScopeGuard([&] {
    for (int fd : {ready[0], ready[1], resume[0], resume[1]})
      ::close(fd);
  });
  const pid_t working = restoreInAnotherProgram(office->db->settings(), *archive, false, ready[1], resume[0]);
  ASSERT_GT(working, 0);
  auto ended = qScopeGuard([&] {
    ::kill(working, SIGKILL);
    ::waitpid(working, nullptr, 0);
  });
  pollfd told{ready[0], POLLIN, 0};
  ASSERT_EQ(::poll(&told, 1, 120000), 1) << "the other program's restore has unpacked its copy";
  const QStringList inUse = folders();
  ASSERT_EQ(inUse.size(), 1);
  const pid_t killed = restoreInAnotherProgram(office->db->settings(), *archive, true, ready[1], resume[0]);
  ASSERT_GT(killed, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(folders().size(), 2) << "the killed restore's copy is left beside the one in use";

  EXPECT_GT(exchange::restoreOfficeBackup(*office->db, *archive), 0);
  EXPECT_EQ(folders(), inUse) << "the killed restore's copy is gone, the one in use stays, and this restore's own";
  EXPECT_TRUE(QFileInfo::exists(QDir(temp.path()).filePath(inUse.first() + QStringLiteral("/loan.db"))));

  ended.dismiss();
  ::kill(working, SIGKILL);
  ASSERT_EQ(::waitpid(working, nullptr, 0), working);
  EXPECT_GT(exchange::restoreOfficeBackup(*office->db, *archive), 0);
  EXPECT_EQ(folders(), QStringList()) << "a copy is kept while its program runs, not longer";
}

// A backup whose copy or archive is damaged between its steps refuses with
// its message, writes nothing under the typed name and leaves an older
// archive of that name as it was.
TEST_F(OfficeBackupTest, ADamagedCopyOrArchiveIsRefusedAndLeavesTheOlderArchive) {
  fillOffice();
  const std::optional<QString> older = exchange::writeBackup(*db, root(), QStringLiteral("A:KEEP"));
  ASSERT_TRUE(older);
  QFile olderFile(*older);
  ASSERT_TRUE(olderFile.open(QIODevice::ReadOnly));
  const QByteArray olderBytes = olderFile.readAll();
  olderFile.close();
  const auto unhook = qScopeGuard([] { exchange::backupStepHook = nullptr; });
  struct Case {
    const char* what;
    int step;
    const char* said;
  };
  for (const Case& c : {Case{"the copy", 2, "เสียหาย"}, Case{"the archive", 3, ""}}) {
    SCOPED_TRACE(c.what);
    bool damaged = false;
    exchange::backupStepHook = [&](int step, const QString& file) {
      if (step != c.step)
        return;
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      // The copy: the page in its middle, its header included, overwritten.
      // The archive: as many bytes in the middle of the compressed copy.
      const QByteArray header = f.read(18);
      const qint64 page = c.step == 2 ? (quint8(header[16]) << 8 | quint8(header[17])) : 4096;
      ASSERT_GT(page, 0);
      ASSERT_TRUE(f.seek(f.size() / page / 2 * page));
      f.write(QByteArray(page, char(0x5a)));
      damaged = true;
    };
    for (const char* name : {"KEEP", "FRESH"}) {
      SCOPED_TRACE(name);
      damaged = false;
      try {
        (void)exchange::writeBackup(*db, root(), QStringLiteral("A:") + QLatin1String(name));
        ADD_FAILURE() << "written";
      } catch (const platform::FileError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(name) + QStringLiteral(".zip"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.said))) << e.message().toStdString();
      }
      EXPECT_TRUE(damaged);
    }
    EXPECT_FALSE(QFile::exists(at(QStringLiteral("FRESH.zip"))));
    ASSERT_TRUE(olderFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(olderFile.readAll(), olderBytes) << "the older archive is as it was";
    olderFile.close();
    EXPECT_EQ(QDir(root()).entryList({QStringLiteral(".backup-*")}, QDir::AllEntries | QDir::Hidden).size(), 0);
  }
}
