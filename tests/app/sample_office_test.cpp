// The sample office as a new user meets it: the sample export loaded the way
// the README says (the upload screen's buttons, then the conversion chain),
// then every report, statement and list of the menus opened and its buttons
// pressed; what they print or list must hold rows, not only a total of zero.
#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "data/office_settings.h"
#include "data/table.h"
#include "ledger/card_run.h"
#include "ledger/court_run.h"
#include "ledger/screens/court_cards.h"
#include "platform/report/report_renderer.h"
#include "shell_fixture.h"
#include "statements/statement_builder.h"
#include "statements/statement_ledger.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_set.h"
#include "ui/thai_font.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using shelltest::ShellTest;

// Answers every question as a clerk trying the office would: Yes, except
// where the question guards a deletion (No is its default) and removals are
// not wanted, and records it.
class TryingPrompter : public common::Prompter {
public:
  common::Answer ask(const common::Message& message) override {
    m_asked << message;
    if (message.defaultAnswer == common::Answer::No && !removing)
      return common::Answer::No;
    switch (message.buttons) {
    case common::Buttons::Ok:
      return common::Answer::Ok;
    case common::Buttons::OkCancel:
      return common::Answer::Ok;
    default:
      return common::Answer::Yes;
    }
  }
  [[nodiscard]] const QList<common::Message>& asked() const { return m_asked; }

  bool removing = false;

private:
  QList<common::Message> m_asked;
};

// Saves go to a scratch folder; nothing outside is opened.
class ScratchFiles : public ui::FileChooser {
public:
  std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return std::nullopt; }
  std::optional<QString> saveFile(const QString&, const QString&, const QString& filter) override {
    const QString extension = filter.contains(QStringLiteral("xls")) ? QStringLiteral(".xls") : QStringLiteral(".dbf");
    return m_dir.filePath(QStringLiteral("save%1").arg(++m_saved) + extension);
  }
  std::optional<QString> folder(const QString&, const QString&) override { return m_dir.path(); }

private:
  QTemporaryDir m_dir;
  int m_saved = 0;
};

void focus(QWidget* w, QEvent::Type type) {
  QFocusEvent event(type, Qt::TabFocusReason);
  QApplication::sendEvent(w, &event);
}

class SampleOfficeTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    ui::useThaiFont(*qApp);
    storeOffice(session, {QStringLiteral("สำนักงานจังหวัดตัวอย่าง"), QStringLiteral("สำนักงานจังหวัดตัวอย่าง"),
                          QStringLiteral("ตัวอย่าง")});
    // The README's office code and province number for the sample.
    data::Record profile = *data::readProfile(*db);
    profile.setValue(QStringLiteral("gcode"), QStringLiteral("DEMO"));
    profile.setValue(QStringLiteral("pcode"), QStringLiteral("99"));
    // The budget year the sample's last year runs in.
    profile.setValue(QStringLiteral("m1"), QDate(2026, 10, 1));
    profile.setValue(QStringLiteral("m8"), QDate(2027, 9, 30));
    data::writeProfile(*db, profile);
    data::loadOfficeValues(*db, session);
    writeSample();
    window = std::make_unique<app::MainWindow>(registry, context());
    window->showMaximized();
    QCoreApplication::processEvents();
    // A window a button opens and waits on is closed, as a clerk would.
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    closer.start(50);
  }
  void TearDown() override {
    closer.stop();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShellTest::TearDown();
  }

  ui::ScreenContext context() { return {*db, session, prompter, &printer, &rows, &files, installation.root()}; }

  // make_sample.py writes the export into upload/DEMO/ and the fund's
  // ledger files into loan/, as the README's copy of the sample puts them.
  void writeSample() {
    const QString python = qEnvironmentVariable("LOAN_CHECKER_PYTHON");
    const QString source = qEnvironmentVariable("LOAN_SOURCE_ROOT");
    ASSERT_FALSE(python.isEmpty() || source.isEmpty()) << "LOAN_CHECKER_PYTHON / LOAN_SOURCE_ROOT not set";
    QProcess process;
    process.start(python, {QDir(source).filePath(QStringLiteral("data/sample/make_sample.py")),
                           QDir(installation.root()).filePath(QStringLiteral("upload"))});
    ASSERT_TRUE(process.waitForFinished(120000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
  }

  QWidget* open(const QString& name) {
    QWidget* screen = window->openScreen(name);
    QCoreApplication::processEvents();
    return screen;
  }
  static void close(QWidget* screen) {
    if (!screen)
      return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
      frame->close();
    else
      screen->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void press(QWidget* screen, const char* name) {
    auto* button = shelltest::child<QAbstractButton>(*screen, QString::fromLatin1(name));
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
    QCoreApplication::processEvents();
  }

  // The README's loading steps: the upload screen's buttons in its order,
  // the conversion screen from its first button, and the merge of the
  // letters; the ledger files are in loan/ already.
  void loadAsTheReadmeSays() {
    prompter.removing = true;
    QWidget* upload = open(QStringLiteral("f_upload_o"));
    ASSERT_TRUE(upload);
    for (const char* button : {"Command8", "Command9", "Command11", "Command1", "Command3", "Command4"})
      press(upload, button);
    close(upload);
    QWidget* conversion = open(QStringLiteral("frm_pv_code2"));
    ASSERT_TRUE(conversion);
    press(conversion, "cmd_projItms1");
    close(conversion);
    // The letters come through the merge, dated by the sample's month run.
    QWidget* merge = open(QStringLiteral("f_upload_n"));
    ASSERT_TRUE(merge);
    for (const char* box : {"txtDate_start", "txtDate_stop"})
      shelltest::child<ui::DateEdit>(*merge, QString::fromLatin1(box))->setDate(QDate(2026, 11, 30));
    press(merge, "Command5");
    press(merge, "Command6");
    close(merge);
    prompter.removing = false;
    for (const common::Message& m : prompter.asked())
      EXPECT_NE(m.icon, common::Icon::Stop) << m.text.toStdString();
  }

  [[nodiscard]] qint64 count(const char* table) { return data::Table(*db, QString::fromLatin1(table)).count(); }

  common::Session session;
  TryingPrompter prompter;
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  ScratchFiles files;
  const app::ScreenRegistry registry = app::programScreens();
  std::unique_ptr<app::MainWindow> window;
  QTimer closer;
};

struct Period {
  QDate start, stop;
};

// The budget year 2569, which the sample's year run closes.
const Period BudgetYear2569{{2025, 10, 1}, {2026, 9, 30}};

// The period a clerk types on a report screen, as the README's list of
// report periods gives it: the budget year that the year run closes on the
// summary screen and the loan detail screen, whose reports read that run;
// the sample's last two budget years on every other report screen.
Period readmePeriod(const QString& screen) {
  if (screen == QLatin1String("rep_summary") || screen == QLatin1String("rep_summary_loan"))
    return BudgetYear2569;
  return {{2025, 10, 1}, {2026, 12, 31}};
}

// What a clerk fills before printing: the README's period in the date-range
// boxes, and on a screen with the contract panel the first project and its
// first contract, picked from their lists (the project from the box's
// drop-down where no project list opens).
void prepare(QWidget* screen, const Period& period) {
  for (ui::DateEdit* box : screen->findChildren<ui::DateEdit*>()) {
    const QString name = box->objectName().toLower();
    if (name.contains(QLatin1String("start")))
      box->setDate(period.start);
    else if (name.contains(QLatin1String("stop")))
      box->setDate(period.stop);
  }
  // A screen that works for a province picked from the province table
  // takes the office's own.
  if (auto* province = screen->findChild<QComboBox*>(QStringLiteral("cboProvince")))
    province->setCurrentIndex(province->findText(QStringLiteral("DEMO"), Qt::MatchContains));
  auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cboprojcode"));
  auto* projects = screen->findChild<QTableWidget*>(QStringLiteral("lstProj"));
  auto* rentno = screen->findChild<QWidget*>(QStringLiteral("txtRentno"));
  auto* contracts = screen->findChild<QTableWidget*>(QStringLiteral("lstLoan_rec"));
  if (!combo || !rentno || !contracts)
    return;
  focus(combo, QEvent::FocusIn);
  if (projects) {
    if (projects->rowCount() > 0)
      emit projects->cellClicked(0, 0);
    focus(projects, QEvent::FocusOut);
  } else {
    // The projects are offered in the box's drop-down.
    if (combo->count() > 1) {
      combo->setCurrentIndex(1);
      emit combo->activated(1);
    }
    focus(combo, QEvent::FocusOut);
  }
  focus(rentno, QEvent::FocusIn);
  if (contracts->rowCount() > 0)
    emit contracts->cellClicked(0, 0);
  focus(contracts, QEvent::FocusOut);
  focus(rentno, QEvent::FocusOut);
  QCoreApplication::processEvents();
}

// An amount as a page prints it: with thousands separators.
QString grouped(const common::Decimal& amount) {
  QString text = amount.toString();
  for (qsizetype at = text.indexOf(QLatin1Char('.')) - 3; at > (text.startsWith(QLatin1Char('-')) ? 1 : 0); at -= 3)
    text.insert(at, QLatin1Char(','));
  return text;
}

// Whether a cell holds a figure other than zero. Queries hand amounts over
// as text or as Decimal, counts as integers.
bool isFigure(const QVariant& cell) {
  if (cell.metaType() == QMetaType::fromType<common::Decimal>())
    return !cell.value<common::Decimal>().isZero();
  if (cell.metaType().id() == QMetaType::QString) {
    const auto amount = common::Decimal::parse(cell.toString());
    return amount && !amount->isZero();
  }
  return cell.canConvert<qlonglong>() && cell.metaType().id() != QMetaType::QDate && cell.toLongLong() != 0;
}

// Rows that show something: at least one amount or count that is not zero.
bool holdsFigures(const data::ResultTable& table) {
  for (const QVariantList& row : table.rows)
    if (std::any_of(row.begin(), row.end(), isFigure))
      return true;
  return false;
}

// A print's rows, held or read from its source, a part at a time.
void readRows(const ui::ReportJob& job, const std::function<void(const data::ResultTable&)>& take) {
  if (job.source)
    job.source->read(take);
  else
    take(job.rows);
}

bool holdsFigures(const ui::ReportJob& job) {
  bool found = false;
  readRows(job, [&found](const data::ResultTable& part) { found = found || holdsFigures(part); });
  return found;
}

// The columns of the prints of a period that hold what happened in it, as
// the clerk reads them: instalments due, principal and interest received,
// principal remaining, penalty paid. Each must show a figure on some row;
// a print of the contract's own columns with these all zero shows nothing
// of the period.
const QHash<QString, QStringList>& periodColumns() {
  static const QHash<QString, QStringList> columns{
      {QStringLiteral("rep_debt_total1"), {"cadit", "pcapital", "pinterest", "dcapital1"}},
      {QStringLiteral("rep_debt_total11"), {"cadit", "pcapital", "pinterest", "dcapital1"}},
      {QStringLiteral("rep_debt_y_total"), {"cadit", "pcapital", "pinterest", "dcapital1", "pcharge"}},
      {QStringLiteral("rep_rec2"), {"payment", "pcapital", "pint_2", "pcharge"}},
  };
  return columns;
}

// The period columns of a print that hold no figure on any row.
QStringList zeroColumns(const ui::ReportJob& job) {
  QStringList zero = periodColumns().value(job.layout);
  readRows(job, [&zero](const data::ResultTable& part) {
    zero.removeIf([&part](const QString& column) {
      const int c = part.column(column);
      return c >= 0 && std::any_of(part.rows.begin(), part.rows.end(),
                                   [c](const QVariantList& row) { return isFigure(row[c]); });
    });
  });
  return zero;
}

// The report, statement and list screens of the menus: the report and
// inspection menus whole, and every other entry whose name marks a report.
bool isReport(const app::ScreenEntry& e) {
  static const QStringList menus{QStringLiteral("รายงาน"), QStringLiteral("รายงานสรุป"),
                                 QStringLiteral("งบแสดงฐานะลูกหนี้"), QStringLiteral("ตรวจสอบข้อมูล")};
  return menus.contains(e.menu) || e.name.startsWith(QLatin1String("rep_"));
}

// Buttons a trial does not press: leaving, the layout designer, and the
// record cycle's edit buttons.
bool pressable(const QAbstractButton* b) {
  static const QStringList skipped{QStringLiteral("ออก"), QStringLiteral("แก้"), QStringLiteral("แก้ไข"),
                                   QStringLiteral("บันทึก"), QStringLiteral("ยกเลิก")};
  return b->isVisible() && b->isEnabled() && !skipped.contains(b->text().trimmed()) &&
         qobject_cast<const QPushButton*>(b);
}

} // namespace

TEST_F(SampleOfficeTest, TheReadmeStepsLoadEveryKindOfContract) {
  loadAsTheReadmeSays();
  EXPECT_EQ(count("loan_rec"), 10);
  EXPECT_EQ(count("loan_rcp"), 9);
  EXPECT_EQ(count("loan_cnd"), 2);
  EXPECT_EQ(count("loan_set"), 2);
  EXPECT_GT(count("loan_duc"), 0);
  EXPECT_EQ(count("loan_padv"), 1);
  EXPECT_EQ(count("loan_adv"), 4);
  EXPECT_EQ(count("loan_adv1"), 1);
  const QList<data::Record> court =
      data::Table(*db, QStringLiteral("loan_rec")).select(QStringLiteral("stu = ?"), {qint64(1)});
  ASSERT_EQ(court.size(), 1) << "one court-order contract";
  EXPECT_FALSE(court.first().text(QStringLiteral("ref_id")).isEmpty());
  // Its court card opens with the debt the court ordered and pays its first instalment.
  ui::ScreenContext screens = context();
  ledger::CardEngine engine(*db, ledger::courtCardProfile());
  ASSERT_TRUE(ledger::printCourtCard(screens, engine, court.first().text(QStringLiteral("mindex")), {2026, 12, 15}));
  const ui::ReportJob& card = printer.jobs().last();
  EXPECT_EQ(data::asDecimal(card.values.value(QStringLiteral("mprinciple"))), common::Decimal(52000));
  EXPECT_TRUE(holdsFigures(card.rows));
  for (const data::Record& c : data::Table(*db, QStringLiteral("loan_rec")).select())
    EXPECT_GT(c.decimal(QStringLiteral("dcapital")), common::Decimal()) << c.text(QStringLiteral("rentno")).toStdString();
  // Every contract owes principal, so the petition screen lists each one.
  QWidget* petition = open(QStringLiteral("f_loan_cns2"));
  ASSERT_TRUE(petition);
  focus(shelltest::child<QWidget>(*petition, QStringLiteral("txtRentno")), QEvent::FocusIn);
  EXPECT_EQ(shelltest::child<QTableWidget>(*petition, QStringLiteral("lstLoan_rec"))->rowCount(), 10);
  close(petition);
  for (const char* file : {"wexas_y.dbf", "wexas_m.dbf", "wexas.dbf", "wexas_d.dbf", "loan_set0.dbf"})
    EXPECT_TRUE(QFileInfo::exists(QDir(installation.dataFolder()).filePath(QString::fromLatin1(file)))) << file;
}

// The sample's ledger files are the fund's runs over the same contracts and
// receipts: the office's own contract card run, as of each run's processing
// date, has every instalment, year end and payment of the ledger on the same
// day with the same balances, and ends every contract on that run's
// balances; each run's payment rows are the receipts up to its date, amount
// for amount. The day run keeps only each contract's processing row.
TEST_F(SampleOfficeTest, TheFundsLedgersAgreeWithTheContractCardRuns) {
  loadAsTheReadmeSays();
  const QList<data::Record> contracts = data::Table(*db, QStringLiteral("loan_rec")).select();
  const QList<data::Record> receipts = data::Table(*db, QStringLiteral("loan_rcp")).select();
  for (const char* file : {"wexas_y.dbf", "wexas_m.dbf", "wexas.dbf", "wexas_d.dbf"}) {
    SCOPED_TRACE(file);
    const QList<statements::LedgerRow> ledger =
        statements::readLedger(QDir(installation.dataFolder()).filePath(QString::fromLatin1(file)));
    ASSERT_FALSE(ledger.isEmpty());
    const QDate runDate = ledger.last().date;
    const bool dayRun = QLatin1String(file) == QLatin1String("wexas_d.dbf");
    for (const data::Record& c : contracts) {
      const QString key = c.text(QStringLiteral("mindex"));
      SCOPED_TRACE(key.toStdString());
      QList<const statements::LedgerRow*> rows;
      for (const statements::LedgerRow& r : ledger)
        if (r.mindex == key)
          rows << &r;
      // A contract lent after the run has no row in it.
      ASSERT_EQ(!rows.isEmpty(), c.date(QStringLiteral("loandate")) <= runDate);
      if (rows.isEmpty())
        continue;
      const statements::LedgerRow& end = *rows.last();
      EXPECT_EQ(end.date, runDate);
      EXPECT_EQ(end.mid, statements::ProcessingEvent) << "each contract ends on the run's processing row";
      if (dayRun) {
        EXPECT_EQ(rows.size(), 1);
      } else {
        EXPECT_TRUE(end.isProcessingDate()) << end.rcpno.toStdString();
      }
      ledger::CardEngine engine(*db);
      const ledger::CardRunResult run = engine.compute(key, end.date);
      ASSERT_TRUE(run.ok() && !run.rows.isEmpty());
      EXPECT_EQ(run.rows.last().bcapital, end.bcapital);
      EXPECT_EQ(run.rows.last().binterest, end.binterest);
      EXPECT_EQ(run.rows.last().bcharge, end.bcharge);
      if (QLatin1String(file) == QLatin1String("wexas_m.dbf")) {
        EXPECT_EQ(c.decimal(QStringLiteral("dcapital")), end.bcapital) << "the contract list's principal owed";
      }
      for (const statements::LedgerRow* r : dayRun ? QList<const statements::LedgerRow*>{} : rows) {
        if (r->mid != statements::DueEvent && r->mid != statements::YearEndEvent && !r->isPayment())
          continue;
        SCOPED_TRACE(
            (r->mid + QLatin1Char(' ') + r->date.toString(Qt::ISODate) + QLatin1Char(' ') + r->rcpno).toStdString());
        // The card's payment rows carry the card's own code.
        const QString mid = r->isPayment() ? QStringLiteral("6") : r->mid;
        const auto card = std::find_if(run.rows.begin(), run.rows.end(), [&](const ledger::CardRow& x) {
          return x.date == r->date && x.mid == mid && (!r->isPayment() || x.rcpno.trimmed() == r->rcpno);
        });
        ASSERT_NE(card, run.rows.end()) << "the card has the ledger's event";
        EXPECT_EQ(card->dcapital, r->dcapital);
        EXPECT_EQ(card->bcapital, r->bcapital);
        EXPECT_EQ(card->binterest, r->binterest);
        EXPECT_EQ(card->bcharge, r->bcharge);
        EXPECT_EQ(card->credit, r->credit);
        EXPECT_EQ(card->pcapital, r->pcapital);
        EXPECT_EQ(card->pinterest, r->pinterest);
        EXPECT_EQ(card->pcharge, r->pcharge);
        EXPECT_EQ(card->pcap0, r->pcap0);
      }
    }

    if (dayRun)
      continue;
    qsizetype payments = 0;
    for (const statements::LedgerRow& p : ledger) {
      if (!p.isPayment())
        continue;
      ++payments;
      const auto r = std::find_if(receipts.begin(), receipts.end(), [&p](const data::Record& x) {
        return x.text(QStringLiteral("rcpno")) == p.rcpno;
      });
      ASSERT_NE(r, receipts.end()) << p.rcpno.toStdString();
      EXPECT_EQ(r->text(QStringLiteral("mindex")), p.mindex);
      EXPECT_EQ(r->date(QStringLiteral("date")), p.date);
      EXPECT_EQ(r->decimal(QStringLiteral("pay")), p.pcapital);
      EXPECT_EQ(r->decimal(QStringLiteral("int")), p.pinterest);
      EXPECT_EQ(r->decimal(QStringLiteral("charge")), p.pcharge);
      EXPECT_EQ(r->decimal(QStringLiteral("payment")), p.payment);
    }
    EXPECT_EQ(payments, std::count_if(receipts.begin(), receipts.end(), [runDate](const data::Record& r) {
                return r.date(QStringLiteral("date")) <= runDate;
              }));
  }
}

// The summary screen on the README's period of its reports, the budget year
// that the year run closes, as a clerk checks it against the receipts: the
// payment detail lists that year's receipts amount for amount, and each
// contract's debt status received what its receipts paid and keeps the
// principal that its card shows at the year end; the pages print them.
TEST_F(SampleOfficeTest, TheSummaryReportsOfTheYearRunsBudgetYearAgreeWithTheReceipts) {
  loadAsTheReadmeSays();
  QWidget* screen = open(QStringLiteral("rep_summary"));
  ASSERT_TRUE(screen);
  const Period period = readmePeriod(QStringLiteral("rep_summary"));
  prepare(screen, period);
  const QList<data::Record> receipts = data::Table(*db, QStringLiteral("loan_rcp"))
                                           .select(QStringLiteral("\"date\" >= ? and \"date\" <= ?"),
                                                   {period.start, period.stop});
  ASSERT_EQ(receipts.size(), 5);
  const auto amount = [](const data::ResultTable& t, int row, const char* column) {
    return data::asDecimal(t.value(row, QString::fromLatin1(column)));
  };

  press(screen, "Command4");
  const ui::ReportJob payments = printer.jobs().last();
  ASSERT_EQ(payments.layout, QStringLiteral("rep_rec2"));
  const data::ResultTable& paid = payments.rows;
  ASSERT_EQ(paid.rows.size(), receipts.size());
  const QString paymentPages = support::printedText(prompter, payments, qEnvironmentVariable("LOAN_SOURCE_ROOT"));
  for (const data::Record& r : receipts) {
    const QString number = r.text(QStringLiteral("rcpno"));
    SCOPED_TRACE(number.toStdString());
    int row = 0;
    while (row < paid.rows.size() && paid.value(row, QStringLiteral("rcpno")).toString().trimmed() != number)
      ++row;
    ASSERT_LT(row, paid.rows.size());
    EXPECT_EQ(paid.value(row, QStringLiteral("mindex")).toString().trimmed(), r.text(QStringLiteral("mindex")));
    EXPECT_EQ(amount(paid, row, "pcapital"), r.decimal(QStringLiteral("pay")));
    EXPECT_EQ(amount(paid, row, "pint_1") + amount(paid, row, "pint_2"), r.decimal(QStringLiteral("int")));
    EXPECT_EQ(amount(paid, row, "pcharge"), r.decimal(QStringLiteral("charge")));
    EXPECT_EQ(amount(paid, row, "payment"), r.decimal(QStringLiteral("payment")));
    // The interest splits as the contract's card splits the receipt: against
    // the interest the year end left unpaid, and the rest.
    ledger::CardEngine engine(*db);
    const ledger::CardRunResult card = engine.compute(r.text(QStringLiteral("mindex")), period.stop);
    const auto paidRow = std::find_if(card.rows.begin(), card.rows.end(), [&](const ledger::CardRow& x) {
      return x.mid == QLatin1String("6") && x.rcpno.trimmed() == number;
    });
    ASSERT_NE(paidRow, card.rows.end()) << "the card has the receipt";
    EXPECT_EQ(amount(paid, row, "pint_1"), paidRow->pint_1);
    EXPECT_EQ(amount(paid, row, "pint_2"), paidRow->pint_2);
    EXPECT_TRUE(paymentPages.contains(r.text(QStringLiteral("rentno")) + QStringLiteral("  ")))
        << paymentPages.toStdString();
    for (const char* part : {"pint_1", "pint_2"})
      EXPECT_TRUE(paymentPages.contains(grouped(amount(paid, row, part)))) << part << paymentPages.toStdString();
  }

  press(screen, "Command21");
  const ui::ReportJob debts = printer.jobs().last();
  ASSERT_EQ(debts.layout, QStringLiteral("rep_debt_total1"));
  const data::ResultTable& status = debts.rows;
  // Every contract lent before the year and owing principal at its start.
  const QList<data::Record> lent = data::Table(*db, QStringLiteral("loan_rec"))
                                       .select(QStringLiteral("loandate < ?"), {period.start});
  ASSERT_EQ(status.rows.size(), lent.size());
  const QString debtPages = support::printedText(prompter, debts, qEnvironmentVariable("LOAN_SOURCE_ROOT"));
  for (int row = 0; row < status.rows.size(); ++row) {
    const QString key = status.value(row, QStringLiteral("mindex")).toString().trimmed();
    SCOPED_TRACE(key.toStdString());
    common::Decimal principal, interest;
    for (const data::Record& r : receipts)
      if (r.text(QStringLiteral("mindex")) == key) {
        principal += r.decimal(QStringLiteral("pay"));
        interest += r.decimal(QStringLiteral("int"));
      }
    EXPECT_EQ(amount(status, row, "pcapital"), principal);
    EXPECT_EQ(amount(status, row, "pinterest"), interest);
    ledger::CardEngine engine(*db);
    const ledger::CardRunResult card = engine.compute(key, period.stop);
    ASSERT_TRUE(card.ok() && !card.rows.isEmpty());
    EXPECT_EQ(amount(status, row, "dcapital1"), card.rows.last().bcapital) << "the principal left at the year end";
    EXPECT_EQ(amount(status, row, "dcapital") - principal, card.rows.last().bcapital);
    EXPECT_TRUE(debtPages.contains(status.value(row, QStringLiteral("rentno")).toString().trimmed()))
        << debtPages.toStdString();
  }
  close(screen);
}

// The yearly statements the transfer builds from the sample's year run:
// each contract's year received what its receipts of that year paid, and
// brings forward the interest that its year before carried out.
TEST_F(SampleOfficeTest, TheYearlyStatementsCarryTheSampleReceiptsYearByYear) {
  loadAsTheReadmeSays();
  const QList<data::Record> receipts = data::Table(*db, QStringLiteral("loan_rcp")).select();
  const QList<data::Record> statements = statements::statementRows(
      statements::readLedger(QDir(installation.dataFolder()).filePath(statements::YearLedgerFile)),
      statements::Transfer::Plain, session.gcode);
  ASSERT_FALSE(statements.isEmpty());
  const QDate runDate{2026, 10, 31};
  common::Decimal received;
  for (qsizetype i = 0; i < statements.size(); ++i) {
    const data::Record& year = statements[i];
    const QString key = year.text(QStringLiteral("mindex"));
    SCOPED_TRACE((key + QLatin1Char(' ') + year.text(QStringLiteral("yearno"))).toStdString());
    common::Decimal principal, interest;
    for (const data::Record& r : receipts) {
      const QDate paid = r.date(QStringLiteral("date"));
      if (r.text(QStringLiteral("mindex")) == key && paid <= runDate &&
          QString::number(statements::fiscalYear(paid)) == year.text(QStringLiteral("yearno"))) {
        principal += r.decimal(QStringLiteral("pay"));
        interest += r.decimal(QStringLiteral("int"));
      }
    }
    EXPECT_EQ(year.decimal(QStringLiteral("pcapital")), principal);
    EXPECT_EQ(year.decimal(QStringLiteral("pinterest")), interest);
    received += principal;
    const bool first = i == 0 || statements[i - 1].text(QStringLiteral("mindex")) != key;
    const common::Decimal broughtForward = first ? year.decimal(QStringLiteral("jinterest"))
                                                 : statements[i - 1].decimal(QStringLiteral("binterest"));
    EXPECT_EQ(year.decimal(QStringLiteral("dinterest")), broughtForward);
  }
  EXPECT_GT(received, common::Decimal()) << "the statements show the receipts";
}

TEST_F(SampleOfficeTest, EveryReportStatementAndListShowsRowsOnTheSampleOffice) {
  loadAsTheReadmeSays();

  QStringList empty, silent;
  for (const app::ScreenEntry& e : registry.entries()) {
    // The summaries after the reminders come through no loading step (the
    // merge leaves them).
    if (!isReport(e) || e.runsWithoutWindow || e.name == QLatin1String("ft_loan_adv2"))
      continue;
    SCOPED_TRACE(e.name.toStdString());
    QPointer<QWidget> screen = open(e.name);
    ASSERT_TRUE(screen) << e.name.toStdString();
    prepare(screen, readmePeriod(e.name));
    // A list shows its rows in its grid as it opens or after a button; a
    // statement screen's transfer shows them there, to be saved.
    int printed = 0;
    const auto countGrids = [&] {
      if (screen)
        for (const QTableView* grid : screen->findChildren<QTableView*>())
          if (!qobject_cast<const QTableWidget*>(grid) && grid->model() && grid->model()->rowCount() > 0)
            ++printed;
    };
    countGrids();
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
      buttons << b;
    for (const QPointer<QAbstractButton>& b : buttons) {
      if (!screen || !b || !pressable(b))
        continue;
      const qsizetype jobs = printer.jobs().size();
      const qsizetype shown = rows.tables().size();
      b->click();
      QCoreApplication::processEvents();
      for (qsizetype j = jobs; j < printer.jobs().size(); ++j) {
        const ui::ReportJob& job = printer.jobs()[j];
        const QString print = e.name + QLatin1Char('/') + b->objectName() + QStringLiteral(" \"") + b->text() +
                              QStringLiteral("\" ") + job.layout;
        if (!holdsFigures(job))
          empty << print;
        else
          ++printed;
        if (const QStringList zero = zeroColumns(job); !zero.isEmpty())
          empty << print + QStringLiteral(": all zero in ") + zero.join(QStringLiteral(", "));
      }
      for (qsizetype t = shown; t < rows.tables().size(); ++t)
        if (holdsFigures(rows.tables()[t]))
          ++printed;
      countGrids();
    }
    if (printed == 0)
      silent << e.name;
    close(screen);
  }
  EXPECT_TRUE(silent.isEmpty()) << "printed no row: " << silent.join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(empty.isEmpty()) << "empty prints:\n" << empty.join(QLatin1Char('\n')).toStdString();

  // The debtor statement of the first contract, as it prints on paper.
  const auto card = std::find_if(printer.jobs().begin(), printer.jobs().end(),
                                 [](const ui::ReportJob& j) { return j.layout == QLatin1String("rep_detail23"); });
  ASSERT_NE(card, printer.jobs().end()) << "the debtor statement was not printed";
  const QString text = support::printedText(prompter, *card, qEnvironmentVariable("LOAN_SOURCE_ROOT"));
  EXPECT_TRUE(text.contains(QStringLiteral("00001/2567"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("30,000.00"))) << text.toStdString();
  // Its province line names the office's province, found by the office code.
  const QStringList lines = text.split(QLatin1Char('\n'));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
    return l.simplified() == QStringLiteral("จังหวัด ตัวอย่าง");
  })) << text.toStdString();
}

// Whether a picker says that it has nothing to choose: in its empty first
// entry, as the text of a list emptied of every entry, or, in a box that
// takes typing, as the box's placeholder.
bool showsEmptyNote(const QComboBox* combo) {
  if (combo->count() > 0 && combo->itemText(0) == ui::EmptyChoices)
    return true;
  if (combo->count() == 0 && combo->placeholderText() == ui::EmptyChoices)
    return true;
  return combo->isEditable() && combo->lineEdit()->placeholderText() == ui::EmptyChoices;
}

// The entries a picker offers: all but an empty first entry (or the note in its place).
int offered(const QComboBox* combo) {
  int n = 0;
  for (int i = 0; i < combo->count(); ++i)
    if (i > 0 || !combo->itemData(0).toString().isEmpty() ||
        (!combo->itemText(0).isEmpty() && combo->itemText(0) != ui::EmptyChoices))
      ++n;
  return n;
}

// Every picker of every screen on the sample office, entered as a clerk
// enters it: a picker that says it has nothing to choose offers nothing
// once entered, and one that offers nothing then says so; a list shows the
// note exactly while it has no row.
TEST_F(SampleOfficeTest, EveryPickersEmptyNoteAgreesWithItsRows) {
  loadAsTheReadmeSays();
  QStringList faults;
  int pickers = 0, filled = 0;
  for (const app::ScreenEntry& e : registry.entries()) {
    if (e.runsWithoutWindow || e.name == QLatin1String("exit"))
      continue;
    SCOPED_TRACE(e.name.toStdString());
    QPointer<QWidget> screen = open(e.name);
    if (!screen)
      continue;
    QList<QPointer<QComboBox>> combos;
    for (QComboBox* c : screen->findChildren<QComboBox*>())
      combos << c;
    for (const QPointer<QComboBox>& combo : combos) {
      if (!screen || !combo)
        break;
      const QString name = e.name + QLatin1Char('/') + combo->objectName();
      const bool noteBefore = showsEmptyNote(combo);
      if (combo->isEditable() && combo->currentText() == ui::EmptyChoices)
        faults << name + QStringLiteral(": holds the note as its typed text");
      focus(combo, QEvent::FocusIn);
      QCoreApplication::processEvents();
      if (!combo)
        continue;
      ++pickers;
      const int rowsOffered = offered(combo);
      if (rowsOffered > 0)
        ++filled;
      if (noteBefore && rowsOffered > 0)
        faults << name + QStringLiteral(": says it has nothing to choose, then offers %1").arg(rowsOffered);
      // A box that takes typing offers what the typing finds, not a list on entering.
      if (!combo->isEditable() && showsEmptyNote(combo) != (rowsOffered == 0))
        faults << name + QStringLiteral(": offers %1 and %2 the note").arg(rowsOffered).arg(
                             showsEmptyNote(combo) ? QStringLiteral("shows") : QStringLiteral("lacks"));
      focus(combo, QEvent::FocusOut);
      QCoreApplication::processEvents();
    }
    if (screen)
      for (QAbstractItemView* list : screen->findChildren<QAbstractItemView*>()) {
        const auto* note = list->viewport()->findChild<QLabel*>(QStringLiteral("emptyNote"));
        if (note && list->model() && note->isVisibleTo(list) != (list->model()->rowCount() == 0))
          faults << e.name + QLatin1Char('/') + list->objectName() +
                        QStringLiteral(": %1 rows and the note %2")
                            .arg(list->model()->rowCount())
                            .arg(note->isVisibleTo(list) ? QStringLiteral("shown") : QStringLiteral("hidden"));
      }
    close(screen);
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
  // The sample fills the pickers of its projects, members and code tables.
  EXPECT_GT(filled, pickers / 3) << filled << " of " << pickers;
}

// The sample's bank file pays two of its invoices on the day of its day
// run: the import makes one bank receipt for each, interest first.
TEST_F(SampleOfficeTest, TheSampleBankFileBecomesReceiptsOfItsInvoices) {
  loadAsTheReadmeSays();
  QWidget* screen = open(QStringLiteral("f_rec_upload1"));
  ASSERT_TRUE(screen);
  auto* path = shelltest::child<QLineEdit>(*screen, QStringLiteral("txtF_up"));
  path->setFocus();
  QTest::keyClicks(path, QStringLiteral("upload/qd691215.dat"));
  for (const char* button : {"cmdCheck", "cmdUpload", "cmdTranfer", "cmdAdd"})
    press(screen, button);
  close(screen);
  for (const common::Message& m : prompter.asked())
    EXPECT_NE(m.icon, common::Icon::Stop) << m.text.toStdString();

  const QList<data::Record> paid =
      data::Table(*db, QStringLiteral("loan_adv")).select(QStringLiteral("r_date = ?"), {QDate(2026, 12, 15)});
  EXPECT_EQ(paid.size(), 2);
  const QList<data::Record> receipts =
      data::Table(*db, QStringLiteral("loan_rcp")).select(QStringLiteral("date = ?"), {QDate(2026, 12, 15)});
  ASSERT_EQ(receipts.size(), 2);
  common::Decimal total;
  for (const data::Record& r : receipts) {
    EXPECT_GT(r.decimal(QStringLiteral("int")), common::Decimal()) << "interest is paid first";
    total += r.decimal(QStringLiteral("pay")) + r.decimal(QStringLiteral("int"));
  }
  EXPECT_EQ(total, common::Decimal::fromString(u"15000.00"));
}

// LOAN_SCREENSHOTS names a folder that receives the pictures of the README
// (docs/screens), taken on the sample office at 1366 x 768 as a clerk sees
// each screen: the debtor statement with a contract picked, the yearly
// statements after a transfer and a click on a row.
TEST_F(SampleOfficeTest, PicturesOfTheScreensOnTheSampleOffice) {
  const QString pictures = qEnvironmentVariable("LOAN_SCREENSHOTS");
  if (pictures.isEmpty())
    GTEST_SKIP() << "LOAN_SCREENSHOTS not set";
  loadAsTheReadmeSays();
  const auto take = [&](const char* name, const std::function<void(QWidget*)>& work) {
    QWidget* screen = open(QString::fromLatin1(name));
    ASSERT_TRUE(screen) << name;
    work(screen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QDir(pictures).filePath(QString::fromLatin1(name) + QStringLiteral(".png"))));
    close(screen);
  };
  take("frm_loan_cus1", [](QWidget*) {});
  take("f_loan_rec_ad", [](QWidget*) {});
  take("frm_pjname", [](QWidget*) {});
  take("rep_loan_detail", [](QWidget* screen) { prepare(screen, readmePeriod(QStringLiteral("rep_loan_detail"))); });
  take("ft_loan_stt", [](QWidget* screen) {
    press(screen, "cmdTran2");
    auto* grid = screen->findChild<QTableView*>(QStringLiteral("Grid1"));
    ASSERT_TRUE(grid && grid->model()->rowCount() > 0);
    const QRect cell = grid->visualRect(grid->model()->index(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  });
}
