/*
 * Drives the extension screen and its display form over four stored contracts and compares what
 * the screen shows with what the tables hold. SetUp stores the contracts through store(); a test
 * then calls open(), puts a contract into the header with pick() or only moves the list with
 * standOn(), types, and saves with cmdAdd or leaves. Tests that promise no change compare a
 * snapshot of the four tables taken before with one taken after. Questions go to the scripted
 * prompter, whose record grows through the whole test, so tests with several rounds count from its
 * size at that moment.
 */
#include "contract_screens_fixture.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "contracts/calendar.h"
#include "contracts/contract_rows.h"
#include "contracts/keys.h"
#include "contracts/screens/contract_list.h"
#include "contracts/screens/extension_screen.h"
#include "ui/grid/cell_text.h"
#include "ui/fields/field_behaviour.h"
#include "support/clerk.h"
#include "ui/grid/stgrid.h"

#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTest>

using common::Answer;
using common::Decimal;
using contracts::ContractList;
using contracts::ExtensionMode;
using contracts::ExtensionScreen;
using data::Record;
namespace msg = common::messages;

namespace {

// The office of the profile row that ContractScreenTest::SetUp inserts. With Project it begins the
// key of each contract stored here.
const QString Office = QStringLiteral("1234");
const QString Project = QStringLiteral("00259");

// What store() needs to write one contract with its schedules. graceYears decides which calendar
// rows are made: below zero those of a directly entered schedule, from zero up those of a contract
// with grace years.
struct StoredContract {
  const char* serial;
  int instalments;        // one a year, due 31 March from 1997
  QDate loanDate;
  qint64 graceYears = -1; // -1: a schedule entered directly, no grace years
  bool paidOff = false;
};

} // namespace

// The extension screens over four stored contracts: A with ten yearly
// instalments, B paid off with two, G completed from a request with two
// grace years, and C without instalments or a loan date.
class ExtensionTest : public ContractScreenTest {
public:
  void SetUp() override {
    ContractScreenTest::SetUp();
    // A has ten instalments and 21 calendar rows, so its extension starts at item 11 and at
    // calendar item 22. B has two instalments and 5 calendar rows. The returned keys are kept,
    // since the tests name a contract by its key.
    a = store({"00001", 10, QDate(1996, 11, 1)});
    b = store({"00002", 2, QDate(1996, 11, 1), -1, true});
    g = store({"00003", 2, QDate(1994, 3, 15), 2});
    c = store({"00004", 0, QDate()});
  }

  // Writes the contract row, then for each instalment one row in loan_dus, one in loan_due and its
  // calendar rows in loan_duc, and returns the contract's key. Serial 00001 gives the number
  // 00001/2541 and the key 12340025900001/2541. The rows are inserted directly, without a screen.
  QString store(const StoredContract& s) {
    const QString rentno = QString::fromLatin1(s.serial) + QStringLiteral("/2541");
    const QString mindex = Office + Project + rentno;
    insert("loan_rec", {{"rid", Office + QStringLiteral("04011/") + QString::fromLatin1(s.serial)},
                        {"mdate", QDate(1996, 11, 1)},
                        {"pv_code", Office},
                        {"mindex", mindex},
                        {"rentno", rentno},
                        {"prentno", Office + rentno},
                        {"projcode", Project},
                        {"projname", QStringLiteral("โครงการทดสอบ")},
                        {"code", QStringLiteral("01")},
                        {"type", QStringLiteral("02")},
                        {"sex", QStringLiteral("นาง")},
                        {"firstname", QStringLiteral("สมใจ")},
                        {"lastname", QStringLiteral("ดีงาม")},
                        {"farmer", QStringLiteral("3100500123457")},
                        {"rentdate", s.loanDate},
                        {"loandate", s.loanDate},
                        {"principle", money("10000.00")},
                        {"dcapital", money("10000.00")},
                        {"rate", money("4.00")},
                        {"rate_c", money("3.00")},
                        {"remarks", QStringLiteral("เดิม")},
                        {"finish_flag", s.paidOff}});
    // Read back, so that the header and the schedule rows made from it rest on the row as stored.
    const Record contract = select("loan_rec", mindex, "rid").first();
    const contracts::ContractHeader header = contracts::ContractHeader::of(contract);
    // Another user and another day than the session's, so a test can tell a stamp written by the
    // screen from one stored here.
    const contracts::Stamp stamp{QDateTime(QDate(1996, 11, 1), QTime(9, 0)), QStringLiteral("other"), {}};
    // The highest calendar item stored so far. One instalment makes several calendar rows, so
    // their numbers run ahead of n, and each call has to be told where to go on: A's ten
    // instalments end at item 21.
    qint64 highest = 0;
    for (int n = 1; n <= s.instalments; ++n) {
      // Instalment 1 falls due on 31 March 1997, instalment 10 on 31 March 2006.
      const QDate due(1996 + n, 3, 31);
      data::Table(*db, QStringLiteral("loan_dus")).insert(contracts::currentInstalmentRow(header, n, due, baht("1000.00"), stamp));
      data::Table(*db, QStringLiteral("loan_due")).insert(contracts::contractualInstalmentRow(header, n, due, baht("1000.00"), stamp));
      const QList<Record> calendar =
          s.graceYears < 0
              ? contracts::instalmentCalendarRows(header, n, due, baht("1000.00"), s.loanDate, highest)
              : contracts::graceCalendarRows(header, n, due, baht("1000.00"), s.loanDate, s.graceYears, highest);
      for (const Record& r : calendar) {
        data::Table(*db, QStringLiteral("loan_duc")).insert(r);
        highest = std::max(highest, r.integer(QStringLiteral("item")));
      }
    }
    return mindex;
  }

  void open(ExtensionMode mode = ExtensionMode::Extending) {
    // The new screen is built before the one it replaces is destroyed. `controls` looks up
    // `screen` at each call, but `fieldSets` holds plain addresses inside the screen and has to be
    // renewed with it. After screen.reset() no control may be named until the next open().
    screen = std::make_unique<ExtensionScreen>(*context, mode);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&screen->fields(), &screen->scheduleFields()};
    screen->show();
  }
  // Gives the row in the screen's table, which list->cell() turns into a cell of the list. Returns
  // -1 when no contract has this key.
  int rowOf(const QString& mindex) const {
    for (int i = 0; i < screen->table().size(); ++i)
      if (screen->table().row(i).text(QStringLiteral("mindex")) == mindex)
        return i;
    return -1;
  }
  // Emits the list's clicked signal itself in place of a mouse click, so the contract need not be
  // scrolled into view.
  void pick(const QString& mindex) {
    contracts::ContractList* list = screen->list();
    emit list->clicked(list->cell(rowOf(mindex), 1));
  }
  // Entering txtitem makes the screen put in the next number, 11 for A with its ten, so callers
  // give only the date and the amount. The amount is set after its box is entered, so that it is
  // the last value put there before cmdAddgrid is clicked.
  void addInstalment(const QDate& due, const char* amount) {
    enter("txtitem");
    set("txtDuedate", due);
    enter("txtPayrec");
    set("txtPayrec", money(amount));
    click("cmdAddgrid");
  }
  QAbstractItemModel* gridModel(const char* name) const { return qobject_cast<QTableView*>(w(name))->model(); }
  QTableView* grid(const char* name) const { return qobject_cast<QTableView*>(w(name)); }
  // The cell of a grid in the column headed `title`.
  static QModelIndex cellUnder(const QTableView* grid, int row, const QString& title) {
    const QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == title)
        return m->index(row, c);
    // A fatal ASSERT needs a void function, so an unknown title is recorded as a failure here and
    // the caller gets an invalid index.
    ADD_FAILURE() << "no column " << title.toStdString();
    return {};
  }
  // Opens a grid cell as a clerk does, by a double-click into it or by
  // clicking it and typing, and types `typed` over what it holds, key by
  // key, leaving the cell open: the cell's editor, or null when none opened.
  QWidget* typeIntoCell(QTableView* grid, const QModelIndex& cell, const QString& typed, bool byDoubleClick) {
    // A click reaches only what the viewport shows, so the cell is scrolled into view before its
    // rectangle is read.
    grid->scrollTo(cell);
    const QPoint at = grid->visualRect(cell).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (byDoubleClick) {
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      if (!grid->indexWidget(cell))
        return nullptr;
      clerk::typeHere(screen.get(), typed);
    } else {
      // The first key opens the cell; the others go where it put the cursor.
      for (const QChar ch : typed)
        clerk::keys(clerk::cursor(screen.get()), QString(ch));
    }
    // An editor without the focus counts as not opened, since the keys may then have gone
    // somewhere else.
    QWidget* editor = grid->indexWidget(cell);
    return editor && editor->hasFocus() ? editor : nullptr;
  }

  // Moves the contract list to a contract without picking it, by a click
  // right of the columns that pick: the schedule grids follow it.
  void standOn(const QString& mindex) {
    ContractList* list = screen->list();
    // Column 14 lies outside the columns that pick; pick() uses column 1. The real click moves the
    // list's current row, and the events are processed afterwards so that queued work of that move
    // is done before a grid is read.
    const QModelIndex cell = list->cell(rowOf(mindex), 14);
    list->scrollTo(cell);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(cell).center());
    QApplication::processEvents();
  }
  // The cell of a grid, the contract list's by the contract's row.
  QModelIndex cellOf(const char* gridName, const QString& mindex, int row, const char* column) const {
    QTableView* g = grid(gridName);
    // For the list the given row is replaced by the contract's own. In the schedule grids the row
    // counts within the contract they show, so standOn() or pick() has to come first.
    if (g == screen->list())
      row = screen->list()->cell(rowOf(mindex), 1).row();
    return cellUnder(g, row, QString::fromUtf8(column));
  }
  // Types into a cell as a clerk does and leaves it by Return.
  void typeAndReturn(const char* gridName, const QModelIndex& cell, const QString& typed, bool byDoubleClick) {
    // ASSERT_TRUE ends only this helper, not the test that called it. The callers check the cell's
    // text afterwards, so a cell that took no typing fails there as well.
    ASSERT_TRUE(typeIntoCell(grid(gridName), cell, typed, byDoubleClick)) << "the cell took no typing";
    clerk::pressReturn(screen.get());
    QApplication::processEvents(); // the cell takes what Return leaves it with once the key is done
  }

  // The contract table and its three schedule tables, which the snapshots cover.
  const QStringList tables{QStringLiteral("loan_rec"), QStringLiteral("loan_dus"), QStringLiteral("loan_duc"),
                           QStringLiteral("loan_due")};
  QString a, b, g, c;
  // Declared in the derived class, so it is destroyed before the context, the prompter and the
  // database it works on, which belong to the base classes.
  std::unique_ptr<ExtensionScreen> screen;
};

// Follows one extension from the pick to the save, then checks the contract row, the three new
// schedule rows and their six calendar rows. Two of the due dates are 30 September and 1 October,
// the last day of one calendar step and the first of the next.
TEST_F(ExtensionTest, ExtendingByThreeInstalmentsAppendsTheirRowsAndStampsTheContract) {
  // The pattern matches the numbers 00002 to 00004, so these are the lines of B, G and C, which
  // the save of A must leave as they are.
  const QStringList others = snapshot(tables).filter(QRegularExpression(QStringLiteral("0000[234]/2541")));
  open();
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_dus"));
  EXPECT_TRUE(screen->windowTitle().contains(QStringLiteral("สำนักงานกองทุน จังหวัดเชียงใหม่")));
  EXPECT_FALSE(enabled("cmdedit"));
  pick(a);
  EXPECT_EQ(value("txtDuedate").toDate(), QDate(1997, 3, 31)) << "the first instalment's due date";
  EXPECT_EQ(value("txtmtotal").value<Decimal>(), baht("10000.00"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("เชียงใหม่"));
  EXPECT_TRUE(enabled("cmdExit")) << "a picked contract is no work to lose";
  click("cmdedit");
  EXPECT_TRUE(enabled("cmdAdd"));
  enter("txtitem");
  // Ten instalments are stored, so entering the number box proposes 11.
  EXPECT_EQ(value("txtitem").toLongLong(), 11);
  addInstalment(QDate(2006, 11, 15), "1000.00");
  addInstalment(QDate(2007, 9, 30), "2000.00");
  addInstalment(QDate(2007, 10, 1), "3000.00");
  // The stored 10000.00 plus the 1000.00, 2000.00 and 3000.00 just added; the total counts rows
  // that are not saved yet.
  EXPECT_EQ(value("txtmtotal").value<Decimal>(), baht("16000.00"));
  set("edtRemarks", QStringLiteral("ขยายเวลา 3 งวด"));
  click("cmdAdd");
  // A question here would mean that the save did not go straight through, so the test stops and
  // prints it instead of failing on each row below.
  ASSERT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();

  const Record contract = select("loan_rec", a, "rid").first();
  const QString rid = contract.text(QStringLiteral("rid"));
  EXPECT_EQ(contract.text(QStringLiteral("remarks")), QStringLiteral("ขยายเวลา 3 งวด"));
  // The contract's date_e is today at midnight; for the schedule rows below only the day is
  // compared.
  EXPECT_EQ(contract.dateTime(QStringLiteral("date_e")), QDateTime(QDate::currentDate(), QTime(0, 0)));
  EXPECT_EQ(contract.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));

  const QList<Record> schedule = select("loan_dus", a);
  ASSERT_EQ(schedule.size(), 13);
  const QDate dues[] = {QDate(2006, 11, 15), QDate(2007, 9, 30), QDate(2007, 10, 1)};
  for (int i = 0; i < 3; ++i) {
    // The rows are sorted by item and the ten old ones come first, so index 10 is item 11.
    const Record& r = schedule[10 + i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.integer(QStringLiteral("item")), 11 + i);
    EXPECT_EQ(r.text(QStringLiteral("rid_it")), contracts::rowKey(rid, 11 + i));
    EXPECT_EQ(r.date(QStringLiteral("duedate")), dues[i]);
    EXPECT_EQ(r.decimal(QStringLiteral("rate_n")), baht("4.00"));
    EXPECT_EQ(r.decimal(QStringLiteral("rate_c")), baht("3.00"));
    EXPECT_TRUE(r.text(QStringLiteral("code")).isEmpty());
    EXPECT_TRUE(r.text(QStringLiteral("rcpno")).isEmpty());
    EXPECT_EQ(r.dateTime(QStringLiteral("date_e")).date(), QDate::currentDate());
    EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  }
  // Each instalment adds two calendar rows with its amount: stu 7 on its due date and stu 8 on the
  // first 30 September on or after it. Thus 15 November 2006 gives 30 September 2007, 30 September
  // 2007 gives the same day, and 1 October 2007 gives 30 September 2008.
  const struct {
    qint64 item;
    const char* stu;
    QDate due;
    const char* payrec;
  } calendar[] = {{22, "7", QDate(2006, 11, 15), "1000.00"}, {23, "8", QDate(2007, 9, 30), "1000.00"},
                  {24, "7", QDate(2007, 9, 30), "2000.00"},  {25, "8", QDate(2007, 9, 30), "2000.00"},
                  {26, "7", QDate(2007, 10, 1), "3000.00"},  {27, "8", QDate(2008, 9, 30), "3000.00"}};
  const QList<Record> duc = select("loan_duc", a);
  // The 21 rows stored by SetUp and two for each of the three new instalments, so index 21 is item
  // 22.
  ASSERT_EQ(duc.size(), 27);
  for (int i = 0; i < 6; ++i) {
    const Record& r = duc[21 + i];
    SCOPED_TRACE(calendar[i].item);
    EXPECT_EQ(r.integer(QStringLiteral("item")), calendar[i].item);
    EXPECT_EQ(r.text(QStringLiteral("stu")), QString::fromLatin1(calendar[i].stu));
    EXPECT_EQ(r.date(QStringLiteral("duedate")), calendar[i].due);
    EXPECT_EQ(r.decimal(QStringLiteral("payrec")), baht(calendar[i].payrec));
    EXPECT_EQ(r.text(QStringLiteral("rid_it")), contracts::rowKey(rid, calendar[i].item));
    EXPECT_EQ(r.text(QStringLiteral("mindex_1")), contracts::itemOrderedKey(a, calendar[i].item));
    EXPECT_EQ(r.text(QStringLiteral("mindex1")), contracts::dateOrderedKey(a, calendar[i].due));
    EXPECT_EQ(r.decimal(QStringLiteral("rate_nc")), baht("3.00"));
    EXPECT_TRUE(r.text(QStringLiteral("cuserid")).isEmpty()) << "calendar rows carry no stamp";
  }
  EXPECT_EQ(rows("loan_due", a), 10) << "the contractual schedule stays as agreed";
  EXPECT_EQ(snapshot(tables).filter(QRegularExpression(QStringLiteral("0000[234]/2541"))), others);
  // The save ends the work: there is nothing left to add or cancel, and the screen may be left.
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_TRUE(enabled("cmdExit"));
}

// The contract is extended, saved, picked again and extended once more, so the second run has to
// number its rows after those of the first. cmdedit is not clicked here: an added instalment is
// enough for cmdAdd to save.
TEST_F(ExtensionTest, AContractWithGraceYearsExtendedTwiceKeepsEveryItemApart) {
  open();
  pick(g);
  addInstalment(QDate(1999, 3, 31), "1000.00");
  click("cmdAdd");
  pick(g);
  enter("txtitem");
  EXPECT_EQ(value("txtitem").toLongLong(), 4);
  addInstalment(QDate(2000, 3, 31), "1000.00");
  click("cmdAdd");
  ASSERT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();

  QList<qint64> items;
  // A set drops duplicates, so a size equal to the number of rows proves that no two rows share a
  // key.
  QSet<QString> keys, itemKeys;
  for (const Record& r : select("loan_duc", g)) {
    items << r.integer(QStringLiteral("item"));
    keys << r.text(QStringLiteral("rid_it"));
    itemKeys << r.text(QStringLiteral("mindex_1"));
  }
  // Items 6 and 7 are not used, so the 11 rows end at item 13. A next number taken from the row
  // count would be 12, which is already there; numbering has to follow the highest item.
  EXPECT_EQ(items, (QList<qint64>{1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(keys.size(), items.size());
  EXPECT_EQ(itemKeys.size(), items.size());
  QList<qint64> instalments;
  for (const Record& r : select("loan_dus", g))
    instalments << r.integer(QStringLiteral("item"));
  EXPECT_EQ(instalments, (QList<qint64>{1, 2, 3, 4}));
}

// Each case breaks one rule of adding a row and expects one message, no new row and nothing
// pending. Because nothing stays pending, the next case can pick another contract without a
// question.
TEST_F(ExtensionTest, AddRefusesWhatWouldStoreABrokenRow) {
  open();
  const struct {
    const char* name;
    QString contract; // empty: nothing picked
    qint64 number;
    QDate due;
    const char* message;
  } cases[] = {
      {"no contract picked", {}, 1, QDate(2007, 3, 31), "ยังไม่ได้เลือกสัญญา กรุณาเลือกสัญญาก่อน"},
      {"a number already used", a, 5, QDate(2007, 3, 31), "งวดที่ 5 มีแล้ว กรุณาตรวจสอบ"},
      {"no due date", a, 11, QDate(), "วันที่ครบกำหนดชำระไม่ได้ป้อน กรุณาป้อนวันที่"},
      {"a first instalment without a loan date", c, 1, QDate(2007, 3, 31), "สัญญานี้ไม่มีวันที่รับเงินกู้ กรุณาตรวจสอบ"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // The cases share one screen, so the one without a contract has to come first: once a contract
    // is picked, nothing in this loop takes it away again.
    if (!t.contract.isEmpty())
      pick(t.contract);
    // Counted after the pick, so that only what cmdAddgrid asks is measured.
    const int asked = int(prompter.asked().size());
    const qint64 before = screen->extension().instalments().size();
    // One answer for the one message expected. The number is then set without entering its box,
    // because entering it would make the screen propose a number of its own.
    prompter.script(Answer::Ok);
    set("txtitem", t.number);
    set("txtDuedate", t.due);
    enter("txtPayrec");
    set("txtPayrec", money("100.00"));
    click("cmdAddgrid");
    ASSERT_EQ(prompter.asked().size(), asked + 1);
    EXPECT_EQ(prompter.asked().last().text, QString::fromUtf8(t.message));
    EXPECT_EQ(screen->extension().instalments().size(), before);
    EXPECT_FALSE(screen->extension().hasPendingRows());
  }
}

// No at the question keeps the twelve rows, ten stored and two added; Yes goes back to the ten,
// resets the number and brings back the stored remark. Then A gets a pending row once more, and
// moving on to B has to drop it before B is saved.
TEST_F(ExtensionTest, ACancelledExtensionLeavesTheTablesUnchangedAlsoAfterALaterSave) {
  const QStringList before = snapshot(tables);
  open();
  pick(a);
  click("cmdedit");
  addInstalment(QDate(2007, 3, 31), "1000.00");
  addInstalment(QDate(2008, 3, 31), "1000.00");
  set("edtRemarks", QStringLiteral("ยกเลิกภายหลัง"));
  // Used in order: No for the first Cancel, Yes for the second.
  prompter.script({Answer::No, Answer::Yes});
  click("cmdCancel");
  EXPECT_EQ(screen->extension().instalments().size(), 12) << "No keeps the added rows";
  click("cmdCancel");
  EXPECT_EQ(prompter.asked()[1].text, msg::CancelEntry);
  EXPECT_EQ(screen->extension().instalments().size(), 10);
  EXPECT_EQ(value("txtitem").toLongLong(), 0);
  EXPECT_EQ(text("edtRemarks"), QStringLiteral("เดิม"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_EQ(snapshot(tables), before);

  // Rows pending for A are not carried into another contract's save either.
  addInstalment(QDate(2007, 3, 31), "1000.00");
  prompter.script(Answer::Yes);
  pick(b);
  // Two questions came from the Cancels, the third from picking B while A had a pending row. Later
  // checks expect the count to stay at three.
  ASSERT_EQ(prompter.asked().size(), 3) << messages().toStdString();
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00002/2541"));
  addInstalment(QDate(1999, 3, 31), "500.00");
  click("cmdAdd");
  ASSERT_EQ(prompter.asked().size(), 3) << messages().toStdString();
  EXPECT_EQ(rows("loan_dus", b), 3);
  // B's 5 stored calendar rows and 2 for the new instalment.
  EXPECT_EQ(rows("loan_duc", b), 7);
  const QStringList after = snapshot(tables);
  // B has changed by now, so only the lines that hold A's key are compared.
  const auto ofA = [this](const QStringList& lines) { return lines.filter(a); };
  EXPECT_EQ(ofA(after), ofA(before));
}

// The remark changes in the table between the pick and the save, so the save meets another value
// than the one picked. Yes stores the clerk's own remark and No leaves the other user's, while the
// new instalment is stored in both cases.
TEST_F(ExtensionTest, AnotherUsersChangeToTheContractIsAskedAboutFieldByField) {
  // Each round has its own texts, because the remark of the first round is still stored when the
  // second begins and must not pass for its result.
  const struct {
    Answer answer;
    const char* mine;
    const char* theirs;
    bool mineStored;
  } cases[] = {{Answer::Yes, "ของฉัน 1", "ของผู้อื่น 1", true}, {Answer::No, "ของฉัน 2", "ของผู้อื่น 2", false}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.mine);
    open();
    pick(a);
    addInstalment(QDate(2007, 3, 31), "1000.00");
    set("edtRemarks", QString::fromUtf8(t.mine));
    // Written straight to the table after the pick, so the open screen still holds the older row.
    Record theirs = select("loan_rec", a, "rid").first();
    theirs.setValue(QStringLiteral("remarks"), QString::fromUtf8(t.theirs));
    data::Table(*db, QStringLiteral("loan_rec")).update(theirs);
    const int asked = int(prompter.asked().size());
    prompter.script(t.answer);
    click("cmdAdd");
    ASSERT_EQ(prompter.asked().size(), asked + 1) << messages().toStdString();
    EXPECT_EQ(prompter.asked().last().text, msg::ChangedByOther);
    EXPECT_EQ(prompter.asked().last().title, msg::ChangedByOtherTitle);
    EXPECT_EQ(prompter.asked().last().icon, common::Icon::Exclamation);
    EXPECT_EQ(select("loan_rec", a, "rid").first().text(QStringLiteral("remarks")),
              QString::fromUtf8(t.mineStored ? t.mine : t.theirs));
    EXPECT_EQ(select("loan_dus", a).last().date(QStringLiteral("duedate")), QDate(2007, 3, 31))
        << "the new instalment is stored either way";
    // Marks the rows of this round, so that the next round can add instalment 11 again. A's own
    // calendar ends at item 21, so the rows above it are the new ones.
    data::Table(*db, QStringLiteral("loan_dus")).mark(QStringLiteral("mindex = ? AND item = 11"), {a});
    data::Table(*db, QStringLiteral("loan_duc")).mark(QStringLiteral("mindex = ? AND item > 21"), {a});
  }
}

TEST_F(ExtensionTest, TheDisplayShowsTheSameRowsAndStoresNothing) {
  const QStringList before = snapshot(tables);
  open(ExtensionMode::Display);
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_dus_sh"));
  EXPECT_TRUE(screen->windowTitle().contains(QStringLiteral("สำนักงานจังหวัดเชียงใหม่")));
  // The display does not have these buttons at all, which is why they are searched with findChild:
  // enabled() would need a control to ask.
  for (const char* absent : {"cmdedit", "cmdAddgrid", "cmdAdd"})
    EXPECT_EQ(screen->findChild<QWidget*>(QString::fromLatin1(absent)), nullptr) << absent;
  pick(a);
  EXPECT_TRUE(enabled("cmdExit")) << "a picked contract is no work to lose";
  EXPECT_FALSE(enabled("cmdFind"));
  EXPECT_EQ(text("txtRid"), select("loan_rec", a, "rid").first().text(QStringLiteral("rid")));

  QAbstractItemModel* schedule = gridModel("grid2");
  QAbstractItemModel* calendar = gridModel("Grid3");
  const QList<Record> storedDus = select("loan_dus", a);
  const QList<Record> storedDuc = select("loan_duc", a);
  ASSERT_EQ(schedule->rowCount(), storedDus.size());
  ASSERT_EQ(calendar->rowCount(), storedDuc.size());
  // Column 1 of Grid3 holds the item, and the stored rows are sorted by item, so this checks the
  // order of the grid as well as its content.
  for (int r = 0; r < calendar->rowCount(); ++r)
    EXPECT_EQ(calendar->data(calendar->index(r, 1)).toLongLong(), storedDuc[r].integer(QStringLiteral("item")));
  EXPECT_EQ(value("txtmtotal").value<Decimal>(), baht("10000.00"));

  // The boxes the extension leaves open take typing here too, and what is typed stays on the screen.
  for (const char* box : {"edtRemarks", "txtitem", "txtDuedate", "txtPayrec", "txtRentno"})
    EXPECT_FALSE(ui::isFieldReadOnly(w(box))) << box;
  enter("edtRemarks");
  set("edtRemarks", QStringLiteral("ดูเท่านั้น"));
  leave("edtRemarks");

  // A remark typed in the display is no unsaved work: Cancel and then Exit go through without a
  // question, and no answer is scripted for one.
  click("cmdCancel");
  ASSERT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
  EXPECT_TRUE(enabled("cmdExit"));
  click("cmdExit");
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(snapshot(tables), before);
}

// Three ways lead to a contract by its number. Leaving txtRentno moves the list and the schedules
// but not the header, Cancel then takes the list's contract into the header, and cmdFind picks at
// once.
TEST_F(ExtensionTest, TheLookUpMovesTheListWhileTheHeaderKeepsThePickedContract) {
  open();
  pick(a);
  const QString ridOfA = text("txtRid");

  prompter.script(Answer::Ok);
  set("txtRentno", QStringLiteral("99999/2541"));
  leave("txtRentno");
  ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("รหัสนี้ไม่มีในระบบ")});
  EXPECT_EQ(text("txtRid"), ridOfA);

  set("txtRentno", QStringLiteral("00002/2541"));
  leave("txtRentno");
  // Still the one question about the unknown number; a number that is found asks nothing.
  EXPECT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(screen->list()->currentRow(), rowOf(b));
  EXPECT_EQ(gridModel("grid2")->rowCount(), 2) << "the schedules follow the list";
  EXPECT_EQ(text("txtRid"), ridOfA) << "the header stays on the picked contract";

  click("cmdCancel");
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00002/2541")) << "Cancel picks the list's current contract";
  EXPECT_TRUE(enabled("cmdFind"));
  const QModelIndex paidOff = screen->list()->cell(rowOf(b), 1);
  // A paid-off contract is coloured in column 1, while its column 7 has no background of its own.
  EXPECT_EQ(screen->list()->model()->data(paidOff, Qt::BackgroundRole).value<QColor>(), QColor(200, 255, 200));
  EXPECT_FALSE(screen->list()->model()->data(screen->list()->cell(rowOf(b), 7), Qt::BackgroundRole).isValid());

  // One answer is for the Find that finds nothing, the other for the cmdedit after it. click()
  // moves no focus, so the look-up that runs on leaving txtRentno stays out of the count.
  prompter.script({Answer::Ok, Answer::Ok});
  set("txtRentno", QStringLiteral("88888/2541"));
  click("cmdFind");
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_EQ(prompter.asked()[1].text, QStringLiteral("ค้นหารหัสสัญญาไม่พบ"));
  EXPECT_EQ(prompter.asked()[1].title, QStringLiteral("ใส่รหัสใหม่"));
  // A Find without a result empties the header, where the look-up above left it standing. cmdedit
  // then has no record to work on and refuses.
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_TRUE(text("txtProjcode").isEmpty());
  click("cmdedit");
  ASSERT_EQ(prompter.asked().size(), 3);
  EXPECT_EQ(prompter.asked()[2].text, QStringLiteral("ไม่มีเลขที่บันทึก  แก้ไขไม่ได้ กรุณาตรวจสอบ"));

  set("txtRentno", QStringLiteral("00001/2541"));
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), ridOfA);
  // A is not paid off and shows another colour in the same column.
  EXPECT_EQ(screen->list()->model()->data(screen->list()->cell(rowOf(a), 1), Qt::BackgroundRole).value<QColor>(),
            QColor(255, 200, 200));
}

// Number 11 is still free at the pick and when the row is added, so the clash can show only when
// the save looks at the stored rows again.
TEST_F(ExtensionTest, AnInstalmentNumberAnotherClerkStoredMeanwhileIsRefusedAndNothingIsStored) {
  open();
  pick(a);
  addInstalment(QDate(2007, 3, 31), "1000.00");
  set("edtRemarks", QStringLiteral("ขยายเวลา"));
  // Another clerk extended the same contract by instalment 11 since the pick.
  const Record contract = select("loan_rec", a, "rid").first();
  const contracts::Stamp stamp{QDateTime(QDate(2007, 1, 5), QTime(9, 0)), QStringLiteral("other"), {}};
  data::Table(*db, QStringLiteral("loan_dus"))
      .insert(contracts::currentInstalmentRow(contracts::ContractHeader::of(contract), 11, QDate(2008, 3, 31),
                                              baht("500.00"), stamp));
  // Taken after the other clerk's row went in, so an equal snapshot means that this clerk's
  // instalment, calendar rows and remark all stayed out.
  const QStringList before = snapshot(tables);
  prompter.script(Answer::Ok);
  click("cmdAdd");
  ASSERT_EQ(prompter.asked().size(), 1) << messages().toStdString();
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("งวดที่ 11 มีแล้ว กรุณาตรวจสอบ"));
  EXPECT_EQ(prompter.asked()[0].title, msg::CheckTitle);
  EXPECT_EQ(snapshot(tables), before) << "nothing of the extension is stored";
  // The ten of SetUp and the other clerk's one.
  EXPECT_EQ(rows("loan_dus", a), 11);
}

// The list opens at its last contract, with only the rows around it read:
// the clerk who clicks that row, edits and types stores on that contract.
TEST_F(ExtensionTest, TheListOpensAtTheLastContractAndWhatIsTypedThereIsStoredOnIt) {
  open();
  clerk::sitAt(screen.get());
  contracts::ContractList* list = screen->list();
  // The last row is contract C, number 00004, which has no instalments and no loan date; a remark
  // alone can still be saved on it.
  const int last = screen->table().size() - 1;
  EXPECT_EQ(list->currentIndex().row(), last);
  clerk::clickRow(list, last, 1);
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00004/2541"));
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdedit")));
  clerk::type(w("edtRemarks"), QStringLiteral("ขยายเวลาแล้ว"));
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdAdd")));
  EXPECT_EQ(select("loan_rec", c, "rid").first().text(QStringLiteral("remarks")), QStringLiteral("ขยายเวลาแล้ว"))
      << messages().toStdString();
  // The typed text must reach the clicked row and no other, so a contract far from it is checked
  // too.
  EXPECT_EQ(select("loan_rec", a, "rid").first().text(QStringLiteral("remarks")), QStringLiteral("เดิม"));
}

// The display takes typing in the cells of its three grids, as a clerk
// types, a date as cells show it: what is typed shows in the cell and
// changes only the screen. Closing asks nothing and stores nothing, and the
// display opened again shows the stored values.
TEST_F(ExtensionTest, TheDisplaysCellsTakeTypingThatOnlyTheScreenSees) {
  const QStringList before = snapshot(tables);
  // `typed` is what the keys enter and `shown` what the cell makes of it: 2500 becomes 2,500.00.
  const struct {
    const char* grid;
    const char* column;
    QString typed;
    QString shown;
    bool byDoubleClick;
  } cases[] = {
      {"Grid1", "Remarks", QStringLiteral("ดูอย่างเดียว"), QStringLiteral("ดูอย่างเดียว"), true},
      {"Grid1", "Loandate", common::typedDate({2000, 1, 2}), common::typedDate({2000, 1, 2}), false},
      {"grid2", "งวดชำระ", QStringLiteral("2500"), QStringLiteral("2,500.00"), false},
      {"grid2", "วันที่ชำระ", common::typedDate({2008, 3, 31}), common::typedDate({2008, 3, 31}), true},
      {"Grid3", "Rcpno", QStringLiteral("ทดลอง"), QStringLiteral("ทดลอง"), true},
  };
  // Hides the fixture's cellOf() in this test: it takes contract A's row in the list and the first
  // row in the schedule grids. The index is looked up again for each use, so none is kept across
  // the typing.
  const auto cellOf = [this](const char* gridName, const char* column) {
    QTableView* g = grid(gridName);
    const int row = g == screen->list() ? screen->list()->cell(rowOf(a), 1).row() : 0;
    return cellUnder(g, row, QString::fromUtf8(column));
  };
  open(ExtensionMode::Display);
  clerk::sitAt(screen.get());
  pick(a);
  QStringList stored;
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.grid) + " " + t.column);
    const QModelIndex cell = cellOf(t.grid, t.column);
    stored << cell.data().toString();
    // The text before must differ from the one expected, or the check after the typing would prove
    // nothing.
    ASSERT_NE(stored.last(), t.shown);
    QWidget* editor = typeIntoCell(grid(t.grid), cell, t.typed, t.byDoubleClick);
    ASSERT_TRUE(editor) << "the cell took no typing";
    clerk::pressReturn(screen.get());
    QApplication::processEvents(); // the cell takes what Return leaves it with once the key is done
    EXPECT_EQ(cellOf(t.grid, t.column).data().toString(), t.shown);
  }
  EXPECT_FALSE(screen->hasUnsavedWork()) << "the display holds nothing to lose";
  EXPECT_TRUE(screen->close());
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
  EXPECT_EQ(snapshot(tables), before);

  // A second screen, so that the texts compared come from the tables and not from the typed cells
  // of the first.
  open(ExtensionMode::Display);
  pick(a);
  // `stored` was filled in the order of `cases`, so the same index means the same cell.
  for (int i = 0; i < int(std::size(cases)); ++i)
    EXPECT_EQ(cellOf(cases[i].grid, cases[i].column).data().toString(), stored[i]) << cases[i].column;
}

// A cell still open, typed into, when the screen goes: the display drops it
// unasked whichever way it goes, its window closed, its Exit clicked or the
// screen destroyed. The extension takes it into its row and asks its exit
// question before the close box closes, No keeping the screen with the
// typed cell; its Exit, with an extension under way, closes nothing. Nothing
// is stored either way, and nothing breaks.
TEST_F(ExtensionTest, ACellBeingTypedIntoWhenTheScreenGoesIsNeverStored) {
  enum class Way { CloseBox, Exit, Destroyed };
  const struct {
    ExtensionMode mode;
    Way way;
    const char* name;
  } cases[] = {
      {ExtensionMode::Display, Way::CloseBox, "display, close box"},
      {ExtensionMode::Display, Way::Exit, "display, Exit"},
      {ExtensionMode::Display, Way::Destroyed, "display, destroyed"},
      {ExtensionMode::Extending, Way::CloseBox, "extension, close box"},
      {ExtensionMode::Extending, Way::Exit, "extension, Exit"},
      {ExtensionMode::Extending, Way::Destroyed, "extension, destroyed"},
  };
  const QStringList before = snapshot(tables);
  // Each case opens a screen of its own, and the snapshot at its end shows that the typed amount
  // reached no table.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    open(t.mode);
    clerk::sitAt(screen.get());
    pick(a);
    const QModelIndex cell = cellUnder(grid("grid2"), 0, QStringLiteral("งวดชำระ"));
    // typeIntoCell() leaves the editor open and no Return follows, so the amount is still being
    // typed when the screen goes.
    ASSERT_TRUE(typeIntoCell(grid("grid2"), cell, QStringLiteral("7777"), true));
    const qsizetype asked = prompter.asked().size();
    const bool display = t.mode == ExtensionMode::Display;
    switch (t.way) {
    case Way::Destroyed:
      // From here on there is no screen behind `controls`; the checks below that name a control
      // leave this case out.
      screen.reset();
      break;
    case Way::Exit:
      clerk::click(qobject_cast<QAbstractButton*>(w("cmdExit")));
      // Exit closes the display, while the extension with its typed cell stays open.
      EXPECT_EQ(screen->isVisible(), !display);
      break;
    case Way::CloseBox:
      if (!display) {
        // No refuses the close, so close() returns false and the work stays.
        prompter.script(Answer::No);
        EXPECT_FALSE(screen->close());
        ASSERT_EQ(prompter.asked().size(), asked + 1) << "closed without asking";
        EXPECT_EQ(prompter.asked().last().text, msg::ExitWork);
        EXPECT_TRUE(screen->isVisible());
      } else {
        EXPECT_TRUE(screen->close());
      }
      break;
    }
    if (!display && t.way != Way::Destroyed) {
      // 7,777.00 is the form of a finished entry, so the text of the open cell was taken into its
      // row and not dropped.
      EXPECT_EQ(cellUnder(grid("grid2"), 0, QStringLiteral("งวดชำระ")).data().toString(), QStringLiteral("7,777.00"))
          << "the typed cell stays";
      EXPECT_FALSE(enabled("cmdExit"));
      // The typed row is still unsaved work, so closing needs a Yes, which lets the screen go
      // without storing it.
      prompter.script(Answer::Yes);
      EXPECT_TRUE(screen->close());
    }
    // The display asks nothing whichever way it goes, and neither does an extension screen that is
    // destroyed.
    if (display || t.way == Way::Destroyed) {
      EXPECT_EQ(prompter.asked().size(), asked) << messages().toStdString();
    }
    // An answer left unused would otherwise meet a question of the next case.
    prompter.dropScript();
    screen.reset();
    EXPECT_EQ(snapshot(tables), before);
  }
}

namespace {

// A cell typed into on the extension screen: of which grid and contract,
// the schedule row (the list's row is the contract's), what is typed and
// how the cell shows it, which stored row and field receive it.
struct TypedCell {
  const char* name;
  const char* grid;
  // A pointer to a member, because the keys exist only after SetUp has run, while a table such as
  // SeveralCells is built before any test starts. `this->*t.contract` then gives the key in the
  // running test.
  QString ExtensionTest::*contract;
  int row;
  const char* column;
  QString typed;
  QString shown;
  const char* table;
  const char* field;
};

} // namespace

// The cells of the three grids take typing on the extension screen, for the
// picked contract and for one the list only stands on (left for another
// before the save): the next Save stores what was typed in its row, a
// calendar row's date key following its typed due date, and the contract
// picked is stamped as before. The list's remark cell of the picked
// contract stands when the remarks box was not typed over.
TEST_F(ExtensionTest, WhatIsTypedIntoTheGridsCellsIsStoredByTheNextSave) {
  const TypedCell cases[] = {
      {"list, picked contract's remark", "Grid1", &ExtensionTest::a, 0, "Remarks", QStringLiteral("แก้ในตาราง"),
       QStringLiteral("แก้ในตาราง"), "loan_rec", "remarks"},
      {"list, another contract", "Grid1", &ExtensionTest::b, 0, "Lmoo", QStringLiteral("7"), QStringLiteral("7"),
       "loan_rec", "lmoo"},
      {"instalment", "grid2", &ExtensionTest::a, 0, "งวดชำระ", QStringLiteral("2500"), QStringLiteral("2,500.00"),
       "loan_dus", "payrec"},
      {"calendar", "Grid3", &ExtensionTest::a, 1, "Rcpno", QStringLiteral("ทดลอง"), QStringLiteral("ทดลอง"),
       "loan_duc", "rcpno"},
      {"calendar due date", "Grid3", &ExtensionTest::a, 1, "วันที่ชำระ", common::typedDate({1997, 4, 30}),
       common::typedDate({1997, 4, 30}), "loan_duc", "duedate"},
      {"instalment of a contract only shown", "grid2", &ExtensionTest::b, 1, "งวดชำระ", QStringLiteral("1500"),
       QStringLiteral("1,500.00"), "loan_dus", "payrec"},
      {"calendar date of a contract only shown", "Grid3", &ExtensionTest::b, 1, "วันที่ชำระ",
       common::typedDate({1997, 5, 31}), common::typedDate({1997, 5, 31}), "loan_duc", "duedate"},
  };
  // The cases share one database and the saved values of earlier ones remain, so each round reads
  // what it compares with anew.
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const QString& contract = this->*t.contract;
    const bool list = QByteArray(t.grid) == "Grid1";
    open();
    clerk::sitAt(screen.get());
    pick(a);
    clerk::click(qobject_cast<QAbstractButton*>(w("cmdedit")));
    // This moves only the list. A stays the picked contract and is the one the save stamps.
    if (contract != a)
      standOn(contract);
    const QModelIndex cell = cellOf(t.grid, contract, t.row, t.column);
    // The item ties the row in the grid to its stored row. A list row needs none, since the
    // contract's key alone finds it.
    const qint64 item = list ? 0 : cellOf(t.grid, contract, t.row, "ลำดับ").data(Qt::EditRole).toLongLong();
    const QString remarksBefore = select("loan_rec", a, "rid").first().text(QStringLiteral("remarks"));
    const QDateTime shownStampBefore = select("loan_rec", contract, "rid").first().dateTime(QStringLiteral("date_e"));
    ASSERT_NE(cell.data().toString(), t.shown);
    // List cells are opened by typing and schedule cells by a double-click, so both ways lead to a
    // save here.
    typeAndReturn(t.grid, cell, t.typed, !list);
    EXPECT_EQ(cellOf(t.grid, contract, t.row, t.column).data().toString(), t.shown);
    EXPECT_FALSE(enabled("cmdExit")) << "typed work holds the screen";
    if (contract != a)
      standOn(g); // the typed rows stay when the list moves on
    EXPECT_EQ(text("txtRentno"), QStringLiteral("00001/2541")) << "the header keeps the picked contract";
    clerk::click(qobject_cast<QAbstractButton*>(w("cmdAdd")));
    EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();

    const QList<Record> stored = select(t.table, contract, list ? "rid" : "item");
    const auto row = std::find_if(stored.begin(), stored.end(),
                                  [&](const Record& r) { return list || r.integer(QStringLiteral("item")) == item; });
    ASSERT_NE(row, stored.end()) << "item " << item;
    // The stored value goes through ui::cellText, so an amount typed as 2500 is compared in the
    // form the cell shows, 2,500.00.
    EXPECT_EQ(ui::cellText(row->value(QString::fromLatin1(t.field))), t.shown);
    // mindex1 is built from the due date. A typed date has to renew it, or the row would keep the
    // key of its old date.
    if (QByteArray(t.table) == "loan_duc") {
      EXPECT_EQ(row->text(QStringLiteral("mindex1")),
                contracts::dateOrderedKey(contract, row->date(QStringLiteral("duedate"))));
    }
    const Record picked = select("loan_rec", a, "rid").first();
    EXPECT_EQ(picked.date(QStringLiteral("date_e")), QDate::currentDate()) << "the picked contract is stamped";
    // B was only shown, so its stamp must be what it was. A cell typed in A's schedules must leave
    // A's remark alone; when the remark cell itself was typed into, its new text has been checked
    // above.
    if (contract != a) {
      EXPECT_EQ(select("loan_rec", contract, "rid").first().dateTime(QStringLiteral("date_e")), shownStampBefore)
          << "a contract only shown is not stamped";
    } else if (!list) {
      EXPECT_EQ(picked.text(QStringLiteral("remarks")), remarksBefore);
    }
  }
}

namespace {

// Cells of the picked contract A in each grid and of contract B, which the
// list only stands on.
const TypedCell SeveralCells[] = {
    {"list remark", "Grid1", &ExtensionTest::a, 0, "Remarks", QStringLiteral("แก้ในตาราง"), QStringLiteral("แก้ในตาราง"),
     "loan_rec", "remarks"},
    {"instalment", "grid2", &ExtensionTest::a, 0, "งวดชำระ", QStringLiteral("2500"), QStringLiteral("2,500.00"),
     "loan_dus", "payrec"},
    {"calendar", "Grid3", &ExtensionTest::a, 1, "Rcpno", QStringLiteral("ทดลอง"), QStringLiteral("ทดลอง"), "loan_duc",
     "rcpno"},
    {"instalment of a contract only shown", "grid2", &ExtensionTest::b, 1, "งวดชำระ", QStringLiteral("1500"),
     QStringLiteral("1,500.00"), "loan_dus", "payrec"},
};

} // namespace

// A save that another user's change makes fail (a row typed into was
// removed meanwhile) says so and stores nothing of any table, and every
// typed cell, of whichever grid and contract, still shows what was typed.
TEST_F(ExtensionTest, ASaveThatFailsStoresNoTypedCellAndKeepsEachOnTheScreen) {
  open();
  clerk::sitAt(screen.get());
  pick(a);
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdedit")));
  for (const auto& t : SeveralCells) {
    SCOPED_TRACE(t.name);
    // The schedule grids show the contract the list stands on, so the list moves there before each
    // cell; what was typed for the contract left behind stays pending.
    standOn(this->*t.contract);
    typeAndReturn(t.grid, cellOf(t.grid, this->*t.contract, t.row, t.column), t.typed,
                  QByteArray(t.grid) != "Grid1");
  }
  // Item 2 of B is the row typed into last, so the save meets a row that another user has taken
  // away.
  data::Table(*db, QStringLiteral("loan_dus")).mark(QStringLiteral("mindex = ? AND item = 2"), {b});
  // Taken after that mark, so that the other user's change is not counted as something the save
  // did.
  const QStringList before = snapshot(tables);
  prompter.script(Answer::Ok);
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdAdd")));
  // Fatal, because last() on the next line needs at least one question.
  ASSERT_FALSE(prompter.asked().isEmpty()) << "a failed save said nothing";
  EXPECT_TRUE(prompter.asked().last().text.startsWith(msg::SaveFailed)) << messages().toStdString();
  EXPECT_EQ(snapshot(tables), before);
  for (const auto& t : SeveralCells) {
    SCOPED_TRACE(t.name);
    standOn(this->*t.contract);
    EXPECT_EQ(cellOf(t.grid, this->*t.contract, t.row, t.column).data().toString(), t.shown);
  }
  // The failed save leaves the work pending, so the screen still counts it as unsaved.
  EXPECT_TRUE(screen->hasUnsavedWork());
}

// The display's Cancel shows the pick again and drops nothing typed: the
// typed cells, of the picked contract and of one the list only stood on,
// and the remark typed into its box stay on the screen; closing it then
// asks nothing and stores nothing.
TEST_F(ExtensionTest, TheDisplaysCancelKeepsWhatWasTypedAndItsCloseStoresNothing) {
  const QStringList before = snapshot(tables);
  open(ExtensionMode::Display);
  clerk::sitAt(screen.get());
  pick(a);
  for (const auto& t : SeveralCells) {
    SCOPED_TRACE(t.name);
    standOn(this->*t.contract);
    typeAndReturn(t.grid, cellOf(t.grid, this->*t.contract, t.row, t.column), t.typed,
                  QByteArray(t.grid) != "Grid1");
  }
  // Cancel picks the contract the list stands on, and the loop ended on B. Without this step the
  // header would change to B.
  standOn(a);
  clerk::type(w("edtRemarks"), QStringLiteral("ดูแล้ว"));
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdCancel")));
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00001/2541"));
  EXPECT_EQ(value("txtitem").toLongLong(), 0);
  EXPECT_EQ(text("edtRemarks"), QStringLiteral("ดูแล้ว"));
  EXPECT_TRUE(enabled("cmdExit"));
  for (const auto& t : SeveralCells) {
    SCOPED_TRACE(t.name);
    // The schedule grids show one contract at a time, so the list goes back to each contract
    // before its cell is read.
    standOn(this->*t.contract);
    EXPECT_EQ(cellOf(t.grid, this->*t.contract, t.row, t.column).data().toString(), t.shown);
  }
  EXPECT_TRUE(screen->close());
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
  EXPECT_EQ(snapshot(tables), before);
}

// Cells typed for a contract the list only stood on are that contract's
// work: picking it keeps them without a question, and its save stores them
// with its stamp.
TEST_F(ExtensionTest, PickingAContractWhoseCellsWereTypedKeepsThemForItsSave) {
  open();
  clerk::sitAt(screen.get());
  pick(a);
  standOn(b);
  // Row 1 is B's second instalment, stored with 1000.00.
  typeAndReturn("grid2", cellOf("grid2", b, 1, "งวดชำระ"), QStringLiteral("1500"), true);
  // Column 2 is one of the columns that pick, and it gets a real click. No answer is scripted,
  // since the cells already typed belong to the very contract being picked.
  const QModelIndex pickingCell = screen->list()->cell(rowOf(b), 2);
  QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                    screen->list()->visualRect(pickingCell).center());
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00002/2541"));
  EXPECT_EQ(cellOf("grid2", b, 1, "งวดชำระ").data().toString(), QStringLiteral("1,500.00"));
  // No instalment is added here: the typed amount is all the work this save has to store besides
  // the stamp.
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdedit")));
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdAdd")));
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
  // The rows are sorted by item, so index 1 is the instalment typed into.
  EXPECT_EQ(select("loan_dus", b)[1].decimal(QStringLiteral("payrec")), baht("1500.00"));
  EXPECT_EQ(select("loan_rec", b, "rid").first().date(QStringLiteral("date_e")), QDate::currentDate());
}
