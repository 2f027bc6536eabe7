/*
 * Drives the screen ft_loan_cus by the names of its controls and checks what its grid, boxes and
 * messages show against what the table loan_cus holds. The fixture seeds three members, and the
 * tests lean on their row order and on two of them having one first name. Rebuilds and typed
 * values change the rows of the screen first and reach the table with cmdEdit and cmdSave. Each
 * answer to a message is scripted before the step that raises it.
 */
#include "inspection_fixture.h"

#include "support/clerk.h"

#include <QLineEdit>
#include <QTableView>

using common::Answer;
using ui::browser::BrowserScreen;

class MemberBrowserTest : public InspectionTest {
protected:
  // The base set-up runs first because the rows go in through the fixture. C1 and C3 have the same
  // first name, which the colouring test needs, and C1 alone has a contact line, so the rebuild
  // meets both a filled and an empty one.
  void SetUp() override {
    InspectionTest::SetUp();
    somchai = member("C1", "นาย", "สมชาย", "ใจดี", "3100000000001", "เก่า 1");
    member("C2", "นาง", "สมศรี", "รักดี", "3100000000002", "");
    member("C3", "นาย", "สมชาย", "มีสุข", "3100000000003", "");
  }

  // All members get the same address; only the names, the numbers and caddr vary. Thai text is
  // read as UTF-8, while rid and id must stay within Latin-1.
  qint64 member(const char* rid, const char* sex, const char* first, const char* last, const char* id,
                const char* caddr) {
    return add(QStringLiteral("loan_cus"), {{QStringLiteral("rid"), QString::fromLatin1(rid)},
                                            {QStringLiteral("sex"), QString::fromUtf8(sex)},
                                            {QStringLiteral("firstname"), QString::fromUtf8(first)},
                                            {QStringLiteral("lastname"), QString::fromUtf8(last)},
                                            {QStringLiteral("farmer"), QString::fromLatin1(id)},
                                            {QStringLiteral("no"), QStringLiteral("5")},
                                            {QStringLiteral("tbone"), QStringLiteral("ในเมือง")},
                                            {QStringLiteral("aphur"), QStringLiteral("เมือง")},
                                            {QStringLiteral("jwat"), QStringLiteral("น่าน")},
                                            {QStringLiteral("postal"), QStringLiteral("55000")},
                                            {QStringLiteral("caddr"), QString::fromUtf8(caddr)}});
  }

  // The row number of C1, with which stored reads the row again and otherClerkSets changes it
  // behind the screen.
  qint64 somchai = 0;
};

TEST_F(MemberBrowserTest, TheAddressRebuildWritesNameAndAddressAndFillsOnlyEmptyContactLines) {
  auto s = open("ft_loan_cus");
  s->press(QStringLiteral("Command9"));
  const data::Record first = s->rows().row(0);
  // Title and first name join without a space, and two spaces stand before the last name.
  EXPECT_EQ(QStringLiteral("นายสมชาย  ใจดี"), first.text(QStringLiteral("name")));
  // No village number is seeded, so the "ม." stands with nothing after it.
  EXPECT_EQ(QStringLiteral("5 ม. ต.ในเมือง อ.เมือง จ.น่าน 55000"), first.text(QStringLiteral("address")));
  // C1 keeps its own caddr, yet its empty caddr1 is filled with the second half of the address. C2
  // has no caddr and gets the first half.
  EXPECT_EQ(QStringLiteral("เก่า 1"), first.text(QStringLiteral("caddr")));
  EXPECT_EQ(QStringLiteral("อ.เมือง จ.น่าน 55000"), first.text(QStringLiteral("caddr1")));
  EXPECT_EQ(QStringLiteral("5 ม. ต.ในเมือง"), s->rows().row(1).text(QStringLiteral("caddr")));

  // After Command7 the same rebuild replaces the old contact line of C1 too.
  s->press(QStringLiteral("Command7"));
  s->press(QStringLiteral("Command9"));
  EXPECT_EQ(QStringLiteral("5 ม. ต.ในเมือง"), s->rows().row(0).text(QStringLiteral("caddr")));
  // Cancelling brings the stored contact line back, and the name read from the table is still
  // empty: neither rebuild was stored.
  s->press(QStringLiteral("cmdEdit"));
  s->press(QStringLiteral("cmdCancel"));
  EXPECT_EQ(QStringLiteral("เก่า 1"), s->rows().row(0).text(QStringLiteral("caddr")));
  EXPECT_EQ(QString(), stored(QStringLiteral("loan_cus"), somchai).text(QStringLiteral("name")));
}

TEST_F(MemberBrowserTest, AFailedNameFindLeavesTheNextNameCurrentAndAFailedIdFindNone) {
  auto s = open("ft_loan_cus");
  s->setBoxText(QStringLiteral("txtname"), QStringLiteral("สมชาก"));
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("cmdFind"));
  EXPECT_EQ(QStringLiteral("ค้นหาชื่อไม่พบ"), prompter.asked().last().text);
  EXPECT_EQ(QStringLiteral("ใส่ใหม่"), prompter.asked().last().title);
  EXPECT_EQ(QStringLiteral("C1"), current(*s, "rid")); // สมชาย follows สมชาก
  // Every seeded number begins with 3, so 9 matches none and sorts after them all.
  s->setBoxText(QStringLiteral("txtref_name"), QStringLiteral("9"));
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("Mycommandbuttom1"));
  EXPECT_EQ(QStringLiteral("ค้นหาบัตรประชาชนไม่พบ"), prompter.asked().last().text);
  EXPECT_EQ(QStringLiteral("none"), current(*s, "rid"));
}

TEST_F(MemberBrowserTest, AClickColoursEveryMemberOfThatFirstName) {
  auto s = open("ft_loan_cus");
  // The click falls on the province, but the box takes the identity number of the clicked row.
  s->clickCell(0, QStringLiteral("jwat"));
  EXPECT_EQ(QStringLiteral("3100000000001"), s->boxText(QStringLiteral("txtref_name")));
  auto* model = s->findChild<QTableView*>(QStringLiteral("Grid1"))->model();
  // Row 2 is C3, which has the first name of the clicked C1; row 1 is C2 and stays white.
  EXPECT_EQ(QColor(255, 200, 200), model->index(2, 1).data(Qt::BackgroundRole).value<QColor>());
  EXPECT_EQ(QColor(255, 255, 255), model->index(1, 1).data(Qt::BackgroundRole).value<QColor>());
  EXPECT_TRUE(model->flags(model->index(0, 1)).testFlag(Qt::ItemIsEditable)); // rid stays correctable
}

// A stored date-time edited in the grid as a clerk does it: F2 on the cell
// opens its editor with day/month/Buddhist year and the time; what is typed
// back in that form (the seconds or the whole time may be left out) is
// taken and stored, and a text that is no date-time is refused naming its
// column, the row keeping its value.
TEST_F(MemberBrowserTest, ADateTimeCellEditsInTheThaiFormAndRefusesWhatIsNoDateTime) {
  const QDateTime stamped(QDate(2025, 12, 28), QTime(23, 59, 58));
  // The value is set before any screen opens, so each case reads it as stored data.
  otherClerkSets(QStringLiteral("loan_cus"), somchai, {{QStringLiteral("date_e"), stamped}});
  // Typed years are Buddhist: 2569 − 543 = 2026. A missing time counts as midnight. The refused
  // texts are a date in ISO order, a day February does not have and an hour past 23.
  const struct {
    const char* typed;
    QDateTime taken; // null: refused
  } cases[] = {
      {"01/02/2569 08:30:15", QDateTime(QDate(2026, 2, 1), QTime(8, 30, 15))},
      {"1/2/2569 08:30", QDateTime(QDate(2026, 2, 1), QTime(8, 30))},
      {"01/02/2569", QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
      {"2026-02-01 08:30:15", {}},
      {"31/02/2569 08:30", {}},
      {"01/02/2569 25:00", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto s = open("ft_loan_cus");
    clerk::sitAt(s.get());
    auto* grid = s->findChild<QTableView*>(QStringLiteral("Grid1"));
    // The column is found by its heading, ignoring case; −1 means that no heading matched.
    int column = -1;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
      if (grid->model()->headerData(i, Qt::Horizontal).toString().compare(QStringLiteral("date_e"), Qt::CaseInsensitive) == 0)
        column = i;
    ASSERT_GE(column, 0);
    const QModelIndex cell = grid->model()->index(0, column);
    // F2 edits the current cell of the focused grid, so focus and current index must be set before
    // the key.
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_F2);
    // An opened editor takes the focus. The cast gives null when the focus is on anything but a
    // line edit, and the assertion then ends the test before the pointer is used.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("28/12/2568 23:59:58"));
    // Counted before typing, so that the checks below see only the messages this edit raises.
    const qsizetype asked = prompter.asked().size();
    if (!c.taken.isValid())
      prompter.script(Answer::Ok);
    // Selects the old text, so that the typed one replaces it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    clerk::keys(editor, QString::fromLatin1(c.typed));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate takes the value after the key
    const QDateTime shown = s->rows().row(0).value(QStringLiteral("date_e")).toDateTime();
    if (c.taken.isValid()) {
      EXPECT_EQ(shown, c.taken);
      EXPECT_EQ(prompter.asked().size(), asked);
      s->press(QStringLiteral("cmdEdit"));
      s->press(QStringLiteral("cmdSave"));
      EXPECT_EQ(stored(QStringLiteral("loan_cus"), somchai).value(QStringLiteral("date_e")).toDateTime(), c.taken);
      // The save has changed the stored value, and the next case expects to open on the old stamp
      // again. A refused case saves nothing and needs no reset.
      otherClerkSets(QStringLiteral("loan_cus"), somchai, {{QStringLiteral("date_e"), stamped}});
    } else {
      EXPECT_EQ(shown, stamped);
      ASSERT_EQ(prompter.asked().size(), asked + 1);
      EXPECT_EQ(prompter.asked().last().text, grid->model()->headerData(column, Qt::Horizontal).toString());
    }
  }
}
