#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace ui {

// Runs a screen's handler when one of its controls takes or loses the
// focus, after the control has handled the event itself (a date box has
// read its text by then).
class FocusHooks : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;

  void onEnter(QWidget* control, std::function<void()> handler);
  void onLeave(QWidget* control, std::function<void()> handler);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void watch(QWidget* control);
  QHash<QObject*, std::function<void()>> m_enter;
  QHash<QObject*, std::function<void()>> m_leave;
  bool m_delivering = false;
};

} // namespace ui
