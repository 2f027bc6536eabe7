#include "exchange/maintenance.h"
#include "exchange_fixture.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QFile>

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
  const std::optional<QString> written = exchange::writeBackup(root(), QStringLiteral("A:DATA2024  "));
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
    EXPECT_FALSE(exchange::writeBackup(root(), QString::fromLatin1(name)));
  }
  EXPECT_TRUE(QDir(root()).entryList({QStringLiteral("*.zip"), QStringLiteral("*.ZIP")}, QDir::Files).isEmpty());
}

TEST_F(MaintenanceTest, AnArchiveThatCannotBeWrittenIsReported) {
  QDir(root()).mkdir(QStringLiteral("FULL.zip"));
  EXPECT_THROW(exchange::writeBackup(root(), QStringLiteral("A:FULL")), platform::FileError);
}
