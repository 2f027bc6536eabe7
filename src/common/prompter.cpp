#include "prompter.h"

#include <QStringList>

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

bool Prompter::confirmRemoval(const QString& text, const QString& title, Icon icon) {
  return ask({text, title, icon, Buttons::YesNo, Answer::No}) == Answer::Yes;
}

QString removalQuestion(const QString& question, const QList<Removal>& removed) {
  QStringList parts;
  for (const Removal& r : removed)
    parts << QStringLiteral("%1 %2 รายการ").arg(r.what).arg(r.rows);
  if (parts.isEmpty())
    return question;
  return question + QStringLiteral("\nจะลบ ") + parts.join(QStringLiteral(", "));
}

void Prompter::inform(const QString& text, const QString& title) {
  ask({text, title, Icon::Information, Buttons::Ok});
}

} // namespace common
