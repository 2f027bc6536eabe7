#include "ui/controls/controls.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>

namespace ui {

mycommandbuttom::mycommandbuttom(const QString& name, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent) {
  setObjectName(name);
}

void mycommandbuttom::setPicture(const QString& file) {
  if (QFileInfo::exists(file))
    setIcon(QIcon(file));
}

void mycommandbuttom::setWordWrap(bool wrap) {
  // Qt's push button lays out its caption as given: a screen that wants two
  // lines writes the line break into the caption; the flag is kept for it.
  setProperty("wordWrap", wrap);
}

mynavtools::mynavtools(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mynavtools"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  const struct {
    const char* name;
    const char* caption;
    void (mynavtools::*signal)();
  } buttons[] = {{"CmdTop", "|<", &mynavtools::top},
                 {"CmdPrev", "<", &mynavtools::previous},
                 {"CmdNext", ">", &mynavtools::next},
                 {"CmdBottom", ">|", &mynavtools::bottom}};
  for (const auto& b : buttons) {
    auto* button = new mycommandbuttom(QString::fromLatin1(b.name), QString::fromLatin1(b.caption), this);
    row->addWidget(button);
    connect(button, &QPushButton::clicked, this, b.signal);
  }
}

RaisedPanel::RaisedPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
}

} // namespace ui
