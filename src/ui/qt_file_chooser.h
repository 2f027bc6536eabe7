#pragma once

#include "ui/file_chooser.h"

#include <QPointer>
#include <QWidget>

namespace ui {

// The desktop's FileChooser: Qt's file dialogs over the parent window.
class QtFileChooser : public FileChooser {
public:
  explicit QtFileChooser(QWidget* parent = nullptr);

  // The window the dialogs are modal to; may be null.
  void setParent(QWidget* parent);

  std::optional<QString> openFile(const QString& title, const QString& folder, const QString& filter) override;
  std::optional<QString> saveFile(const QString& title, const QString& folder, const QString& filter) override;
  std::optional<QString> folder(const QString& title, const QString& start) override;

private:
  QPointer<QWidget> m_parent;
};

} // namespace ui
