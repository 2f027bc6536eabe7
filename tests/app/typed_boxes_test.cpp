// The boxes that take typing at a screen's opening, in every state, or
// outside its record cycle (search and find boxes, the boxes of screens
// ready for entry): each is brought to its moment, clicked into and typed
// into by keys as a clerk does, and must hold what was typed and do what
// its screen's description gives at each key.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "clicks_office.h"
#include "support/clerk.h"
#include "ui/fields/form_area.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace shelltest;

namespace {

// One box at one moment of its screen.
struct BoxRow {
  const char* screen;
  const char* box;
  // How the screen gets there from its opening, step by step, comma
  // separated: "Grid1@2" clicks row 2 of the list Grid1, a button's name
  // presses it; empty for the opening itself.
  const char* state;
  const char* keys;  // typed into the box once clicked; "\b" is Backspace
  const char* holds = nullptr; // what the box then shows; nullptr: the keys
  // What the keys did: "Grid1=00001/2567" the list's current row shows
  // that text in one of its columns, "Grid1=-" the list has no current row,
  // "txtRid=C550100002" a box shows that; nullptr: nothing to check.
  const char* effect = nullptr;
  const char* then = ""; // steps after the typing, before the effect is read
};

const BoxRow Rows[] = {
    // The condition edit screen's search box: every key moves the grid to the first contract number
    // beginning with the box's text, in every state; Find picks the first condition of that number.
    {"f_loan_cnd_ed", "EdtRentno", "", "00001", nullptr, "Grid1=00001/2567"},
    {"f_loan_cnd_ed", "EdtRentno", "", "000\b", "00", "Grid1=-"},
    {"f_loan_cnd_ed", "EdtRentno", "Grid1@1", "00001", nullptr, "Grid1=00001/2567"},
    {"f_loan_cnd_ed", "EdtRentno", "Grid1@0,cmdedit", "00002", nullptr, "Grid1=00002/2567"},
    {"f_loan_cnd_ed", "EdtRentno", "Grid1@0,cmdCancel", "00002", nullptr, "Grid1=00002/2567"},
    {"f_loan_cnd_ed", "EdtRentno", "Grid1@0,cmdedit,cmdAdd", "00002", nullptr, "Grid1=00002/2567"},
    {"f_loan_cnd_ed", "EdtRentno", "Grid1@2,cmdDelete", "00001", nullptr, "Grid1=00001/2567"},
    {"f_loan_cnd_ed", "EdtRentno", "", "00002", nullptr, "txtRid=C550100002", "cmdFind"},
    {"f_loan_cnd_ed", "EdtRentno", "Grid1@0,cmdCancel", "00002", nullptr, "txtRid=C550100002", "cmdFind"},
    // Its display twin, whose search box works as the edit screen's.
    {"f_loan_cnd_ed_sh", "EdtRentno", "", "00001", nullptr, "Grid1=00001/2567"},
    {"f_loan_cnd_ed_sh", "EdtRentno", "Grid1@1", "00001", nullptr, "Grid1=00001/2567"},
    {"f_loan_cnd_ed_sh", "EdtRentno", "Grid1@0,cmdCancel", "00002", nullptr, "txtRid=C550100002", "cmdFind"},
    // The condition entry screens are ready for entry at their opening.
    {"f_loan_cnd_ad", "txtRentno", "", "00001/2567"},
    {"f_loan_cnd_ad", "txtCmdno", "", "คส.9/2567"},
    {"f_loan_cnd_ad1", "txtref_id", "", "00001/2567"},
    {"f_loan_cnd_ad1", "txtRentno", "", "00001/2567"},
    // The schedule conditions: the record number once a condition is loaded; the display's contract number always.
    {"f_loan_cnd_ed1", "txtRid", "Grid1@0", "C5501"},
    {"f_loan_cnd_duc", "txtRid", "Grid1@0", "C5501"},
    {"f_loan_cnd_dus_sh", "txtRentno", "", "00001/2567"},
    // The receipt screens' searches by name and by contract number, and the boxes the receipt
    // correction and the displays take before a pick.
    {"f_loan_rcp_ad", "EdtName", "", "สมห", nullptr, "Grid2=00002/2567"},
    {"f_loan_rcp_ad", "edtRentno", "", "00002", nullptr, "Grid2=00002/2567"},
    {"f_loan_rcp_ad01", "EdtName", "", "สมห", nullptr, "Grid2=00002/2567"},
    {"f_loan_rcp_ad01", "edtRentno", "", "00002", nullptr, "Grid2=00002/2567"},
    {"f_loan_rcp1_ad", "EdtName", "", "สมห", nullptr, "Grid2=00002/2567"},
    {"f_loan_rcp1_ad", "edtRentno", "", "00002", nullptr, "Grid2=00002/2567"},
    {"f_loan_rcp_ed11", "EdtRentno", "", "00001", nullptr, "Grid1=00001/2567"},
    {"f_loan_rcp_ed11", "EdtRentno", "Grid1@0", "00001", nullptr, "txtRid=550167/00003"},
    {"f_loan_rcp_ed11", "EdtRentno", "Grid1@0,cmdCancel", "00001", nullptr, "Grid1=00001/2567"},
    {"f_loan_rcp_ed11", "txtRentno", "", "00001/2567"},
    {"f_loan_rcp_ed11", "txtProjname", "", "โครง"},
    {"f_loan_rcp_ed_sh", "txtRentno", "", "00001/2567"},
    {"f_loan_rcp_ed1", "txtRentno", "", "00001/2567"},
    {"f_loan_rcp_ed1", "txtHead", "", "ใบ1"},
    // The member screen's finds by national ID and name.
    {"frm_loan_cus1", "txtFarmer", "", "3100500123457", "3-1005-00123-45-7"},
    {"frm_loan_cus1", "txtFirstname", "", "สมชาย"},
    {"frm_loan_cus1", "txtLastname", "", "ใจดี"},
    // The request screens: the intake's search, the boxes the details and the analysis take whenever open.
    {"f_loan_req_jo", "Edit1", "", "00001", nullptr, "Grid2=3100500123457"},
    {"f_loan_req_j", "txtLstu", "", "2"},
    {"f_loan_req_j", "txtPlan", "", "67"},
    {"f_loan_req_j", "txtFirstname1", "", "สมชาย"},
    {"f_loan_req_j", "txtIncome1", "", "1000"},
    {"f_loan_req_j1", "txtAyear", "", "12"},
    {"f_loan_req_j1", "txtApay", "", "1500"},
    // The deferment petition takes its typed fields in every state; the five-page request, the member's
    // names, ID and remarks on its first page.
    {"f_loan_cns2", "txtRentno", "", "00001/2567"},
    {"f_loan_cns2", "txtRentno", "cmdadd", "00001/2567"},
    {"f_loan_cns2", "txtref_id", "", "00001/2567"},
    {"f_loan_cns2", "txtTypes", "", "1"},
    {"f_loan_cns2", "edtRemarks", "", "ทดสอบ"},
    {"f_loan_cns", "txtFirstname", "", "สมชาย"},
    {"f_loan_cns", "txtLastname", "", "ใจดี"},
    {"f_loan_cns", "txtFarmer", "", "3100500123457", "3-1005-00123-45-7"},
    {"f_loan_cns", "edtRemarks", "", "ทดสอบ"},
    // The extension of the repayment period and its display: the contract number, the remarks and the
    // instalment boxes at all times.
    {"f_loan_dus", "txtRentno", "", "00001/2567"},
    {"f_loan_dus", "edtRemarks", "", "ทดสอบ"},
    {"f_loan_dus_sh", "txtRentno", "", "00001/2567"},
    {"f_loan_dus_sh", "edtRemarks", "", "ทดสอบ"},
    {"f_loan_dus", "txtPayrec", "", "1000"},
    {"f_loan_dus_sh", "txtPayrec", "", "1000"},
    {"f_loan_dus_sh", "txtitem", "Grid1@0", "12"},
    // The contract maintenance screens: the contract number and remarks in every state, the searches.
    {"f_loan_rec_ed0", "txtRentno", "", "00001/2567"},
    {"f_loan_rec_ed0", "txtRentno", "Grid1@0", "00001/2567"},
    {"f_loan_rec_ed0", "edtRemarks", "", "ทดสอบ"},
    {"f_loan_rec_ed0", "edtRemarks", "Grid1@0", "ทดสอบ"},
    {"f_loan_rec_ed1", "txtRentno", "", "00001/2567"},
    {"f_loan_rec_ed1", "txtRentno", "Grid1@0", "00001/2567"},
    {"f_loan_rec_ed1", "EdtRentno", "", "00004", nullptr, "Grid1=00004/2567"},
    {"f_loan_rec_ed1", "EdtRentno", "Grid1@0", "00004", nullptr, "Grid1=00004/2567"},
    {"f_loan_rec_ed_sh", "txtRentno", "", "00001/2567"},
    {"f_loan_rec_ed_sh", "EdtRentno", "", "00002", nullptr, "Grid1=00002/2567"},
    {"f_loan_rec_ed_sh", "edtRemarks", "", "ทดสอบ"},
    {"f_loan_rec_ed1_sh", "EdtRentno", "", "00004", nullptr, "Grid1=00004/2567"},
    {"f_loan_rec_ed1_sh", "txtRentno", "", "00001/2567"},
    // The contract document's page-1 contract date, in every state.
    {"f_loan_sanya", "txtRentdate", "", "01/01/2567"},
    {"f_loan_sanya", "txtRentdate", "cmdadd", "01/01/2567"},
    // The browsers' searches.
    {"ft_loan_rec", "txtname", "", "00002", nullptr, "Grid1=00002/2567"},
    {"ft_loan_rec", "txtref_name", "", "โครง"},
    {"ft_loan_cus", "txtname", "", "สม"},
    {"ft_loan_cnn", "txtname", "", "00002"},
    {"ft_loan_adv", "txtname", "", "00001"},
    // The report screens ready for entry at their opening.
    {"rep_loan_detail", "txtRentno", "", "00001/2567"},
    {"rep_summary_loan", "txtRentno", "", "00001/2567"},
    {"rep_loan_doc", "txtRentno", "", "00001/2567"},
};

class TypedBoxesTest : public ClicksOfficeTest {
protected:
  void SetUp() override {
    ClicksOfficeTest::SetUp();
    storeContract('2', {{"rentdate", QDate(2024, 1, 1)}, {"firstname", QStringLiteral("สมหญิง")},
                        {"name", QStringLiteral("สมหญิง  รักดี")}});
    // A contract of this fiscal year, without receipts: its condition may be deleted.
    storeContract('3', {{"rentdate", QDate::currentDate()}, {"firstname", QStringLiteral("สมชาย")}});
    // A contract under a court order.
    storeContract('4', {{"rentdate", QDate(2024, 1, 1)}, {"firstname", QStringLiteral("สมชาย")}, {"stu", 1}});
    for (const char n : {'1', '2', '3'})
      storeCondition(n);
    // A receipt of the first contract, for the receipt correction to pick.
    store("loan_rcp", {{"rid", QStringLiteral("550167/00003")}, {"pv_code", QStringLiteral("5501")},
                       {"mindex", QStringLiteral("5501P000100001/2567")}, {"rentno", QStringLiteral("00001/2567")},
                       {"projcode", QStringLiteral("P0001")}, {"projname", QStringLiteral("โครงการทดสอบ")},
                       {"rcpno", QStringLiteral("2567/0000001")}, {"date", QDate(2024, 6, 1)},
                       {"pay", money("1000")}, {"s_flag", 0}, {"stu", 0}});
  }

  // A condition of contract 0000n/2567, with its twin.
  void storeCondition(char n) {
    const QString number(QLatin1Char{n});
    const QList<QPair<const char*, QVariant>> values{
        {"rid", QStringLiteral("C55010000") + number},
        {"mdate", QDate(2024, 1, 15)},
        {"pv_code", QStringLiteral("5501")},
        {"mindex", QStringLiteral("5501P00010000%1/2567").arg(number)},
        {"prentno", QStringLiteral("55010000%1/2567").arg(number)},
        {"rentno", QStringLiteral("0000%1/2567").arg(number)},
        {"projcode", QStringLiteral("P0001")},
        {"projname", QStringLiteral("โครงการทดสอบ")},
        {"item", 1},
        {"cmdno", QStringLiteral("คส.1/2567")},
        {"cmddate", QDate(2024, 1, 10)},
        {"startdate", QDate(2024, 2, 1)},
        {"types", QStringLiteral("1")}};
    store("loan_cnd", values);
    store("loan_cnn", values);
  }

  // Runs the comma-separated steps on the screen; what could not be done.
  static QStringList run(QWidget* screen, const QString& steps) {
    QStringList faults;
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      if (step.contains(QLatin1Char('@'))) {
        auto* list = screen->findChild<QAbstractItemView*>(step.section(QLatin1Char('@'), 0, 0));
        const int row = step.section(QLatin1Char('@'), 1).toInt();
        if (!list || !list->isVisible() || list->model()->rowCount() <= row)
          faults << step + QStringLiteral(": no such row shown");
        else
          clerk::clickRow(list, row, clerk::firstShownColumn(list));
      } else if (auto* b = screen->findChild<QPushButton*>(step); b && b->isVisible() && b->isEnabled()) {
        clerk::click(b);
      } else {
        faults << step + QStringLiteral(": not there to press");
      }
      settle();
    }
    return faults;
  }

  // The shown control of that name (a screen of pages may carry a name on
  // more than one), else the first.
  static QWidget* shownControl(QWidget* screen, const QString& name) {
    const QList<QWidget*> named = screen->findChildren<QWidget*>(name);
    for (QWidget* w : named)
      if (w->isVisible())
        return w;
    return named.value(0);
  }

  // Clicks the tabs of the pages the box stands on, as a clerk goes to its page.
  static void goToPageOf(QWidget* box) {
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
      if (auto* pages = qobject_cast<QTabWidget*>(w))
        for (int i = 0; i < pages->count(); ++i)
          if (pages->widget(i)->isAncestorOf(box) && pages->currentIndex() != i) {
            QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier, pages->tabBar()->tabRect(i).center());
            settle();
          }
  }

  // What a box shows.
  static QString shownIn(QWidget* box) {
    if (auto* e = qobject_cast<QLineEdit*>(box))
      return e->text();
    if (auto* c = qobject_cast<QComboBox*>(box))
      return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(box))
      return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(box))
      return p->toPlainText();
    return {};
  }

  // Whether the effect of the row holds on the screen; the fault otherwise.
  static QString effectFault(QWidget* screen, const QString& effect) {
    const QString target = effect.section(QLatin1Char('='), 0, 0);
    const QString wanted = effect.section(QLatin1Char('='), 1);
    if (auto* list = screen->findChild<QAbstractItemView*>(target)) {
      const QModelIndex current = list->currentIndex();
      if (wanted == QLatin1String("-"))
        return current.isValid() ? QStringLiteral("%1 stands on row %2").arg(target).arg(current.row()) : QString();
      if (!current.isValid())
        return target + QStringLiteral(" has no current row");
      QStringList shown;
      for (int c = 0; c < list->model()->columnCount(); ++c)
        shown << list->model()->index(current.row(), c).data().toString().trimmed();
      return shown.contains(wanted) ? QString() : QStringLiteral("%1 stands on %2").arg(target, shown.join(QLatin1Char(' ')));
    }
    if (QWidget* box = shownControl(screen, target)) {
      const QString shown = shownIn(box).trimmed();
      return shown == wanted ? QString() : target + QStringLiteral(" shows ") + shown;
    }
    return target + QStringLiteral(": no such control");
  }

  // Opens the row's screen, brings it to the row's moment, clicks into the
  // box and types; what went wrong. The screen is closed again.
  QStringList probe(app::MainWindow& window, const BoxRow& row) {
    QWidget* screen = window.openScreen(QString::fromLatin1(row.screen));
    if (!screen)
      return {QStringLiteral("the screen does not open")};
    QTest::qWait(200);
    settle();
    QStringList faults = run(screen, QString::fromLatin1(row.state));
    QWidget* box = shownControl(screen, QString::fromLatin1(row.box));
    if (box && !box->isVisible())
      goToPageOf(box);
    if (!box || !box->isVisible()) {
      faults << QStringLiteral("the box is not shown");
    } else if (faults.isEmpty()) {
      if (auto* area = screen->findChild<ui::FormArea*>())
        area->ensureWidgetVisible(box);
      settle();
      clerk::clickInto(box);
      settle();
      if (focusedName() != QLatin1String(row.box)) {
        faults << QStringLiteral("a click leaves the cursor in ") + focusedName();
      } else {
        clerk::keys(QApplication::focusWidget(), QString::fromUtf8(row.keys));
        settle();
        const QString wanted = QString::fromUtf8(row.holds ? row.holds : row.keys);
        if (shownIn(box) != wanted)
          faults << QStringLiteral("typed, the box shows \"%1\"").arg(shownIn(box));
        faults << run(screen, QString::fromLatin1(row.then));
        if (row.effect && faults.isEmpty())
          if (const QString fault = effectFault(screen, QString::fromLatin1(row.effect)); !fault.isEmpty())
            faults << fault;
      }
    }
    giveUpAndClose(screen);
    return faults;
  }

  const app::ScreenRegistry registry = app::programScreens();
};

TEST_F(TypedBoxesTest, EveryBoxThatTakesTypingAtItsMomentTakesAClickAndKeys) {
  ReadingPrompter reading;
  app::MainWindow window(registry, {*db, session, reading, &printer, &rows, &files, installation.root()});
  window.showMaximized();
  clerk::sitAt(&window);
  const DialogCloser closer;
  QStringList faults;
  for (const BoxRow& row : Rows) {
    const QStringList found = probe(window, row);
    if (!found.isEmpty())
      faults << QStringLiteral("%1 %2 after \"%3\", typing \"%4\": %5")
                    .arg(QString::fromLatin1(row.screen), QString::fromLatin1(row.box), QString::fromLatin1(row.state),
                         QString::fromUtf8(row.keys).replace(QLatin1Char('\b'), QStringLiteral("<Backspace>")),
                         found.join(QStringLiteral("; ")));
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " rows differ:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
