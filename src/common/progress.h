#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace common {

// Where a long run stands: step `step` of `steps`, named `caption`, with
// `done` of `count` rows of that step handled.
struct ProgressReport {
  int step = 1;     // the step under way, from 1
  int steps = 1;    // the run's steps
  QString caption;  // the step's name
  qint64 done = 0;  // rows (records, contracts) of the step handled so far
  qint64 count = 0; // the step's rows; 0 while not known
  qint64 counted = 0; // the step's own running counter, where it keeps one (members numbered, items); 0 otherwise
  bool counting = false; // the step keeps a counter of its own (counted)
  qint64 pages = 0;     // pages printed so far, where the run prints; 0 otherwise
  qint64 pageCount = 0; // the pages the print has; 0 while not known
};

// The line a long run reports on. An engine function takes one (the default
// one reports to nobody) and tells it each step as it begins and the rows of
// the step as they are handled; the screen that started the run gave the
// callback. Copies share where the run stands, so the helpers a step calls
// report its rows on the step. Reports are made, and arrive, on the
// thread that runs the engine function.
class Progress {
public:
  using Callback = std::function<void(const ProgressReport&)>;

  Progress() = default;
  explicit Progress(Callback report);

  // Step `step` (from 1) of `steps` begins; none of its rows is handled yet.
  void step(int step, int steps, const QString& caption) const;
  // `done` of `count` rows of the current step are handled.
  void rows(qint64 done, qint64 count) const;
  // The step's own counter stands at `counted`, with `done` of `count` rows
  // handled; later rows() reports of the step keep the counter where it stands.
  void counter(qint64 counted, qint64 done, qint64 count) const;

  // `printed` of `count` pages (0 while not known) are printed; the rows
  // stay where they stand.
  void pages(qint64 printed, qint64 count) const;

  // Where the run stands: the last report made.
  [[nodiscard]] ProgressReport current() const;

  // This progress and every copy of it report to nobody from now on: the
  // one who gave the callback is going, while a copy may stay behind in a
  // job kept for later.
  void silence() const;

private:
  struct State {
    Callback report;
    ProgressReport now;
  };
  std::shared_ptr<State> m_state;
};

} // namespace common
