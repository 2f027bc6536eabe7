#pragma once

#include "ui/file_chooser.h"

#include <QPointer>
#include <QWidget>

namespace ui {

// The desktop's FileChooser: Qt's file dialogs over the parent window,
// starting in the installation root (or a folder named relative to it)
// when the screen names no absolute folder.
class QtFileChooser : public FileChooser {
public:
  explicit QtFileChooser(QWidget* parent = nullptr);

  // The window the dialogs are modal to; may be null.
  void setParent(QWidget* parent);
  // The installation root that relative and empty start folders mean.
  void setRoot(const QString& root) { m_root = root; }
  // The folder a dialog starts in for the folder a screen named.
  [[nodiscard]] QString startFolder(const QString& folder) const;

  std::optional<QString> openFile(const QString& title, const QString& folder, const QString& filter) override;
  std::optional<QString> saveFile(const QString& title, const QString& folder, const QString& filter) override;
  std::optional<QString> folder(const QString& title, const QString& start) override;

private:
  QPointer<QWidget> m_parent;
  QString m_root;
};

} // namespace ui
