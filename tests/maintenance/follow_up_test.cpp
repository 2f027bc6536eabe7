/*
 * Tests the follow-up note rules directly on the database, without a screen: numbering, the checks
 * before a save, and the save itself. A save stores the note in loan_recm and adds its text to the
 * contract's single history row in loan_rech; a refused save changes neither table. The fixture
 * fixes the day and time, so numbers and dates can be written out as literals.
 */
#include "maintenance_fixture.h"

#include "maintenance/follow_up.h"
#include "support/test_database.h"

using maintenance::FollowUpNote;

class FollowUpTest : public MaintenanceTest {
public:
  // A December day tells the calendar year from the fiscal one: the number carries 69 for 2569,
  // while the note's refYear is 2570.
  const QDate day{2026, 12, 26};
  const QDateTime now{day, QTime(9, 0)};
  const QString key = QStringLiteral("12340025900001/2569");

  FollowUpNote note(const QString& rid, const QString& text, const QString& mindex) const {
    FollowUpNote n;
    n.rid = rid;
    n.mdate = day;
    n.refYear = QStringLiteral("2570");
    n.mindex = mindex;
    n.pvCode = QStringLiteral("1234");
    n.activity = text;
    return n;
  }
  // Gives each history as "mindex=activity". The activity is taken as the raw value, so its
  // leading blanks take part in the comparison.
  QStringList histories() {
    QStringList out;
    for (const data::Record& r : data::Table(*db, QStringLiteral("loan_rech")).select())
      out << r.text(QStringLiteral("mindex")) + QLatin1Char('=') + r.value(QStringLiteral("activity")).toString();
    return out;
  }
};

TEST_F(FollowUpTest, NumbersFollowTheMonthsHighestSerialOfTheOffice) {
  EXPECT_EQ(maintenance::nextNoteNumber(*db, QStringLiteral("1234"), day), QStringLiteral("123406912/00001"));
  // Stored as 41 and then 9, so the highest serial counts and not the latest row. Serial 77
  // belongs to office 5678 and 90 is on a marked row; neither counts, which leaves 42. January
  // 2027 has the prefix 07001 and starts at 00001.
  insert("loan_recm", {{"rid", QStringLiteral("123406912/00041")}});
  insert("loan_recm", {{"rid", QStringLiteral("123406912/00009")}});
  insert("loan_recm", {{"rid", QStringLiteral("567806912/00077")}});
  insert("loan_recm", {{"rid", QStringLiteral("123406912/00090")}}, true);
  EXPECT_EQ(maintenance::nextNoteNumber(*db, QStringLiteral("1234"), day), QStringLiteral("123406912/00042"));
  EXPECT_EQ(maintenance::nextNoteNumber(*db, QStringLiteral("1234"), QDate(2027, 1, 2)), QStringLiteral("123407001/00001"));
}

TEST_F(FollowUpTest, NotesBuildOneHistoryPerContractKeyExactly) {
  maintenance::saveNote(*db, note(QStringLiteral("123406912/00001"), QStringLiteral("  26/12/2569 โทรตาม  "), key),
                        QStringLiteral("somsri"), now);
  // The blank before the key must not open a second history. The third note's key is the first ten
  // characters of the same key and must get its own row, so keys match whole and not by their
  // beginning.
  maintenance::saveNote(*db, note(QStringLiteral("123406912/00002"), QStringLiteral("ไปพบ "), QStringLiteral(" ") + key),
                        QStringLiteral("somsri"), now);
  maintenance::saveNote(*db, note(QStringLiteral("123406912/00003"), QStringLiteral("อื่น"), key.left(10)),
                        QStringLiteral("somsri"), now);
  EXPECT_EQ(histories(), (QStringList{key + QStringLiteral("=     26/12/2569 โทรตาม        ไปพบ"),
                                      key.left(10) + QStringLiteral("=     อื่น")}));
  // Trimming is for the history alone; the note's own row keeps its blanks as typed.
  const data::Record first = data::Table(*db, QStringLiteral("loan_recm")).first().value();
  EXPECT_EQ(first.value(QStringLiteral("activity")).toString(), QStringLiteral("  26/12/2569 โทรตาม  "));
  EXPECT_EQ(first.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
}

TEST_F(FollowUpTest, ANumberStoredMeanwhileStopsTheSaveAndStoresNothing) {
  insert("loan_recm", {{"rid", QStringLiteral("123406912/00001")}});
  EXPECT_THROW(maintenance::saveNote(*db, note(QStringLiteral("123406912/00001"), QStringLiteral("x"), key),
                                     QStringLiteral("somsri"), now),
               data::CheckRefused);
  EXPECT_TRUE(histories().isEmpty());
}

TEST_F(FollowUpTest, ChecksOfTheSaveInTheirOrder) {
  // Number, date and contract are all wrong at first and are put right one by one, so each answer
  // shows which check comes next. A number that begins with a blank is refused, as is a contract
  // key of blanks. The empty activity passes.
  FollowUpNote n = note(QStringLiteral(" 1234"), {}, {});
  n.mdate = QDate();
  EXPECT_EQ(maintenance::checkNote(n)->control, QStringLiteral("txtRid"));
  n.rid = QStringLiteral("123406912/00001");
  EXPECT_EQ(maintenance::checkNote(n)->control, QStringLiteral("txtmdate"));
  n.mdate = day;
  n.mindex = QStringLiteral("  ");
  EXPECT_EQ(maintenance::checkNote(n)->message, QStringLiteral("เลขที่สัญญาไม่ได้ป้อน กรุณาป้อน"));
  n.mindex = key;
  EXPECT_FALSE(maintenance::checkNote(n));
}

TEST_F(FollowUpTest, ClerksStoringAContractsFirstNoteAtOnceLeaveOneHistoryWithEveryNote) {
  // Keep this below ten: the number pattern adds one digit to four zeros, and "note1" would also
  // be found inside "note10".
  const int clerks = 6;
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, clerks, [&](data::Database& on, int c) {
    maintenance::saveNote(on, note(QStringLiteral("123406912/0000%1").arg(c + 1), QStringLiteral("note%1").arg(c + 1), key),
                          QStringLiteral("clerk"), now);
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(outcome.stored, clerks);
  const QStringList h = histories();
  ASSERT_EQ(h.size(), 1) << h.join(QStringLiteral(" | ")).toStdString();
  for (int c = 1; c <= clerks; ++c)
    EXPECT_TRUE(h[0].contains(QStringLiteral("note%1").arg(c))) << c;
}
