/*
 * Passes the standing of a long run to a callback, both held in one State that copies share. A
 * default-made Progress has no State, so its calls do nothing. counter() and pages() report
 * through rows(), which makes one report per call.
 */
#include "common/progress.h"

namespace common {

Progress::Progress(Callback report) : m_state(std::make_shared<State>(State{std::move(report), {}})) {}

void Progress::step(int step, int steps, const QString& caption) const {
  if (!m_state)
    return;
  // The whole report is replaced, which also clears the previous step's counter and page figures.
  m_state->now = ProgressReport{step, steps, caption, 0, 0, 0, false, 0, 0};
  if (m_state->report)
    m_state->report(m_state->now);
}

void Progress::rows(qint64 done, qint64 count) const {
  if (!m_state)
    return;
  m_state->now.done = done;
  m_state->now.count = count;
  if (m_state->report)
    m_state->report(m_state->now);
}

void Progress::counter(qint64 counted, qint64 done, qint64 count) const {
  if (!m_state)
    return;
  m_state->now.counted = counted;
  m_state->now.counting = true;
  rows(done, count);
}

void Progress::pages(qint64 printed, qint64 count) const {
  if (!m_state)
    return;
  m_state->now.pages = printed;
  m_state->now.pageCount = count;
  rows(m_state->now.done, m_state->now.count);
}

void Progress::silence() const {
  // The standing is kept, so current() still answers.
  if (m_state)
    m_state->report = nullptr;
}

ProgressReport Progress::current() const { return m_state ? m_state->now : ProgressReport{}; }

} // namespace common
