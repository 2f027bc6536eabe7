/*
 * Drives the follow-up note screen against a test database, partly by raising the enter and leave
 * steps of its boxes and partly by keys and clicks as a clerk makes them. The fixture stores one
 * contract, builds the screen on the inherited context and points the inherited helpers at its
 * controls. The tests take a note from its proposed number through contract key and text to the
 * save, which adds a row to loan_recm and the text to loan_rech and then readies the next entry.
 * Answers to questions are queued before the click that raises them.
 */
#include "../contracts/contract_screens_fixture.h"

#include "common/messages.h"
#include "maintenance/follow_up.h"
#include "maintenance/screens/follow_up_screen.h"

#include "support/clerk.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

using maintenance::FollowUpScreen;

class FollowUpScreenTest : public ContractScreenTest {
public:
  void SetUp() override {
    ContractScreenTest::SetUp();
    insert("loan_rec", {{"rid", QStringLiteral("123404101/00001")}, {"mindex", key}, {"rentno", QStringLiteral("00001")},
                        {"projcode", QStringLiteral("00259")}, {"firstname", QStringLiteral("สมชาย")},
                        {"farmer", QStringLiteral("3100100100011")}});
    screen = std::make_unique<FollowUpScreen>(*context);
    // Looks the control up through the member pointer at the time of the call, so the inherited
    // helpers work on whichever screen is held then.
    controls = [this](const QString& n) { return screen->control(n); };
    fieldSets = {&screen->fields()};
  }
  // Built from today's date, as the screen's own number is, so the expected numbers hold in
  // whatever month the tests run.
  QString prefix() const { return maintenance::notePrefix(QStringLiteral("1234"), QDate::currentDate()); }
  void startNote() {
    enter("txtRid");
    leave("txtRid");
    enter("txtmdate");
    leave("txtmdate");
  }

  const QString key = QStringLiteral("1234002590000125");
  std::unique_ptr<FollowUpScreen> screen;
};

TEST_F(FollowUpScreenTest, ANoteIsNumberedDatedAndStoredWithItsHistory) {
  // With serial 00041 stored under this month's prefix the screen must propose 00042, and once the
  // save has stored that one, 00043.
  insert("loan_recm", {{"rid", prefix() + QStringLiteral("00041")}});
  startNote();
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00042"));
  EXPECT_TRUE(screen->entryOpen());
  const QString dated = value("edtActivity").toString();
  EXPECT_TRUE(dated.startsWith(maintenance::noteDateText(QDate::currentDate())));
  set("edtActivity", dated + QStringLiteral("โทรติดตาม"));
  // A second pass through the date box must neither put the date in front again nor overwrite the
  // text typed behind it.
  enter("txtmdate");
  leave("txtmdate");
  EXPECT_EQ(value("edtActivity").toString(), dated + QStringLiteral("โทรติดตาม"));

  set("txtMindex", key);
  leave("txtMindex");
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  enter("edtActivity");
  ASSERT_TRUE(enabled("cmdadd"));
  click("cmdadd");
  EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  EXPECT_EQ(rows("loan_recm", key), 1);
  // The history keeps the note trimmed as a whole behind five blanks. Those blanks belong to the
  // stored format, so the raw value is compared.
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_rech")).first().value().value(QStringLiteral("activity")).toString(),
            QStringLiteral("     ") + (dated + QStringLiteral("โทรติดตาม")).trimmed());
  EXPECT_TRUE(text("txtMindex").isEmpty());
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00043"));
  EXPECT_FALSE(enabled("cmdadd"));
}

TEST_F(FollowUpScreenTest, ANumberStoredMeanwhileKeepsTheNoteAndProposesTheNext) {
  startNote();
  set("txtMindex", key);
  set("edtActivity", QStringLiteral("ไปพบ"));
  // The screen has already proposed 00001, as no note was stored; storing that number now plays
  // another clerk who saved first.
  insert("loan_recm", {{"rid", prefix() + QStringLiteral("00001")}});
  enter("edtActivity");
  prompter.script(common::Answer::Ok);
  click("cmdadd");
  EXPECT_EQ(messages(), QStringLiteral("รหัสบันทึกนี้มีแล้ว"));
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002"));
  EXPECT_EQ(value("edtActivity").toString(), QStringLiteral("ไปพบ"));
  // The refusal covers the history as well: no text stays in loan_rech for a note that was not
  // stored.
  EXPECT_EQ(rows("loan_rech"), 0);
}

// The clerk types a note, then answers No (as Escape answers it) to the
// Cancel question: the note, its number and the buttons stay as they were,
// and the save stores the note. Yes empties the next note.
TEST_F(FollowUpScreenTest, CancelAnsweredNoKeepsTheEntryForTheSave) {
  clerk::sitAt(screen.get());
  const QString rid = text("txtRid");
  clerk::tab(screen.get());
  clerk::type(w("txtMindex"), key);
  clerk::clickInto(w("edtActivity"));
  // Ctrl+End puts the cursor behind whatever the box already holds, so the typed word ends the
  // text as the checks below expect.
  QTest::keyClick(w("edtActivity"), Qt::Key_End, Qt::ControlModifier);
  clerk::keys(w("edtActivity"), QStringLiteral("ร่าง"));
  const QString typed = value("edtActivity").toString();
  ASSERT_TRUE(typed.endsWith(QStringLiteral("ร่าง")));
  ASSERT_TRUE(enabled("cmdadd") && enabled("cmdCancel"));
  // Remembered instead of fixed to on or off: the test asks only that the Cancel question leaves
  // Exit as it was.
  const bool exitOn = enabled("cmdExit");

  prompter.script(common::Answer::No);
  clerk::click(qobject_cast<QPushButton*>(w("cmdCancel")));
  ASSERT_EQ(prompter.texts(), QStringList{common::messages::CancelEntry});
  EXPECT_EQ(value("edtActivity").toString(), typed);
  EXPECT_EQ(text("txtRid"), rid);
  EXPECT_EQ(text("txtMindex"), key);
  EXPECT_TRUE(screen->entryOpen());
  EXPECT_TRUE(enabled("cmdadd"));
  EXPECT_TRUE(enabled("cmdCancel"));
  EXPECT_EQ(enabled("cmdExit"), exitOn);

  clerk::click(qobject_cast<QPushButton*>(w("cmdadd")));
  // The one text counted is still the Cancel question, so the save itself asked nothing.
  EXPECT_EQ(prompter.texts().size(), 1) << messages().toStdString();
  const auto note = data::Table(*db, QStringLiteral("loan_recm")).first();
  ASSERT_TRUE(note) << "the note kept through the question is saved";
  EXPECT_EQ(note->text(QStringLiteral("rid")), rid);
  EXPECT_EQ(note->text(QStringLiteral("mindex")), key);
  EXPECT_TRUE(note->value(QStringLiteral("activity")).toString().endsWith(QStringLiteral("ร่าง")));

  startNote();
  set("edtActivity", QStringLiteral("ร่าง"));
  enter("edtActivity");
  prompter.script(common::Answer::Yes);
  click("cmdCancel");
  EXPECT_TRUE(value("edtActivity").toString().isEmpty());
}

// The note's number is there when the screen opens and again after a save,
// without the clerk entering its box, and the one shown is the one stored.
// It comes from the machine date, so no date box can leave it without a
// year.
TEST_F(FollowUpScreenTest, TheNumberShowsAtOpeningAndAfterASaveAsTheClerkTypes) {
  clerk::sitAt(screen.get());
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00001"));
  clerk::tab(screen.get());
  EXPECT_EQ(QApplication::focusWidget(), w("txtmdate"));
  EXPECT_EQ(value("txtmdate").toDate(), QDate::currentDate());
  clerk::type(w("txtMindex"), key);
  clerk::clickInto(w("edtActivity"));
  QTest::keyClick(w("edtActivity"), Qt::Key_End, Qt::ControlModifier);
  clerk::keys(w("edtActivity"), QStringLiteral("โทรติดตาม"));
  clerk::click(qobject_cast<QPushButton*>(w("cmdadd")));
  EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  const auto note = data::Table(*db, QStringLiteral("loan_recm")).first();
  ASSERT_TRUE(note);
  EXPECT_EQ(note->text(QStringLiteral("rid")), prefix() + QStringLiteral("00001"));
  EXPECT_TRUE(note->value(QStringLiteral("activity")).toString().endsWith(QStringLiteral("โทรติดตาม")));
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002"));

  // Cancel answered Yes readies the next entry with its number in view.
  clerk::clickInto(w("txtRid"));
  clerk::tab(screen.get());
  prompter.script(common::Answer::Yes);
  clerk::click(qobject_cast<QPushButton*>(w("cmdCancel")));
  // Cancel stores nothing, so 00001 is still the highest stored serial and 00002 is proposed
  // again.
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002"));
}
