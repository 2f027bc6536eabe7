/*
 * Drives the code-table screens and the fiscal-period screen as real widgets over a fresh
 * database, and checks what they show against what is stored. Each fixture builds on the one
 * below: the database comes first, then the screen context that refers to it, then a year of
 * fiscal rows. A test queues its answers with the scripted prompter before the action that asks,
 * then looks at the list of questions, which grows through the whole test. Print jobs are recorded
 * in the same way instead of being printed. The closing test needs no fixture and only loads the
 * report layouts.
 */
#include "codes/fiscal_periods.h"
#include "codes/lookups.h"
#include "codes/screens/code_screens.h"
#include "codes/screens/fiscal_period_screen.h"
#include "codes_fixture.h"
#include "platform/report/report_layout.h"
#include "common/messages.h"
#include "common/thai_calendar.h"
#include "support/clerk.h"
#include "support/doubles.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/stgrid.h"
#include "ui/status_line.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

using common::Answer;
using codes::CodeTableScreen;
namespace msg = common::messages;

class CodeScreenTest : public CodesTest {
protected:
  // The base set-up must run first, because the context is built from *db and the installation's
  // root, which do not exist until then.
  void SetUp() override {
    CodesTest::SetUp();
    context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{*db, session, prompter, &printer, nullptr, nullptr, installation.root(), nullptr});
  }

  // The caller owns the screen and should let it go before the fixture ends, since it works on the
  // fixture's context. It is shown at once because the exit tests rely on its visibility.
  std::unique_ptr<CodeTableScreen> open(const char* name) {
    auto s = std::make_unique<CodeTableScreen>(*context, codes::codeScreen(QString::fromLatin1(name)));
    s->show();
    return s;
  }

  static QString boxText(const CodeTableScreen& s, int i) { return s.box(i)->text(); }
  // The word "none" stands for a current row of -1, which must not be used as an index.
  static QString currentCode(const CodeTableScreen& s) {
    return s.currentRow() < 0 ? QStringLiteral("none")
                              : s.rows().row(s.currentRow()).text(s.config().columns[0].field);
  }
  // Lists the codes in the order the screen holds its rows at that moment, so it reveals a change
  // of sorting. The first configured column is taken as the code.
  static QStringList gridCodes(const CodeTableScreen& s) {
    QStringList list;
    for (int i = 0; i < s.rows().size(); ++i)
      list << s.rows().row(i).text(s.config().columns[0].field);
    return list;
  }
  // The codes of the rows the grid paints light green.
  static QStringList greenCodes(const CodeTableScreen& s) {
    // Reads the colour from the grid's model, as a view would. Grid column 1 holds the code and
    // column 2 the name, one further right than in the screen's configuration.
    const QAbstractItemModel* model = s.findChild<ui::StGrid*>(QStringLiteral("grdCodes"))->model();
    QStringList list;
    for (int i = 0; i < model->rowCount(); ++i)
      if (model->index(i, 1).data(Qt::BackgroundRole).value<QColor>() == QColor(200, 255, 200))
        list << model->index(i, 1).data().toString();
    return list;
  }

  common::Session session;
  support::ScriptedPrompter prompter;
  support::RecordingReportPrinter printer;
  // Declared last so that it is destroyed first, before the prompter, session and printer it was
  // built from.
  std::unique_ptr<ui::ScreenContext> context;
};

TEST_F(CodeScreenTest, FindByCodeTakesTheFirstCodeThatBeginsWithTheText) {
  // The rows are stored as 11, 02, 10, so an order of 02, 10, 11 can only come from sorting.
  addCodes(QStringLiteral("pjtypes"), {{"11", "สิบเอ็ด"}, {"02", "สอง"}, {"10", "สิบ"}}, QStringLiteral("pt_code"),
           QStringLiteral("pt_name"));
  auto s = open("frm_pjtypes");
  EXPECT_EQ(gridCodes(*s), (QStringList{"02", "10", "11"})) << "frm_pjtypes opens in code order";
  EXPECT_EQ(currentCode(*s), QStringLiteral("02"));
  EXPECT_EQ(boxText(*s, 0), QString()) << "the boxes are empty at opening";
  EXPECT_TRUE(greenCodes(*s).isEmpty());

  // The leading blank must be ignored. Both 10 and 11 begin with 1; 10 wins because the search
  // follows code order, although 11 was stored first.
  s->box(0)->setText(QStringLiteral(" 1"));
  s->findByCode();
  EXPECT_EQ(currentCode(*s), QStringLiteral("10"));
  EXPECT_EQ(boxText(*s, 0), QStringLiteral("10"));
  EXPECT_EQ(boxText(*s, 1), QStringLiteral("สิบ"));
  EXPECT_EQ(greenCodes(*s), (QStringList{"10"}));
  EXPECT_TRUE(prompter.asked().isEmpty());

  s->box(0)->clear();
  s->findByCode();
  EXPECT_EQ(currentCode(*s), QStringLiteral("02")) << "an empty code finds the first row in code order";

  // A second connection stores the row after the screen has loaded its own, so the find succeeds
  // only if it reads the table again.
  auto other = data::Database::open(settings);
  data::Record added(data::tableSchema(QStringLiteral("pjtypes")));
  added.setValue(QStringLiteral("pt_code"), QStringLiteral("12"));
  data::Table(*other, QStringLiteral("pjtypes")).insert(added);
  s->box(0)->setText(QStringLiteral("12"));
  s->findByCode();
  EXPECT_EQ(currentCode(*s), QStringLiteral("12")) << "a row another user added meanwhile is found";
}

TEST_F(CodeScreenTest, AFailedFindBlanksTheBoxesAndTheNextFindWorksOnWhatIsTyped) {
  addCodes(QStringLiteral("pjtypes"), {{"01", "หนึ่ง"}, {"16", "ภัยธรรมชาติ 2563"}}, QStringLiteral("pt_code"),
           QStringLiteral("pt_name"));
  auto s = open("frm_pjtypes");
  // The answer is queued before the find, because the question is put and answered inside that
  // call.
  prompter.script(Answer::Ok);
  // The quotation mark checks that typed text is handled as plain data: the outcome is the
  // ordinary not-found message and not a database error.
  s->box(0)->setText(QStringLiteral("9\""));
  s->findByCode();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("ค้นหารหัสประเภทไม่พบ"));
  EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("ใส่รหัสใหม่"));
  EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
  // A failed find leaves a single space in each box, not an empty string, and no row is current.
  EXPECT_EQ(boxText(*s, 0), QStringLiteral(" "));
  EXPECT_EQ(boxText(*s, 1), QStringLiteral(" "));
  EXPECT_EQ(s->currentRow(), -1);

  // The name box still holds its space here, so a find by code must not take that box into
  // account.
  s->box(0)->setText(QStringLiteral("16"));
  s->findByCode();
  EXPECT_EQ(currentCode(*s), QStringLiteral("16"));
  EXPECT_EQ(boxText(*s, 1), QStringLiteral("ภัยธรรมชาติ 2563"));
}

TEST_F(CodeScreenTest, AfterANameFindTheGridAndCancelFollowNameOrder) {
  // By name the order is ก, ข, ค, which puts the codes at 2, 3, 1. That differs from the stored
  // order, so the switch is visible.
  addCodes(QStringLiteral("typecus"), {{"1", "ค"}, {"2", "ก"}, {"3", "ข"}}, QStringLiteral("cus_code"),
           QStringLiteral("cus_name"));
  auto s = open("frm_typecus");
  EXPECT_EQ(gridCodes(*s), (QStringList{"1", "2", "3"})) << "stored order at opening";

  s->box(1)->setText(QStringLiteral("ข"));
  s->findByName();
  EXPECT_EQ(currentCode(*s), QStringLiteral("3"));
  EXPECT_EQ(gridCodes(*s), (QStringList{"2", "3", "1"}));

  // The find left code 3 current, yet Cancel goes to the first row in the order now in force,
  // which is code 2 by name. In stored order it would have been code 1.
  s->cancel();
  EXPECT_EQ(currentCode(*s), QStringLiteral("2"));
  EXPECT_EQ(boxText(*s, 1), QStringLiteral("ก"));
  EXPECT_EQ(greenCodes(*s), (QStringList{"2"})) << "Cancel applies the row click here";
}

TEST_F(CodeScreenTest, CancelOnTheLandTitleScreenShowsTheCurrentRowAgain) {
  add(QStringLiteral("typeland"), {{"land_code", "01"}, {"land_name", "โฉนด"}, {"remark", "น.ส.4"}});
  add(QStringLiteral("typeland"), {{"land_code", "02"}, {"land_name", "น.ส.3 ก"}, {"remark", ""}});
  auto s = open("frm_pjland");
  // The second row is picked so that returning to the current row can be told apart from jumping
  // to the first.
  s->pickRow(1);
  s->box(0)->setText(QStringLiteral("0"));
  s->cancel();
  EXPECT_EQ(currentCode(*s), QStringLiteral("02"));
  EXPECT_EQ(boxText(*s, 0), QStringLiteral("02"));
  EXPECT_EQ(boxText(*s, 1), QStringLiteral("น.ส.3 ก"));

  s->pickRow(0);
  EXPECT_EQ(boxText(*s, 2), QStringLiteral("น.ส.4")) << "the third box shows the remark";
  prompter.script(Answer::Ok);
  // The failed find drops the current row. Cancel then has nothing to show again and does not fall
  // back to the row picked earlier.
  s->box(0)->setText(QStringLiteral("99"));
  s->findByCode();
  s->cancel();
  EXPECT_EQ(s->currentRow(), -1);
  EXPECT_EQ(boxText(*s, 0), QStringLiteral(" ")) << "no row is current, so the boxes stay blank";
}

TEST_F(CodeScreenTest, PrintHandsEveryRowInCodeOrderWhateverTheGridShows) {
  addCodes(QStringLiteral("typecus"), {{"2", "ก"}, {"1", "ข"}}, QStringLiteral("cus_code"), QStringLiteral("cus_name"));
  // A marked row must stay out of the print. Its code 0 would sort first, so letting it in would
  // change both the row count and the first value.
  mark(QStringLiteral("typecus"), add(QStringLiteral("typecus"), {{"cus_code", "0"}, {"cus_name", "ลบแล้ว"}}));
  auto s = open("frm_typecus");
  // The name find turns the grid to 2, 1, while the job must still list 1, 2: the print does not
  // take its order from the grid.
  s->box(1)->setText(QStringLiteral("ก"));
  s->findByName();
  s->print();

  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& job = printer.jobs()[0];
  EXPECT_EQ(job.layout, QStringLiteral("frm_cus"));
  EXPECT_EQ(job.folder, QStringLiteral("report_loan"));
  EXPECT_EQ(job.mode, ui::ReportJob::Mode::Preview);
  EXPECT_EQ(job.rows.columns, (QStringList{"cus_code", "cus_name"}));
  ASSERT_EQ(job.rows.rows.size(), 2);
  EXPECT_EQ(job.rows.value(0, QStringLiteral("cus_code")).toString(), QStringLiteral("1"));
  EXPECT_EQ(job.rows.value(1, QStringLiteral("cus_code")).toString(), QStringLiteral("2"));

  // The printer is removed while the screen is already open, so the screen has to look at the
  // context when it prints and cannot rely on what was there when it was built.
  context->printer = nullptr;
  prompter.script(Answer::Ok);
  s->print();
  EXPECT_EQ(prompter.asked().size(), 1) << "without a report engine the print says so";
}

TEST_F(CodeScreenTest, TypingIntoTheGridIsNeverStored) {
  addCodes(QStringLiteral("loan_status"), {{"1", "ปกติ"}, {"2", "ค้างชำระ"}}, QStringLiteral("sta_code"),
           QStringLiteral("sta_name"));
  auto s = open("frm_sta");
  QAbstractItemModel* model = s->findChild<ui::StGrid*>(QStringLiteral("grdCodes"))->model();
  // The edit is accepted and displayed, so the later checks show that it stays on screen only and
  // is not simply refused.
  ASSERT_TRUE(model->setData(model->index(0, 2), QStringLiteral("แก้ในตาราง"), Qt::EditRole));
  EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("แก้ในตาราง"));

  // Name order puts ค้างชำระ before ปกติ, so code 1, whose name was typed over, moves from index 0
  // to index 1.
  s->box(1)->setText(QStringLiteral("ค"));
  s->findByName();
  EXPECT_EQ(gridCodes(*s), (QStringList{"2", "1"}));
  EXPECT_EQ(s->rows().row(1).text(QStringLiteral("sta_name")), QStringLiteral("แก้ในตาราง"))
      << "a change of order keeps what was typed on screen";
  // Closing the window asks nothing and drops the typed text, unlike Exit after an edit. The name
  // is then read from the database, not from the screen.
  s->close();
  EXPECT_EQ(codes::nameOf(*db, QStringLiteral("loan_status"), QStringLiteral("1")), QStringLiteral("ปกติ"));
  EXPECT_TRUE(prompter.asked().isEmpty()) << "the close box closes without a question";
}

// Untouched, a code table closes by Exit at once; with a cell typed over,
// Exit asks first, and No leaves the screen open.
TEST_F(CodeScreenTest, ExitAsksAndNoLeavesTheScreenOpen) {
  EXPECT_EQ(open("frm_d_plan")->findChild<QPushButton*>(QStringLiteral("cmdFind")), nullptr) << "frm_d_plan has no find";
  addCodes(QStringLiteral("loan_status"), {{"1", "ปกติ"}}, QStringLiteral("sta_code"), QStringLiteral("sta_name"));
  {
    // The inner scope destroys this screen before the next one opens. The empty list of questions
    // here means that the two counted at the end both come from the edited screen.
    auto untouched = open("frm_sta");
    untouched->exitScreen();
    EXPECT_FALSE(untouched->isVisible());
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
  }
  auto s = open("frm_sta");
  QAbstractItemModel* model = s->findChild<ui::StGrid*>(QStringLiteral("grdCodes"))->model();
  ASSERT_TRUE(model->setData(model->index(0, 2), QStringLiteral("แก้ในตาราง"), Qt::EditRole));
  // Answers are used in order: No meets the first exit and keeps the screen open, Yes meets the
  // second and closes it.
  prompter.script({Answer::No, Answer::Yes});
  s->exitScreen();
  EXPECT_TRUE(s->isVisible());
  s->exitScreen();
  EXPECT_FALSE(s->isVisible());
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_EQ(prompter.asked()[0].text, msg::ExitWork);
  EXPECT_EQ(prompter.asked()[0].title, msg::WarningTitle);
  EXPECT_EQ(prompter.asked()[0].buttons, common::Buttons::YesNo);
}

TEST_F(CodeScreenTest, OnlyAnAdministratorSeesTheDesignerButtons) {
  const struct {
    const char* screen;
    const char* button;
  } cases[] = {{"frm_pjtypes", "cmdDesign"}, {"frm_app", "cmdDesign"}, {"frm_typecus", "cmdPrin2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // The role is set before each opening because the button is either created with the screen or
    // not at all, so staff get a null pointer and not a hidden button. It must be reset in every
    // round, since the previous one ended as administrator.
    session.role = common::Role::Staff;
    EXPECT_EQ(open(c.screen)->findChild<QPushButton*>(QString::fromLatin1(c.button)), nullptr);
    session.role = common::Role::Administrator;
    EXPECT_NE(open(c.screen)->findChild<QPushButton*>(QString::fromLatin1(c.button)), nullptr);
  }
}

TEST_F(CodeScreenTest, TheMenusGetThirteenScreensAndModalOnesOpenBlockingTheRest) {
  struct Entry {
    QString name;
    bool adminOnly;
    codes::OpenScreen open;
  };
  QList<Entry> entries;
  // The opener is moved out of each entry into the local list, so it can still be called after
  // registration is over.
  codes::registerScreens([&entries](ui::ScreenEntry e) { entries << Entry{e.name, e.administratorOnly, std::move(e.open)}; });
  QStringList names;
  for (const Entry& e : entries)
    names << e.name;
  // The order is part of the check, and the openings below rely on it: index 0 is frm_pjtypes,
  // index 3 is frm_app and the last is frm_fiscal.
  EXPECT_EQ(names, (QStringList{"frm_pjtypes", "frm_pjland", "frm_pjname", "frm_app", "frm_d_plan", "frm_insure",
                                "frm_l_own", "frm_ltype", "frm_obj", "frm_sta", "frm_type_ana", "frm_typecus",
                                "frm_fiscal"}));
  for (const Entry& e : entries)
    EXPECT_EQ(e.adminOnly, e.name == QLatin1String("frm_fiscal")) << e.name.toStdString();

  // The opener returns a plain pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<QWidget> modeless(entries[0].open(*context));
  ASSERT_NE(modeless, nullptr);
  EXPECT_EQ(modeless->objectName(), QStringLiteral("frm_pjtypes"));
  EXPECT_EQ(modeless->windowTitle(), QStringLiteral("โครงการรอง"));

  // A modal screen comes back modal; the main window shows it as a window of its own.
  std::unique_ptr<QWidget> modal(entries[3].open(*context));
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->objectName(), QStringLiteral("frm_app"));
  EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(modal->windowTitle(), QStringLiteral("ผู้อนุมัติ"));
  EXPECT_EQ(modeless->windowModality(), Qt::NonModal);

  // The administrator flag on the entry does not prevent this call. The opener checks the role
  // itself, puts one message and returns null, so a caller must expect a null screen.
  session.role = common::Role::Staff;
  prompter.script(Answer::Ok);
  EXPECT_EQ(entries.last().open(*context), nullptr) << "staff are refused the fiscal periods";
  EXPECT_EQ(prompter.asked().size(), 1);
}

// Adds the fiscal rows for 2024 to the screen fixture. The year starts in October, so row 0 is
// month 10 and the dates in that row fall in 2023.
class FiscalScreenTest : public CodeScreenTest {
protected:
  void SetUp() override {
    CodeScreenTest::SetUp();
    for (const data::Record& r : codes::fiscalYearRows(2024))
      data::Table(*db, QStringLiteral("gl_fisca")).insert(r);
  }
  // Reads the field afresh from the database, never from the screen. The result is dereferenced
  // unchecked, so the month must be present; after a refused change of month, look it up under the
  // old one.
  [[nodiscard]] QString stored(const char* month, const char* field) {
    return data::Table(*db, QStringLiteral("gl_fisca"))
        .first(QStringLiteral("fiscal_pm = ?"), {month})
        ->text(QString::fromLatin1(field));
  }
};

TEST_F(FiscalScreenTest, AnAdministratorsEditIsStoredAtOnceAndARefusedOneIsReported) {
  session.role = common::Role::Administrator;
  codes::FiscalPeriodScreen s(*context);
  EXPECT_EQ(s.objectName(), QStringLiteral("frm_fiscal"));
  QAbstractItemModel* model = s.grid()->model();
  EXPECT_EQ(model->headerData(6, Qt::Horizontal).toString(), QStringLiteral("ชื่อเดือน(T)"));

  // Row 0 is October, column 6 its Thai month name, column 2 its month.
  ASSERT_TRUE(model->setData(model->index(0, 6), QStringLiteral("ต.ค."), Qt::EditRole));
  EXPECT_EQ(stored("10", "fiscal_mt"), QStringLiteral("ต.ค.")) << "no Save: the cell is stored at once";

  prompter.script(Answer::Ok);
  // November already has a row, so giving October the month 11 would make a duplicate. The edit
  // returns false, and the count of 1 below confirms that November's row is still the only one.
  EXPECT_FALSE(model->setData(model->index(0, 2), QStringLiteral("11"), Qt::EditRole));
  ASSERT_EQ(prompter.asked().size(), 1);
  // Only the beginning is compared, because the text after it depends on the cause of the failure.
  EXPECT_TRUE(prompter.asked()[0].text.startsWith(msg::SaveFailed));
  EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("10")) << "the cell shows the stored month again";
  EXPECT_EQ(count(QStringLiteral("gl_fisca"), QStringLiteral("fiscal_pm = ?"), {"11"}), 1);
}

// The period-end date edited as a clerk does it: F2 opens the cell's
// editor with the date as the cell shows it (day/month/Buddhist year);
// a date typed back in that form is stored, any other text is refused.
TEST_F(FiscalScreenTest, ThePeriodEndDateIsEditedInTheThaiFormItIsShownIn) {
  session.role = common::Role::Administrator;
  codes::FiscalPeriodScreen s(*context);
  // The edit step finds the cell's editor through the application's focus widget, so the screen
  // must be able to take the keyboard focus first.
  clerk::sitAt(&s);
  ui::StGrid* grid = s.grid();
  const QModelIndex october = grid->model()->index(0, 3); // the period-end date of October
  // The starting date is taken from the stored row, which keeps the test free of a fixed calendar
  // date.
  const QDate before = data::Table(*db, QStringLiteral("gl_fisca")).first(QStringLiteral("fiscal_pm = ?"), {"10"})->date(QStringLiteral("fiscal_d"));
  // Types over the cell and returns the text its editor held on opening. If no editor appeared it
  // returns a null string, so the comparison in the caller fails and no null pointer is used.
  const auto edit = [&](const QString& typed) {
    grid->setFocus();
    grid->setCurrentIndex(october);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
      return QString();
    const QString opened = editor->text();
    // Selecting everything first makes the typed text replace the old date and not be inserted
    // into it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    clerk::keys(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the delegate takes the value after the key
    return opened;
  };
  const auto storedDate = [&] {
    return data::Table(*db, QStringLiteral("gl_fisca")).first(QStringLiteral("fiscal_pm = ?"), {"10"})->date(QStringLiteral("fiscal_d"));
  };

  // One call checks two things: the editor opened with the stored date in Thai form, and the day
  // before, typed in that form, was taken.
  EXPECT_EQ(edit(common::typedDate(before.addDays(-1))), common::typedDate(before));
  EXPECT_EQ(storedDate(), before.addDays(-1));
  EXPECT_TRUE(prompter.asked().isEmpty());

  prompter.script(Answer::Ok);
  // An ISO date names a real day but is not in the form shown, so it is refused. The opening text
  // is already the day before, which shows that the cell followed the first edit.
  EXPECT_EQ(edit(before.toString(Qt::ISODate)), common::typedDate(before.addDays(-1)));
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.asked()[0].text.startsWith(msg::SaveFailed));
  EXPECT_EQ(storedDate(), before.addDays(-1)) << "the refused text changes nothing";
}

// Each value stored at once says so on the status line: the period, the
// column and the value as the cell shows it; a refused value says nothing
// was stored.
TEST_F(FiscalScreenTest, EachStoredValueIsNamedOnTheStatusLine) {
  session.role = common::Role::Administrator;
  QMainWindow window;
  auto* s = new codes::FiscalPeriodScreen(*context);
  // The window takes ownership of the screen, so the plain new needs no delete.
  window.setCentralWidget(s);
  clerk::sitAt(&window);
  ui::StGrid* grid = s->grid();
  const auto edit = [&](int column, const QString& typed) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, column));
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // A failed assertion leaves only this lambda, which must return void for it; the test body
    // carries on and its next check fails as well.
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    clerk::keys(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  };
  edit(6, QStringLiteral("ต.ค."));
  EXPECT_EQ(stored("10", "fiscal_mt"), QStringLiteral("ต.ค."));
  EXPECT_EQ(ui::statusText(s), QStringLiteral("บันทึกแล้ว gl_fisca งวด 1 ชื่อเดือน(T) ต.ค."));
  // The year is Buddhist: 2566 - 543 = 2023, so this is 30 October 2023. The status line repeats
  // the date as typed and not in its stored form.
  edit(3, QStringLiteral("30/10/2566"));
  EXPECT_EQ(ui::statusText(s), QStringLiteral("บันทึกแล้ว gl_fisca งวด 1 วันที่สิ้นงวด 30/10/2566"));

  // Clears the message of the previous edit. Otherwise that text would still be there after the
  // refusal, and an empty line could not prove that nothing was announced.
  ui::tellStatus(s, QString());
  prompter.script(Answer::Ok);
  edit(2, QStringLiteral("11"));
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(stored("10", "fiscal_pm"), QStringLiteral("10"));
  EXPECT_EQ(ui::statusText(s), QString()) << "a refused month stored nothing";
}

TEST_F(FiscalScreenTest, StaffCannotEditTheGrid) {
  // No role is set here, so the session's starting role is the one tested, and it must not have
  // administrator rights.
  codes::FiscalPeriodScreen s(*context);
  QAbstractItemModel* model = s.grid()->model();
  EXPECT_FALSE(model->flags(model->index(0, 6)) & Qt::ItemIsEditable);
  // The missing editable flag only keeps a view from opening an editor. Calling setData directly
  // shows that the model refuses the change by itself.
  EXPECT_FALSE(model->setData(model->index(0, 6), QStringLiteral("ต.ค."), Qt::EditRole));
  EXPECT_EQ(stored("10", "fiscal_mt"), QStringLiteral("ตุลาคม"));
}

TEST(CodeScreenLayoutTest, EveryPrintAndDesignerLayoutShipsAndReads) {
  const QString folder = QStringLiteral(LOAN_REPORT_FOLDER);
  for (const codes::CodeScreenConfig& c : codes::codeScreens())
    for (const QString& layout : {c.layout, c.designLayout}) {
      // The lookup wants the parent folder and the folder's name separately, so path() strips the
      // last part: a folder a/report_loan gives a. The build's folder must therefore itself be
      // called report_loan.
      const QString file = platform::reportLayoutFile(QFileInfo(folder).path(), QStringLiteral("report_loan"), layout);
      // A layout that is missing or unreadable is reported with its file name and the loop goes
      // on, so one run lists every bad layout.
      EXPECT_NO_THROW((void)platform::loadReportLayout(file)) << file.toStdString();
    }
}
