#pragma once

#include <QString>

namespace common {

enum class Icon { None, Information, Question, Exclamation, Stop };
enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
  QString text;
  QString title;
  Icon icon = Icon::Information;
  Buttons buttons = Buttons::Ok;
};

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
  void inform(const QString& text, const QString& title);
};

} // namespace common
