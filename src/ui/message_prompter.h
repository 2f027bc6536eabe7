#pragma once

#include "common/prompter.h"

#include <QPointer>
#include <QWidget>

namespace ui {

// The desktop's Prompter: every message is a modal QMessageBox over the
// parent widget (or over no window when none is set), its buttons captioned
// in Thai (common::buttonText).
class MessagePrompter : public common::Prompter {
public:
  explicit MessagePrompter(QWidget* parent = nullptr);

  // The window the boxes are centred on and modal to; may be null.
  void setParent(QWidget* parent);
  [[nodiscard]] QWidget* parent() const { return m_parent; }

  // Shows the box and waits for the user's answer.
  common::Answer ask(const common::Message& message) override;

private:
  QPointer<QWidget> m_parent;
};

} // namespace ui
