/*
 * Turns a common::Message into a modal QMessageBox and the button pressed back into a
 * common::Answer. The helpers map icon, button set and escape button to Qt's values; ask builds
 * the box from them, sets the default and the captions, then blocks in exec. The escape button
 * serves twice: Qt uses it for a box closed without a button, and ask falls back on it for an
 * unexpected result.
 */
#include "ui/message_prompter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

QMessageBox::Icon boxIcon(common::Icon icon) {
  switch (icon) {
  case common::Icon::Stop: return QMessageBox::Critical;
  case common::Icon::Question: return QMessageBox::Question;
  case common::Icon::Exclamation: return QMessageBox::Warning;
  case common::Icon::Information: return QMessageBox::Information;
  case common::Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(common::Buttons buttons) {
  switch (buttons) {
  case common::Buttons::Ok: return QMessageBox::Ok;
  case common::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
  case common::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
  case common::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// What closing the box without a button means (see Prompter::ask).
QMessageBox::StandardButton escapeButton(common::Buttons buttons) {
  // Each button named here must also be in the set boxButtons gives for the same value, or the box
  // has no such button to escape to.
  switch (buttons) {
  case common::Buttons::Ok: return QMessageBox::Ok;
  case common::Buttons::YesNo: return QMessageBox::No;
  case common::Buttons::OkCancel:
  case common::Buttons::YesNoCancel: return QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

} // namespace

MessagePrompter::MessagePrompter(QWidget* parent) : m_parent(parent) {}

void MessagePrompter::setParent(QWidget* parent) { m_parent = parent; }

// m_parent is a QPointer, so a parent destroyed since it was set reads as null and the box opens
// over no window.
common::Answer MessagePrompter::ask(const common::Message& message) {
  QMessageBox box(boxIcon(message.icon), message.title, message.text, boxButtons(message.buttons), m_parent);
  box.setEscapeButton(escapeButton(message.buttons));
  if (message.defaultAnswer) {
    // Indexed by the answer's enum value, so the order here must follow that of common::Answer.
    const QMessageBox::StandardButton byAnswer[] = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No,
                                                    QMessageBox::Cancel};
    // button() gives null for a button the box lacks, such as Cancel in a Yes/No box; the choice
    // of default is then left to Qt.
    if (QAbstractButton* b = box.button(byAnswer[int(*message.defaultAnswer)]))
      box.setDefaultButton(qobject_cast<QPushButton*>(b));
  }
  const QPair<QMessageBox::StandardButton, common::Answer> captions[] = {{QMessageBox::Yes, common::Answer::Yes},
                                                                        {QMessageBox::No, common::Answer::No},
                                                                        {QMessageBox::Ok, common::Answer::Ok},
                                                                        {QMessageBox::Cancel, common::Answer::Cancel}};
  for (const auto& [button, answer] : captions)
    if (QAbstractButton* b = box.button(button))
      b->setText(common::buttonText(answer));
  const int chosen = box.exec();
  switch (chosen) {
  case QMessageBox::Yes: return common::Answer::Yes;
  case QMessageBox::No: return common::Answer::No;
  case QMessageBox::Cancel: return common::Answer::Cancel;
  case QMessageBox::Ok: return common::Answer::Ok;
  default: break;
  }
  // Reached when exec returns none of the four buttons: a Yes/No box then answers No, and one with
  // Cancel answers Cancel.
  switch (escapeButton(message.buttons)) {
  case QMessageBox::No: return common::Answer::No;
  case QMessageBox::Cancel: return common::Answer::Cancel;
  default: return common::Answer::Ok;
  }
}

} // namespace ui
