/*
 * These tests run the program's real message boxes, file chooser, print dialogs and preview, and
 * read what a user would see. A modal call blocks its caller in an event loop of its own, so each
 * such test first sets up a zero timer or a modal watch, then makes the call, and the callback
 * reads and closes the dialog from inside that loop. What the callback finds goes into locals
 * captured by reference, which are checked once the call has returned. The remaining tests need no
 * callback, as they only build a dialog or ask for a translation or a path.
 */
#include "app/shell/startup.h"
#include "app/shell/translation.h"
#include "support/doubles.h"
#include "support/modal_watch.h"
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
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

using common::Answer;
using common::Buttons;

namespace {

// Shows the box, reads its buttons' captions and presses the one captioned press.
struct ShownBox {
  QStringList captions;
  Answer answer = Answer::Ok;
};
// The timer is queued before ask(), which returns only when the box has closed; it fires in the
// box's own event loop, where the box is the active modal widget. press must be one of the box's
// captions, as nothing else here closes the box.
ShownBox showBox(Buttons buttons, const QString& press) {
  ShownBox shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
      return;
    // The captions are read in a pass of their own, before the click that ends the box.
    for (QAbstractButton* b : box->buttons())
      shown.captions << b->text();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == press)
        b->click();
  });
  ui::MessagePrompter prompter;
  shown.answer = prompter.ask({QStringLiteral("ข้อความ"), QStringLiteral("หัวเรื่อง"), common::Icon::Question, buttons});
  // The order of the buttons follows the platform's button layout, so the captions are put into a
  // fixed order for comparing.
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
    // The table is const, so a copy is sorted, by the same comparison showBox uses; the order
    // written in the table therefore does not matter.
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
  // Without a default answer, Enter on this Yes/No box gives Yes; with No as the default it gives
  // No.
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
      // Read before the key is sent, as Return closes the box. A box without a default button
      // leaves pressed empty.
      if (box->defaultButton())
        pressed = box->defaultButton()->text();
      // The key goes to the box itself and not to one of its buttons, so the box decides which
      // button it stands for.
      QTest::keyClick(box, Qt::Key_Return);
    });
    ui::MessagePrompter prompter;
    const Answer answer = prompter.ask({QStringLiteral("ต้องการลบข้อมูลหรือไม่"), QStringLiteral("การยืนยัน"),
                                        common::Icon::Question, Buttons::YesNo, c.defaultAnswer});
    EXPECT_EQ(answer, c.enter);
    // The caption is compared only where a default was asked for; otherwise the answer alone
    // counts.
    if (c.defaultAnswer) {
      EXPECT_EQ(pressed, common::buttonText(c.enter));
    }
  }
}

// Escape, or closing the box by its title bar, gives the answer that changes
// nothing: No on a Yes/No question whatever its default, Cancel where the box
// has it.
TEST(MessagePrompterTest, EscapeAndClosingTheBoxAnswerWhatChangesNothing) {
  // Each row is asked twice, once ended by Escape and once by close(). Yes/No with Yes as its
  // default must still give No both times, so the default serves Enter only. A box with nothing
  // but Ok gives Ok.
  const struct {
    Buttons buttons;
    std::optional<Answer> defaultAnswer;
    Answer answer;
  } cases[] = {
      {Buttons::YesNo, std::nullopt, Answer::No},       {Buttons::YesNo, Answer::Yes, Answer::No},
      {Buttons::YesNo, Answer::No, Answer::No},         {Buttons::OkCancel, std::nullopt, Answer::Cancel},
      {Buttons::YesNoCancel, Answer::Yes, Answer::Cancel}, {Buttons::Ok, std::nullopt, Answer::Ok},
  };
  for (const auto& c : cases)
    for (const bool byEscape : {true, false}) {
      // In the trace a default of -1 means that none was given.
      SCOPED_TRACE("buttons " + std::to_string(int(c.buttons)) + ", default " +
                   std::to_string(c.defaultAnswer ? int(*c.defaultAnswer) : -1) + (byEscape ? ", Escape" : ", closed"));
      QTimer::singleShot(0, [byEscape] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
          return;
        if (byEscape)
          QTest::keyClick(box, Qt::Key_Escape);
        else
          box->close();
      });
      ui::MessagePrompter prompter;
      EXPECT_EQ(prompter.ask({QStringLiteral("คุณต้องการจะยกเลิกรายการนี้หรือไม่"), QStringLiteral("คำเตือน"),
                              common::Icon::Question, c.buttons, c.defaultAnswer}),
                c.answer);
    }
}

// Whether the window carries the stays-on-top hint, on the widget and on the
// window the window system is given.
std::pair<bool, bool> onTopHint(const QWidget& window) {
  // A widget has no window handle until its native window is made, so before it is first shown the
  // second value is false whatever the flags say.
  return {window.windowFlags().testFlag(Qt::WindowStaysOnTopHint),
          window.windowHandle() && window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint)};
}

// Every dialog the desktop shows, and a modal window, stands above an
// always-on-top window of the program (the quick-add member window) while
// one is shown; shown while none is, it goes without the hint.
TEST(DialogStackingTest, EveryDialogStandsAboveAnOnTopWindowOnlyWhileOneIsShown) {
  app::DesktopStartupUi desktop;
  desktop.setRoot(QStringLiteral(LOAN_SOURCE_ROOT));
  // The mode is left at its default here, which opens the preview; the copy below differs only in
  // going to the printer.
  ui::ReportJob preview;
  preview.layout = QStringLiteral("frm_pjtypes");
  ui::ReportJob printed = preview;
  printed.mode = ui::ReportJob::Mode::Printer;
  const auto isPreview = [](const QWidget* w) { return w->objectName() == QLatin1String("frm_report_preview"); };
  const struct {
    const char* path;
    std::function<void()> open;
    // Which shown modal window is read: a dialog opened from another one
    // (the preview's print dialog) is read once its opener has opened it.
    std::function<bool(QWidget*)> read;
  } cases[] = {
      {"message box", [&] { desktop.prompter().inform(QStringLiteral("ข้อความ"), QStringLiteral("หัวเรื่อง")); }, {}},
      {"row window", [&] { desktop.rowPresenter()->show(QStringLiteral("รายการ"), {}); }, {}},
      {"file chooser", [&] { (void)desktop.fileChooser()->openFile(QStringLiteral("เลือกแฟ้ม"), {}, {}); }, {}},
      {"printer choice", [&] { (void)desktop.reportPrinter()->print(printed); }, {}},
      {"report preview", [&] { (void)desktop.reportPrinter()->print(preview); }, {}},
      {"the preview's print dialog", [&] { (void)desktop.reportPrinter()->print(preview); },
       [&](QWidget* modal) {
         // The preview is passed over on its first turn: its print button is pressed, the print
         // dialog becomes the modal window, is read and rejected, and the preview, modal again, is
         // then rejected because hint is already set.
         if (!isPreview(modal))
           return true;
         // Pressed from a timer of its own, as the watch's tick must end first.
         QTimer::singleShot(0, modal, [modal] { modal->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click(); });
         // False leaves the preview open and unread, as its print dialog needs it as opener.
         return false;
       }},
  };
  // One window serves both rounds and is only shown or hidden, so its visibility is what differs
  // between them.
  QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  for (const bool onTopShown : {true, false}) {
    onTop.setVisible(onTopShown);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.path) + (onTopShown ? ", on-top window shown" : ", none shown"));
      std::optional<std::pair<bool, bool>> hint;
      // The watch must exist before c.open() blocks, and it ends with this case, so the next case
      // starts with its own watch and an empty hint.
      const support::ModalWatch watch([&](QWidget* shown) {
        auto* modal = qobject_cast<QDialog*>(shown);
        if (!modal)
          return;
        // Only the first dialog accepted for reading sets the hint; later ones are just closed, so
        // that c.open() can return.
        if (!hint) {
          if (c.read && !c.read(modal))
            return;
          hint = onTopHint(*modal);
        }
        modal->reject();
      });
      c.open();
      // Stops here if no dialog was read, as the next line dereferences hint.
      ASSERT_TRUE(hint) << "the dialog was shown";
      EXPECT_EQ(*hint, std::pair(onTopShown, onTopShown));
    }
  }
  // One modal screen shown in turn with the on-top window and without it:
  // the hint goes with the on-top window.
  QWidget modalScreen(nullptr, Qt::Window);
  // Modality takes effect when a window is shown, so it is set before show(). Unlike exec(),
  // show() returns at once, and the hint can be read without a timer.
  modalScreen.setWindowModality(Qt::ApplicationModal);
  for (const bool onTopShown : {true, false}) {
    onTop.setVisible(onTopShown);
    modalScreen.show();
    EXPECT_EQ(onTopHint(modalScreen), std::pair(onTopShown, onTopShown)) << "a modal screen";
    // Hidden again so that the next round's show() is a real one and settles the hint anew.
    modalScreen.hide();
  }
}

// A lookup needs both the context and the exact English source, including its & and colon.
// translate() gives the source back when it finds no entry, so a missing translation fails the
// comparison.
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

// The dialogs are built but never run, so nothing is printed and the folder need not exist. The
// proposal is the root, the document name and .pdf: rep_detail23 becomes <root>/rep_detail23.pdf.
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
  // Taken from the box and not from the printer, so the check holds however Qt writes the name
  // there.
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
  // Two timers, one for each nested loop: the outer fires in the preview's loop, the inner in the
  // print dialog's. The inner one is queued before the click, because click() returns only after
  // the print dialog has closed; then the preview is rejected and print() returns.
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
  // Closing the preview without printing still counts as success. If no print dialog came up,
  // proposed stays empty and the next check fails.
  EXPECT_TRUE(reports.print(job)) << prompter.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(proposed, QDir(root).filePath(QStringLiteral("frm_pjtypes.pdf")));
}

// An empty folder gives the root itself, a relative one is joined to the root and loses its
// trailing slash, and an absolute one is kept as it is.
TEST(FileChooserTest, FoldersStartInTheInstallationRoot) {
  ui::QtFileChooser chooser;
  chooser.setRoot(QStringLiteral("/srv/loan"));
  EXPECT_EQ(chooser.startFolder(QString()), QStringLiteral("/srv/loan"));
  EXPECT_EQ(chooser.startFolder(QStringLiteral("upload")), QStringLiteral("/srv/loan/upload"));
  EXPECT_EQ(chooser.startFolder(QStringLiteral("backup/loan/")), QStringLiteral("/srv/loan/backup/loan"));
  EXPECT_EQ(chooser.startFolder(QStringLiteral("/media/usb")), QStringLiteral("/media/usb"));
}

} // namespace
