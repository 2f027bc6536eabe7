#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "common/messages.h"
#include "bank/table_programs.h"
#include "platform/tablefile/table_file.h"
#include "data/table.h"
#include "shell_fixture.h"
#include "ui/record/record_screen.h"
#include "ui/status_line.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace shelltest;
using common::Answer;

namespace {

// Declines every message and keeps it: No to a question, Cancel or OK to the rest.
class DecliningPrompter : public common::Prompter {
public:
  Answer ask(const common::Message& message) override {
    asked << message;
    switch (message.buttons) {
    case common::Buttons::Ok: return Answer::Ok;
    case common::Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
    }
  }
  QList<common::Message> asked;
};

// "ลบ" (remove) or "ล้าง" (clear) as a word of its own, not the end of
// "ข้อมูล" before "บันทึก".
bool speaksOfRemoval(const QString& text) {
  static const QRegularExpression removal(QStringLiteral("(^|\\s|การ|ต้องการ)(ลบ|ล้าง)"));
  return removal.match(text).hasMatch();
}

bool isRemovalQuestion(const common::Message& m) { return m.buttons != common::Buttons::Ok && speaksOfRemoval(m.text); }

// The other questions whose Yes loses or overwrites something: the typed
// record that Cancel drops, an exported file written over, rows added to
// tables that hold some already.
const QStringList LosingQuestions{common::messages::CancelEntry, QStringLiteral("เขียนทับ"),
                                  QStringLiteral("มีข้อมูลอยู่แล้ว ต้องการเพิ่มข้อมูลซ้ำ"),
                                  QStringLiteral("ต้องการเพิ่มข้อมูล projects, projitms และ loan_cus")};

std::optional<QString> losingQuestion(const common::Message& m) {
  if (m.buttons != common::Buttons::Ok)
    for (const QString& q : LosingQuestions)
      if (m.text.contains(q))
        return q;
  return std::nullopt;
}

// The shown, enabled buttons of `screen` whose caption, without its
// accelerator mark, passes `pick`.
QList<QAbstractButton*> buttonsWhere(QWidget* screen, const std::function<bool(const QString&)>& pick) {
  QList<QAbstractButton*> found;
  for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(screen) && b->isEnabled() && pick(b->text().remove(QLatin1Char('&')).trimmed()))
      found << b;
  return found;
}

} // namespace

// Every deletion and every emptying of the program, from every screen's
// delete buttons and every program of the menus, and every replacement,
// addition or pack a menu program makes, asks first with No as the button
// Enter presses; answered No, no table of the office loses a row.
TEST_F(MainWindowTest, EveryQuestionBeforeADeletionDefaultsToNo) {
  storeOffice(session);
  for (const data::TableSchema& t : data::allTables()) {
    try {
      data::Record r(t);
      // The office's own rows, as screens filter by the office code.
      for (const char* office : {"pv_code", "gcode"})
        if (t.field(QLatin1String(office)))
          r.setValue(QLatin1String(office), QStringLiteral("5501"));
      data::Table(*db, t).insert(r);
    } catch (const std::exception&) {
      // A table this office cannot hold an empty row in is left empty.
    }
  }
  const QList<common::Removal> before = data::rowCounts(*db, [] {
    QStringList names;
    for (const data::TableSchema& t : data::allTables())
      names << t.name;
    return names;
  }());

  // Copies of the loan tables in backup/loan, as the restore from that folder reads them.
  const QDir copies(QDir(installation.root()).filePath(QStringLiteral("backup/loan")));
  QDir().mkpath(copies.path());
  for (const QString& t : bank::programTables(bank::TableProgram::RestoreLoans))
    platform::tablefile::write(copies.filePath(t + QStringLiteral(".dbf")), data::tableSchema(t),
                               data::Table(*db, t).select());

  DecliningPrompter declining;
  const app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window(registry, {*db, session, declining, &printer, &rows, &files, installation.root()});
  // A screen that waits in its own window is sent away.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      dialog->reject();
  });
  closer.start(50);
  window.show();

  QStringList unasked;
  QStringList clicked;
  QStringList programsAsking;
  for (const app::ScreenEntry& e : registry.entries()) {
    if (e.name == QLatin1String("exit") || e.name == QLatin1String("frm_about"))
      continue;
    SCOPED_TRACE(e.name.toStdString());
    // The restore of a backup is given an archive, so that it asks.
    if (e.name == QLatin1String("restore_backup"))
      files.script(QDir(installation.root()).filePath(QStringLiteral("BAK1227.zip")));
    const qsizetype askedBefore = declining.asked.size();
    QWidget* screen = window.openScreen(e.name);
    if (e.runsWithoutWindow) {
      // Every question of a program run from the menu comes before it changes
      // stored rows: No by default, naming what changes with its rows.
      bool asked = false;
      for (qsizetype i = askedBefore; i < declining.asked.size(); ++i) {
        const common::Message& m = declining.asked[i];
        if (m.buttons == common::Buttons::Ok)
          continue;
        asked = true;
        EXPECT_EQ(m.defaultAnswer, std::optional<Answer>(Answer::No)) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("รายการ"))) << "names what changes and how many: " << m.text.toStdString();
      }
      if (asked)
        programsAsking << e.name;
      else if (e.name.startsWith(QLatin1String("dele_")))
        unasked << e.name;
    }
    if (auto* record = qobject_cast<ui::RecordScreen*>(screen); record && record->table().size() > 0) {
      record->pickRow(0);
      QCoreApplication::processEvents();
    }
    if (screen) {
      for (QPushButton* b : screen->findChildren<QPushButton*>())
        if (speaksOfRemoval(b->text()) && b->isVisibleTo(screen) && b->isEnabled()) {
          clicked << e.name + QLatin1Char('.') + b->objectName();
          b->click();
          QCoreApplication::processEvents();
        }
      const auto press = [&](QAbstractButton* b) {
        if (!b->isVisibleTo(screen) || !b->isEnabled())
          return;
        clicked << e.name + QLatin1Char('.') + b->objectName();
        b->click();
        QCoreApplication::processEvents();
      };
      // Each export twice, so that the second finds the file the first wrote;
      // each upload and transfer into the tables, which hold rows already.
      for (QAbstractButton* b : buttonsWhere(screen, [](const QString& c) { return c.contains(QLatin1String("xls"), Qt::CaseInsensitive); }))
        for (int twice = 0; twice < 2; ++twice)
          press(b);
      for (QAbstractButton* b : buttonsWhere(screen, [](const QString& c) {
             return c.startsWith(QLatin1String("upload")) || c.startsWith(QStringLiteral("โอนข้อมูล"));
           }))
        press(b);
      // A record begun, a box typed into, then Cancel.
      if (auto* add = screen->findChild<QPushButton*>(QStringLiteral("cmdAddnew")))
        press(add);
      for (QLineEdit* box : screen->findChildren<QLineEdit*>())
        if (box->isVisibleTo(screen) && box->isEnabled() && !box->isReadOnly() && box->focusPolicy() != Qt::NoFocus &&
            !qobject_cast<QComboBox*>(box->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(box->parentWidget())) {
          box->setFocus(Qt::MouseFocusReason);
          QTest::keyClicks(box, QStringLiteral("1"));
          QCoreApplication::processEvents();
          break;
        }
      for (QAbstractButton* b : buttonsWhere(screen, [](const QString& c) { return c == QStringLiteral("ยกเลิก"); }))
        press(b);
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &window && w->isVisible())
        w->close();
    for (QMdiSubWindow* frame : window.mdiArea()->subWindowList())
      frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_TRUE(unasked.isEmpty()) << "emptied without a question: " << unasked.join(QStringLiteral(", ")).toStdString();
  for (const char* replacing : {"restore_backup", "appe_loan", "pack_reindex"})
    EXPECT_TRUE(programsAsking.contains(QLatin1String(replacing))) << replacing << " asked nothing";
  EXPECT_FALSE(clicked.isEmpty());

  QStringList questions;
  for (const common::Message& m : declining.asked)
    if (isRemovalQuestion(m)) {
      questions << m.text.section(QLatin1Char('\n'), 0, 0);
      EXPECT_EQ(m.defaultAnswer, std::optional<Answer>(Answer::No)) << m.text.toStdString();
      EXPECT_TRUE(m.text.contains(QStringLiteral("รายการ"))) << "names what goes and how many: " << m.text.toStdString();
    }
  EXPECT_GE(questions.size(), 10) << questions.join(QStringLiteral(" | ")).toStdString() << "\nclicked "
                                 << clicked.join(QStringLiteral(", ")).toStdString();
  QSet<QString> losing;
  for (const common::Message& m : declining.asked)
    if (const auto q = losingQuestion(m)) {
      losing << *q;
      EXPECT_EQ(m.defaultAnswer, std::optional<Answer>(Answer::No)) << m.text.toStdString();
    }
  for (const QString& q : LosingQuestions)
    EXPECT_TRUE(losing.contains(q)) << "never asked: " << q.toStdString() << "\nclicked "
                                    << clicked.join(QStringLiteral(", ")).toStdString();

  const QList<common::Removal> after = data::rowCounts(*db, [&] {
    QStringList names;
    for (const common::Removal& r : before)
      names << r.what;
    return names;
  }());
  for (int i = 0; i < before.size(); ++i)
    EXPECT_GE(after[i].rows, before[i].rows) << before[i].what.toStdString() << " lost rows while every answer was No";
}

// Every program run from the menu, let go on (Yes to every question), ends
// by saying what it did: a line on the status line or a message of its own,
// with the rows it counted.
TEST_F(MainWindowTest, EveryMenuProgramSaysWhatItDid) {
  storeOffice(session);
  data::Record contract(data::tableSchema(QStringLiteral("loan_rec")));
  contract.setValue(QStringLiteral("mindex"), QStringLiteral("5501P001000001/2567"));
  (void)data::Table(*db, QStringLiteral("loan_rec")).insert(contract);
  const QDir copies(QDir(installation.root()).filePath(QStringLiteral("backup/loan")));
  QDir().mkpath(copies.path());
  for (const QString& t : bank::programTables(bank::TableProgram::RestoreLoans))
    platform::tablefile::write(copies.filePath(t + QStringLiteral(".dbf")), data::tableSchema(t),
                               data::Table(*db, t).select());

  // Yes to every question, OK to every message, each one kept.
  class AgreeingPrompter : public common::Prompter {
  public:
    Answer ask(const common::Message& message) override {
      asked << message;
      return message.buttons == common::Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    QList<common::Message> asked;
  } agreeing;
  const app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window(registry, {*db, session, agreeing, &printer, &rows, &files, installation.root()});
  window.show();
  QStringList silent;
  for (const app::ScreenEntry& e : registry.entries()) {
    if (!e.runsWithoutWindow || e.name == QLatin1String("exit"))
      continue;
    SCOPED_TRACE(e.name.toStdString());
    if (e.name == QLatin1String("restore_backup"))
      files.script(std::nullopt);
    ui::tellStatus(&window, {});
    const qsizetype before = agreeing.asked.size();
    (void)window.openScreen(e.name);
    QStringList said{ui::statusText(&window)};
    bool failed = false;
    for (qsizetype i = before; i < agreeing.asked.size(); ++i)
      if (agreeing.asked[i].buttons == common::Buttons::Ok) {
        said << agreeing.asked[i].text;
        // A program whose files this office lacks says so, naming the file or folder.
        failed = failed || agreeing.asked[i].text.startsWith(QStringLiteral("ไม่พบ"));
      }
    static const QRegularExpression counted(QStringLiteral("[0-9]+ (รายการ|ตาราง|สัญญา|ใบ)"));
    const bool cancelled = e.name == QLatin1String("restore_backup");
    if (!cancelled && !failed && !said.join(QLatin1Char(' ')).contains(counted))
      silent << e.name + QStringLiteral(": ") + said.join(QStringLiteral(" | "));
  }
  EXPECT_TRUE(silent.isEmpty()) << silent.join(QStringLiteral("\n")).toStdString();
}
