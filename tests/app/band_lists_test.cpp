// The lists of every screen's band of pick lists, walked along the
// screen's Tab road as a clerk does: each list shows when the control its
// screen's description names takes the cursor, stays until the control
// that hides it, and is reached by keys where the description lets the
// cursor into it; each box Tab puts the cursor into comes wholly into
// sight, clear of the band.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "clicks_office.h"
#include "support/clerk.h"
#include "ui/fields/form_area.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <string_view>

using namespace shelltest;

namespace {

// The lists of the screen's bands that are shown.
QStringList bandShown(QWidget* screen) {
  QStringList shown;
  for (QWidget* band : screen->findChildren<QWidget*>(QStringLiteral("pickLists")))
    for (QAbstractItemView* list : band->findChildren<QAbstractItemView*>())
      if (list->isVisible() && !list->objectName().isEmpty())
        shown << list->objectName();
  return shown;
}

// Where the box with the cursor lies past its form's view or under the
// band over the view's edge ("" where it is wholly in sight, is taller
// than the view, or sits in no form).
QString cutFromSight() {
  QWidget* box = QApplication::focusWidget();
  ui::FormArea* form = ui::formAreaOf(box);
  if (!form || !form->widget() || !form->widget()->isAncestorOf(box))
    return {};
  const QRect seen = form->viewport()->rect();
  const QRect place(box->mapTo(form->viewport(), QPoint()), box->size());
  const auto* band = form->findChild<QWidget*>(QStringLiteral("pickLists"));
  const bool underBand = band && band->isVisible() && band->height() > 0 &&
                         QRect(band->mapTo(form, QPoint()), band->size()).intersects(QRect(box->mapTo(form, QPoint()), box->size()));
  if ((seen.contains(place) && !underBand) || place.height() > seen.height())
    return {};
  return QStringLiteral("%1 at %2 to %3 in a view of %4").arg(box->objectName()).arg(place.top()).arg(place.bottom()).arg(seen.height());
}

// How the cursor reaches a list by keys.
enum class Keys {
  Tab,  // a Tab along the road goes into it
  Down, // Down in the box that shows it goes into it
  None, // a click picks; no key goes in
};

// A list of a screen's band and its moments, along one of the screen's roads.
struct BandRow {
  const char* road;
  const char* list;
  const char* shownAt;  // the control whose entering shows it; "" at the road's start (the opening, or the
                        // condition the start picked); "-" never along the road
  const char* hiddenAt; // the control whose entering hides it; "" stays along the whole road
  Keys keys;
};

// A screen's Tab road: how the entry starts (a button pressed, "pick" the
// first row of the screen's first filled list, or nothing), and what the
// clerk does in a box on the way: "txtRentno=00001/2567" types there,
// "txtRentno@lstLoan_rec" clicks the first row of the list the box shows,
// "txtPaid>txtFarmer" clicks into another box, where the road goes on.
struct Road {
  const char* name;
  const char* screen;
  const char* start;
  QStringList typed;
};

// Where the cursor was after each step of a road, and the lists shown then.
struct Step {
  QString at;
  QStringList shown;
  QString cut = cutFromSight(); // how the box with the cursor lies past the view or under the band, if it does
};

class BandListsTest : public ClicksOfficeTest {
protected:
  void SetUp() override {
    ClicksOfficeTest::SetUp();
    // A contract the transfer of an approved request left for completion.
    store("loan_rec", {{"rid", QStringLiteral("550167/00002")}, {"pv_code", QStringLiteral("5501")},
                       {"mindex", QStringLiteral("5501P000100002/2567")}, {"rentno", QStringLiteral("00002/2567")},
                       {"prentno", QStringLiteral("550100002/2567")}, {"projcode", QStringLiteral("P0001")},
                       {"projname", QStringLiteral("โครงการทดสอบ")}, {"farmer", MemberId},
                       {"principle", money("36500")}, {"dcapital", money("36500")}, {"rate", money("4")},
                       {"finish_flag", false}});
    // An adjustment document of the open contract, for its correction to pick.
    store("loan_rcp", {{"rid", QStringLiteral("550167/00003")}, {"pv_code", QStringLiteral("5501")},
                       {"mindex", QStringLiteral("5501P000100001/2567")}, {"rentno", QStringLiteral("00001/2567")},
                       {"projcode", QStringLiteral("P0001")}, {"projname", QStringLiteral("โครงการทดสอบ")},
                       {"date", QDate(2024, 6, 1)}, {"payment", money("1000")}, {"s_flag", 1}});
    // A condition of the open contract, for the schedule screens to load.
    store("loan_cnd", {{"rid", QStringLiteral("C550100001")}, {"mdate", QDate(2024, 1, 15)}, {"pv_code", QStringLiteral("5501")},
                       {"mindex", QStringLiteral("5501P000100001/2567")}, {"prentno", QStringLiteral("550100001/2567")},
                       {"rentno", QStringLiteral("00001/2567")}, {"projcode", QStringLiteral("P0001")},
                       {"projname", QStringLiteral("โครงการทดสอบ")}, {"item", 1}, {"cmdno", QStringLiteral("คส.1/2567")},
                       {"cmddate", QDate(2024, 1, 10)}, {"startdate", QDate(2024, 2, 1)}, {"types", QStringLiteral("1")}});
  }

  // Opens the screen, starts its entry, puts the cursor into its first
  // control and tabs on until the cursor is back there or leaves the
  // screen, typing on the way; with `downAt`, stops at that box and
  // presses Down instead.
  QList<Step> walk(app::MainWindow& window, const Road& road, const QString& downAt = {}) {
    QList<Step> steps;
    QWidget* screen = window.openScreen(QString::fromLatin1(road.screen));
    if (!screen)
      return steps;
    QTest::qWait(300);
    settle();
    if (std::string_view(road.start) == "pick") {
      if (QAbstractItemView* list = clerk::firstFilledList(screen))
        clerk::pickFirstRow(list);
      settle();
    } else if (*road.start) {
      if (auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(road.start)); b && b->isEnabled())
        clerk::click(b);
      settle();
    }
    QWidget* first = clerk::enterFirst(screen);
    settle();
    QStringList typed = road.typed;
    steps << Step{focusedName(), bandShown(screen)};
    for (int n = 0; first && n < 90; ++n) {
      QWidget* at = QApplication::focusWidget();
      if (!at || !screen->isVisible() || !screen->isAncestorOf(at) || (n > 0 && at == first))
        break;
      if (!downAt.isEmpty() && focusedName() == downAt) {
        QTest::keyClick(at, Qt::Key_Down);
        settle();
        steps << Step{focusedName(), bandShown(screen)};
        break;
      }
      for (qsizetype i = 0; i < typed.size(); ++i) {
        const QString entry = typed[i];
        const QChar how = entry.contains(QLatin1Char('@'))   ? QLatin1Char('@')
                          : entry.contains(QLatin1Char('>')) ? QLatin1Char('>')
                                                             : QLatin1Char('=');
        if (entry.section(how, 0, 0) != focusedName())
          continue;
        typed.removeAt(i);
        if (how == QLatin1Char('>')) {
          // The clerk goes back to another box with a click, and the road goes on from there.
          if (auto* box = screen->findChild<QWidget*>(entry.section(how, 1))) {
            screen->findChild<ui::FormArea*>()->ensureWidgetVisible(box);
            clerk::clickInto(box);
          }
          settle();
          at = QApplication::focusWidget();
          steps << Step{focusedName(), bandShown(screen)};
          break;
        }
        if (how == QLatin1Char('=')) {
          clerk::keys(at, entry.section(how, 1));
        } else if (auto* list = screen->findChild<QAbstractItemView*>(entry.section(how, 1));
                   list && list->isVisible() && list->model()->rowCount() > 0) {
          clerk::clickRow(list, 0, 0);
        }
        settle();
        // The pick may leave the cursor in the list: the clerk goes back to the box.
        if (QApplication::focusWidget() != at && at->isVisible())
          at->setFocus(Qt::MouseFocusReason);
        settle();
        break;
      }
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      settle();
      steps << Step{focusedName(), bandShown(screen)};
      // Tab goes round the cells of a list: the clerk has reached it and the road ends there.
      if (steps.size() > 6 && std::all_of(steps.end() - 6, steps.end(), [&](const Step& x) { return x.at == steps.last().at; }))
        break;
    }
    if (const QString pictures = qEnvironmentVariable("LOAN_SCREENSHOTS"); !pictures.isEmpty() && downAt.isEmpty())
      window.grab().save(QDir(pictures).filePath(QString::fromLatin1(road.screen) + QStringLiteral("-band.png")));
    giveUpAndClose(screen);
    return steps;
  }

  const app::ScreenRegistry registry = app::programScreens();
};

// What went wrong with one row along its screen's road.
QStringList check(const BandRow& row, const QList<Step>& steps) {
  const QString list = QString::fromLatin1(row.list);
  const auto fault = [&](const QString& what) { return QString::fromLatin1(row.road) + QLatin1Char(' ') + list + QStringLiteral(": ") + what; };
  if (std::string_view(row.shownAt) == "-") {
    for (const Step& step : steps)
      if (step.shown.contains(list))
        return {fault(QStringLiteral("shown at ") + step.at + QStringLiteral(", where nothing along the road shows it"))};
    return {};
  }
  qsizetype from = 0;
  if (*row.shownAt) {
    from = -1;
    for (qsizetype i = 0; i < steps.size() && from < 0; ++i)
      if (steps[i].at == QLatin1String(row.shownAt))
        from = i;
    if (from < 0)
      return {fault(QStringLiteral("the road never reaches ") + QString::fromLatin1(row.shownAt))};
  }
  if (!steps[from].shown.contains(list))
    return {fault(QStringLiteral("not shown ") + (*row.shownAt ? QStringLiteral("at ") + QString::fromLatin1(row.shownAt) : QStringLiteral("at opening")))};
  qsizetype until = steps.size();
  if (*row.hiddenAt) {
    until = -1;
    for (qsizetype i = from + 1; i < steps.size() && until < 0; ++i)
      if (steps[i].at == QLatin1String(row.hiddenAt))
        until = i;
    if (until < 0)
      return {fault(QStringLiteral("the road never reaches ") + QString::fromLatin1(row.hiddenAt))};
    if (steps[until].shown.contains(list))
      return {fault(QStringLiteral("still shown at ") + QString::fromLatin1(row.hiddenAt))};
  }
  for (qsizetype i = from; i < until; ++i)
    if (!steps[i].shown.contains(list) && steps[i].at != list)
      return {fault(QStringLiteral("hidden at ") + steps[i].at + QStringLiteral(", before ") +
                    (*row.hiddenAt ? QString::fromLatin1(row.hiddenAt) : QStringLiteral("the road's end")))};
  if (row.keys == Keys::Tab) {
    bool reached = false;
    for (qsizetype i = from; i < until && !reached; ++i)
      reached = steps[i].at == list;
    if (!reached)
      return {fault(QStringLiteral("Tab never goes into it"))};
  }
  return {};
}

QString traceOf(const QList<Step>& steps) {
  QStringList lines;
  for (const Step& s : steps)
    lines << s.at + QStringLiteral(" [") + s.shown.join(QLatin1Char(',')) + QLatin1Char(']');
  return lines.join(QStringLiteral(" > "));
}

// Every band list of every screen, with the moments its description
// gives, and the road each is walked on.
const BandRow Rows[] = {
    // The condition edit and its display: the schedule list is on the screen from its opening.
    {"f_loan_cnd_ed", "lstCnn", "", "", Keys::Tab},
    {"f_loan_cnd_ed_sh", "lstCnn", "", "", Keys::Tab},
    // The condition entry and its deferment form: the contract list stays to the order number.
    {"f_loan_cnd_ad", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"f_loan_cnd_ad", "lstLoan_rec", "txtRentno", "txtCmdno", Keys::None},
    {"f_loan_cnd_ad1", "lstLoan_cns", "txtref_id", "cboprojcode", Keys::None},
    {"f_loan_cnd_ad1", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"f_loan_cnd_ad1", "lstLoan_rec", "txtRentno", "txtCmdno", Keys::None},
    // The contract entry: the header lists stay to the transfer date, the contract list for information.
    {"f_loan_rec_ad", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"f_loan_rec_ad", "lstLoan_rec", "txtRentno", "txtTrnf_date", Keys::None},
    {"f_loan_rec_ad", "lstCus", "txtFarmer", "txtItem1", Keys::None},
    {"f_loan_rec_ad", "lstLoan_iss", "txtItem1", "txtItem", Keys::None},
    {"f_loan_rec_ad back to the header", "lstLoan_iss", "txtItem1", "txtItem", Keys::None},
    {"f_loan_rec_ad", "lstLoan_dus", "txtItem", "", Keys::None},
    {"f_loan_rec_ad", "lstLoan_due", "txtItem", "", Keys::None},
    // The pending contract's completion: the reference lists of each entry group.
    {"f_loan_rec_ad0", "lstLoan_iss", "txtItem1", "txtItem", Keys::None},
    {"f_loan_rec_ad0", "lstLoan_dus", "txtItem", "", Keys::None},
    {"f_loan_rec_ad0", "lstLoan_due", "txtItem", "", Keys::None},
    // The loan detail reports: Tab goes from the remarks into the contract list.
    {"rep_summary_loan", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"rep_summary_loan", "lstLoan_rec", "txtRentno", "", Keys::Tab},
    {"rep_summary_loan1", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"rep_summary_loan1", "lstLoan_rec", "txtRentno", "", Keys::Tab},
    // The document print: nothing but the boxes named changes the lists.
    {"rep_loan_doc", "lstProj", "cboprojcode", "txtRentno", Keys::Tab},
    {"rep_loan_doc", "lstLoan_rec", "txtRentno", "", Keys::Tab},
    // The debtor statement: both lists stay to the from-date.
    {"rep_loan_detail", "lstProj", "cboprojcode", "txtRentno", Keys::Tab},
    {"rep_loan_detail", "lstLoan_rec", "txtRentno", "txtDate_start", Keys::None},
    // The receipt issue: the search grid stays to a pick; the project list stays to the
    // contract number; the contract's receipts the lookup shows stay.
    {"f_loan_rcp_ad", "Grid2", "EdtName", "", Keys::Tab},
    {"f_loan_rcp_ad", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"f_loan_rcp_ad", "lstLoan_rec", "txtRentno", "txtRentdate", Keys::Down},
    {"f_loan_rcp_ad", "lstLoan_rcp", "txtRentdate", "", Keys::None},
    // The invoice receipt.
    {"f_loan_rcp_ad01", "Grid2", "EdtName", "", Keys::None},
    {"f_loan_rcp_ad01", "lstLoan_adv", "txtRef_id", "txtRentno", Keys::None},
    {"f_loan_rcp_ad01", "lstLoan_rec", "txtRentno", "txtRcp_no", Keys::None},
    {"f_loan_rcp_ad01", "lstLoan_rcp", "txtRcp_no", "", Keys::None},
    // The receipt correction: the lists stay to the contract box and the receipt date.
    {"f_loan_rcp_ed11", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"f_loan_rcp_ed11", "lstLoan_rec", "txtRentno", "txtRcp_date", Keys::None},
    // The bank receipt: the receipt list is never shown.
    {"f_loan_rcp_ed1", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"f_loan_rcp_ed1", "lstLoan_rec", "txtRentno", "", Keys::None},
    // The adjustment entry: the contract grid from the opening to a pick.
    {"f_loan_rcp1_ad", "Grid2", "", "", Keys::None},
    {"f_loan_rcp1_ad", "lstLoan_rec", "txtRentno", "txtRcp_no", Keys::None},
    {"f_loan_rcp1_ad", "lstLoan_rec", "txtRcp_date", "Option1", Keys::None},
    {"f_loan_rcp1_ad", "lstLoan_rcp", "txtRcp_no", "txtAmount", Keys::None},
    // The request intake: the search list until a pick or Add; the member list to the age box.
    {"f_loan_req_jo", "Grid2", "Edit1", "", Keys::None},
    {"f_loan_req_jo after Add", "Grid2", "Edit1", "", Keys::Tab},
    {"f_loan_req_jo after Add", "lstCus", "txtFarmer", "txtAge", Keys::None},
    // The follow-up entry: the contract grid stays to a pick.
    {"f_loan_act_ad", "Grid2", "txtRentno", "", Keys::Tab},
    // The deferment petition: the contract list stays while the screen is open.
    {"f_loan_cns2", "lstLoan_rec", "txtRentno", "", Keys::None},
    // The contract document: the member list stays once the ID box has shown it.
    {"f_loan_sanya", "lstCus", "txtFarmer", "", Keys::None},
    // The adjustment correction: the contract list stays to the project box; the schedules are never shown.
    {"f_loan_rcp1_ed", "lstProj", "cboprojcode", "txtRentno", Keys::None},
    {"f_loan_rcp1_ed", "lstLoan_rec", "txtRentno", "", Keys::None},
    {"f_loan_rcp1_ed", "lstDue", "-", "", Keys::None},
    {"f_loan_rcp1_ed", "lstDus", "-", "", Keys::None},
    // The schedule conditions: the schedules a loaded condition shows stay to the contract box;
    // lists no box of the screen shows.
    {"f_loan_cnd_dus", "lstDus", "", "txtRentno", Keys::None},
    {"f_loan_cnd_dus", "lstDue", "", "txtRentno", Keys::None},
    {"f_loan_cnd_ed1", "lstDus", "", "", Keys::None},
    {"f_loan_cnd_ed1", "lstDue", "", "", Keys::None},
    {"f_loan_cnd_duc", "lstDus", "", "", Keys::None},
    {"f_loan_cnd_duc", "lstDue", "", "", Keys::None},
    {"f_loan_cnd_duc_sh", "lstDus", "", "", Keys::None},
    {"f_loan_cnd_duc_sh", "lstDue", "", "", Keys::None},
    {"f_loan_cnd_dus_sh", "lstDus", "", "txtRentno", Keys::None},
    {"f_loan_cnd_dus_sh", "lstDue", "", "txtRentno", Keys::None},
    {"f_loan_cnd_dus", "lstLoan_rec", "-", "", Keys::None},
    {"f_loan_cnd_dus", "lstLoan_rcp", "-", "", Keys::None},
    {"f_loan_cnd_duc_sh", "lstProj", "-", "", Keys::None},
    {"f_loan_cnd_duc_sh", "lstLoan_rec", "-", "", Keys::None},
    {"f_loan_cnd_duc_sh", "lstLoan_rcp", "-", "", Keys::None},
    {"f_loan_cnd_dus_sh", "lstProj", "-", "", Keys::None},
    {"f_loan_cnd_dus_sh", "lstLoan_rec", "-", "", Keys::None},
    {"f_loan_cnd_dus_sh", "lstLoan_rcp", "-", "", Keys::None},
};

// The roads the rows are walked on, on the office of ClicksOfficeTest.
const Road Roads[] = {
    {"f_loan_cnd_ed", "f_loan_cnd_ed", "", {"EdtRentno=00001"}},
    {"f_loan_cnd_ed_sh", "f_loan_cnd_ed_sh", "", {"EdtRentno=00001"}},
    {"f_loan_cnd_ad", "f_loan_cnd_ad", "", {"txtRentno@lstLoan_rec"}},
    {"f_loan_cnd_ad1", "f_loan_cnd_ad1", "", {"txtRentno@lstLoan_rec"}},
    {"f_loan_rec_ad", "f_loan_rec_ad", "", {"cboprojcode@lstProj", "txtRentno=00009/2567", "txtFarmer@lstCus"}},
    {"f_loan_rec_ad back to the header", "f_loan_rec_ad", "", {"cboprojcode@lstProj", "txtPaid>txtRentno"}},
    {"f_loan_rec_ad0", "f_loan_rec_ad0", "pick", {}},
    {"rep_summary_loan", "rep_summary_loan", "", {}},
    {"rep_summary_loan1", "rep_summary_loan1", "", {}},
    {"rep_loan_doc", "rep_loan_doc", "", {}},
    {"rep_loan_detail", "rep_loan_detail", "", {}},
    {"f_loan_rcp_ad", "f_loan_rcp_ad", "", {"cboprojcode@lstProj", "txtRentno@lstLoan_rec"}},
    {"f_loan_rcp_ad01", "f_loan_rcp_ad01", "", {"txtRentno=00001/2567"}},
    {"f_loan_rcp_ed11", "f_loan_rcp_ed11", "", {}},
    {"f_loan_rcp_ed1", "f_loan_rcp_ed1", "", {}},
    {"f_loan_rcp1_ad", "f_loan_rcp1_ad", "", {"txtRentno=00001/2567"}},
    {"f_loan_req_jo", "f_loan_req_jo", "", {}},
    {"f_loan_req_jo after Add", "f_loan_req_jo", "cmdAddnew", {"txtFarmer=3100500123457"}},
    {"f_loan_act_ad", "f_loan_act_ad", "", {"txtRentno=00001/2567"}},
    {"f_loan_cns2", "f_loan_cns2", "cmdadd", {}},
    {"f_loan_sanya", "f_loan_sanya", "cmdadd", {}},
    {"f_loan_rcp1_ed", "f_loan_rcp1_ed", "pick", {}},
    {"f_loan_cnd_dus", "f_loan_cnd_dus", "pick", {}},
    {"f_loan_cnd_ed1", "f_loan_cnd_ed1", "pick", {}},
    {"f_loan_cnd_duc", "f_loan_cnd_duc", "pick", {}},
    {"f_loan_cnd_duc_sh", "f_loan_cnd_duc_sh", "pick", {}},
    {"f_loan_cnd_dus_sh", "f_loan_cnd_dus_sh", "pick", {}},
};

TEST_F(BandListsTest, EveryBandListShowsHidesAndIsReachedAtItsOwnMoments) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  window.showMaximized();
  clerk::sitAt(&window);
  const DialogCloser closer;
  QStringList faults;
  QStringList unseen;
  for (const Road& road : Roads) {
    SCOPED_TRACE(road.name);
    const QList<Step> steps = walk(window, road);
    ASSERT_FALSE(steps.isEmpty()) << road.name;
    if (qEnvironmentVariableIsSet("LOAN_BAND_TRACE"))
      std::cerr << road.name << ": " << traceOf(steps).toStdString() << "\n";
    int checked = 0;
    for (const BandRow& row : Rows) {
      if (std::string_view(row.road) != road.name)
        continue;
      ++checked;
      QStringList found = check(row, steps);
      if (row.keys == Keys::Down && found.isEmpty()) {
        const QList<Step> down = walk(window, road, QString::fromLatin1(row.shownAt));
        if (down.isEmpty() || down.last().at != QLatin1String(row.list))
          found << QString::fromLatin1(road.name) + QLatin1Char(' ') + QString::fromLatin1(row.list) +
                       QStringLiteral(": Down in ") + QString::fromLatin1(row.shownAt) + QStringLiteral(" goes to ") +
                       (down.isEmpty() ? QStringLiteral("(nothing)") : down.last().at);
      }
      if (!found.isEmpty())
        faults << found.join(QLatin1Char('\n')) + QStringLiteral("\n    road: ") + traceOf(steps);
    }
    EXPECT_GT(checked, 0) << road.name << " has no row";
    // The box Tab puts the cursor into comes wholly into sight, clear of the band.
    for (const Step& step : steps)
      if (!step.cut.isEmpty())
        unseen << QString::fromLatin1(road.name) + QStringLiteral(": ") + step.cut;
  }
  for (const BandRow& row : Rows) {
    bool walked = false;
    for (const Road& road : Roads)
      walked = walked || std::string_view(row.road) == road.name;
    EXPECT_TRUE(walked) << row.road << " " << row.list << " has no road";
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " rows differ:\n" << faults.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(unseen.isEmpty()) << "boxes the cursor entered out of sight:\n" << unseen.join(QLatin1Char('\n')).toStdString();
}

} // namespace
