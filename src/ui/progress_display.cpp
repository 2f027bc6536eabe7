#include "ui/progress_display.h"

#include "ui/fields/field_set.h"
#include "ui/status_line.h"

#include <QWidget>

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
  const bool edge = report.step != m_lastStep || report.done == 0 || (report.count > 0 && report.done >= report.count);
  if (!edge && m_shown.isValid() && m_shown.elapsed() < PaintEveryMs)
    return;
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
    if (QWidget* box = f.fields->control(f.control))
      box->repaint();
  }
  // tellProgress lets the painting through.
  tellProgress(m_screen, report);
}

} // namespace ui
