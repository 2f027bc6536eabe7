/*
 * Builds the common kinds of message box on the virtual ask(), so an implementation supplies only
 * that method and the helpers work the same on top of it. removalQuestion and buttonText only
 * compose text and show nothing.
 */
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
  // Only Yes counts as consent; a box closed without a button answers No and so gives false.
  return ask({text, title, icon, Buttons::YesNo}) == Answer::Yes;
}

bool Prompter::confirmRemoval(const QString& text, const QString& title, Icon icon) {
  return ask({text, title, icon, Buttons::YesNo, Answer::No}) == Answer::Yes;
}

namespace {

QString changeWords(Change change) {
  switch (change) {
  case Change::Remove: return QStringLiteral("จะลบ ");
  case Change::Replace: return QStringLiteral("จะแทนที่ ");
  case Change::Add: return QStringLiteral("จะเพิ่ม ");
  case Change::Pack: return QStringLiteral("จะล้างรายการที่ลบไว้ ");
  case Change::Held: return QStringLiteral("มีข้อมูลอยู่แล้ว ");
  }
  return {};
}

} // namespace

QString removalQuestion(const QString& question, const QList<Removal>& removed, Change change) {
  QStringList parts;
  for (const Removal& r : removed)
    parts << QStringLiteral("%1 %2 รายการ").arg(r.what).arg(r.rows);
  // With nothing listed, the question stands alone without a second line. A Removal of 0 rows is
  // still listed.
  if (parts.isEmpty())
    return question;
  return question + QLatin1Char('\n') + changeWords(change) + parts.join(QStringLiteral(", "));
}

void Prompter::inform(const QString& text, const QString& title) {
  ask({text, title, Icon::Information, Buttons::Ok});
}

} // namespace common
