#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "data/database.h"
#include "ui/file_chooser.h"
#include "ui/report_printer.h"
#include "ui/row_presenter.h"

#include <QString>

class QWidget;

namespace ui {

// What every screen is opened with: the program's one connection and
// session, the prompter for its messages, and the services it may use.
struct ScreenContext {
  data::Database& db;
  common::Session& session;
  common::Prompter& prompter;
  ReportPrinter* printer = nullptr; // null until a report engine is installed
  RowPresenter* rows = nullptr;
  FileChooser* files = nullptr;
  QString root{};                 // the installation root
  QWidget* window = nullptr;        // the main window, once it exists
};

} // namespace ui
