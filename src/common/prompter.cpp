#include "prompter.h"

namespace common {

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
