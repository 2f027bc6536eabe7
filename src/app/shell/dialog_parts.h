#pragma once

#include <QString>

class QDialog;
class QLayout;
class QLineEdit;
class QWidget;

namespace app {

// A box that hides what is typed, named for the tests and the screens.
[[nodiscard]] QLineEdit* passwordBox(const QString& name, QWidget* parent);

// Lays out the shell's small dialogs: an optional text on top, the body,
// and a right-aligned row of the default button (named okName, wired to
// accept) and "ยกเลิก" (cmdCancel, wired to reject).
void layOutDialog(QDialog* dialog, QLayout* body, QWidget* intro = nullptr,
                  const QString& okCaption = QStringLiteral("ตกลง"), const QString& okName = QStringLiteral("cmdOK"));

} // namespace app
