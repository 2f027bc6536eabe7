/*
 * Checks the read-only lookups over the code tables: pick lists, names of codes, an office's
 * projects, sub-districts, provinces, fiscal months and the search by the beginning of a code.
 * Each test fills the tables it needs through the fixture and then compares what the lookups
 * return. Rows are often inserted out of order, marked deleted or given a blank key, so that wrong
 * sorting or matching becomes visible. The helpers codesOf and fieldOf reduce a result to one
 * column, so that content and order are compared in one step.
 */
#include "codes/fiscal_periods.h"
#include "codes/lookups.h"
#include "codes_fixture.h"

using codes::CodeRow;

namespace {

QStringList codesOf(const QList<CodeRow>& rows) {
  QStringList list;
  for (const CodeRow& r : rows)
    list << r.code;
  return list;
}

QStringList fieldOf(const QList<data::Record>& rows, const char* field) {
  QStringList list;
  for (const data::Record& r : rows)
    list << r.text(QString::fromLatin1(field));
  return list;
}

} // namespace

using LookupTest = CodesTest;

TEST_F(LookupTest, PickListKeepsStoredOrderOrCodeOrderAndLeavesOutMarkedRows) {
  add(QStringLiteral("pjloans"), {{"pl_code", "03"}, {"pl_name", "ระยะยาว"}, {"pl_note", "เกิน 5 ปี"}});
  add(QStringLiteral("pjloans"), {{"pl_code", "01"}, {"pl_name", "ระยะสั้น"}, {"pl_note", "ไม่เกิน 1 ปี"}});
  // The marked row has code 02, between the other two, so it would show up in either order if it
  // were not left out.
  mark(QStringLiteral("pjloans"), add(QStringLiteral("pjloans"), {{"pl_code", "02"}, {"pl_name", "ระยะกลาง"}}));

  const QList<CodeRow> stored = codes::pickList(*db, QStringLiteral("pjloans"));
  // Without an order argument the rows come as they were inserted, 03 before 01.
  EXPECT_EQ(codesOf(stored), (QStringList{"03", "01"}));
  EXPECT_EQ(stored[0].note, QStringLiteral("เกิน 5 ปี"));
  EXPECT_EQ(codesOf(codes::pickList(*db, QStringLiteral("pjloans"), codes::PickOrder::ByCode)),
            (QStringList{"01", "03"}));
}

TEST_F(LookupTest, NameOfAStoredCodeIsEmptyWheneverNoRowHoldsExactlyThatCode) {
  // The row with an empty code is stored on purpose: looking up a blank code must still give no
  // name instead of finding this row.
  addCodes(QStringLiteral("pjtypes"), {{"01", "ปกติ"}, {"10", "พิเศษ"}, {"", "รหัสว่าง"}}, QStringLiteral("pt_code"),
           QStringLiteral("pt_name"));
  mark(QStringLiteral("pjtypes"), add(QStringLiteral("pjtypes"), {{"pt_code", "05"}, {"pt_name", "ลบแล้ว"}}));

  const struct {
    const char* code;
    const char* name;
  } cases[] = {
      {"01", "ปกติ"},   {" 10 ", "พิเศษ"},
      {"1", ""},        // "10" begins with it, yet is another code
      {"", ""},         // a blank code never takes the name of a row
      {"  ", ""},       {"05", ""}, // marked deleted
      {"99", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codes::nameOf(*db, QStringLiteral("pjtypes"), QString::fromUtf8(c.code)), QString::fromUtf8(c.name))
        << "code '" << c.code << "'";
  // A table that nameOf does not serve is refused with an exception, not answered with an empty
  // name that would look like an unknown code. The cast drops the unused result.
  EXPECT_THROW((void)codes::nameOf(*db, QStringLiteral("projitms"), QStringLiteral("01")), std::invalid_argument);
}

TEST_F(LookupTest, ProjectPickListHoldsOnlyTheOfficeProjectsInCodeOrder) {
  // The rows differ in one respect each: 00259 is inserted before 00100 to test the sorting, 00001
  // belongs to another office, 00300 has a blank office and 00050 is marked deleted.
  add(QStringLiteral("projitms"), {{"pj_code", "00259"}, {"pj_pv_code", "KK01"}});
  add(QStringLiteral("projitms"), {{"pj_code", "00001"}, {"pj_pv_code", "ZZ99"}});
  add(QStringLiteral("projitms"), {{"pj_code", "00100"}, {"pj_pv_code", "KK01"}});
  add(QStringLiteral("projitms"), {{"pj_code", "00300"}, {"pj_pv_code", ""}});
  mark(QStringLiteral("projitms"), add(QStringLiteral("projitms"), {{"pj_code", "00050"}, {"pj_pv_code", "KK01"}}));

  EXPECT_EQ(fieldOf(codes::officeProjects(*db, QStringLiteral("KK01")), "pj_code"), (QStringList{"00100", "00259"}));
  // Blanks around the office code are ignored.
  EXPECT_EQ(fieldOf(codes::officeProjects(*db, QStringLiteral(" KK01 ")), "pj_code"), (QStringList{"00100", "00259"}));
  EXPECT_TRUE(codes::officeProjects(*db, QStringLiteral("NO01")).isEmpty());
  EXPECT_TRUE(codes::officeProjects(*db, QString()).isEmpty()) << "a blank office matches no blank-office row";
}

TEST_F(LookupTest, TakingAProjectCopiesEachDefaultIntoItsOwnField) {
  add(QStringLiteral("projitms"),
      {{"pj_code", "00259"}, {"pj_name", "ฟื้นฟูอาชีพ"}, {"pj_pv_code", "KK01"}, {"pj_plan", "66"},
       {"pj_code1", "20"},   {"pj_name1", "หลัก"},       {"pj_pl_code", "L1"},  {"pj_pl_name", "ระยะสั้น"},
       {"pj_pt_code", "01"}, {"pj_pt_name", "ปกติ"},      {"pj_po_code", "02"},  {"pj_po_name", "รายโครงการ"},
       {"pj_obj_code", "1"}, {"pj_obj_name", "ทำนา"},     {"pj_cus_code", "2"},  {"pj_cus_name", "สถาบัน"}});
  // Taking the first element needs a non-empty list, which the single project added above
  // provides.
  const codes::ProjectDefaults d = codes::projectDefaults(codes::officeProjects(*db, QStringLiteral("KK01")).first());

  // The target names do not all follow the source names: type comes from pj_pl_code, code from
  // pj_pt_code and typeplan from pj_po_code. All fifteen values differ, so two swapped fields
  // cannot go unnoticed.
  const QStringList got{d.projcode, d.projname, d.projcode1, d.projname1, d.type,    d.pl_name, d.code,    d.pt_name,
                        d.typeplan, d.po_name,  d.obj_code,  d.obj_name,  d.cus_code, d.cus_name, d.plan};
  EXPECT_EQ(got, (QStringList{"00259", "ฟื้นฟูอาชีพ", "20", "หลัก", "L1", "ระยะสั้น", "01", "ปกติ", "02", "รายโครงการ",
                              "1", "ทำนา", "2", "สถาบัน", "66"}));
}

TEST_F(LookupTest, SubDistrictListSelectsByProvinceNameInNameOrCodeOrder) {
  // Adds a sub-district with just the fields these checks need; the postal code is the same for
  // each and plays no part.
  const auto tumbon = [this](const char* code, const char* name, const char* province) {
    add(QStringLiteral("tumbones"), {{"tb_code", code}, {"tb_name", QString::fromUtf8(name)},
                                     {"tb_pv_name", QString::fromUtf8(province)}, {"postal", "50200"}});
  };
  tumbon("500102", "พระสิงห์", "เชียงใหม่");
  tumbon("500101", "ศรีภูมิ", "เชียงใหม่");
  tumbon("500103", "หายยา", "เชียงใหม่");
  tumbon("100101", "พระบรมมหาราชวัง", "กรุงเทพมหานคร");

  // By name, 500102 comes before 500101, so the name order and the code order below give different
  // lists.
  EXPECT_EQ(fieldOf(codes::subDistricts(*db, QStringLiteral("เชียงใหม่")), "tb_name"),
            (QStringList{"พระสิงห์", "ศรีภูมิ", "หายยา"}));
  EXPECT_EQ(fieldOf(codes::subDistricts(*db, QStringLiteral("เชียงใหม่"), codes::SubDistrictOrder::ByCode), "tb_code"),
            (QStringList{"500101", "500102", "500103"}));
  EXPECT_TRUE(codes::subDistricts(*db, QStringLiteral("ลำพูน")).isEmpty());
  EXPECT_TRUE(codes::subDistricts(*db, QStringLiteral("เชียง")).isEmpty()) << "a province name is matched whole";
  EXPECT_TRUE(codes::subDistricts(*db, QString()).isEmpty());
}

TEST_F(LookupTest, ProvinceOfAnOfficeCode) {
  add(QStringLiteral("province"), {{"pv_code", "50"}, {"pvscode", "CM01"}, {"pv_name", "เชียงใหม่"}});
  add(QStringLiteral("province"), {{"pv_code", "51"}, {"pvscode", ""}, {"pv_name", "ลำพูน"}});
  EXPECT_EQ(codes::provinceNameOfOffice(*db, QStringLiteral("CM01")), QStringLiteral("เชียงใหม่"));
  // An office code must match as a whole; CM is only the beginning of CM01.
  EXPECT_EQ(codes::provinceNameOfOffice(*db, QStringLiteral("CM")), QString());
  // A blank office code must not pick up province 51, whose pvscode is blank.
  EXPECT_EQ(codes::provinceNameOfOffice(*db, QString()), QString());
}

TEST_F(LookupTest, FiscalOrderOfACalendarMonth) {
  // Remembers the row number of May while the year is inserted, so that this one month can be
  // marked deleted afterwards.
  qint64 may = 0;
  for (const data::Record& r : codes::fiscalYearRows(2024)) {
    const qint64 rowno = data::Table(*db, QStringLiteral("gl_fisca")).insert(r);
    if (r.text(QStringLiteral("fiscal_pm")) == QLatin1String("05"))
      may = rowno;
  }
  mark(QStringLiteral("gl_fisca"), may);

  const auto october = codes::fiscalMonth(*db, QStringLiteral("10"));
  ASSERT_TRUE(october);
  EXPECT_EQ(october->period, 1);
  EXPECT_EQ(october->thaiName, QStringLiteral("ตุลาคม"));
  // The month can also be given as a number. 9 must find the row stored with the text 09, which is
  // September, the last period.
  ASSERT_TRUE(codes::fiscalMonth(*db, 9));
  EXPECT_EQ(codes::fiscalMonth(*db, 9)->period, 12);
  EXPECT_FALSE(codes::fiscalMonth(*db, 5)) << "a month without a row has no period";
  // Months outside 1 to 12 give an empty result and no exception.
  EXPECT_FALSE(codes::fiscalMonth(*db, QStringLiteral("13")));
  EXPECT_FALSE(codes::fiscalMonth(*db, 0));
}

TEST_F(LookupTest, BeginsWithFindsTheFirstCodeInCodeOrderAndTakesTheTextAsAValue) {
  // In code order these are 02, 10, 11 and 2', while the insertion order starts with 11. The last
  // code contains a quote so that the search text can hold one too.
  addCodes(QStringLiteral("typecus"), {{"11", "ข"}, {"02", "ก"}, {"10", "ค"}, {"2'", "อัญประกาศ"}},
           QStringLiteral("cus_code"), QStringLiteral("cus_name"));
  // Turns the row number found into its code, or into the word none when nothing begins with the
  // text.
  const auto codeAt = [this](const QString& text) -> QString {
    const auto rowno = codes::firstBeginningWith(*db, QStringLiteral("typecus"), QStringLiteral("cus_code"), text);
    return rowno ? data::Table(*db, QStringLiteral("typecus")).byRowno(*rowno)->text(QStringLiteral("cus_code"))
                 : QStringLiteral("none");
  };
  // The text 1 must give 10, not 11, which was inserted first. An empty text begins every code and
  // gives 02. Quotes and the percent sign are ordinary characters, so a lone percent sign matches
  // nothing here.
  const struct {
    const char* text;
    const char* code;
  } cases[] = {
      {"1", "10"}, {" 11 ", "11"}, {"", "02"}, {"3", "none"}, {"2'", "2'"}, {"' OR '1'='1", "none"}, {"%", "none"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codeAt(QString::fromUtf8(c.text)), QString::fromUtf8(c.code)) << "text '" << c.text << "'";
}
