/*
 * Checks two bulk operations on the member table: taking over debts from a year-run table file,
 * and rebuilding the stored name, address and ID card fields. The debt tests store members and
 * contracts through the fixture, put a table file into the data folder, call transferDebts and
 * read the members back from the database. The rebuild test stores just the parts of a name and
 * address and compares the joined texts. Both operations return how many members they changed, so
 * a repeated run must report 0.
 */
#include "members/member_maintenance.h"
#include "member_fixture.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDir>
#include <QFile>

class MemberMaintenanceTest : public MemberFixture {
protected:
  // Values stay as text so that a row reads like a table line; amount() turns dcapital into a
  // decimal when the row is written.
  struct Balance {
    const char* mid;
    const char* mindex;
    const char* rentno;
    const char* dcapital;
  };

  // The fund ledger's year run as the ledger programs leave it in the data folder.
  void writeYearRun(const QList<Balance>& rows, const QString& name = QStringLiteral("WEXAS_Y.DBF")) {
    // dcapital has two decimals here; the damaged-file test needs three and therefore builds its
    // own schema.
    static const data::TableSchema schema{QStringLiteral("wexas_y"),
                                          {data::text(QStringLiteral("mid"), 1), data::text(QStringLiteral("mindex"), 21),
                                           data::text(QStringLiteral("rentno"), 12),
                                           data::number(QStringLiteral("dcapital"), 14, 2)},
                                          {}};
    QList<data::Record> records;
    for (const Balance& b : rows) {
      data::Record r(schema);
      r.setValue(QStringLiteral("mid"), QString::fromLatin1(b.mid));
      r.setValue(QStringLiteral("mindex"), QString::fromLatin1(b.mindex));
      r.setValue(QStringLiteral("rentno"), QString::fromLatin1(b.rentno));
      r.setValue(QStringLiteral("dcapital"), amount(b.dcapital));
      records << r;
    }
    // The default name is in upper case while the damaged files are written in lower case, so the
    // tests rely on transferDebts finding either spelling.
    platform::tablefile::write(QDir(installation.dataFolder()).filePath(name), schema, records);
  }

  // Queries the table anew on each call, so it sees what an operation has just stored. The member
  // must exist, because the result is dereferenced without a check.
  common::Decimal field(const QString& rid, const char* name) {
    return memberNumbered(rid)->decimal(QString::fromLatin1(name));
  }
};

TEST_F(MemberMaintenanceTest, DebtTransferSetsBalanceAndPrincipalOfTheMemberWithExactlyThatContractNumber) {
  member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("ก"), QStringLiteral("ข"),
         {{"rentno", QStringLiteral("00001/2568")}, {"balance", amount("90000.00")}, {"principle", amount("1.00")}});
  // This number is the first member's plus one more digit, so a comparison by prefix would wrongly
  // give this member 80000.00.
  member(QStringLiteral("123468/00002"), QStringLiteral("3100100000002"), QStringLiteral("ค"), QStringLiteral("ง"),
         {{"rentno", QStringLiteral("00001/25680")}, {"balance", amount("7.00")}});
  // No contract is stored for this number, so the balance can come from the year run but there is
  // no new principal to take.
  member(QStringLiteral("123468/00003"), QStringLiteral("3100100000003"), QStringLiteral("จ"), QStringLiteral("ฉ"),
         {{"rentno", QStringLiteral("00002/2568")}, {"balance", amount("8.00")}, {"principle", amount("60000.00")}});
  member(QStringLiteral("123468/00004"), QStringLiteral("3100100000004"), QStringLiteral("ช"), QStringLiteral("ซ"),
         {{"balance", amount("9.00")}});
  contract(QStringLiteral("1234A0001000001/2568"), QStringLiteral("3100100000001"), QStringLiteral("00001/2568"),
           {{"principle", amount("100000.00")}});
  writeYearRun({
      {"9", "1234A0001000001/2568", "00001/2568", "85000.00"},
      {"8", "1234A0001000001/2568", "00001/2568", "1.00"},      // not a balance row
      {"9", "1234A0001000001/2568", "00001/2568", "80000.00"},  // the last of one number stands
      {"9", "1234A0009000002/2568", "00002/2568", "55000.00"},  // its contract is not found
      {"9", "1234A0009000009/2568", "", "1.00"},                // no contract number: nobody
      {"9", "1234A0009000003/2568", "00003/2568", "2.00"},      // no member has it
  });

  const members::DebtTransfer done = members::transferDebts(*db, installation.dataFolder());
  EXPECT_TRUE(done.fileFound);
  // Five of the six rows have mid "9". Both rows of 00001/2568 count, as do the two that reach no
  // member.
  EXPECT_EQ(done.balanceRows, 5);
  // Members 00001 and 00003 change; two balance rows for the same member count as one change.
  EXPECT_EQ(done.membersChanged, 2);
  EXPECT_EQ(field(QStringLiteral("123468/00001"), "balance"), baht("80000.00"));
  EXPECT_EQ(field(QStringLiteral("123468/00001"), "principle"), baht("100000.00"));
  EXPECT_EQ(field(QStringLiteral("123468/00002"), "balance"), baht("7.00")) << "a number that merely begins the same";
  EXPECT_EQ(field(QStringLiteral("123468/00003"), "balance"), baht("55000.00"));
  EXPECT_EQ(field(QStringLiteral("123468/00003"), "principle"), baht("60000.00")) << "kept without a contract";
  EXPECT_EQ(field(QStringLiteral("123468/00004"), "balance"), baht("9.00")) << "a blank contract number matches nobody";

  EXPECT_EQ(members::transferDebts(*db, installation.dataFolder()).membersChanged, 0) << "nothing accumulates";
}

TEST_F(MemberMaintenanceTest, MissingYearRunChangesNothingAndADamagedOneStopsNamingTheFile) {
  member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("ก"), QStringLiteral("ข"),
         {{"rentno", QStringLiteral("00001/2568")}, {"balance", amount("90000.00")}});
  // Has to run before the cases below, which leave a file in the data folder.
  const members::DebtTransfer none = members::transferDebts(*db, installation.dataFolder());
  EXPECT_FALSE(none.fileFound);
  EXPECT_EQ(none.membersChanged, 0);

  // Both cases use the same file name, so make() runs right before its own transfer instead of
  // preparing all files up front.
  struct Case {
    const char* name;
    std::function<void()> make;
  } const cases[] = {
      {"not a table file",
       [this] {
         QFile f(QDir(installation.dataFolder()).filePath(QStringLiteral("wexas_y.dbf")));
         // A failed assertion leaves just this lambda, and the loop would still go on to the
         // transfer.
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         // The file is flushed and closed when f goes out of scope, before transferDebts opens it.
         f.write("this is no table");
       }},
      {"a balance with a third decimal",
       [this] {
         static const data::TableSchema schema{
             QStringLiteral("wexas_y"),
             {data::text(QStringLiteral("mid"), 1), data::text(QStringLiteral("mindex"), 21),
              data::text(QStringLiteral("rentno"), 12), data::number(QStringLiteral("dcapital"), 14, 3)},
             {}};
         data::Record r(schema);
         r.setValue(QStringLiteral("mid"), QStringLiteral("9"));
         // The number matches the stored member, so accepting this row would alter the 90000.00
         // checked after the transfer.
         r.setValue(QStringLiteral("rentno"), QStringLiteral("00001/2568"));
         r.setValue(QStringLiteral("dcapital"), amount("1.005"));
         platform::tablefile::write(QDir(installation.dataFolder()).filePath(QStringLiteral("wexas_y.dbf")), schema, {r});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    try {
      (void)members::transferDebts(*db, installation.dataFolder());
      // Reached when nothing was thrown. The failure is not fatal, so the balance is still
      // compared; an exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "a damaged year run was read";
    } catch (const platform::FileError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("wexas_y.dbf"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_EQ(field(QStringLiteral("123468/00001"), "balance"), baht("90000.00"));
  }
}

TEST_F(MemberMaintenanceTest, RebuildWritesNameAndAddressOfEveryMemberAgain) {
  // Name and address are not set, and f_nation starts with a value the ID card rebuild must
  // replace, so each rebuild has something to change.
  const auto add = [this](const char* rid, const char* id, const char* sex, const char* first, const char* last) {
    member(QString::fromLatin1(rid), QString::fromLatin1(id), QString::fromUtf8(first), QString::fromUtf8(last),
           {{"sex", QString::fromUtf8(sex)}, {"no", QStringLiteral("12")}, {"moo", QStringLiteral("3")},
            {"tbone", QStringLiteral("บ้านเสด็จ")}, {"aphur", QStringLiteral("เมือง")}, {"jwat", QStringLiteral("ลำปาง")},
            {"postal", QStringLiteral("52000")}, {"f_nation", QStringLiteral("ลาว")}});
  };
  add("123468/00001", "3100100000001", "นาย", "สมชาย", "ใจดี");
  add("123468/00002", "3100100000002", "นาง", "สมศรี", "มีสุข");

  EXPECT_EQ(members::rebuildNamesAndAddresses(*db, members::Rebuild::NamesAndAddresses), 2);
  data::Record m = *memberNumbered(QStringLiteral("123468/00001"));
  // The title kept in sex joins the first name without a space; a space precedes the last name.
  EXPECT_EQ(m.text(QStringLiteral("name")), QStringLiteral("นายสมชาย ใจดี"));
  EXPECT_EQ(m.text(QStringLiteral("address")), QStringLiteral("12 ม.3 ต.บ้านเสด็จ อ.เมือง จ.ลำปาง 52000"));
  EXPECT_EQ(m.text(QStringLiteral("f_nation")), QStringLiteral("ลาว")) << "names and addresses only";

  // Names and addresses are already right after the first run, so this 2 comes from the ID card
  // fields alone.
  EXPECT_EQ(members::rebuildNamesAndAddresses(*db, members::Rebuild::NamesAddressesAndIdCard), 2);
  // m is a copy read before this rebuild, so the record has to be fetched again.
  m = *memberNumbered(QStringLiteral("123468/00002"));
  EXPECT_EQ(m.text(QStringLiteral("f_amphur")), QStringLiteral("เมือง"));
  EXPECT_EQ(m.text(QStringLiteral("f_jwat")), QStringLiteral("ลำปาง"));
  EXPECT_EQ(m.text(QStringLiteral("f_nation")), QStringLiteral("ไทย"));
  EXPECT_EQ(members::rebuildNamesAndAddresses(*db, members::Rebuild::NamesAddressesAndIdCard), 0) << "nothing left to change";
}
