/*
 * Drives the ft_loan_rec browser through its buttons, boxes and grid model, and checks the rows
 * shown, the questions asked and the rows in the database. Corrections and deletion marks made in
 * the grid stay pending until a save, so tests read the pending value through rows() and the saved
 * one through stored(). A second connection plays another clerk to create conflicts. An answer is
 * scripted before the press or save that asks for it. Row positions shift when a button reorders
 * or filters, so rows are looked up again by rentno.
 */
#include "common/messages.h"
#include "common/thai_calendar.h"
#include "inspection_fixture.h"
#include "ui/fields/date_edit.h"

#include <QApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using common::Answer;
using ui::browser::BrowserScreen;
namespace msg = common::messages;

namespace {

const QDate Today = QDate::currentDate();

// Types a value into a grid cell as the user would; false when the cell refuses it.
bool type(BrowserScreen& s, int row, const char* field, const QVariant& value) {
  auto* grid = s.findChild<QTableView*>(QStringLiteral("Grid1"));
  auto* model = grid->model();
  // View and spec columns differ by one when the screen has a mark column: view column 1 is then
  // spec column 0. The mark column itself gives index -1, which value() answers with a default
  // column instead of failing.
  for (int c = 0; c < model->columnCount(); ++c)
    if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).isValid() &&
        s.spec().columns.value(c - (s.spec().markColumn ? 1 : 0)).field == QString::fromLatin1(field))
      return model->setData(model->index(row, c), value, Qt::EditRole);
  // No column has this field. The caller sees the same false as for a refused edit, so a test that
  // expects a refusal should also show that the field can be found.
  return false;
}

// Clicks a row's deletion mark.
bool markRow(BrowserScreen& s, int row) {
  auto* model = s.findChild<QTableView*>(QStringLiteral("Grid1"))->model();
  // The mark sits in view column 0 and is a check state, not text, so it is set through its own
  // role.
  return model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
}

int rowOf(BrowserScreen& s, const QString& rentno) {
  // Searches the present order and sees pending values, so the index is good only until the next
  // reorder, filter or rentno correction. A contract that is filtered out or marked gives -1.
  for (int i = 0; i < s.rows().size(); ++i)
    if (s.rows().row(i).text(QStringLiteral("rentno")) == rentno)
      return i;
  return -1;
}

} // namespace

// Four contracts stored out of every order: A paid, C open, B open, D paid.
class ContractBrowserTest : public InspectionTest {
protected:
  // Insertion order is A, C, B, D; rentno order is B, C, A, D; rid order is C, D, B, A; project
  // order is B, D, A, C. No two agree, so a wrong order shows up. A, changed yesterday at 23:59,
  // and D, changed today at 00:00, lie one minute apart and test the edge of the edited-since
  // filter.
  void SetUp() override {
    InspectionTest::SetUp();
    a = contract("R04", "00003/2545", "P2", true, QDateTime(Today.addDays(-1), QTime(23, 59)));
    c = contract("R01", "00002/2545", "P3", false, QDateTime(Today.addDays(-30), QTime(9, 0)));
    b = contract("R03", "00001/2546", "P1", false, QDateTime(Today, QTime(15, 0)));
    d = contract("R02", "00004/2546", "P1", true, QDateTime(Today, QTime(0, 0)));
  }

  qint64 contract(const char* rid, const char* rentno, const char* projcode, bool paid, const QDateTime& changed) {
    return add(QStringLiteral("loan_rec"), {{QStringLiteral("rid"), QString::fromLatin1(rid)},
                                            {QStringLiteral("rentno"), QString::fromLatin1(rentno)},
                                            {QStringLiteral("projcode"), QString::fromLatin1(projcode)},
                                            {QStringLiteral("projname"), QStringLiteral("โครงการ ") + projcode},
                                            {QStringLiteral("finish_flag"), paid},
                                            {QStringLiteral("date_e"), changed}});
  }

  // Row numbers from add(). They still find a row after its rentno has been corrected or the grid
  // reordered.
  qint64 a = 0, b = 0, c = 0, d = 0;
};

TEST_F(ContractBrowserTest, OrderAndFilterButtonsGiveTheirRowsInTheirOrder) {
  struct Case {
    const char* name;
    QStringList presses;          // buttons, or "click:<rentno>" / "year:<text>" / "date:-1"
    QStringList rentnos;
  };
  const QStringList stored{"00003/2545", "00002/2545", "00001/2546", "00004/2546"};
  // Several cases prove an order as well as a filter. Edit after Command7 gives D (R02) before A
  // (R04). Moving the date back one day adds A after B and D, which is project order P1, P1, P2,
  // while stored order would put A first. Year 2545 gives C before A, which is rentno order,
  // although A was stored first.
  const QList<Case> cases{
      {"opening shows stored order", {}, stored},
      {"open contracts by project", {"Command6"}, {"00001/2546", "00002/2545"}},
      {"stored order keeps the filter", {"Command6", "Command1"}, {"00002/2545", "00001/2546"}},
      {"a tag order removes the filter", {"Command6", "Command2"}, {"00001/2546", "00002/2545", "00003/2545", "00004/2546"}},
      {"paid contracts, then Edit orders by rid", {"Command7", "cmdEdit"}, {"00004/2546", "00003/2545"}},
      {"show all removes the filter", {"Command7", "Command5"}, {"00001/2546", "00004/2546", "00003/2545", "00002/2545"}},
      {"edited since today", {"Command8"}, {"00001/2546", "00004/2546"}},
      {"edited since follows the date box", {"Command8", "date:-1"}, {"00001/2546", "00004/2546", "00003/2545"}},
      {"contract year right after opening shows none", {"cmdRentnoY"}, {}},
      {"contract year of the clicked row", {"click:00002/2545", "cmdRentnoY"}, {"00002/2545", "00003/2545"}},
      {"the filter follows a year left in the box", {"click:00002/2545", "cmdRentnoY", "year:2546"}, {"00001/2546", "00004/2546"}},
      {"an emptied year box shows every contract", {"click:00002/2545", "cmdRentnoY", "year:"},
       {"00001/2546", "00002/2545", "00003/2545", "00004/2546"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new screen for each case keeps the filter, order and box texts of one case out of the
    // next.
    auto s = open("ft_loan_rec");
    for (const QString& p : k.presses) {
      if (p.startsWith(QStringLiteral("click:"))) {
        s->clickCell(rowOf(*s, p.mid(6)), QStringLiteral("rid"));
      } else if (p.startsWith(QStringLiteral("year:"))) {
        auto* box = s->findChild<QLineEdit*>(QStringLiteral("txtYear"));
        box->setText(p.mid(5));
        // setText changes the box without moving the focus, so the event that tells the box it was
        // left is sent by hand. For "year:" the text after the prefix is empty, which is the
        // emptied box.
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &left);
      } else if (p == QStringLiteral("date:-1")) {
        auto* box = s->findChild<ui::DateEdit*>(QStringLiteral("txtMdate"));
        box->setDate(Today.addDays(-1));
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &left);
      } else {
        s->press(p);
      }
    }
    EXPECT_EQ(k.rentnos, shown(*s, "rentno"));
  }
}

TEST_F(ContractBrowserTest, AFieldAnotherClerkChangedIsAskedAboutAndNoShowsTheirValues) {
  auto s = open("ft_loan_rec");
  ASSERT_TRUE(type(*s, rowOf(*s, "00002/2545"), "remarks", QStringLiteral("mine")));
  ASSERT_TRUE(type(*s, rowOf(*s, "00001/2546"), "remarks", QStringLiteral("mine too")));
  // The other clerk's change comes after both corrections were typed, so the screen still holds
  // the older values when it saves.
  otherClerkSets(QStringLiteral("loan_rec"), c, {{QStringLiteral("remarks"), QStringLiteral("theirs")},
                                                 {QStringLiteral("sex"), QStringLiteral("นาย")}});
  // Entering edit state also reorders the rows by rid, so the row index is looked up again on the
  // next line.
  s->press(QStringLiteral("cmdEdit"));
  s->setCurrentRow(rowOf(*s, "00003/2545")); // the changed row need not be current
  prompter.script(Answer::No);
  EXPECT_TRUE(s->save());
  // Two rows were corrected but one question is asked. Nobody else changed 00001/2546, so it is
  // saved without asking, and sex raises no question because this clerk never touched it.
  ASSERT_EQ(QStringList{msg::ChangedByOther}, prompter.texts());
  EXPECT_EQ(QStringLiteral("theirs"), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("remarks")));
  EXPECT_EQ(QStringLiteral("นาย"), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("sex")));
  EXPECT_EQ(QStringLiteral("mine too"), stored(QStringLiteral("loan_rec"), b).text(QStringLiteral("remarks")));
  // The grid takes over the other clerk's value too, so screen and database agree after the save.
  EXPECT_EQ(QStringLiteral("theirs"), s->rows().row(rowOf(*s, "00002/2545")).text(QStringLiteral("remarks")));
}

TEST_F(ContractBrowserTest, YesKeepsThisClerksValueAndAFieldOnlyTheOtherChangedStaysTheirs) {
  auto s = open("ft_loan_rec");
  ASSERT_TRUE(type(*s, rowOf(*s, "00002/2545"), "remarks", QStringLiteral("mine")));
  otherClerkSets(QStringLiteral("loan_rec"), c, {{QStringLiteral("remarks"), QStringLiteral("theirs")},
                                                 {QStringLiteral("sex"), QStringLiteral("นาย")}});
  s->press(QStringLiteral("cmdEdit"));
  prompter.script(Answer::Yes);
  EXPECT_TRUE(s->save());
  EXPECT_EQ(QStringLiteral("mine"), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("remarks")));
  // Yes decides about remarks alone. Writing back the whole row as it was first read would have
  // put the empty sex over the other clerk's value.
  EXPECT_EQ(QStringLiteral("นาย"), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("sex")));
  // Save stamps nothing.
  EXPECT_EQ(QDateTime(Today.addDays(-30), QTime(9, 0)), stored(QStringLiteral("loan_rec"), c).dateTime(QStringLiteral("date_e")));
}

TEST_F(ContractBrowserTest, ASaveOverARowAnotherClerkDeletedNamesItAndKeepsEverythingPending) {
  auto s = open("ft_loan_rec");
  ASSERT_TRUE(type(*s, rowOf(*s, "00002/2545"), "remarks", QStringLiteral("mine")));
  ASSERT_TRUE(type(*s, rowOf(*s, "00001/2546"), "remarks", QStringLiteral("mine too")));
  // The row is deleted by a mark while this screen still has a correction pending for it.
  data::Table(*db, QStringLiteral("loan_rec")).mark(c);
  s->press(QStringLiteral("cmdEdit"));
  prompter.script(Answer::Ok);
  EXPECT_FALSE(s->save());
  ASSERT_EQ(1, prompter.texts().size());
  EXPECT_TRUE(prompter.texts()[0].startsWith(msg::SaveFailed));
  EXPECT_TRUE(prompter.texts()[0].contains(QStringLiteral("R01")));
  // The save is all or nothing: the valid correction to 00001/2546 is not stored either. A null
  // QString compares equal to an empty one, so this means the field is still blank.
  EXPECT_EQ(QString(), stored(QStringLiteral("loan_rec"), b).text(QStringLiteral("remarks")));
  EXPECT_TRUE(s->editing());
  EXPECT_EQ(QStringLiteral("mine too"), s->rows().row(rowOf(*s, "00001/2546")).text(QStringLiteral("remarks")));
}

TEST_F(ContractBrowserTest, CorrectionsAndMarksWaitForSaveAndCancelDropsThem) {
  auto s = open("ft_loan_rec");
  // The grid accepts corrections and marks before Edit is pressed; they are merely kept pending.
  ASSERT_TRUE(type(*s, rowOf(*s, "00002/2545"), "remarks", QStringLiteral("typed before Edit")));
  ASSERT_TRUE(markRow(*s, rowOf(*s, "00004/2546")));
  EXPECT_EQ(-1, rowOf(*s, "00004/2546")); // a marked row leaves the grid
  EXPECT_EQ(QString(), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("remarks")));
  s->press(QStringLiteral("cmdCancel")); // disabled in browse state
  EXPECT_TRUE(s->rows().hasPending());
  s->press(QStringLiteral("cmdEdit"));
  // Cancel acts only in edit state, hence the Edit before it. It drops the correction and the mark
  // together, and the marked row returns to make four.
  s->press(QStringLiteral("cmdCancel"));
  EXPECT_FALSE(s->rows().hasPending());
  EXPECT_EQ(4, shown(*s, "rentno").size());

  ASSERT_TRUE(type(*s, rowOf(*s, "00002/2545"), "remarks", QStringLiteral("kept")));
  ASSERT_TRUE(markRow(*s, rowOf(*s, "00004/2546")));
  s->press(QStringLiteral("cmdEdit"));
  s->press(QStringLiteral("cmdSave"));
  // Without a conflicting change the save asks nothing, not even about the deletion.
  EXPECT_TRUE(prompter.texts().isEmpty());
  EXPECT_EQ(QStringLiteral("kept"), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("remarks")));
  // stored() asks for marked rows as well, which is what makes the deleted row readable here.
  EXPECT_TRUE(stored(QStringLiteral("loan_rec"), d).isMarked());
  EXPECT_FALSE(s->editing());
}

// Pending corrections are work to lose: Exit asks first, No (the default)
// keeps the screen and the correction, Yes discards it and closes.
TEST_F(ContractBrowserTest, ExitWithPendingRowsAsksFirst) {
  auto s = open("ft_loan_rec");
  // Row 0 is A, as the grid is still in stored order. Edit reorders it by rid, so the last check
  // goes by the row number a.
  ASSERT_TRUE(type(*s, 0, "remarks", QStringLiteral("typed")));
  s->press(QStringLiteral("cmdEdit"));
  prompter.script(common::Answer::No);
  s->press(QStringLiteral("cmdExit"));
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, common::messages::ExitWork);
  EXPECT_EQ(prompter.asked()[0].defaultAnswer, common::Answer::No);
  EXPECT_TRUE(s->isVisible());
  EXPECT_TRUE(s->hasUnsavedWork());
  // The first Exit left the correction pending, so the second one asks again and needs an answer
  // of its own.
  prompter.script(common::Answer::Yes);
  s->press(QStringLiteral("cmdExit"));
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(QString(), stored(QStringLiteral("loan_rec"), a).text(QStringLiteral("remarks")));
}

TEST_F(ContractBrowserTest, TheRowClickFillsTheBoxesShowsTheFinishLabelAndClosesSevenColumns) {
  auto s = open("ft_loan_rec");
  // rentno can still be corrected before a click has filled the boxes. The pending number replaces
  // the old one in rows(), so C is looked up as 00009/2545 from here on.
  EXPECT_TRUE(type(*s, rowOf(*s, "00002/2545"), "rentno", QStringLiteral("00009/2545")));
  s->clickCell(rowOf(*s, "00004/2546"), QStringLiteral("prentno")); // a later column only moves
  EXPECT_EQ(QString(), s->boxText(QStringLiteral("txtname")));
  s->clickCell(rowOf(*s, "00004/2546"), QStringLiteral("moo"));
  EXPECT_EQ(QStringLiteral("00004/2546"), s->boxText(QStringLiteral("txtname")));
  EXPECT_EQ(QStringLiteral("โครงการ P1"), s->boxText(QStringLiteral("txtref_name")));
  EXPECT_EQ(QStringLiteral("2546"), s->year());
  EXPECT_TRUE(s->findChild<QLabel*>(QStringLiteral("lblFinish"))->isVisible());
  // The same field was accepted above, so false here means that the cell refuses the edit and not
  // that the column is missing.
  EXPECT_FALSE(type(*s, 0, "rentno", QStringLiteral("00008/2545")));
  EXPECT_TRUE(type(*s, 0, "remarks", QStringLiteral("still open")));

  auto* grid = s->findChild<QTableView*>(QStringLiteral("Grid1"));
  const auto colour = [&](const char* rentno, int column) {
    return grid->model()->index(rowOf(*s, QString::fromLatin1(rentno)), column).data(Qt::BackgroundRole).value<QColor>();
  };
  // While txtname holds a number, only the row with that number is coloured: D, which is paid, is
  // green and B stays white. Clicking B moves its number into the box and turns it red, as it is
  // open. Emptying the box colours the other rows by their status too: A green, C red.
  EXPECT_EQ(QColor(200, 255, 200), colour("00004/2546", 1));
  EXPECT_EQ(QColor(255, 255, 255), colour("00001/2546", 1));
  // View column 0 is the mark, so 13 is the thirteenth data column. It has no background value at
  // all, which differs from the white of an uncoloured row.
  EXPECT_FALSE(grid->model()->index(0, 13).data(Qt::BackgroundRole).isValid()); // past the twelfth column
  s->clickCell(rowOf(*s, "00001/2546"), QStringLiteral("rid"));
  EXPECT_FALSE(s->findChild<QLabel*>(QStringLiteral("lblFinish"))->isVisible());
  EXPECT_EQ(QColor(255, 200, 200), colour("00001/2546", 1));
  s->setBoxText(QStringLiteral("txtname"), {});
  EXPECT_EQ(QColor(200, 255, 200), colour("00003/2545", 1));
  EXPECT_EQ(QColor(255, 200, 200), colour("00009/2545", 1));
}

TEST_F(ContractBrowserTest, FindsMatchTheirTextLiterally) {
  add(QStringLiteral("loan_rec"), {{QStringLiteral("rid"), QStringLiteral("R05")},
                                   {QStringLiteral("rentno"), QStringLiteral("00005/2547")},
                                   {QStringLiteral("projname"), QStringLiteral("O'Neil (ก) 100%_x")}});
  add(QStringLiteral("loan_rec"), {{QStringLiteral("rid"), QStringLiteral("R06")},
                                   {QStringLiteral("rentno"), QStringLiteral("00006/2547")},
                                   {QStringLiteral("projname"), QStringLiteral("a_b")}});
  struct Case {
    const char* text;
    const char* found; // rentno, or "none"
  };
  // The match is literal and starts at the beginning of the name. Both new names contain an
  // underscore, yet "_" finds none because neither begins with it, while "a_" finds a_b. If % were
  // a wildcard, "a%" would find a_b and "%" would find some row.
  const QList<Case> cases{
      {"O'Neil (", "00005/2547"}, {"O'Neil (ก) 100%_", "00005/2547"}, {"%", "none"},
      {"a_", "00006/2547"},       {"a%", "none"},                      {"' OR 1=1 --", "none"},
      {"_", "none"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    auto s = open("ft_loan_rec");
    s->setBoxText(QStringLiteral("txtref_name"), QString::fromUtf8(k.text));
    // Wrapping in QByteArray compares the characters; two plain char pointers would compare
    // addresses. A find without a match shows a message, so only those cases script an answer.
    if (QByteArray(k.found) == "none")
      prompter.script(Answer::Ok);
    s->press(QStringLiteral("Mycommandbuttom1"));
    EXPECT_EQ(QString::fromUtf8(k.found), current(*s, "rentno"));
  }
}

TEST_F(ContractBrowserTest, AContractFindThatFailsSaysSoAndTheKeyFindMovesKeyByKey) {
  auto s = open("ft_loan_rec");
  s->setBoxText(QStringLiteral("txtname"), QStringLiteral("99"));
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("cmdFind"));
  ASSERT_EQ(1, prompter.asked().size());
  EXPECT_EQ(QStringLiteral("ค้นหาเลขสัญญาไม่พบ"), prompter.asked()[0].text);
  EXPECT_EQ(QStringLiteral("ใส่เลขสัยญาใหม่"), prompter.asked()[0].title);
  EXPECT_EQ(QStringLiteral("none"), current(*s, "rentno"));

  const auto find = s->spec().finds[0];
  s->setBoxText(QStringLiteral("txtname"), {});
  // findByKey searches for the box text followed by the new key. An empty box plus "0" matches all
  // four contracts, and the first by rentno is 00001/2546, although 00003/2545 was stored first.
  s->findByKey(find, QStringLiteral("0"));
  EXPECT_EQ(QStringLiteral("00001/2546"), current(*s, "rentno")); // the key find orders by rentno
  s->setBoxText(QStringLiteral("txtname"), QStringLiteral("0000"));
  // "0000" plus "3" searches for 00003; the "9" below finds no contract and leaves no current row.
  s->findByKey(find, QStringLiteral("3"));
  EXPECT_EQ(QStringLiteral("00003/2545"), current(*s, "rentno"));
  s->findByKey(find, QStringLiteral("9"));
  EXPECT_EQ(QStringLiteral("none"), current(*s, "rentno"));

  // Typed keys reach the find before the box holds them.
  auto* box = s->findChild<QLineEdit*>(QStringLiteral("txtname"));
  box->clear();
  // Each key runs a find of its own, from "0" up to "00004", so the row is reached without
  // pressing cmdFind.
  QTest::keyClicks(box, QStringLiteral("00004"));
  EXPECT_EQ(QStringLiteral("00004/2546"), current(*s, "rentno"));
  // Still the one message from cmdFind: the key find that failed above showed none.
  EXPECT_EQ(1, prompter.asked().size());
}

TEST_F(ContractBrowserTest, TheAddressRebuildAndTheBorrowingTypeFillRewriteTheShownRowsPending) {
  data::Table t(*db, QStringLiteral("loan_rec"));
  // These values are stored before the screen opens, so it reads them as the saved state and not
  // as corrections. The spaces around 12/3 are there to be trimmed, and moo is left empty on
  // purpose.
  data::Record row = *t.byRowno(c);
  row.setValue(QStringLiteral("no"), QStringLiteral(" 12/3 "));
  row.setValue(QStringLiteral("tbone"), QStringLiteral("บางรัก"));
  row.setValue(QStringLiteral("aphur"), QStringLiteral("เมือง"));
  row.setValue(QStringLiteral("jwat"), QStringLiteral("ลำปาง"));
  row.setValue(QStringLiteral("postal"), QStringLiteral("52000"));
  row.setValue(QStringLiteral("code"), QStringLiteral("02"));
  t.update(row);

  auto s = open("ft_loan_rec");
  s->press(QStringLiteral("Command6"));
  s->press(QStringLiteral("Command9"));
  s->press(QStringLiteral("Command10"));
  EXPECT_EQ((QStringList{"00001/2546", "00002/2545"}), shown(*s, "rentno")); // rentno order, filter kept
  // The empty moo leaves its prefix standing with nothing after it.
  EXPECT_EQ(QStringLiteral("12/3 ม. ต.บางรัก อ.เมือง จ.ลำปาง 52000"),
            s->rows().row(rowOf(*s, "00002/2545")).text(QStringLiteral("address")));
  // B, stored without a code, gets 01; C with code 02 gets 02.
  EXPECT_EQ((QStringList{"01", "02"}), shown(*s, "typeplan"));
  EXPECT_EQ(QString(), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("address")));
  s->press(QStringLiteral("cmdEdit"));
  s->press(QStringLiteral("cmdSave"));
  EXPECT_EQ(QStringLiteral("12/3 ม. ต.บางรัก อ.เมือง จ.ลำปาง 52000"), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("address")));
  EXPECT_EQ(QStringLiteral("02"), stored(QStringLiteral("loan_rec"), c).text(QStringLiteral("typeplan")));
  EXPECT_EQ(QStringLiteral("01"), stored(QStringLiteral("loan_rec"), b).text(QStringLiteral("typeplan")));
  // Command6 had filtered out the paid contracts before the rewrite, so A is untouched even after
  // the save.
  EXPECT_EQ(QString(), stored(QStringLiteral("loan_rec"), a).text(QStringLiteral("typeplan"))); // paid: not shown
}
