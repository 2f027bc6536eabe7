#include "prompter.h"

namespace common {

QString buttonText(Answer answer) {
  switch (answer) {
  case Answer::Yes: return QStringLiteral("ใช่");
  case Answer::No: return QStringLiteral("ไม่ใช่");
  case Answer::Ok: return QStringLiteral("ตกลง");
  case Answer::Cancel: return QStringLiteral("ยกเลิก");
  }
  return {};
}

void Prompter::stop(const QString& text, const QString& title) {
  ask({text, title, Icon::Stop, Buttons::Ok});
}

bool Prompter::confirm(const QString& text, const QString& title, Icon icon) {
  return ask({text, title, icon, Buttons::YesNo}) == Answer::Yes;
}

void Prompter::inform(const QString& text, const QString& title) {
  ask({text, title, Icon::Information, Buttons::Ok});
}

} // namespace common
