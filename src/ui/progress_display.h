#pragma once

#include "common/progress.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace ui {

class FieldSet;

// Shows a long run of a screen while it works: the status line's bar with
// the step and the count (tellProgress), and the screen's own counter boxes
// where it has them. Made before the run, its progress() handed to the
// engine function; the bar goes when the display does. Repaints at most
// every 50 ms, except at a step's start and end, so a run of many small
// rows is not slowed by its painting.
class ProgressDisplay {
public:
  // What a counter box shows: the step under way, the rows of the step
  // handled, or the step's running count (its own counter where it keeps
  // one, the rows handled otherwise).
  enum class Counter { Step, Done, Running };

  explicit ProgressDisplay(QWidget* screen);
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  // The box `control` of `fields` follows `what` of every report shown.
  void follow(FieldSet& fields, const QString& control, Counter what);

  [[nodiscard]] const common::Progress& progress() const { return m_progress; }

  // Runs `work` on a thread of its own beside the screen's, handing it a
  // progress whose reports this display shows as they come: the window
  // paints throughout, while keys and clicks wait until the work has ended
  // and a close of a window is refused meanwhile. `work` must use nothing of the screen's thread (a
  // connection of its own, say). Returns when it has ended; rethrows what it
  // threw.
  void runBeside(const std::function<void(const common::Progress&)>& work);

private:
  void show(const common::ProgressReport& report);
  void paint(const common::ProgressReport& report);

  struct Follower {
    FieldSet* fields;
    QString control;
    Counter what;
  };
  QPointer<QWidget> m_screen;
  QList<Follower> m_followers;
  QElapsedTimer m_shown;
  int m_lastStep = 0;
  common::Progress m_progress;
};

} // namespace ui
