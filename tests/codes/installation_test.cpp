/*
 * Loads the code tables of a new installation from the data folder into the fixture's database and
 * checks what is stored. The tests cover a repeated load, known addresses and codes, rows the
 * office already had, and an address file that is missing or damaged. Each test calls
 * loadInstallationData itself, because the fixture only adds two small query helpers. Rows that
 * stand for an office's own data must be added before the load, since the point is how the load
 * treats them.
 */
#include "codes/installation_data.h"
#include "codes/lookups.h"
#include "codes_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString DataFolder = QStringLiteral(LOAN_DATA_FOLDER);
// 15 March 2024 lies between October 2023 and September 2024, the fiscal year 2024, or 2567 in the
// Buddhist calendar. The load derives the gl_fisca rows from this date.
const QDate InFiscal2567{2024, 3, 15};

} // namespace

class InstallationTest : public CodesTest {
protected:
  // Reads one field of the first row whose key column equals the value. A missing row gives a text
  // of its own, so a failure tells it apart from a row with an empty field.
  [[nodiscard]] QString field(const QString& table, const QString& key, const QString& value, const QString& name) {
    const auto row = data::Table(*db, table).first(data::quoted(key) + QStringLiteral(" = ?"), {value});
    return row ? row->text(name) : QStringLiteral("(no row)");
  }
  // Returns -1 when the query yields no row, so a check that expects 0 cannot pass on an empty
  // result.
  [[nodiscard]] qint64 scalar(const QString& sql) {
    QSqlQuery q = db->exec(sql);
    return q.next() ? q.value(0).toLongLong() : -1;
  }
};

TEST_F(InstallationTest, ASecondLoadChangesNothing) {
  const int first = codes::loadInstallationData(*db, DataFolder, InFiscal2567);
  const qint64 subDistricts = count(QStringLiteral("tumbones"));
  EXPECT_GT(first, 7000);
  // The result reflects what the load stored: above 7000 on an empty database and 0 when
  // everything is already there. The counts below confirm that no rows were doubled.
  EXPECT_EQ(codes::loadInstallationData(*db, DataFolder, InFiscal2567), 0);
  EXPECT_EQ(count(QStringLiteral("tumbones")), subDistricts);
  EXPECT_EQ(count(QStringLiteral("gl_fisca")), 12);
  EXPECT_EQ(count(QStringLiteral("province")), 77);
}

TEST_F(InstallationTest, KnownProvincesDistrictsAndSubDistricts) {
  codes::loadInstallationData(*db, DataFolder, InFiscal2567);
  const QString province = QStringLiteral("province"), amphurs = QStringLiteral("amphurs"),
                tumbones = QStringLiteral("tumbones");
  EXPECT_EQ(field(province, "pv_code", "10", "pv_name"), QStringLiteral("กรุงเทพมหานคร"));
  EXPECT_EQ(field(province, "pv_code", "50", "pv_name"), QStringLiteral("เชียงใหม่"));
  EXPECT_EQ(field(amphurs, "am_code", "5001", "am_name"), QStringLiteral("เมืองเชียงใหม่"));
  EXPECT_EQ(field(amphurs, "am_code", "5001", "am_pv_name"), QStringLiteral("เชียงใหม่"));
  EXPECT_EQ(field(tumbones, "tb_code", "500101", "tb_name"), QStringLiteral("ศรีภูมิ"));
  EXPECT_EQ(field(tumbones, "tb_code", "500101", "tb_amphur"), QStringLiteral("เมืองเชียงใหม่"));
  EXPECT_EQ(field(tumbones, "tb_code", "500101", "postal"), QStringLiteral("50200"));
  EXPECT_EQ(field(tumbones, "tb_code", "100101", "tb_name"), QStringLiteral("พระบรมมหาราชวัง"));
  EXPECT_EQ(field(tumbones, "tb_code", "100101", "postal"), QStringLiteral("10200"));
  EXPECT_FALSE(codes::subDistricts(*db, QStringLiteral("เชียงใหม่")).isEmpty());

  // The sub-district lists select by the copied names, so they must agree
  // with the province and district rows of the same code.
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM tumbones t LEFT JOIN province p ON p.pv_code = t.pv_code "
                                  "LEFT JOIN amphurs a ON a.am_code = t.am_code WHERE p.pv_name IS NULL "
                                  "OR a.am_name IS NULL OR t.tb_pv_name <> p.pv_name OR t.tb_amphur <> a.am_name "
                                  "OR a.pv_code <> t.pv_code")),
            0);
  // The left join keeps districts whose province code has no row. They come out with a null
  // pv_name and are counted as errors, where an inner join would drop them silently.
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM amphurs a LEFT JOIN province p ON p.pv_code = a.pv_code "
                                  "WHERE p.pv_name IS NULL OR a.am_pv_name <> p.pv_name")),
            0);
}

TEST_F(InstallationTest, FixedCodesAndTheFiscalPeriodsAreThere) {
  codes::loadInstallationData(*db, DataFolder, InFiscal2567);
  const struct {
    const char* table;
    const char* code;
    const char* name;
  } cases[] = {
      {"typecus", "1", "เกษตรกร"},           {"typecus", "2", "สถาบันเกษตรกร"},
      {"pjobjs", "01", "รายบุคคล"},           {"pjobjs", "02", "รายโครงการ"},
      {"loan_obj", "2", "เพื่อเป็นค่าชดเชยที่ดิน"}, {"pjtypes", "16", "ภัยธรรมชาติ 2563"},
      {"typeproj", "17", "ไวรัสโคโรน่า 2019"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codes::nameOf(*db, QString::fromLatin1(c.table), QString::fromLatin1(c.code)), QString::fromUtf8(c.name))
        << c.table << " " << c.code;
  // For these categories only the presence of a name is checked, not its wording.
  for (const char* category : {"01", "03", "04", "05", "06", "07", "08", "12", "13", "14", "15"})
    EXPECT_FALSE(codes::nameOf(*db, QStringLiteral("pjtypes"), QString::fromLatin1(category)).isEmpty()) << category;

  // Twelve distinct months show that no month is missing; a plain row count could hide a
  // duplicate.
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(DISTINCT fiscal_pm) FROM gl_fisca")), 12);
  // October and September are the two ends of the fiscal year, so they show that the written years
  // change from 2566 to 2567 within it.
  EXPECT_EQ(field(QStringLiteral("gl_fisca"), "fiscal_pm", "10", "fiscal_n"), QStringLiteral("31 ตุลาคม 2566"));
  EXPECT_EQ(field(QStringLiteral("gl_fisca"), "fiscal_pm", "09", "fiscal_yt"), QStringLiteral("2567"));
}

// A new office picks a loan kind and a plot's title document, land kind
// and holding from its first day.
TEST_F(InstallationTest, ANewOfficesPickersHaveTheirCodes) {
  codes::loadInstallationData(*db, DataFolder, InFiscal2567);
  for (const char* table : {"pjloans", "typeland", "landtype", "land_own"}) {
    const QList<codes::CodeRow> rows = codes::pickList(*db, QString::fromLatin1(table), codes::PickOrder::ByCode);
    // Stops the test at the first table with too few codes, and the message names that table.
    ASSERT_GE(rows.size(), 3) << table;
    for (const codes::CodeRow& r : rows)
      EXPECT_FALSE(r.name.isEmpty()) << table << " " << r.code.toStdString();
  }
  EXPECT_EQ(codes::nameOf(*db, QStringLiteral("pjloans"), QStringLiteral("03")), QStringLiteral("ระยะยาว"));
}

TEST_F(InstallationTest, TheOfficesOwnRowsStayAsTheyAre) {
  // These rows are added before the load and share codes with the installation data: a renamed
  // category, a category marked deleted, a province with its own spelling, and a deleted period
  // for May. May is period 8 because October is period 1.
  add(QStringLiteral("pjtypes"), {{"pt_code", "01"}, {"pt_name", "เงินกู้ทั่วไปของสำนักงาน"}});
  mark(QStringLiteral("pjtypes"), add(QStringLiteral("pjtypes"), {{"pt_code", "03"}, {"pt_name", "เลิกใช้"}}));
  add(QStringLiteral("province"), {{"pv_code", "50"}, {"pvscode", "CM01"}, {"pv_name", "จ.เชียงใหม่"}});
  mark(QStringLiteral("gl_fisca"), add(QStringLiteral("gl_fisca"), {{"fiscal_p", 8}, {"fiscal_pm", "05"}}));

  codes::loadInstallationData(*db, DataFolder, InFiscal2567);
  EXPECT_EQ(codes::nameOf(*db, QStringLiteral("pjtypes"), QStringLiteral("01")), QStringLiteral("เงินกู้ทั่วไปของสำนักงาน"));
  EXPECT_EQ(codes::nameOf(*db, QStringLiteral("pjtypes"), QStringLiteral("03")), QString())
      << "a code the office deleted is not brought back";
  EXPECT_EQ(codes::provinceNameOfOffice(*db, QStringLiteral("CM01")), QStringLiteral("จ.เชียงใหม่"));
  // The office's province 50 must be recognised by its code although its name differs, or the load
  // would add a second row for it.
  EXPECT_EQ(count(QStringLiteral("province"), QStringLiteral("pv_code = ?"), {"50"}), 1);
  // The sub-district takes its province name from the stored province row, not from the address
  // file. Otherwise the lookup by the office's spelling below would find nothing.
  EXPECT_EQ(field(QStringLiteral("tumbones"), "tb_code", "500101", "tb_pv_name"), QStringLiteral("จ.เชียงใหม่"))
      << "the copied province name is spelled as the office spells it";
  EXPECT_FALSE(codes::subDistricts(*db, QStringLiteral("จ.เชียงใหม่")).isEmpty());
  EXPECT_EQ(count(QStringLiteral("gl_fisca"), QStringLiteral("fiscal_pm = ?"), {"05"}), 1)
      << "every month must have a period, so a deleted one is replaced";
}

TEST_F(InstallationTest, AMissingOrDamagedAddressFileStoresNothing) {
  QTemporaryDir folder;
  // Creates the folder but not the file, so the first load fails on the missing file. The folder
  // is also needed later, because opening a file for writing does not create its parent folders.
  QDir(folder.path()).mkpath(QStringLiteral("address"));
  // The exception is caught by hand because its message is checked too. An exception of another
  // type passes through and fails the test.
  try {
    codes::loadInstallationData(*db, folder.path(), InFiscal2567);
    ADD_FAILURE() << "a missing file was taken";
  } catch (const data::DataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("thai_addresses.tsv"))) << e.message().toStdString();
  }

  QFile file(QDir(folder.path()).filePath(codes::AddressFile));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("tb_code\ttb_name\tam_code\tam_name\tpv_code\tpv_name\tpostal\n"
             "500101\t\xe0\xb8\xa8\xe0\xb8\xa3\xe0\xb8\xb5\t5001\tA\t50\tB\t50200\n"
             "500102\tX\t5001\tA\t50\n");
  // Closing flushes the buffered text to disk, so the loader sees the whole file.
  file.close();
  try {
    codes::loadInstallationData(*db, folder.path(), InFiscal2567);
    ADD_FAILURE() << "a damaged file was taken";
  } catch (const data::DataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("3"))) << "names the line: " << e.message().toStdString();
  }
  for (const char* table : {"tumbones", "province", "pjtypes", "gl_fisca"})
    EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
}
