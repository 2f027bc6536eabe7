/*
 * Drives the letter browsers through their real screens and checks what the grids allow and what
 * reaches the tables. Each test stores batches and letters first, then opens a screen by its spec
 * name, because the screen reads the rows when it opens. Grid1 holds the letters and Grid2 the
 * batches, tied by voucher and reference number, and moving in Grid2 moves the current letter too.
 * Changes typed or marked in a grid stay pending until edit() and save(); the tests then read the
 * tables directly to see what was written.
 */
#include "inspection/inspection_fixture.h"
#include "statements/screens/letter_screens.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

using common::Answer;
using ui::browser::BrowserScreen;

namespace {

const QString Letters = QStringLiteral("loan_adv1");
const QString Batches = QStringLiteral("loan_padv1");

} // namespace

// An office with budget year 2568 (2025), reminder batches and letters on
// both sides of 30 September 2024, and a clerk logged in.
class LetterBrowserTest : public InspectionTest {
protected:
  // The base set-up comes first, since add() needs its database. Year 2568 is 2025, which begins
  // on 1 October 2024, so 30 September 2024 is the last day that counts as an earlier year.
  void SetUp() override {
    InspectionTest::SetUp();
    add(QStringLiteral("profile"), {{QStringLiteral("gcode"), QStringLiteral("WXYZ")}, {QStringLiteral("ref_year"), QStringLiteral("2568")}});
  }

  // Returns the new row's record number, which stored() takes to read the row back after a save.
  // The reference number is built from the voucher just as in letter(), so equal vouchers tie a
  // letter to its batch.
  qint64 batch(const QString& table, const char* voucher, const QDate& start) {
    return add(table, {{QStringLiteral("voucher"), QString::fromLatin1(voucher)},
                       {QStringLiteral("ref_id"), QStringLiteral("0001/") + QString::fromLatin1(voucher)},
                       {QStringLiteral("mdate"), start},
                       {QStringLiteral("start_date"), start}});
  }

  // The key is office, contract number and reference number run together: voucher B1 and contract
  // 00001/2560 give WXYZ00001/25600001/B1.
  qint64 letter(const QString& table, const char* voucher, const char* rentno, const QDate& start) {
    const QString ref = QStringLiteral("0001/") + QString::fromLatin1(voucher);
    return add(table, {{QStringLiteral("voucher"), QString::fromLatin1(voucher)},
                       {QStringLiteral("ref_id"), ref},
                       {QStringLiteral("rentno"), QString::fromLatin1(rentno)},
                       {QStringLiteral("pindex"), QStringLiteral("WXYZ") + QString::fromLatin1(rentno) + ref},
                       {QStringLiteral("start_date"), start},
                       {QStringLiteral("bcapital"), QStringLiteral("1000.00")}});
  }

  std::unique_ptr<BrowserScreen> open(const char* name) {
    auto s = std::make_unique<BrowserScreen>(*context, statements::letterSpec(QString::fromLatin1(name), *db, session));
    s->resize(1366, 768);
    s->show();
    return s;
  }

  static QAbstractItemModel* grid(BrowserScreen& s, const char* control) {
    return s.findChild<QTableView*>(QString::fromLatin1(control))->model();
  }

  // The model column of a field, behind the deletion mark.
  static int columnOf(const QList<ui::browser::BrowserColumn>& columns, const char* field) {
    // The model's column 0 is the deletion mark, so the first listed field is model column 1.
    for (int c = 0; c < columns.size(); ++c)
      if (columns[c].field == QString::fromLatin1(field))
        return c + 1;
    // A field that is not in the list gives -1, which is no model column; check the spelling of a
    // field name before trusting a negative result.
    return -1;
  }

  // Asks the model for the flags of the current row, so the row has to be set before the call.
  static bool letterEditable(BrowserScreen& s, const char* field) {
    QAbstractItemModel* m = grid(s, "Grid1");
    return m->flags(m->index(s.currentRow(), columnOf(s.spec().columns, field))).testFlag(Qt::ItemIsEditable);
  }

  // Same question for the batch grid, with its own current row and its own column list. The spec
  // must have a second grid, as its column list is reached through spec().second.
  static bool batchEditable(BrowserScreen& s, const char* field) {
    QAbstractItemModel* m = grid(s, "Grid2");
    return m->flags(m->index(s.secondCurrentRow(), columnOf(s.spec().second->columns, field))).testFlag(Qt::ItemIsEditable);
  }

  // Column 0 is a check box, so marking a row for deletion means setting its check state. The
  // result is false when the model refuses.
  static bool mark(BrowserScreen& s, const char* control, int row) {
    QAbstractItemModel* m = grid(s, control);
    return m->setData(m->index(row, 0), Qt::Checked, Qt::CheckStateRole);
  }

  // Writes through the model as a cell editor does, so a locked cell answers false and keeps its
  // value.
  static bool type(BrowserScreen& s, const char* control, int row, const QList<ui::browser::BrowserColumn>& columns,
                   const char* field, const QVariant& value) {
    QAbstractItemModel* m = grid(s, control);
    return m->setData(m->index(row, columnOf(columns, field)), value, Qt::EditRole);
  }

  // Every stored row of a table, marked ones too, field by field.
  QList<QVariantList> everyRow(const QString& table) {
    QList<QVariantList> rows;
    data::Table t(*db, table);
    // Record numbers 1 to 10 cover the few rows a test stores; a row numbered above 10 would go
    // unnoticed. Numbers without a row are skipped.
    for (qint64 rowno = 1; rowno <= 10; ++rowno)
      if (const auto r = t.byRowno(rowno, data::Marks::Included)) {
        // The deletion mark leads the list, so two snapshots are equal only if marks and field
        // values both agree.
        QVariantList values{r->isMarked()};
        for (int f = 0; f < t.schema().fields.size(); ++f)
          values << r->value(f);
        rows << values;
      }
    return rows;
  }

};

// The letter rows are dated 30 September 2024, 1 October 2024 and not at all. Only the second is
// open, as a missing date counts as an earlier year.
TEST_F(LetterBrowserTest, TheEarlierYearRuleFollowsTheCurrentRowOfEachGrid) {
  batch(Batches, "B1", QDate(2024, 9, 30));
  batch(Batches, "B2", QDate(2024, 10, 1));
  letter(Letters, "B1", "00001/2560", QDate(2024, 9, 30));
  letter(Letters, "B2", "00002/2560", QDate(2024, 10, 1));
  letter(Letters, "B2", "00003/2560", QDate());
  auto s = open("ft_loan_adv1");
  ASSERT_EQ(0, s->secondCurrentRow());
  EXPECT_EQ(QStringLiteral("00001/2560"), s->currentRecord()->text(QStringLiteral("rentno")));

  // Moving without a click (keys, a find) sets the rule as a click would.
  struct Case {
    int row;
    bool editable;
  };
  // Row 1 comes twice, after a locked row each time, to show that the lock is lifted again and
  // does not stick to the grid.
  for (const Case& k : {Case{0, false}, Case{1, true}, Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(k.row);
    s->setCurrentRow(k.row);
    EXPECT_EQ(k.editable, letterEditable(*s, "bcapital"));
    EXPECT_EQ(k.editable, letterEditable(*s, "voucher"));
  }

  s->setSecondCurrentRow(0);
  EXPECT_FALSE(batchEditable(*s, "voucher"));
  EXPECT_FALSE(batchEditable(*s, "bcapital1"));
  EXPECT_TRUE(batchEditable(*s, "binterest1")); // the last ten columns stay open
  EXPECT_TRUE(batchEditable(*s, "date"));
  s->setSecondCurrentRow(1);
  EXPECT_TRUE(batchEditable(*s, "voucher"));
  EXPECT_EQ(QStringLiteral("B2"), s->currentRecord()->text(QStringLiteral("voucher"))); // the batch's first letter

  // A locked cell takes nothing, whatever is typed.
  s->setCurrentRow(0);
  EXPECT_FALSE(type(*s, "Grid1", 0, s->spec().columns, "bcapital", QStringLiteral("5.00")));
}

// The profile row is replaced by one without ref_year, which leaves no year to compare with. A
// batch from 2000 and a letter without a date, both locked under year 2568, therefore stay open.
TEST_F(LetterBrowserTest, WithoutABudgetYearNothingIsLockedAndTheSummariesAreNeverLocked) {
  data::Table(*db, QStringLiteral("profile")).zap();
  add(QStringLiteral("profile"), {{QStringLiteral("gcode"), QStringLiteral("WXYZ")}});
  batch(Batches, "B1", QDate(2000, 9, 30));
  letter(Letters, "B1", "00001/2560", QDate());
  batch(QStringLiteral("loan_padv2"), "S1", QDate(2000, 9, 30));
  letter(QStringLiteral("loan_adv2"), "S1", "00001/2560", QDate(2000, 9, 30));
  for (const char* name : {"ft_loan_adv1", "ft_loan_adv2"}) {
    SCOPED_TRACE(name);
    auto s = open(name);
    EXPECT_TRUE(letterEditable(*s, "voucher"));
    EXPECT_TRUE(batchEditable(*s, "voucher"));
  }
}

TEST_F(LetterBrowserTest, AMarkedRowIsStoredWithTheStampOfTheLoggedInUser) {
  struct Case {
    const char* name;
    const char* id;
    const char* cname;
    const char* cuserid;
  };
  // The first user's name and id are stamped as they are. With an empty name the stamp is admin in
  // both fields, even though the id is u3.
  for (const Case& k : {Case{"เสมียนสอง", "u2", "เสมียนสอง", "u2"}, Case{"", "u3", "admin", "admin"}}) {
    SCOPED_TRACE(k.id);
    // Both tables are emptied for each user, so row 0 of each grid is the row just added and not
    // one marked in the round before.
    data::Table(*db, Batches).zap();
    data::Table(*db, Letters).zap();
    session.PcName = QString::fromUtf8(k.name);
    session.pcUserID = QString::fromUtf8(k.id);
    const qint64 b = batch(Batches, "B1", QDate(2024, 10, 1));
    batch(Batches, "B2", QDate(2024, 10, 1));
    const qint64 l = letter(Letters, "B1", "00001/2560", QDate(2024, 10, 1));
    letter(Letters, "B2", "00002/2560", QDate(2024, 10, 1));
    // One second of slack allows for a stamp stored without fractions: a mark made at 10:00:00.7
    // may be stored as 10:00:00, which would otherwise lie before the start.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto s = open("ft_loan_adv1");
    ASSERT_TRUE(mark(*s, "Grid1", 0));
    ASSERT_TRUE(mark(*s, "Grid2", 0));
    EXPECT_FALSE(stored(Letters, l).isMarked()); // pending until Save
    // The marks were set while browsing; entering the edit afterwards must keep them, so that
    // save() writes them.
    s->edit();
    ASSERT_TRUE(s->save());
    for (const data::Record& r : {stored(Letters, l), stored(Batches, b)}) {
      EXPECT_TRUE(r.isMarked());
      EXPECT_EQ(QString::fromUtf8(k.cname), r.text(QStringLiteral("cname")));
      EXPECT_EQ(QString::fromUtf8(k.cuserid), r.text(QStringLiteral("cuserid")));
      EXPECT_GE(r.dateTime(QStringLiteral("date_e")), before);
    }
  }
}

// Marking works as in the other browsers, but date_e and cuserid have to stay empty.
TEST_F(LetterBrowserTest, TheInvoiceBrowserMarksWithoutAStamp) {
  const qint64 l = add(QStringLiteral("loan_adv"), {{QStringLiteral("pindex"), QStringLiteral("WXYZ00001/25600000/00001")},
                                                    {QStringLiteral("ref_id"), QStringLiteral("0000/00001")}});
  auto s = open("ft_loan_adv");
  ASSERT_TRUE(mark(*s, "Grid1", 0));
  s->edit();
  ASSERT_TRUE(s->save());
  const data::Record r = stored(QStringLiteral("loan_adv"), l);
  EXPECT_TRUE(r.isMarked());
  EXPECT_FALSE(r.dateTime(QStringLiteral("date_e")).isValid());
  EXPECT_TRUE(r.text(QStringLiteral("cuserid")).isEmpty());
}

TEST_F(LetterBrowserTest, CancelLeavesEveryRowOfBothTablesAsStoredAndSaveWritesBoth) {
  const QString summaries = QStringLiteral("loan_adv2");
  const QString summaryBatches = QStringLiteral("loan_padv2");
  batch(summaryBatches, "S1", QDate(2024, 10, 1));
  batch(summaryBatches, "S2", QDate(2024, 10, 1));
  letter(summaries, "S1", "00001/2560", QDate(2024, 10, 1));
  const qint64 kept = letter(summaries, "S2", "00002/2560", QDate(2024, 10, 1));
  // Taken before the screen opens, as the state that both the cancel and the empty save are
  // compared with.
  const auto lettersBefore = everyRow(summaries);
  const auto batchesBefore = everyRow(summaryBatches);

  auto s = open("ft_loan_adv2");
  // Types in one row and marks the other in each grid, so both kinds of change are pending on both
  // tables. A failed ASSERT leaves only this lambda, not the test around it.
  const auto change = [&] {
    ASSERT_TRUE(type(*s, "Grid2", 0, s->spec().second->columns, "rnote", QStringLiteral("ส่งแล้ว")));
    ASSERT_TRUE(type(*s, "Grid1", 1, s->spec().columns, "bcapital", QStringLiteral("750.00")));
    ASSERT_TRUE(mark(*s, "Grid1", 0));
    ASSERT_TRUE(mark(*s, "Grid2", 1));
  };
  change(); // typed while browsing, cancelled in an edit
  s->edit();
  s->cancel();
  EXPECT_EQ(lettersBefore, everyRow(summaries));
  EXPECT_EQ(batchesBefore, everyRow(summaryBatches));
  EXPECT_EQ(2, s->rows().size());
  // A second edit saved without changes shows that cancel dropped the pending values; had it only
  // hidden them, this save would write them.
  s->edit();
  ASSERT_TRUE(s->save()); // nothing of what was cancelled
  EXPECT_EQ(lettersBefore, everyRow(summaries));
  EXPECT_EQ(batchesBefore, everyRow(summaryBatches));

  change();
  s->edit();
  ASSERT_TRUE(s->save());
  // Record numbers follow the order of insertion: 1 is S1, whose note was typed, and 2 is S2,
  // which was marked.
  EXPECT_EQ(QStringLiteral("ส่งแล้ว"), stored(summaryBatches, 1).text(QStringLiteral("rnote")));
  EXPECT_TRUE(stored(summaryBatches, 2).isMarked());
  EXPECT_TRUE(stored(summaries, 1).isMarked());
  EXPECT_EQ(QStringLiteral("750.00"), stored(summaries, kept).decimal(QStringLiteral("bcapital")).toString());
}

TEST_F(LetterBrowserTest, TheInvoiceViewsFindFirstLinesAndUnpaidLines) {
  // M2 is stored before M1, so the order of the results tells a view sorted by key from one in
  // stored order.
  add(QStringLiteral("loan_adv"), {{QStringLiteral("mindex"), QStringLiteral("M2")}, {QStringLiteral("ref_id"), QStringLiteral("0000/00001")}});
  add(QStringLiteral("loan_adv"), {{QStringLiteral("mindex"), QStringLiteral("M1")}, {QStringLiteral("ref_id"), QStringLiteral("0000/00001")}});
  add(QStringLiteral("loan_adv"), {{QStringLiteral("mindex"), QStringLiteral("M3")},
                                   {QStringLiteral("ref_id"), QStringLiteral("0042/00007")},
                                   {QStringLiteral("r_date"), QDate(2024, 11, 5)}});
  auto s = open("ft_loan_adv");
  const auto shown = [&] {
    s->rows().readAll();
    QStringList keys;
    for (int i = 0; i < s->rows().size(); ++i)
      keys << s->rows().row(i).text(QStringLiteral("mindex"));
    return keys;
  };
  s->setBoxText(QStringLiteral("txtRef_id"), QStringLiteral("0000"));
  s->press(QStringLiteral("Command9"));
  // Sorted by mindex: M1 comes first although it was stored second. M3 has reference 0042 and is
  // left out.
  EXPECT_EQ(QStringList({QStringLiteral("M1"), QStringLiteral("M2")}), shown());

  // An empty date asks for the lines without r_date, here M2 and M1 in stored order; a filled one
  // asks for the lines of that day.
  s->setBoxText(QStringLiteral("txtmdate"), QDate());
  s->press(QStringLiteral("Command8"));
  EXPECT_EQ(QStringList({QStringLiteral("M2"), QStringLiteral("M1")}), shown());
  s->setBoxText(QStringLiteral("txtmdate"), QDate(2024, 11, 5));
  s->press(QStringLiteral("Command8"));
  EXPECT_EQ(QStringList({QStringLiteral("M3")}), shown());

  // The answer is scripted before the press because the message box opens during it. The
  // apostrophe must be taken as plain text: the search finds nothing, says so once and leaves the
  // list empty.
  prompter.script(Answer::Ok);
  s->setBoxText(QStringLiteral("txtRef_id"), QStringLiteral("9'9"));
  s->press(QStringLiteral("Mycommandbuttom2"));
  ASSERT_EQ(1, prompter.texts().size());
  EXPECT_EQ(QStringLiteral("ค้นหาใบเตือน-ใบแจ้งหนี้ไม่พบ"), prompter.texts().first());
  EXPECT_EQ(0, s->rows().size());
  // Brings all three lines back after the failed search.
  s->press(QStringLiteral("Command5"));
  EXPECT_EQ(3, s->rows().size());
}

TEST_F(LetterBrowserTest, TheBatchGridLeadsTheLettersAndItsClickFillsTheBoxes) {
  batch(Batches, "B1", QDate(2024, 10, 1));
  batch(Batches, "B2", QDate(2024, 10, 2));
  batch(Batches, "B3", QDate(2024, 10, 3)); // no letters
  // The letters are stored out of batch order, so opening on 00001/2560, the second one stored,
  // shows that the first batch chose the current letter.
  letter(Letters, "B2", "00002/2560", QDate(2024, 10, 2));
  letter(Letters, "B1", "00001/2560", QDate(2024, 10, 1));
  letter(Letters, "B2", "00003/2560", QDate(2024, 10, 2));
  auto s = open("ft_loan_adv1");
  EXPECT_EQ(QStringLiteral("00001/2560"), s->currentRecord()->text(QStringLiteral("rentno")));

  s->findByKey(s->spec().finds[2], QStringLiteral("0001/B2")); // the reminder-number box searches the batches
  EXPECT_EQ(QStringLiteral("B2"), s->secondCurrentRecord()->text(QStringLiteral("voucher")));
  EXPECT_EQ(QStringLiteral("00002/2560"), s->currentRecord()->text(QStringLiteral("rentno")));
  s->setSecondCurrentRow(2);
  // A batch without letters leaves no current letter, so code that reads the current record must
  // expect row -1.
  EXPECT_EQ(-1, s->currentRow());
  EXPECT_EQ(3, s->rows().size()); // the letter grid still lists every letter

  s->clickSecondCell(1, QStringLiteral("ref_id2")); // column 11: fills the boxes
  EXPECT_EQ(QDate(2024, 10, 2), s->boxDate(QStringLiteral("txtmdate")));
  EXPECT_EQ(QStringLiteral("0001/B2"), s->boxText(QStringLiteral("txtRef_id")));
  // Emptied first, so that a click which wrongly fills the box would show.
  s->setBoxText(QStringLiteral("txtRef_id"), QString());
  s->clickSecondCell(0, QStringLiteral("payrec")); // column 13 only moves
  EXPECT_TRUE(s->boxText(QStringLiteral("txtRef_id")).isEmpty());
  EXPECT_EQ(QStringLiteral("B1"), s->secondCurrentRecord()->text(QStringLiteral("voucher")));

  s->setBoxText(QStringLiteral("txtRef_id"), QStringLiteral("0001/B2"));
  s->press(QStringLiteral("Command9"));
  s->rows().readAll();
  ASSERT_EQ(2, s->rows().size());
}
