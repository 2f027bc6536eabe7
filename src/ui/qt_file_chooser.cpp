/*
 * Opens Qt's file dialogs over the parent window and turns the empty path of a cancelled dialog
 * into nullopt. The start folder of a dialog first passes through startFolder, which resolves it
 * against the root set beforehand.
 */
#include "ui/qt_file_chooser.h"

#include <QDir>
#include <QFileDialog>

namespace ui {

namespace {

std::optional<QString> chosen(const QString& path) {
  if (path.isEmpty())
    return std::nullopt;
  return path;
}

} // namespace

QtFileChooser::QtFileChooser(QWidget* parent) : m_parent(parent) {}

void QtFileChooser::setParent(QWidget* parent) { m_parent = parent; }

QString QtFileChooser::startFolder(const QString& folder) const {
  if (m_root.isEmpty() || QDir::isAbsolutePath(folder))
    return folder;
  // With root /srv/app, "in/../out" becomes /srv/app/out, and an empty folder becomes the root.
  return QDir::cleanPath(QDir(m_root).filePath(folder));
}

std::optional<QString> QtFileChooser::openFile(const QString& title, const QString& folder, const QString& filter) {
  return chosen(QFileDialog::getOpenFileName(m_parent, title, startFolder(folder), filter));
}

std::optional<QString> QtFileChooser::saveFile(const QString& title, const QString& folder, const QString& filter) {
  return chosen(QFileDialog::getSaveFileName(m_parent, title, startFolder(folder), filter));
}

std::optional<QString> QtFileChooser::folder(const QString& title, const QString& start) {
  return chosen(QFileDialog::getExistingDirectory(m_parent, title, startFolder(start)));
}

} // namespace ui
