/*
 * Shared building blocks of the login and first administrator dialogs: a password box, and a frame
 * that places their form above the buttons.
 */
#include "app/shell/dialog_parts.h"

#include "ui/fields/field_behaviour.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

QLineEdit* passwordBox(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setEchoMode(QLineEdit::Password);
  ui::installFieldBehaviour(edit);
  return edit;
}

void layOutDialog(QDialog* dialog, QLayout* body, QWidget* intro, const QString& okCaption, const QString& okName) {
  auto* ok = new QPushButton(okCaption, dialog);
  ok->setObjectName(okName);
  // Makes the Enter key press this button.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("ยกเลิก"), dialog);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  // accept is virtual, so the click reaches the dialog's own override, which may refuse and leave
  // the dialog open.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(dialog);
  if (intro)
    layout->addWidget(intro);
  // The new layout takes ownership of the body, so callers pass a form made without a parent and
  // do not delete it.
  layout->addLayout(body);
  layout->addLayout(buttons);
}

} // namespace app
