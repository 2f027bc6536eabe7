#include "data/migrate.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace {

// The prints and reports look an office's province up by its office code:
// storing the settings keeps that code on the office's own province row.
class OfficeSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { db = data::openOfficeDatabase(support::freshDatabase(installation)); }

  void province(const char* number, const char* office, const char* name) {
    data::Record r(data::tableSchema(QStringLiteral("province")));
    r.setValue(QStringLiteral("pv_code"), QString::fromLatin1(number));
    r.setValue(QStringLiteral("pvscode"), QString::fromLatin1(office));
    r.setValue(QStringLiteral("pv_name"), QString::fromUtf8(name));
    (void)provinces().insert(r);
  }
  void store(const char* office, const char* number, const char* name) {
    data::Record p(data::tableSchema(QStringLiteral("profile")));
    p.setValue(QStringLiteral("gcode"), QString::fromLatin1(office));
    p.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานทดลอง"));
    p.setValue(QStringLiteral("tcompany"), QStringLiteral("สำนักงานทดลอง"));
    p.setValue(QStringLiteral("tprovince"), QString::fromUtf8(name));
    p.setValue(QStringLiteral("pcode"), QString::fromLatin1(number));
    p.setValue(QStringLiteral("ref_year"), QStringLiteral("2570"));
    p.setValue(QStringLiteral("sh_year"), QStringLiteral("2570"));
    data::writeProfile(*db, p);
  }
  data::Table provinces() { return data::Table(*db, QStringLiteral("province")); }
  // Each province row as "number office name", in stored order.
  QStringList rows() {
    QStringList out;
    for (const data::Record& r : provinces().select({}, {}, QStringLiteral("_rowno")))
      out << QStringList{r.text(QStringLiteral("pv_code")), r.text(QStringLiteral("pvscode")),
                         r.text(QStringLiteral("pv_name"))}
                 .join(QLatin1Char(' '));
    return out;
  }

  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;
};

TEST_F(OfficeSettingsTest, TheOfficesProvinceRowCarriesItsOfficeCode) {
  province("50", "", "เชียงใหม่");
  province("55", "", "น่าน");
  store("5501", "55", "น่าน");
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("50  เชียงใหม่"), QStringLiteral("55 5501 น่าน")}));

  // A new office code moves to the same row; stored again, nothing changes.
  store("5502", "55", "น่าน");
  store("5502", "55", "น่าน");
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("50  เชียงใหม่"), QStringLiteral("55 5502 น่าน")}));

  // Another province number: the code leaves the old row for the new one.
  store("5502", "50", "เชียงใหม่");
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("50 5502 เชียงใหม่"), QStringLiteral("55  น่าน")}));

  // A province the table lacks gets its row, named as the settings name it.
  store("DEMO", "99", "ตัวอย่าง");
  EXPECT_EQ(rows(), (QStringList{QStringLiteral("50 5502 เชียงใหม่"), QStringLiteral("55  น่าน"),
                                 QStringLiteral("99 DEMO ตัวอย่าง")}));
}

} // namespace
