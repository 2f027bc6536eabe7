#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace support {

// Hands `act` the modal window on screen, every 20 ms while it lives: a test
// reads and answers a real dialog without waiting on it.
class ModalWatch {
public:
  explicit ModalWatch(std::function<void(QWidget*)> act) {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [act = std::move(act)] {
      if (QWidget* modal = QApplication::activeModalWidget())
        act(modal);
    });
    m_timer.start();
  }

private:
  QTimer m_timer;
};

} // namespace support
