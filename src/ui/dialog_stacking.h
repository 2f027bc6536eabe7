#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace ui {

// Keeps every dialog of the program, and every modal window, in sight above
// the program's always-on-top windows (the quick-add member window, which
// stands above the screens without blocking them). While such a window is
// shown, a dialog or modal window takes the stays-on-top hint as it is
// shown, before the window system maps it; a window shown while none is
// goes without the hint. Its transient parent is the window it was opened
// over, or the always-on-top window when the user was working in that one.
// Installed on the application while it lives, so message boxes, file and
// print dialogs, report previews, row windows and the dialogs Qt opens from
// its own all pass through it.
class DialogStacking : public QObject {
public:
  DialogStacking();
  ~DialogStacking() override;
  DialogStacking(const DialogStacking&) = delete;
  DialogStacking& operator=(const DialogStacking&) = delete;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void stack(QWidget& window);

  // The last window other than a dialog that had the keyboard: the one the
  // user works in, also in the moment between one message box and the next.
  QPointer<QWidget> m_working;
};

} // namespace ui
