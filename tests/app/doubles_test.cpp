#include "support/doubles.h"
#include "support/qt_printers.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using common::Answer;
using common::Buttons;

TEST(ScriptedPrompterTest, AnswersInOrderAndRecordsEveryMessage) {
  support::ScriptedPrompter prompter{Answer::Yes, Answer::No};
  EXPECT_TRUE(prompter.confirm(QStringLiteral("ลบรายการนี้หรือไม่"), QStringLiteral("ยืนยัน")));
  EXPECT_FALSE(prompter.confirm(QStringLiteral("พิมพ์ใบเสร็จหรือไม่"), QStringLiteral("ยืนยัน")));
  EXPECT_EQ(prompter.texts(), (QStringList{"ลบรายการนี้หรือไม่", "พิมพ์ใบเสร็จหรือไม่"}));
  // confirm() is given no button set; it asks with YesNo, and Yes becomes true, No false.
  EXPECT_EQ(prompter.asked()[0].buttons, Buttons::YesNo);
  EXPECT_EQ(prompter.remaining(), 0);
}

TEST(ScriptedPrompterTest, UnscriptedMessageFailsNamingItAndDeclines) {
  // Each button set with the answer that declines it; a lone Ok offers no refusal, so Ok comes
  // back.
  const struct {
    Buttons buttons;
    Answer answer;
  } cases[] = {{Buttons::Ok, Answer::Ok},
               {Buttons::YesNo, Answer::No},
               {Buttons::YesNoCancel, Answer::No},
               {Buttons::OkCancel, Answer::Cancel}};
  for (const auto& c : cases) {
    support::ScriptedPrompter prompter;
    // Yes is expected by no case, so a result left unassigned fails the comparison.
    Answer answer = Answer::Yes;
    EXPECT_NONFATAL_FAILURE(answer = prompter.ask({QStringLiteral("ไม่ได้คาดไว้"), {}, common::Icon::Stop, c.buttons}),
                            "ไม่ได้คาดไว้");
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("ไม่ได้คาดไว้")});
  }
}

TEST(ScriptedFileChooserTest, AnswersInOrderAndRecordsRequests) {
  support::ScriptedFileChooser files;
  files.script(QStringLiteral("/tmp/a.dbf"));
  // A scripted nullopt is an answer like a path: it uses up one turn and raises no failure.
  files.script(std::nullopt);
  EXPECT_EQ(files.openFile(QStringLiteral("เลือกแฟ้ม"), QStringLiteral("/tmp"), QStringLiteral("*.dbf")),
            QStringLiteral("/tmp/a.dbf"));
  EXPECT_EQ(files.folder(QStringLiteral("เลือกโฟลเดอร์"), QStringLiteral("/home")), std::nullopt);
  // Starts with a value, so the nullopt checked afterwards must come from saveFile().
  std::optional<QString> unscripted = QStringLiteral("x");
  EXPECT_NONFATAL_FAILURE(unscripted = files.saveFile(QStringLiteral("บันทึกแฟ้ม"), {}, {}), "บันทึกแฟ้ม");
  EXPECT_EQ(unscripted, std::nullopt);
  // ASSERT stops on a wrong count before indexes 0 to 2 are read; the unscripted save counts as
  // the third.
  ASSERT_EQ(files.requests().size(), 3);
  EXPECT_EQ(files.requests()[0].kind, support::ScriptedFileChooser::Request::Kind::Open);
  EXPECT_EQ(files.requests()[0].filter, QStringLiteral("*.dbf"));
  EXPECT_EQ(files.requests()[1].kind, support::ScriptedFileChooser::Request::Kind::Folder);
  EXPECT_EQ(files.requests()[1].folder, QStringLiteral("/home"));
  EXPECT_EQ(files.requests()[2].kind, support::ScriptedFileChooser::Request::Kind::Save);
}

} // namespace
