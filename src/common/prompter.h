#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace common {

enum class Icon { None, Information, Question, Exclamation, Stop };
enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
  QString text;
  QString title;
  Icon icon = Icon::Information;
  Buttons buttons = Buttons::Ok;
  // The button Enter presses; none: the box's own choice (its first button).
  std::optional<Answer> defaultAnswer = std::nullopt;
};

// What a deletion or an emptying removes: a table, a record or a file, and
// how many rows it holds.
struct Removal {
  QString what;
  qint64 rows = 0;
};

// What a question before a change of stored data announces: rows that go,
// rows replaced, rows added, marked rows packed away, or rows a table holds
// already (before an addition to it).
enum class Change { Remove, Replace, Add, Pack, Held };

// The question as given, then a line naming what changes and how many rows:
// "ต้องการลบ…หรือไม่" + "\nจะลบ loan_cnn 7 รายการ, loan_rcp 12 รายการ".
[[nodiscard]] QString removalQuestion(const QString& question, const QList<Removal>& removed,
                                      Change change = Change::Remove);

// The Thai caption of the button that gives the answer: "ใช่", "ไม่ใช่",
// "ตกลง", "ยกเลิก".
[[nodiscard]] QString buttonText(Answer answer);

// Every message box of the system goes through a Prompter: screens and
// services ask it, the desktop shows a modal box, tests script the answers.
class Prompter {
public:
  virtual ~Prompter() = default;

  // Shows the message and returns the answer; a box closed without a
  // button answers No for Yes/No boxes and Cancel or Ok otherwise.
  virtual Answer ask(const Message& message) = 0;

  // A stop message with OK, as every failed check shows it.
  void stop(const QString& text, const QString& title = QStringLiteral("การตรวจสอบ"));
  // A Yes/No question; true on Yes.
  bool confirm(const QString& text, const QString& title, Icon icon = Icon::Question);
  // The Yes/No question before a deletion, an emptying, a replacement (of
  // stored rows or of a file written before), an addition to stored tables
  // or a pack: No is the default button, so Enter keeps the data as it is;
  // true on Yes.
  bool confirmRemoval(const QString& text, const QString& title, Icon icon = Icon::Question);
  void inform(const QString& text, const QString& title);
};

} // namespace common
