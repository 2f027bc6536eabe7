/*
 * Runs the report designer, the call that opens it and the desktop printer against real layout
 * files in a temporary directory. The fixture lays out a fresh layout, a two-row job and a
 * scripted prompter for each test. Designer tests work the widgets by object name, make the same
 * edits by hand on a loaded layout, save, and compare the reloaded file with it. Printer tests
 * send the output to a PDF and look for text in it. Answers a test expects to give must be
 * scripted before the action that asks for them.
 */
#include "platform/report/report_layout.h"
#include "support/doubles.h"
#include "support/qt_printers.h"
#include "ui/report/qt_report_printer.h"
#include "ui/report/report_designer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using common::Answer;
using platform::ReportLayout;

// The path hangs on LOAN_SOURCE_ROOT; when it is unset the path is relative to the working
// directory.
QString fixture() {
  return QDir(qEnvironmentVariable("LOAN_SOURCE_ROOT")).filePath(QStringLiteral("tests/fixtures/report/loan_register.json"));
}

// A file that cannot be opened reads as empty bytes, without failing the test here.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pdfText(const QString& pdf) {
  QProcess p;
  // The final "-" sends the text to standard output, and -layout keeps what stands on one printed
  // line together. The tool must be on the path; if it cannot start, the wait returns false and
  // the expectation fails.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  EXPECT_TRUE(p.waitForFinished(60000));
  // Column gaps shrink to single spaces, so "2     350.25" is matched as "2 350.25".
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// Expected text needs the same normalization as pdfText: NFKC splits the Thai vowel ำ, as in
// ลำพูน, into two characters, so a plain literal would not match.
QString normal(const QString& text) { return text.normalized(QString::NormalizationForm_KC); }

template <typename T>
T* control(QWidget& window, const char* name) {
  // The search goes through all descendants and needs both the object name and the type to match.
  // The check below is EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  T* widget = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// An installation with the loan register layout in report_loan/ and a job
// that prints it.
class ReportUiTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("report_loan")));
    ASSERT_TRUE(QFile::copy(fixture(), layoutPath()));
    // QFile::copy carries over the source's permissions, so a read-only source tree would
    // otherwise leave a layout that the designer could not save.
    QFile::setPermissions(layoutPath(), QFile::ReadOwner | QFile::WriteOwner);
    m_job.layout = QStringLiteral("frm_register");
    m_job.rows.columns = {QStringLiteral("province"), QStringLiteral("name"), QStringLiteral("contract_date"),
                          QStringLiteral("amount")};
    // Both rows share one province and so fall in one group: its count is 2 and its sum 250.25 +
    // 100 = 350.25, which the printer test looks for.
    m_job.rows.rows = {{QStringLiteral("ลำพูน"), QStringLiteral("บุญมี 1"), QStringLiteral("2024-02-29"), QStringLiteral("250.25")},
                       {QStringLiteral("ลำพูน"), QStringLiteral("บุญมี 2"), QStringLiteral("2024-03-01"), QStringLiteral("100")}};
    m_admin.role = common::Role::Administrator;
  }

  QString layoutPath(const QString& name = QStringLiteral("frm_register")) const {
    return m_root.filePath(QStringLiteral("report_loan/%1.json").arg(name));
  }

  // Makes the node at the path of labels the current one: a band, or a band
  // and the index of one of its items.
  static void select(ui::ReportDesigner& designer, const QString& band, int item = -1) {
    auto* tree = control<QTreeWidget>(designer, "treLayout");
    // Without the recursive flag only top-level nodes are searched, so an item whose label equals
    // a band's cannot be taken for it.
    const QList<QTreeWidgetItem*> found = tree->findItems(band, Qt::MatchExactly);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(found.size(), 1) << band.toStdString();
    // Items are taken by position, so the index here is the one the tests use in the layout's own
    // item list.
    tree->setCurrentItem(item < 0 ? found.first() : found.first()->child(item));
  }

  QTemporaryDir m_root;
  ui::ReportJob m_job;
  common::Session m_admin;
  support::ScriptedPrompter m_prompter;
};

TEST_F(ReportUiTest, EditedPropertiesAreSavedToTheLayoutFile) {
  // Loaded before any edit, then changed in step with the widgets, so the final comparison also
  // catches a property that changed without being asked to.
  ReportLayout expected = platform::loadReportLayout(layoutPath());
  ui::ReportDesigner designer(layoutPath(), ui::reportData(m_job), m_prompter);

  select(designer, QStringLiteral("หัวรายงาน"), 0);
  auto* text = control<QLineEdit>(designer, "txtText");
  EXPECT_EQ(text->text(), QStringLiteral("ทะเบียนลูกหนี้เงินกู้"));
  text->setText(QStringLiteral("ทะเบียนลูกหนี้ประจำปี"));
  control<QDoubleSpinBox>(designer, "spnY")->setValue(1.5);
  expected.title.items[0].text = QStringLiteral("ทะเบียนลูกหนี้ประจำปี");
  expected.title.items[0].y = 1.5;

  select(designer, QStringLiteral("รายละเอียด"), 1);
  auto* format = control<QComboBox>(designer, "cboFormat");
  // Picked by the enum value stored with the entry, so the test depends neither on the entry's
  // label nor on its place in the list.
  format->setCurrentIndex(format->findData(int(platform::ReportFormat::LongDate)));
  control<QComboBox>(designer, "cboField")->setEditText(QStringLiteral("header.office"));
  control<QCheckBox>(designer, "chkBold")->setCheckState(Qt::Checked);
  expected.detail.items[1].format = platform::ReportFormat::LongDate;
  expected.detail.items[1].field = QStringLiteral("header.office");
  expected.detail.items[1].font.bold = true;

  // The group footer's node edits two levels: the height belongs to the footer band, the new page
  // setting to the group itself.
  select(designer, QStringLiteral("ท้ายกลุ่ม province"));
  control<QDoubleSpinBox>(designer, "spnBandHeight")->setValue(12);
  control<QCheckBox>(designer, "chkNewPage")->setChecked(true);
  expected.groups[0].footer.height = 12;
  expected.groups[0].newPage = true;

  EXPECT_TRUE(designer.isModified());
  control<QPushButton>(designer, "cmdSave")->click();
  EXPECT_FALSE(designer.isModified());
  EXPECT_TRUE(platform::loadReportLayout(layoutPath()) == expected);
  EXPECT_TRUE(m_prompter.asked().isEmpty());
}

TEST_F(ReportUiTest, ItemsAreAddedAndRemoved) {
  ReportLayout expected = platform::loadReportLayout(layoutPath());
  ui::ReportDesigner designer(layoutPath(), ui::reportData(m_job), m_prompter);

  select(designer, QStringLiteral("สรุปท้ายรายงาน"));
  auto* kind = control<QComboBox>(designer, "cboNewItem");
  kind->setCurrentIndex(kind->findData(int(platform::ReportItemKind::Field)));
  control<QPushButton>(designer, "cmdAddItem")->click();
  // No select call comes between, because adding an item is expected to make it the current one;
  // these controls then edit the new item.
  auto* aggregate = control<QComboBox>(designer, "cboAggregate");
  aggregate->setCurrentIndex(aggregate->findData(int(platform::ReportAggregate::Count)));
  control<QDoubleSpinBox>(designer, "spnX")->setValue(70);
  platform::ReportItem count;
  count.kind = platform::ReportItemKind::Field;
  // The new item is expected to start with the job's first column as its field, 40 wide and 7
  // high; only the aggregate and x were set through widgets.
  count.field = QStringLiteral("province");
  count.aggregate = platform::ReportAggregate::Count;
  count.x = 70;
  count.width = 40;
  count.height = 7;
  expected.summary.items.append(count);

  select(designer, QStringLiteral("รายละเอียด"), 3);
  // Confirms that index 3 is the intended item before it is removed.
  EXPECT_EQ(control<QComboBox>(designer, "cboField")->currentText(), QStringLiteral("remark"));
  control<QPushButton>(designer, "cmdRemoveItem")->click();
  expected.detail.items.removeAt(3);

  control<QPushButton>(designer, "cmdSave")->click();
  EXPECT_TRUE(platform::loadReportLayout(layoutPath()) == expected);
}

TEST_F(ReportUiTest, IncompleteLayoutIsNotSaved) {
  const QByteArray before = readFile(layoutPath());
  ui::ReportDesigner designer(layoutPath(), ui::reportData(m_job), m_prompter);
  select(designer, QStringLiteral("หัวรายงาน"));
  auto* kind = control<QComboBox>(designer, "cboNewItem");
  kind->setCurrentIndex(kind->findData(int(platform::ReportItemKind::Image)));
  // The new image item names no file, which is what makes the layout incomplete.
  control<QPushButton>(designer, "cmdAddItem")->click();

  m_prompter.script(Answer::Ok);
  EXPECT_FALSE(designer.save());
  ASSERT_EQ(m_prompter.asked().size(), 1);
  EXPECT_EQ(m_prompter.asked().first().icon, common::Icon::Stop);
  EXPECT_TRUE(m_prompter.texts().first().contains(QStringLiteral("แฟ้มภาพ")));
  // Comparing raw bytes shows that the refused save did not touch the file at all, not even to
  // rewrite an equal layout.
  EXPECT_EQ(readFile(layoutPath()), before);
}

TEST_F(ReportUiTest, ClosingAsksAboutUnsavedChanges) {
  const QByteArray before = readFile(layoutPath());
  ui::ReportDesigner designer(layoutPath(), ui::reportData(m_job), m_prompter);
  designer.show();
  select(designer, QStringLiteral("หัวรายงาน"), 0);
  control<QLineEdit>(designer, "txtText")->setText(QStringLiteral("ร่าง"));

  // Answers are used in order: Cancel keeps the window open after the first click, No closes it
  // after the second and drops the edit.
  m_prompter.script({Answer::Cancel, Answer::No});
  control<QPushButton>(designer, "cmdExit")->click();
  EXPECT_TRUE(designer.isVisible());
  control<QPushButton>(designer, "cmdExit")->click();
  EXPECT_FALSE(designer.isVisible());
  EXPECT_EQ(m_prompter.asked().size(), 2);
  EXPECT_EQ(readFile(layoutPath()), before);
}

TEST_F(ReportUiTest, OnlyAdministratorsOpenTheEditor) {
  // A default session stands for a user without the administrator role.
  common::Session staff;
  m_prompter.script(Answer::Ok);
  EXPECT_FALSE(ui::editReportLayout(staff, m_prompter, m_root.path(), m_job));
  ASSERT_EQ(m_prompter.asked().size(), 1);
  EXPECT_EQ(m_prompter.asked().first().icon, common::Icon::Stop);
  EXPECT_TRUE(m_prompter.texts().first().contains(QStringLiteral("ผู้ดูแลระบบ")));

  // An administrator gets the editor, here on a layout not written yet,
  // which saving creates.
  m_job.layout = QStringLiteral("frm_new");
  QString opened;
  // Must be queued before editReportLayout, which blocks in the dialog's own event loop; the timer
  // fires inside that loop, where the designer is the active modal widget.
  QTimer::singleShot(0, [&] {
    auto* designer = qobject_cast<ui::ReportDesigner*>(QApplication::activeModalWidget());
    ASSERT_NE(designer, nullptr);
    opened = designer->objectName();
    control<QPushButton>(*designer, "cmdSave")->click();
    // Ends the modal loop so that the call below can return; the layout was just saved, so no
    // question is expected.
    designer->reject();
  });
  EXPECT_TRUE(ui::editReportLayout(m_admin, m_prompter, m_root.path(), m_job));
  EXPECT_EQ(opened, QStringLiteral("frm_report_design"));
  EXPECT_TRUE(platform::loadReportLayout(layoutPath(QStringLiteral("frm_new"))) == ReportLayout{});
  // The one question is still the refusal shown to the staff session; the administrator's run
  // added none.
  EXPECT_EQ(m_prompter.asked().size(), 1);
}

TEST_F(ReportUiTest, BrokenLayoutIsNotOpened) {
  QFile broken(layoutPath(QStringLiteral("frm_broken")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The JSON stops after a key, so it cannot be parsed.
  broken.write("{\"detail\": ");
  broken.close();
  m_job.layout = QStringLiteral("frm_broken");
  m_prompter.script(Answer::Ok);
  EXPECT_FALSE(ui::editReportLayout(m_admin, m_prompter, m_root.path(), m_job));
  EXPECT_TRUE(m_prompter.texts().value(0).contains(QStringLiteral("frm_broken.json")));
}

// The desktop printer with its dialogs answered: the print dialog picks a
// PDF file, and the preview paints onto one.
class AnsweringPrinter : public ui::QtReportPrinter {
public:
  using QtReportPrinter::QtReportPrinter;
  QString output;
  bool accept = true;
  int previews = 0;

protected:
  bool choosePrinter(QPrinter& printer) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    // The printer is set up even when the dialog is refused, so a print that ignored the refusal
    // would leave a file for the test to find.
    return accept;
  }
  void showPreview(const platform::ReportRenderer&, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                   QString&) override {
    ++previews;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    // Paints at once instead of opening a window, so the PDF is written by the time print returns.
    paint(printer);
  }
};

TEST_F(ReportUiTest, PrinterFillsTheLayoutInEveryMode) {
  AnsweringPrinter printer(m_prompter, m_root.path());
  const QString expected = normal(QStringLiteral("รวมจังหวัด ลำพูน 2 350.25"));
  for (auto mode : {ui::ReportJob::Mode::Pdf, ui::ReportJob::Mode::Printer, ui::ReportJob::Mode::Preview}) {
    SCOPED_TRACE(int(mode));
    const QString pdf = m_root.filePath(QStringLiteral("out%1.pdf").arg(int(mode)));
    m_job.mode = mode;
    m_job.pdfFile = pdf;
    // The job and the overridden dialogs name the same file, so one check serves all three modes.
    printer.output = pdf;
    EXPECT_TRUE(printer.print(m_job));
    EXPECT_TRUE(pdfText(pdf).contains(expected)) << pdfText(pdf).toStdString();
  }
  // Only the Preview pass may reach showPreview; the other two must leave the count alone.
  EXPECT_EQ(printer.previews, 1);
  EXPECT_TRUE(m_prompter.asked().isEmpty());
}

TEST_F(ReportUiTest, PrinterRefusesMissingLayoutAndCancelledDialog) {
  AnsweringPrinter printer(m_prompter, m_root.path());
  printer.output = m_root.filePath(QStringLiteral("out.pdf"));
  m_job.mode = ui::ReportJob::Mode::Printer;
  printer.accept = false;
  // Cancelling is the user's own choice: print returns false, but no message is shown and no file
  // is written.
  EXPECT_FALSE(printer.print(m_job));
  EXPECT_FALSE(QFileInfo::exists(printer.output));
  EXPECT_TRUE(m_prompter.asked().isEmpty());

  m_job.layout = QStringLiteral("frm_none");
  m_prompter.script(Answer::Ok);
  EXPECT_FALSE(printer.print(m_job));
  // The message shows the path with the platform's separators, so the expected path is converted
  // too. On an empty list value(0) gives an empty string, which fails the check without a crash.
  EXPECT_TRUE(m_prompter.texts().value(0).contains(QDir::toNativeSeparators(layoutPath(QStringLiteral("frm_none")))));
}

} // namespace
