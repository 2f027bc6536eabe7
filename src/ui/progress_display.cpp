/*
 * Paints progress reports into the fields registered with follow and passes them to tellProgress.
 * Work on the calling thread reports through m_progress to show, which drops reports that come too
 * fast; runBeside runs the work on a second thread and paints its latest report from the calling
 * one, as widgets may be touched only on the GUI thread. Both ways end in paint, which records the
 * step and time that show compares with.
 */
#include "ui/progress_display.h"

#include "ui/fields/field_set.h"
#include "ui/status_line.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace ui {

namespace {

constexpr qint64 PaintEveryMs = 50;

} // namespace

ProgressDisplay::ProgressDisplay(QWidget* screen)
    : m_screen(screen), m_progress([this](const common::ProgressReport& r) { show(r); }) {}

ProgressDisplay::~ProgressDisplay() {
  m_progress.silence();
  if (m_screen)
    endProgress(m_screen);
}

void ProgressDisplay::follow(FieldSet& fields, const QString& control, Counter what) {
  m_followers << Follower{&fields, control, what};
}

void ProgressDisplay::show(const common::ProgressReport& report) {
  if (!m_screen)
    return;
  // A new step, its start and its end skip the time limit: with a count of 200, report 200 is
  // painted even 1 ms after 199, so the display does not stop short.
  const bool edge = report.step != m_lastStep || report.done == 0 || (report.count > 0 && report.done >= report.count);
  if (!edge && m_shown.isValid() && m_shown.elapsed() < PaintEveryMs)
    return;
  paint(report);
}

void ProgressDisplay::paint(const common::ProgressReport& report) {
  m_lastStep = report.step;
  m_shown.start();
  for (const Follower& f : m_followers) {
    qint64 value = report.done;
    switch (f.what) {
    case Counter::Step: value = report.step; break;
    case Counter::Done: value = report.done; break;
    case Counter::Running: value = report.counting ? report.counted : report.done; break;
    }
    f.fields->setValue(f.control, value);
    // Painted at once, since a mere update would wait for an event loop that the work may be
    // holding up.
    if (QWidget* box = f.fields->control(f.control))
      box->repaint();
  }
  // tellProgress lets the painting through.
  tellProgress(m_screen, report);
}

namespace {

// Refuses every close of a window while work runs beside the screen: a
// close let through would take the screen from under the work.
class ClosesRefused : public QObject {
public:
  ClosesRefused() { qApp->installEventFilter(this); }
  ~ClosesRefused() override { qApp->removeEventFilter(this); }
  ClosesRefused(const ClosesRefused&) = delete;
  ClosesRefused& operator=(const ClosesRefused&) = delete;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Close)
      return false;
    // Swallowing the event is not enough: QWidget::close takes an event still accepted as leave to
    // close.
    event->ignore();
    return true;
  }
};

} // namespace

void ProgressDisplay::runBeside(const std::function<void(const common::Progress&)>& work) {
  struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    std::optional<common::ProgressReport> latest;
    bool done = false;
  };
  const auto shared = std::make_shared<Shared>();
  const common::Progress relayed([shared](const common::ProgressReport& report) {
    {
      const std::lock_guard hold(shared->lock);
      shared->latest = report;
    }
    shared->changed.notify_all();
  });
  const ClosesRefused closes;
  std::exception_ptr failed;
  std::thread worker([&work, &failed, &relayed, shared] {
    try {
      work(relayed);
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is carried over; the
      // caller reads it only after join, which makes a lock needless.
      failed = std::current_exception();
    }
    {
      const std::lock_guard hold(shared->lock);
      shared->done = true;
    }
    shared->changed.notify_all();
  });
  for (bool done = false; !done;) {
    std::optional<common::ProgressReport> report;
    {
      std::unique_lock hold(shared->lock);
      // The latest report every 50 ms: the reports between are never painted.
      shared->changed.wait_for(hold, std::chrono::milliseconds(PaintEveryMs), [&] { return shared->done; });
      // Taken under the same lock as done, so a last report sent before the end is still painted,
      // outside the lock, before the loop stops.
      report = std::exchange(shared->latest, std::nullopt);
      done = shared->done;
    }
    if (report)
      paint(*report);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  worker.join();
  relayed.silence();
  if (failed)
    std::rethrow_exception(failed);
}

} // namespace ui
