#include "app/shell/translation.h"
#include "support/doubles.h"
#include "support/qt_printers.h"
#include "ui/message_prompter.h"
#include "ui/qt_file_chooser.h"
#include "ui/report/qt_report_printer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using common::Answer;
using common::Buttons;

namespace {

// Shows the box, reads its buttons' captions and presses the one captioned press.
struct ShownBox {
  QStringList captions;
  Answer answer = Answer::Ok;
};
ShownBox showBox(Buttons buttons, const QString& press) {
  ShownBox shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
      return;
    for (QAbstractButton* b : box->buttons())
      shown.captions << b->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == press)
        b->click();
  });
  ui::MessagePrompter prompter;
  shown.answer = prompter.ask({QStringLiteral("ข้อความ"), QStringLiteral("หัวเรื่อง"), common::Icon::Question, buttons});
  shown.captions.sort();
  return shown;
}

TEST(MessagePrompterTest, ButtonsAreCaptionedInThaiAndGiveTheirAnswers) {
  const struct {
    Buttons buttons;
    QStringList captions; // sorted
    QString press;
    Answer answer;
  } cases[] = {
      {Buttons::Ok, {"ตกลง"}, "ตกลง", Answer::Ok},
      {Buttons::YesNo, {"ใช่", "ไม่ใช่"}, "ไม่ใช่", Answer::No},
      {Buttons::YesNo, {"ใช่", "ไม่ใช่"}, "ใช่", Answer::Yes},
      {Buttons::OkCancel, {"ตกลง", "ยกเลิก"}, "ยกเลิก", Answer::Cancel},
      {Buttons::YesNoCancel, {"ใช่", "ยกเลิก", "ไม่ใช่"}, "ยกเลิก", Answer::Cancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.press.toStdString());
    QStringList expected = c.captions;
    expected.sort();
    const ShownBox shown = showBox(c.buttons, c.press);
    EXPECT_EQ(shown.captions, expected);
    EXPECT_EQ(shown.answer, c.answer);
  }
}

// Enter on a question before a deletion keeps the data; on any other
// question it answers as the box's first button does.
TEST(MessagePrompterTest, EnterOnARemovalQuestionAnswersNo) {
  const struct {
    std::optional<Answer> defaultAnswer;
    Answer enter;
  } cases[] = {{Answer::No, Answer::No}, {std::nullopt, Answer::Yes}};
  for (const auto& c : cases) {
    QString pressed;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box)
        return;
      if (box->defaultButton())
        pressed = box->defaultButton()->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    ui::MessagePrompter prompter;
    const Answer answer = prompter.ask({QStringLiteral("ต้องการลบข้อมูลหรือไม่"), QStringLiteral("การยืนยัน"),
                                        common::Icon::Question, Buttons::YesNo, c.defaultAnswer});
    EXPECT_EQ(answer, c.enter);
    if (c.defaultAnswer) {
      EXPECT_EQ(pressed, common::buttonText(c.enter));
    }
  }
}

TEST(ThaiTranslationTest, QtsDialogsSpeakThai) {
  ASSERT_TRUE(app::installThaiTranslation(*qApp));
  const struct {
    const char* context;
    const char* source;
    const char* thai;
  } cases[] = {
      {"QPrintDialog", "Print", "พิมพ์"},
      {"QPrintDialog", "Print to File (PDF)", "พิมพ์ลงแฟ้ม (PDF)"},
      {"QPrintWidget", "Printer", "เครื่องพิมพ์"},
      {"QPrintSettingsOutput", "Copies:", "จำนวนชุด:"},
      {"QPageSetupWidget", "Portrait", "แนวตั้ง"},
      {"QPrintPreviewDialog", "Next page", "หน้าถัดไป"},
      {"QFileDialog", "File &name:", "ชื่อแฟ้ม(&N):"},
      {"QPlatformTheme", "Cancel", "ยกเลิก"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf8(c.thai)) << c.source;
}

TEST(PrintToFileTest, TheProposedFileLiesInTheInstallationRoot) {
  const QString root = QDir::tempPath() + QStringLiteral("/loan-root");
  QPrinter printer;
  printer.setDocName(QStringLiteral("rep_detail23"));
  QPrintDialog dialog(&printer);
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_TRUE(box) << "Qt's own print dialog has its file box";
  ui::proposeFileInRoot(dialog, root);
  EXPECT_EQ(box->text(), root + QStringLiteral("/rep_detail23.pdf"));

  // A file the printer already names is left as it is.
  QPrinter named;
  named.setOutputFileName(QDir::tempPath() + QStringLiteral("/chosen.pdf"));
  QPrintDialog second(&named);
  auto* secondBox = second.findChild<QLineEdit*>(QStringLiteral("filename"));
  ASSERT_TRUE(secondBox);
  const QString before = secondBox->text();
  ui::proposeFileInRoot(second, root);
  EXPECT_EQ(secondBox->text(), before);
}

TEST(PrintToFileTest, ThePreviewsOwnPrintDialogProposesTheRootToo) {
  const QString root = QStringLiteral(LOAN_SOURCE_ROOT);
  support::ScriptedPrompter prompter;
  ui::QtReportPrinter reports(prompter, root);
  ui::ReportJob job;
  job.layout = QStringLiteral("frm_pjtypes");
  QString proposed;
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!preview || preview->objectName() != QLatin1String("frm_report_preview"))
      return;
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        if (auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
          proposed = box->text();
        dialog->reject();
      }
    });
    if (auto* print = preview->findChild<QPushButton*>(QStringLiteral("cmdPrint")))
      print->click();
    preview->reject();
  });
  EXPECT_TRUE(reports.print(job)) << prompter.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(proposed, QDir(root).filePath(QStringLiteral("frm_pjtypes.pdf")));
}

TEST(FileChooserTest, FoldersStartInTheInstallationRoot) {
  ui::QtFileChooser chooser;
  chooser.setRoot(QStringLiteral("/srv/loan"));
  EXPECT_EQ(chooser.startFolder(QString()), QStringLiteral("/srv/loan"));
  EXPECT_EQ(chooser.startFolder(QStringLiteral("upload")), QStringLiteral("/srv/loan/upload"));
  EXPECT_EQ(chooser.startFolder(QStringLiteral("backup/loan/")), QStringLiteral("/srv/loan/backup/loan"));
  EXPECT_EQ(chooser.startFolder(QStringLiteral("/media/usb")), QStringLiteral("/media/usb"));
}

} // namespace
