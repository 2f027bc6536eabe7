#pragma once

#include "ui/screen_context.h"

#include <QDialog>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

namespace app {

// The screen behind every other: the program's title, the office name, the
// budget year and a running date and clock. Opening it readies the run's
// first office values (tcompany from the office name shown in titles,
// tprovince, ref_year, ramdrv and the fiscal year mmyear).
class BackgroundScreen : public QWidget {
  Q_OBJECT
public:
  explicit BackgroundScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  int timeformat = 1; // 1: 24-hour clock; 0: 12-hour clock

  // Writes the date and the clock for the given moment (the timer passes now).
  void tick(const QDateTime& now);

private:
  QLineEdit* m_date;
  QLineEdit* m_time;
  QTimer* m_timer;
};

// The empty screen ldd_form: a window filling the main window, without a
// title bar, with no controls and no tables.
class EmptyScreen : public QWidget {
  Q_OBJECT
public:
  explicit EmptyScreen(QWidget* parent = nullptr);
};

// The About window: title, version, date, the agency line and the credits,
// until "จบ" is pressed.
class AboutWindow : public QDialog {
  Q_OBJECT
public:
  AboutWindow(const common::Session& session, const QString& root, QWidget* parent = nullptr);
};

} // namespace app
