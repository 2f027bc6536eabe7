// A clerk who clicks boxes where they see them: on a window of 1366 × 768,
// the clerk looks at the form, clicks each box of a sequence at the place
// it was seen, types into it, and clicks the next. A form that moves by
// itself between the look and the next click (a box left, a list shown or
// hidden, the cursor moved by the screen) sends the typing into another
// box. Each box is read back at the end.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "data/schema.h"
#include "data/table.h"
#include "clicks_office.h"
#include "support/clerk.h"
#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/record/record_screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QHeaderView>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace shelltest;
using common::Decimal;

namespace {

// The scrolling form a control sits in, or null.
QScrollArea* formOf(QWidget* box) {
  for (QWidget* p = box->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(box))
      return area;
  return nullptr;
}

// Whether the whole of a control can be seen: no scrolling form or window cuts it.
bool inSight(QWidget* box) {
  if (!box->isVisible())
    return false;
  QRect r = box->rect();
  for (const QWidget* p = box; p->parentWidget(); p = p->parentWidget()) {
    r.translate(p->pos());
    if (!p->parentWidget()->rect().contains(r))
      return false;
    if (p->parentWidget()->isWindow())
      break;
  }
  return true;
}

// What a clerk types into a box and what the box then holds.
struct Typing {
  QString keys;
  std::function<bool(QWidget*)> holds;
};

Typing typingFor(QWidget* box, int n) {
  if (qobject_cast<ui::DateEdit*>(box)) {
    const QDate day(2025, 2, 1 + n % 27);
    return {QStringLiteral("%1/2/2568").arg(day.day()), [day](QWidget* w) {
              return static_cast<ui::DateEdit*>(w)->date() == day;
            }};
  }
  if (qobject_cast<ui::AmountEdit*>(box)) {
    const QString digits = QString::number(100 + n);
    return {digits, [digits](QWidget* w) {
              return static_cast<ui::AmountEdit*>(w)->text().remove(QLatin1Char(',')).startsWith(digits);
            }};
  }
  if (qobject_cast<QPlainTextEdit*>(box)) {
    const QString text = QStringLiteral("หมายเหตุ%1").arg(n);
    return {text, [text](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText() == text; }};
  }
  auto* line = qobject_cast<QLineEdit*>(box);
  const int room = line && line->maxLength() > 0 ? std::min(line->maxLength(), 4) : 4;
  const QString text = QString::number(1000 + n).right(room);
  return {text, [text](QWidget* w) { return qobject_cast<QLineEdit*>(w)->text().trimmed() == text; }};
}

// Clicks the window where the clerk saw a point (in window coordinates):
// whatever lies there now takes the click.
void clickWindowAt(QWidget* window, const QPoint& at) {
  QWidget* under = window->childAt(at);
  if (!under)
    under = window;
  QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, at));
}

// Where the clerk sees a box: a point inside its face, in window coordinates.
QPoint seenAt(QWidget* box) {
  QWidget* face = box;
  if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
    face = plain->viewport();
  return face->mapTo(box->window(), QPoint(std::min(8, face->width() / 2), face->height() / 2));
}

// The lists the screen shows.
QSet<QWidget*> shownLists(QWidget* screen) {
  QSet<QWidget*> shown;
  for (QAbstractItemView* list : screen->findChildren<QAbstractItemView*>())
    if (list->isVisible() && !list->objectName().isEmpty())
      shown << list;
  return shown;
}

// A sequence of boxes clicked in turn where the clerk saw them, each typed
// into ("txtRentno=00001/2567" types that text, other boxes a value of their
// kind). The clerk looks at the form before the first click, again when a
// list opens or closes, and scrolls (as with the wheel) to a box not in
// sight; between looks every box the clerk saw stays where it was seen.
// Returns what went wrong.
QStringList clickInTurn(QWidget* screen, const QStringList& sequence, int& n) {
  QStringList faults;
  QWidget* window = screen->window();
  QHash<QWidget*, QPoint> seen;
  QSet<QWidget*> lists;
  const auto look = [&] {
    seen.clear();
    for (const QString& entry : sequence)
      if (auto* box = screen->findChild<QWidget*>(entry.section(QLatin1Char('='), 0, 0).remove(QLatin1Char('~')));
          box && inSight(box))
        seen.insert(box, seenAt(box));
    lists = shownLists(screen);
  };
  look();
  QList<QPair<QWidget*, Typing>> typed;
  QString after = QStringLiteral("the look");
  for (const QString& entry : sequence) {
    const QString name = entry.section(QLatin1Char('='), 0, 0).remove(QLatin1Char('~'));
    auto* box = screen->findChild<QWidget*>(name);
    if (!box) {
      faults << name + QStringLiteral(": no such box");
      return faults;
    }
    // What the clerk saw and still sees has not moved.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
      if (inSight(it.key()) && seenAt(it.key()) != it.value())
        faults << QStringLiteral("%1 moved from %2,%3 to %4,%5 after %6")
                      .arg(it.key()->objectName()).arg(it.value().x()).arg(it.value().y())
                      .arg(seenAt(it.key()).x()).arg(seenAt(it.key()).y()).arg(after);
    if (shownLists(screen) != lists)
      look();
    if (!seen.contains(box)) {
      if (QScrollArea* form = formOf(box)) {
        QScrollBar* bar = form->verticalScrollBar();
        bar->setValue(bar->value() + box->mapTo(form->viewport(), QPoint()).y() - form->viewport()->height() / 3);
        settle();
      }
      look();
      if (!seen.contains(box)) {
        QScrollArea* form = formOf(box);
        faults << name + QStringLiteral(" cannot be brought into sight at %1 in a view of %2 scrolled to %3 of %4")
                             .arg(box->mapTo(form->viewport(), QPoint()).y()).arg(form->viewport()->height())
                             .arg(form->verticalScrollBar()->value()).arg(form->verticalScrollBar()->maximum());
        return faults;
      }
    }
    clickWindowAt(window, seen.value(box));
    settle();
    after = name;
    if (focusedName() != name) {
      faults << QStringLiteral("the click aimed at %1 put the cursor in %2").arg(name, focusedName());
      look();
      continue;
    }
    // "~box": the clerk only passes through it, taking what it proposes.
    if (entry.startsWith(QLatin1Char('~')))
      continue;
    Typing t = typingFor(box, ++n);
    if (entry.contains(QLatin1Char('='))) {
      const QString text = entry.section(QLatin1Char('='), 1);
      if (qobject_cast<ui::DateEdit*>(box))
        t = {text, [day = ui::DateEdit::parse(text)](QWidget* w) { return static_cast<ui::DateEdit*>(w)->date() == day; }};
      else if (qobject_cast<ui::AmountEdit*>(box))
        t = {text, [text](QWidget* w) { return qobject_cast<QLineEdit*>(w)->text().remove(QLatin1Char(',')).startsWith(text); }};
      else // a masked box shows its separators between the typed digits
        t = {text, [text](QWidget* w) {
               const QLineEdit* line = qobject_cast<QLineEdit*>(w);
               return (line->inputMask().isEmpty() ? line->text().trimmed() : line->text().remove(QLatin1Char('-'))) == text;
             }};
    }
    clerk::keys(QApplication::focusWidget(), t.keys);
    settle();
    typed << qMakePair(box, t);
  }
  for (const auto& [box, t] : typed)
    if (!t.holds(box))
      faults << box->objectName() + QStringLiteral(" does not hold the typed \"") + t.keys + QLatin1Char('"');
  return faults;
}

// A screen, how the clerk starts an entry on it, and the boxes clicked in turn.
struct ClickCase {
  const char* screen;
  std::function<void(QWidget*)> start;
  QStringList boxes;
};

// The clerk at the main window, maximised on the screen.
void sitAtMaximised(app::MainWindow& window) {
  window.showMaximized();
  clerk::sitAt(&window);
}

void closeScreen(QWidget* screen) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
    frame->close();
  settle();
}

void clickButton(QWidget* screen, const char* name) {
  auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << name;
  clerk::click(b);
  settle();
}

class FormClicksTest : public ClicksOfficeTest {
protected:
  // Opens each registered screen that shows in the main window's area in
  // turn, hands it to `visit` and closes it again; a dialog that opens on
  // the way is closed.
  void walkScreens(app::MainWindow& window, const std::function<void(const app::ScreenEntry&, QWidget*)>& visit) {
    const DialogCloser closer;
    for (const app::ScreenEntry& e : registry.entries()) {
      if (e.name == QLatin1String("exit") || e.runsWithoutWindow)
        continue;
      SCOPED_TRACE(e.name.toStdString());
      QWidget* screen = window.openScreen(e.name);
      settle();
      if (!screen || screen->isWindow()) {
        if (screen)
          screen->close();
        settle();
        continue;
      }
      visit(e, screen);
      if (QWidget* left = window.openedScreen(e.name); left && left->isVisible())
        closeScreen(left);
      settle();
    }
  }

  const app::ScreenRegistry registry = app::programScreens();
};

// On each screen the tester worked, the clerk clicks a sequence of boxes
// where the form showed them and types into each: the cursor goes where
// the clerk clicked, no box in sight moves (neither when a box is left nor
// when one is entered, a list opened or closed), and each box holds what
// was typed into it.
TEST_F(FormClicksTest, TypingLandsInTheBoxClickedWhereTheFormShowedIt) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  sitAtMaximised(window);
  const QString contract = QStringLiteral("txtRentno=00001/2567");
  const QList<ClickCase> cases{
      {"f_loan_cnd_ad", {}, {contract, "edtRemarks", "txtCmdno", "txtCmddate", "txtStartdate", "txtEnddate", "txtRate1"}},
      {"f_loan_rec_ad", {}, {"txtMdate", "txtPlan", "txtRentdate", "txtTrnf_date", "txtLoandate", "txtPrinciple", "txtRate"}},
      {"f_loan_req_j", [](QWidget* s) { clerk::pickFirstRow(clerk::firstFilledList(s)); }, {"txtLstu", "txtPlan"}},
      {"f_loan_rcp_ad", {}, {"txtmdate", "txtProjname", contract, "txtRentdate"}},
      {"f_loan_cns2", [](QWidget* s) { clickButton(s, "cmdadd"); }, {"txtMdate", "txtref_id", contract, "edtRemarks", "txtTps"}},
      {"rep_loan_detail", {}, {contract, "txtPrinciple", "txtRate", "edtRemarks", "txtmdate", "txtDate_start", "txtDate_stop"}},
  };
  int n = 0;
  QStringList faults;
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.screen);
    QWidget* screen = window.openScreen(QString::fromLatin1(c.screen));
    ASSERT_TRUE(screen);
    // A clerk takes a moment before the first click.
    QTest::qWait(600);
    if (c.start)
      c.start(screen);
    settle();
    for (const QString& fault : clickInTurn(screen, c.boxes, n))
      faults << QString::fromLatin1(c.screen) + QStringLiteral(": ") + fault;
    // LOAN_SCREENSHOTS names a folder that receives a picture of each screen as the clerk left it.
    if (const QString pictures = qEnvironmentVariable("LOAN_SCREENSHOTS"); !pictures.isEmpty())
      window.grab().save(QDir(pictures).filePath(QString::fromLatin1(c.screen) + QStringLiteral("-typed.png")));
    closeScreen(screen);
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\nmessages: "
                                << reading.m_texts.join(QStringLiteral(" | ")).toStdString();
}

// The contract entry: the project picked from its list leaves the cursor in
// the project's picker, not in the record date at the top; each เพิ่ม of an
// instalment takes the cursor to the instalment's first box, and the next
// due date typed where the clerk sees its box lands there; the เพิ่ม that
// completes the principal takes it to the save.
TEST_F(FormClicksTest, ContractEntryKeepsTheCursorWhereTheClerkWorks) {
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  sitAtMaximised(window);
  QWidget* screen = window.openScreen(QStringLiteral("f_loan_rec_ad"));
  ASSERT_TRUE(screen);
  QTest::qWait(600);
  int n = 0;
  const auto clickAndType = [&](const QStringList& boxes) {
    const QStringList faults = clickInTurn(screen, boxes, n);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  };
  auto* project = child<QComboBox>(*screen, QStringLiteral("cboprojcode"));
  clerk::clickInto(project);
  settle();
  auto* projects = child<QTableWidget>(*screen, QStringLiteral("lstProj"));
  ASSERT_TRUE(projects->isVisible());
  ASSERT_EQ(projects->rowCount(), 1);
  clerk::clickRow(projects, 0, 1);
  settle();
  EXPECT_EQ(focusedName(), QStringLiteral("cboprojcode")) << "after the project pick";
  EXPECT_EQ(child<QLineEdit>(*screen, QStringLiteral("txtProjcode"))->text(), QStringLiteral("P0001"));

  clickAndType({"~txtRentno", "txtRentdate=1/1/2568", "txtLoandate=1/1/2568", "txtPrinciple=10000"});
  clickAndType({"~txtItem"});
  for (const auto& [due, amount] : {std::pair{"1/3/2568", "4000"}, {"1/3/2569", "4000"}, {"1/3/2570", "2000"}}) {
    SCOPED_TRACE(due);
    clickAndType({QStringLiteral("txtDuedate=") + QString::fromLatin1(due), QStringLiteral("txtPayrec=") + QString::fromLatin1(amount)});
    clerk::tab(screen->window());
    settle();
    auto* add = child<QPushButton>(*screen, QStringLiteral("cmdAddgrid"));
    ASSERT_TRUE(add->isEnabled()) << reading.m_texts.join(QStringLiteral(" | ")).toStdString();
    clerk::click(add);
    settle();
    // The row that completes the principal closes the instalment boxes: the save is next.
    EXPECT_EQ(focusedName(), QString::fromLatin1(std::string_view(due) == "1/3/2570" ? "cmdadd" : "txtItem"))
        << "after เพิ่ม: " << reading.m_texts.join(QStringLiteral(" | ")).toStdString();
  }
  EXPECT_TRUE(child<QPushButton>(*screen, QStringLiteral("cmdadd"))->isEnabled());
  auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
  frame->close();
  settle();
}

// What the clerk presses or picks next can be seen once the boxes before it
// are typed: the request intake's confirm and the deferment petition's save
// after the applicant's and the petition's boxes (their lists opened on the
// way), and the receipt issue's contract list as soon as its box is entered.
TEST_F(FormClicksTest, WhatTheClerkPressesOrPicksNextIsInSight) {
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  sitAtMaximised(window);
  const struct {
    const char* screen;
    const char* start;
    QStringList boxes;
    const char* next;
  } cases[] = {
      {"f_loan_req_jo", "cmdAddnew", {"~txtRid", "~txtmdate", "~txtRef_id", "txtFarmer=" + MemberId, "txtF_nation", "txtRef_name1"}, "cmdadd"},
      {"f_loan_cns2", "cmdadd", {"txtMdate", "~txtref_id", "txtRentno=00001/2567", "edtRemarks", "txtTps"}, "cmdsaveadd"},
      {"f_loan_rcp_ad", nullptr, {"~txtRentno"}, "lstLoan_rec"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    QWidget* screen = window.openScreen(QString::fromLatin1(c.screen));
    ASSERT_TRUE(screen);
    QTest::qWait(600);
    if (c.start)
      clickButton(screen, c.start);
    const QStringList faults = clickInTurn(screen, c.boxes, n);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    auto* next = screen->findChild<QWidget*>(QString::fromLatin1(c.next));
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->isVisible() && inSight(next)) << c.next << " at " << next->mapTo(screen->window(), QPoint()).y()
                                                    << " of a window " << screen->window()->height() << " high";
    closeScreen(screen);
  }
}


// The lists of the band the screen shows.
QList<QAbstractItemView*> bandLists(QWidget* screen) {
  QList<QAbstractItemView*> lists;
  for (QAbstractItemView* list : screen->findChildren<QAbstractItemView*>())
    if (list->isVisible() && list->parentWidget() && list->parentWidget()->objectName() == QLatin1String("pickLists"))
      lists << list;
  return lists;
}

// Every box of the form the clerk can use: each is scrolled into sight as
// the clerk scrolls, and a click where it is seen lands on the box, not on
// the band of lists or anything else. Returns the boxes that cannot.
QStringList unreachableBoxes(QWidget* screen) {
  QStringList faults;
  QWidget* window = screen->window();
  for (QScrollArea* form : screen->findChildren<QScrollArea*>()) {
    if (!form->isVisible() || !form->widget())
      continue;
    QScrollBar* bar = form->verticalScrollBar();
    const int was = bar->value();
    for (QWidget* box : form->widget()->findChildren<QWidget*>()) {
      const bool isBox = qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) ||
                         qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QAbstractButton*>(box);
      if (!isBox || !box->isVisible() || !box->isEnabled() || box->objectName().isEmpty() ||
          qobject_cast<QComboBox*>(box->parentWidget()) || qobject_cast<QAbstractItemView*>(box->parentWidget()))
        continue;
      if (!inSight(box)) {
        bar->setValue(bar->value() + box->mapTo(form->viewport(), QPoint()).y() - form->viewport()->height() / 3);
        settle();
      }
      QWidget* under = window->childAt(seenAt(box));
      if (!inSight(box))
        faults << box->objectName() + QStringLiteral(" cannot be brought into sight: at %1 in a view of %2 scrolled to %3 of %4")
                                          .arg(box->mapTo(form->viewport(), QPoint()).y()).arg(form->viewport()->height())
                                          .arg(bar->value()).arg(bar->maximum());
      else if (under != box && !box->isAncestorOf(under))
        faults << box->objectName() + QStringLiteral(": a click where it is seen lands on ") +
                      (under ? under->objectName() + QLatin1Char(' ') + QString::fromLatin1(under->metaObject()->className())
                             : QStringLiteral("nothing"));
    }
    bar->setValue(was);
    settle();
  }
  return faults;
}

// On each screen whose pick lists open in the band over the form's edge,
// the clerk opens each list and picks from it: while the list is shown and
// after each pick, every box of the form can still be brought into sight
// and clicked, the band takes no more height than its rows need, and the
// wheel over the band scrolls the list or, when the list has nothing to
// scroll, the form.
TEST_F(FormClicksTest, EveryBoxCanBeReachedWithThePickListsShown) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  sitAtMaximised(window);
  // A screen, how the clerk starts an entry on it, and the boxes entered in
  // turn ("box=text" types the text); a list shown after a box picks its first row.
  const struct {
    const char* screen;
    const char* start;
    QStringList boxes;
  } cases[] = {
      {"f_loan_rec_ad", nullptr, {"cboprojcode", "txtFarmer=" + MemberId.left(6), "txtRentno"}},
      {"f_loan_cnd_ad", nullptr, {"txtRentno=0000"}},
      {"f_loan_cnd_ad1", nullptr, {"txtRentno=0000"}},
      {"f_loan_rcp_ad", nullptr, {"txtRentno"}},
      {"f_loan_req_jo", "cmdAddnew", {"txtFarmer=" + MemberId.left(6)}},
      {"f_loan_cns2", "cmdadd", {"txtRentno"}},
      {"rep_loan_detail", nullptr, {"txtRentno"}},
  };
  QStringList faults;
  int picks = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    QWidget* screen = window.openScreen(QString::fromLatin1(c.screen));
    ASSERT_TRUE(screen);
    QTest::qWait(600);
    if (c.start)
      clickButton(screen, c.start);
    const auto note = [&](const QString& when, const QStringList& found) {
      for (const QString& fault : found)
        faults << QString::fromLatin1(c.screen) + QStringLiteral(", ") + when + QStringLiteral(": ") + fault;
    };
    for (const QString& entry : c.boxes) {
      const QString name = entry.section(QLatin1Char('='), 0, 0);
      auto* box = screen->findChild<QWidget*>(name);
      ASSERT_TRUE(box) << name.toStdString();
      if (!inSight(box)) {
        QScrollArea* form = formOf(box);
        form->ensureWidgetVisible(box);
        settle();
      }
      clerk::clickInto(box);
      settle();
      if (entry.contains(QLatin1Char('='))) {
        clerk::keys(QApplication::focusWidget(), entry.section(QLatin1Char('='), 1));
        settle();
      }
      const QList<QAbstractItemView*> shown = bandLists(screen);
      if (shown.isEmpty()) {
        faults << QString::fromLatin1(c.screen) + QStringLiteral(": no list shown in the band after ") + name;
        continue;
      }
      // A list shows its rows and no more than a row of empty room below them.
      for (QAbstractItemView* list : shown)
        if (auto* table = qobject_cast<QTableView*>(list)) {
          const int room = table->viewport()->height() - table->verticalHeader()->length();
          if (room > table->verticalHeader()->defaultSectionSize() + table->horizontalScrollBar()->sizeHint().height())
            faults << QString::fromLatin1(c.screen) + QStringLiteral(": %1 keeps %2 empty pixels under its %3 rows")
                                                          .arg(list->objectName()).arg(room).arg(table->model()->rowCount());
        }
      note(name + QStringLiteral(" entered with ") + shown.first()->objectName() + QStringLiteral(" shown"),
           unreachableBoxes(screen));
      // The wheel over a list with nothing to scroll scrolls the form.
      QAbstractItemView* list = shown.first();
      QScrollArea* form = formOf(box);
      if (list->verticalScrollBar()->maximum() == 0 && form && form->verticalScrollBar()->maximum() > 0) {
        QScrollBar* bar = form->verticalScrollBar();
        bar->setValue(0);
        settle();
        const QPoint at = list->viewport()->rect().center();
        QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A drop-down the clerk's click opened is closed first: it takes the wheel.
        if (QWidget* popup = QApplication::activePopupWidget())
          popup->close();
        QApplication::sendEvent(list->viewport(), &wheel);
        settle();
        if (bar->value() == 0)
          faults << QString::fromLatin1(c.screen) + QStringLiteral(": the wheel over ") + list->objectName() +
                        QStringLiteral(" scrolls nothing");
      }
      QAbstractItemView* filled = nullptr;
      for (QAbstractItemView* l : shown)
        if (!filled && l->model()->rowCount() > 0)
          filled = l;
      if (!filled)
        continue;
      const QString picked = filled->objectName();
      clerk::clickRow(filled, 0, 1);
      settle();
      ++picks;
      note(QStringLiteral("after the pick in ") + picked, unreachableBoxes(screen));
    }
    if (const QString pictures = qEnvironmentVariable("LOAN_SCREENSHOTS"); !pictures.isEmpty())
      window.grab().save(QDir(pictures).filePath(QString::fromLatin1(c.screen) + QStringLiteral("-band.png")));
    closeScreen(screen);
  }
  EXPECT_GE(picks, 6);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString() << "\nmessages: "
                                << reading.m_texts.join(QStringLiteral(" | ")).toStdString();
}


// Where each box of the screen's scrolling forms that the clerk can see
// stands in the window.
QHash<QWidget*, QPoint> boxesInSight(QWidget* screen) {
  QHash<QWidget*, QPoint> places;
  for (QScrollArea* form : screen->findChildren<QScrollArea*>()) {
    if (!form->isVisible() || !form->widget())
      continue;
    for (QWidget* box : form->widget()->findChildren<QWidget*>())
      if ((qobject_cast<QLineEdit*>(box) || qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractButton*>(box)) &&
          !box->objectName().isEmpty() && !qobject_cast<QComboBox*>(box->parentWidget()) && inSight(box))
        places.insert(box, box->mapTo(screen->window(), QPoint()));
  }
  return places;
}

// Every screen of the program, walked with Tab as a clerk does: a list
// that opens as the cursor enters a box (in the form or in the band over
// its edge) moves no box the clerk sees, unless the box entered had to be
// brought into sight.
TEST_F(FormClicksTest, OpeningAListMovesNoBoxOnAnyScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  sitAtMaximised(window);
  QStringList faults;
  int opened = 0;
  walkScreens(window, [&](const app::ScreenEntry& e, QWidget* screen) {
    QTest::qWait(600);
    QWidget* first = clerk::enterFirst(screen);
    settle();
    for (int step = 0; first && step < 80; ++step) {
      QWidget* at = QApplication::focusWidget();
      if (!at || !screen->isVisible() || !screen->isAncestorOf(at) || (step > 0 && at == first))
        break;
      const QHash<QWidget*, QPoint> before = boxesInSight(screen);
      const QSet<QWidget*> listsBefore = shownLists(screen);
      QTest::keyClick(at, Qt::Key_Tab);
      settle();
      if (!screen->isVisible())
        break;
      QWidget* now = QApplication::focusWidget();
      const QSet<QWidget*> listsNow = shownLists(screen);
      QStringList newLists;
      for (QWidget* list : listsNow)
        if (!listsBefore.contains(list))
          newLists << list->objectName();
      if (newLists.isEmpty())
        continue;
      ++opened;
      // The box entered was in sight already: nothing had to scroll.
      QWidget* entered = now;
      while (entered && !before.contains(entered) && screen->isAncestorOf(entered))
        entered = entered->parentWidget();
      if (now && formOf(now) && !before.contains(entered))
        continue;
      for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (inSight(it.key()) && it.key()->mapTo(screen->window(), QPoint()) != it.value()) {
          faults << QStringLiteral("%1: %2 moved by %3 pixels as %4 opened on entering %5")
                        .arg(e.name, it.key()->objectName())
                        .arg(it.key()->mapTo(screen->window(), QPoint()).y() - it.value().y())
                        .arg(newLists.join(QLatin1Char(',')), now ? now->objectName() : QStringLiteral("(none)"));
          break;
        }
    }
  });
  EXPECT_GT(opened, 20);
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The multi-line boxes of the screen that take typing now.
QList<QPlainTextEdit*> typingMemos(QWidget* screen) {
  QList<QPlainTextEdit*> memos;
  for (QPlainTextEdit* m : screen->findChildren<QPlainTextEdit*>())
    if (m->isVisible() && m->isEnabled() && !m->isReadOnly() && m->focusPolicy() != Qt::NoFocus)
      memos << m;
  return memos;
}

// Turns the innermost pages a box stands on to the page that holds it, as
// the clerk clicks that page's tab.
void turnTo(QWidget* box) {
  for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
    if (auto* pages = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(box))
          QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier, pages->tabBar()->tabRect(i).center());
      settle();
      return;
    }
}

// Starts an entry as the clerk does: the screen's Add, else the first row
// of its list picked and, where the screen has one, its Edit ("แก้ไข…", "ป้อน…").
void startEntry(QWidget* screen) {
  auto* add = screen->findChild<QPushButton*>(QStringLiteral("cmdAddnew"));
  QAbstractButton* start = add && add->isVisible() && add->isEnabled() ? add : clerk::buttonStarting(screen, {QStringLiteral("เพิ่ม")});
  if (start) {
    clerk::click(start);
    settle();
    return;
  }
  if (QAbstractItemView* list = clerk::firstFilledList(screen)) {
    clerk::pickFirstRow(list);
    settle();
    if (QAbstractButton* edit = clerk::buttonStarting(screen, {QStringLiteral("แก้ไข"), QStringLiteral("ป้อน")})) {
      clerk::click(edit);
      settle();
    }
  }
}

// The multi-line boxes (remarks, a follow-up's description) of every
// screen, walked as a clerk does: an entry started on the screen, a click
// into each box that takes typing (on whichever page it stands), a letter
// typed, then Tab or Shift+Tab. The cursor moves on as from every other
// box, and no tab character is typed into the box.
TEST_F(FormClicksTest, TabAndShiftTabMoveOnFromEveryMultiLineBoxAndTypeNothing) {
  // A contract the transfer of an approved request left for completion, and
  // a deferment petition for the deferment request to take up.
  store("loan_rec", {{"rid", QStringLiteral("550167/00002")}, {"pv_code", QStringLiteral("5501")},
                     {"mindex", QStringLiteral("5501P000100002/2567")}, {"rentno", QStringLiteral("00002/2567")},
                     {"prentno", QStringLiteral("550100002/2567")}, {"projcode", QStringLiteral("P0001")},
                     {"projname", QStringLiteral("โครงการทดสอบ")}, {"farmer", MemberId},
                     {"principle", money("36500")}, {"dcapital", money("36500")}, {"rate", money("4")},
                     {"sex", QStringLiteral("นาย")}, {"firstname", QStringLiteral("สมชาย")},
                     {"lastname", QStringLiteral("ใจดี")}, {"finish_flag", false}});
  store("loan_cns", {{"rid", QStringLiteral("N550100001")}, {"mdate", QDate(2024, 1, 1)},
                     {"ref_id", QStringLiteral("00001/2567")}});
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  sitAtMaximised(window);
  QStringList faults, checked;
  walkScreens(window, [&](const app::ScreenEntry& e, QWidget* screen) {
    startEntry(screen);
    // The boxes in sight, then those of each page the clerk turns to.
    QList<QPlainTextEdit*> memos = typingMemos(screen);
    for (QTabWidget* pages : screen->findChildren<QTabWidget*>())
      for (int i = 0; pages->isVisible() && i < pages->count(); ++i) {
        if (!pages->isTabEnabled(i))
          continue;
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier, pages->tabBar()->tabRect(i).center());
        settle();
        for (QPlainTextEdit* memo : typingMemos(screen))
          if (!memos.contains(memo))
            memos << memo;
      }
    for (QPlainTextEdit* memo : memos) {
      const QString name = e.name + QLatin1Char('.') + memo->objectName();
      turnTo(memo);
      for (const Qt::KeyboardModifier back : {Qt::NoModifier, Qt::ShiftModifier}) {
        const QString key = back == Qt::ShiftModifier ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
        clerk::clickInto(memo);
        if (QApplication::focusWidget() != memo) {
          faults << name + QStringLiteral(": a click does not put the cursor in");
          break;
        }
        clerk::keys(memo, QStringLiteral("ก"));
        QTest::keyClick(memo, Qt::Key_Tab, back);
        settle();
        if (QApplication::focusWidget() == memo)
          faults << name + QStringLiteral(": ") + key + QStringLiteral(" leaves the cursor in the box");
        if (memo->toPlainText().contains(QLatin1Char('\t')))
          faults << name + QStringLiteral(": ") + key + QStringLiteral(" typed a tab character");
        else if (!memo->toPlainText().contains(QStringLiteral("ก")))
          faults << name + QStringLiteral(": the letter typed is not in the box");
      }
      checked << name;
    }
  });
  RecordProperty("boxes", checked.join(QLatin1Char(' ')).toStdString());
  // A box of each kind of screen that has one: every one of them is reached.
  for (const char* box : {"f_loan_rec_ad0.edtRemarks", "f_loan_rec_ad.edtRemarks", "f_loan_dus.edtRemarks",
                          "f_loan_rec_ed0.edtRemarks", "f_loan_req_j.edtRemarks", "f_loan_cns2.edtRemarks",
                          "f_loan_cns.edtRemarks", "f_loan_act_ad.edtActivity", "rep_loan_doc.edtRemarks",
                          "rep_summary_loan.edtRemarks"})
    EXPECT_TRUE(checked.contains(QString::fromLatin1(box))) << box << "; checked: " << checked.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// On the debtor statement and the document print, the clerk in the project
// box goes down into its list by keys, as in a receipt screen's contract
// box: Down takes the cursor to the list's current row, Down again to the
// next project, and Return picks it, the cursor back in the box.
TEST_F(FormClicksTest, DownInTheProjectBoxReachesItsListAndReturnPicks) {
  store("loan_rec", {{"rid", QStringLiteral("P000200001/2567")}, {"pv_code", QStringLiteral("5501")},
                     {"mindex", QStringLiteral("5501P000200001/2567")}, {"rentno", QStringLiteral("00001/2567")},
                     {"projcode", QStringLiteral("P0002")}, {"projname", QStringLiteral("โครงการเลี้ยงโค")},
                     {"finish_flag", false}});
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  sitAtMaximised(window);
  for (const char* name : {"rep_loan_detail", "rep_loan_doc"}) {
    SCOPED_TRACE(name);
    QWidget* screen = window.openScreen(QString::fromLatin1(name));
    ASSERT_TRUE(screen);
    QTest::qWait(600);
    auto* box = child<QComboBox>(*screen, QStringLiteral("cboprojcode"));
    auto* list = child<QTableWidget>(*screen, QStringLiteral("lstProj"));
    clerk::clickInto(box);
    settle();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->rowCount(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 1);
    clerk::pressReturn(&window);
    settle();
    EXPECT_EQ(child<QLineEdit>(*screen, QStringLiteral("txtProjcode"))->text(), QStringLiteral("P0002"));
    EXPECT_EQ(child<QLineEdit>(*screen, QStringLiteral("txtProjname"))->text(), QStringLiteral("โครงการเลี้ยงโค"));
    EXPECT_EQ(focusedName(), QStringLiteral("cboprojcode"));
    EXPECT_EQ(reading.m_texts, QStringList());
    closeScreen(screen);
  }
}

} // namespace
