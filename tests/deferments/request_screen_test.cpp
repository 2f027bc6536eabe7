/*
 * Drives the request screen through its buttons and boxes and compares what it shows with what
 * ends up in the petition row. SetUp stores two petitions, hooks in a recording printer and builds
 * the screen. The tests load row 0, and those that type press Edit first, since the boxes are
 * closed until then. Questions and messages go to the shared prompter, whose answer is scripted
 * before the press that raises them.
 */
#include "common/messages.h"
#include "deferments/deferment_prints.h"
#include "deferments/petition_saves.h"
#include "deferments/screens/request_screen.h"
#include "deferments_fixture.h"
#include "support/clerk.h"
#include "ui/fields/option_group.h"

#include <QRadioButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using namespace deferments;

class RequestScreenTest : public DefermentsTest {
public:
  // The order matters: the base class provides the database and context, the petitions are stored
  // next, and the screen is built last from a context that already has its printer.
  void SetUp() override {
    DefermentsTest::SetUp();
    storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"),
                  {{"bcapital", money("900")}, {"binterest", money("45")}, {"f1_sign_n", QStringLiteral("พยานเดิม")}});
    // A petition without a number is never listed.
    storePetition(QStringLiteral("12340801/00002"), QString());
    context->printer = &printer;
    screen = std::make_unique<RequestScreen>(*context);
    // The lambda reads `now` at each call, so the screen follows the fixture's clock instead of a
    // copy of it.
    screen->setClock([this] { return now; });
  }
  // Boxes are looked up within a page because the same name can stand on several; txtF1_sign_n,
  // for one, is on pages 3 and 5.
  QWidget* box(int page, const char* name) const { return screen->page(page).control(QString::fromLatin1(name)); }
  void put(int page, const char* name, const QVariant& v) { screen->page(page).setValue(QString::fromLatin1(name), v); }
  QVariant shown(int page, const char* name) const { return screen->page(page).value(QString::fromLatin1(name)); }
  // Setting a value does not move the focus, so a test calls this after put() when it expects
  // mirrors to follow. The event is sent straight to the box and needs no active window.
  void leaveBox(int page, const char* name) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box(page, name), &e);
  }
  // Qt ignores click() on a disabled button, so a press has an effect only in a state where the
  // user could click too.
  void press(const char* name) { screen->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
  bool on(const char* name) const { return screen->findChild<QPushButton*>(QString::fromLatin1(name))->isEnabled(); }
  // A locked line edit may still be enabled and merely read-only, so it is judged by both flags.
  // Other widgets have no such flag; they count as writable when they are enabled and can take the
  // focus.
  static bool writable(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
      return !e->isReadOnly() && e->isEnabled();
    return w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
  }

  // Declared before the screen so that it is destroyed after it: the context hands the screen a
  // plain pointer to this member.
  support::RecordingReportPrinter printer;
  std::unique_ptr<RequestScreen> screen;
};

TEST_F(RequestScreenTest, EditOpensTheDeclaredBoxesAndASaveOrCancelClosesThemAgain) {
  EXPECT_EQ(screen->petitions().size(), 1);
  EXPECT_FALSE(on("cmdEdit"));
  EXPECT_TRUE(on("cmdprin1") && !on("cmdprin"));
  screen->loadRequest(0);
  EXPECT_FALSE(writable(box(2, "txtSanya1")));
  EXPECT_FALSE(box(2, "ck_hl1")->isEnabled());
  press("cmdEdit");
  for (const RequestBox& b : requestBoxes()) {
    SCOPED_TRACE(QStringLiteral("page %1 %2").arg(b.page).arg(b.box).toStdString());
    // An option group is not a single input that writable() can judge; the decision test works its
    // buttons instead.
    if (b.box == QLatin1String("Opt1"))
      continue;
    // Two kinds of box are open while editing: stored ones that are unlocked, and those marked
    // typedAlways. Mirrors and shown boxes must stay closed unless they carry that mark.
    EXPECT_EQ(writable(box(b.page, b.box.toLatin1().constData())),
              (b.role == BoxRole::Stored && b.unlocked) || b.typedAlways);
  }
  press("cmdcancel");
  EXPECT_FALSE(writable(box(2, "txtSanya1")));
  // Cancelling returns the buttons to their state before a load: Edit stays off until a request is
  // loaded again, although the boxes still show the old one.
  EXPECT_FALSE(on("cmdsaveedit") || on("cmdEdit"));
  EXPECT_EQ(shown(2, "txtRid").toString(), QStringLiteral("12340801/00001"));
  EXPECT_EQ(shown(2, "txtSanya1").toString(), QString());
}

TEST_F(RequestScreenTest, TheFivePagesSaveAndReloadWithMirrorsAndTheTotalFollowingTheirRows) {
  screen->loadRequest(0);
  EXPECT_EQ(shown(5, "txtF1_sign_n").toString(), QStringLiteral("พยานเดิม"));
  EXPECT_EQ(shown(3, "txtF_sign_n").toString(), QStringLiteral("นายสมชาย  ใจดี"));
  press("cmdEdit");
  put(2, "txtSanya1", QStringLiteral("00077/2540"));
  put(2, "ck_hl2", true);
  put(3, "txtF1_sign_n", QStringLiteral("พยานใหม่"));
  leaveBox(3, "txtF1_sign_n");
  EXPECT_EQ(shown(5, "txtF1_sign_n").toString(), QStringLiteral("พยานใหม่"));
  put(5, "txtD_sign_n", QStringLiteral("เจ้าหน้าที่ใหม่"));
  leaveBox(5, "txtD_sign_n");
  EXPECT_EQ(shown(3, "txtD_sign_n").toString(), QStringLiteral("เจ้าหน้าที่ใหม่"));
  put(4, "txtH_sign_n", QStringLiteral("หัวหน้า"));
  leaveBox(4, "txtH_sign_n");
  EXPECT_EQ(shown(4, "txtH_name").toString(), QStringLiteral("หัวหน้า"));
  // The text is set on the line edit itself, thousands separator included. The total is read right
  // after without leaving either box, so it has to follow the change of text.
  qobject_cast<QLineEdit*>(box(5, "txtPayrec1"))->setText(QStringLiteral("1,000.00"));
  qobject_cast<QLineEdit*>(box(5, "txtPayrec2"))->setText(QStringLiteral("500.50"));
  EXPECT_EQ(shown(5, "txtTpayrec").value<common::Decimal>(), baht("1500.50"));
  press("cmdsaveedit");
  // An empty text means that the save raised no message; anything else would make the row checks
  // below pointless.
  ASSERT_EQ(messages(), QString());

  const data::Record r = petition(QStringLiteral("12340801/00001"));
  EXPECT_EQ(r.text(QStringLiteral("sanya1")), QStringLiteral("00077/2540"));
  EXPECT_EQ(r.integer(QStringLiteral("ck_hl2")), 1);
  EXPECT_EQ(r.text(QStringLiteral("f1_sign_n")), QStringLiteral("พยานใหม่"));
  EXPECT_EQ(r.text(QStringLiteral("d_sign_n")), QStringLiteral("เจ้าหน้าที่ใหม่"));
  EXPECT_EQ(r.text(QStringLiteral("h_sign_n")), QStringLiteral("หัวหน้า"));
  EXPECT_EQ(r.text(QStringLiteral("f_sign_n")), QStringLiteral("นายสมชาย  ใจดี"));
  EXPECT_EQ(r.decimal(QStringLiteral("tpayrec")), baht("1500.50"));
  // Stored by SetUp and typed by nobody: the save must leave it as it was.
  EXPECT_EQ(r.decimal(QStringLiteral("binterest")), baht("45"));
  EXPECT_FALSE(writable(box(5, "txtPayrec1")));
  EXPECT_FALSE(on("cmdEdit"));

  screen->loadRequest(0);
  // Nothing was typed into the page 4 box. It was filled from the field that page 5 saved.
  EXPECT_EQ(shown(4, "txtD_sign_n").toString(), QStringLiteral("เจ้าหน้าที่ใหม่"));
  EXPECT_EQ(shown(5, "txtF1_signname").toString(), QStringLiteral("พยานใหม่"));
  EXPECT_EQ(shown(2, "txtSanya1").toString(), QStringLiteral("00077/2540"));
}

// A request saved again keeps the member's national ID as its thirteen
// digits, whatever its masked box shows.
TEST_F(RequestScreenTest, ARequestSavedAgainKeepsTheNationalIdDigits) {
  screen->loadRequest(0);
  clerk::sitAt(screen.get());
  clerk::click(screen->findChild<QPushButton*>(QStringLiteral("cmdEdit")));
  // Nothing is typed between Edit and Save, so what is saved is what the load put into the boxes.
  clerk::click(screen->findChild<QPushButton*>(QStringLiteral("cmdsaveedit")));
  ASSERT_EQ(messages(), QString());
  EXPECT_EQ(petition(QStringLiteral("12340801/00001")).text(QStringLiteral("farmer")), Farmer);
}

TEST_F(RequestScreenTest, TheDecisionFollowsThePetitionsRulesAndTheContractListChangesNothing) {
  screen->loadRequest(0);
  press("cmdEdit");
  auto* options = screen->page(1).control(QStringLiteral("Opt1"));
  qobject_cast<ui::OptionGroup*>(options)->button(QStringLiteral("2"))->click();
  // Choosing a decision fills in its number from the petition's own request number.
  EXPECT_EQ(shown(1, "txtyn_no").toString(), QStringLiteral("0801/00001"));
  // The first save is refused with a message because the decision has no date yet, and that
  // message needs its answer ready.
  prompter.script(common::Answer::Ok);
  press("cmdsaveedit");
  EXPECT_EQ(messages(), NoDecisionDate);
  put(1, "txtyn_d", QDate(2008, 1, 20));

  auto* contracts = screen->findChild<QTableWidget*>(QStringLiteral("lstLoan_rec"));
  ASSERT_EQ(contracts->rowCount(), 1);
  put(1, "txtRentno", QStringLiteral("00001/2548"));
  // The signal is emitted directly, as a click on the contract's row would do. The contract number
  // must come through unchanged.
  emit contracts->cellClicked(0, 0);
  press("cmdsaveedit");
  // The messages accumulate, so finding just the first one still there shows that the second save
  // raised none.
  ASSERT_EQ(messages(), NoDecisionDate);
  const data::Record r = petition(QStringLiteral("12340801/00001"));
  EXPECT_EQ(r.integer(QStringLiteral("y_n")), Approved);
  EXPECT_EQ(r.date(QStringLiteral("yn_d")), QDate(2008, 1, 20));
  EXPECT_EQ(r.text(QStringLiteral("rentno")), QStringLiteral("00001/2548"));
}

TEST_F(RequestScreenTest, ExitAlwaysAsksAndTheCloseBoxAsksOnlyWithTypedPages) {
  screen->show();
  screen->loadRequest(0);
  EXPECT_TRUE(screen->close()); // nothing typed: no question
  // Exit asks whatever the pages hold: No keeps the screen, Yes closes it.
  screen->show();
  // No has to come first, since Yes closes the screen and leaves nothing to press.
  for (const common::Answer answer : {common::Answer::No, common::Answer::Yes}) {
    const qsizetype asked = prompter.asked().size();
    prompter.script(answer);
    press("cmdexit");
    ASSERT_EQ(prompter.asked().size(), asked + 1);
    EXPECT_EQ(prompter.asked().last().text, common::messages::ExitEdit);
    EXPECT_EQ(screen->isVisible(), answer == common::Answer::No);
  }
  screen->show();
  screen->loadRequest(0);
  press("cmdEdit");
  put(2, "txtSanya1", QStringLiteral("00077/2540"));
  prompter.script(common::Answer::No);
  EXPECT_FALSE(screen->close());
  // Two questions came from Exit and one from this close, so the very first close, with nothing
  // typed, asked none.
  EXPECT_EQ(prompter.asked().size(), 3);
  EXPECT_EQ(prompter.asked().last().text, common::messages::ExitEdit);
  EXPECT_EQ(shown(2, "txtSanya1").toString(), QStringLiteral("00077/2540"));
  prompter.script(common::Answer::Yes);
  EXPECT_TRUE(screen->close());
  // Answering Yes discards the typed text; it does not save it on the way out.
  EXPECT_EQ(petition(QStringLiteral("12340801/00001")).text(QStringLiteral("sanya1")), QString());
}

TEST_F(RequestScreenTest, RequestPrintsNeedALoadedRequestAndPrintEveryStoredRowOfItsContract) {
  prompter.script(common::Answer::Ok);
  press("cmdprin1");
  EXPECT_EQ(printer.jobs().size(), 0);
  // The refused print costs one message and sends nothing to the printer.
  EXPECT_EQ(prompter.asked().size(), 1);
  screen->loadRequest(0);
  press("cmdprin1");
  // One press produces six print jobs.
  ASSERT_EQ(printer.jobs().size(), 6);
  EXPECT_EQ(printer.jobs()[0].layout, QStringLiteral("loan_cns_s1"));
  // Both stored requests of the contract, the one without a petition number too.
  EXPECT_EQ(printer.jobs()[0].rows.rows.size(), 2);
}

} // namespace
