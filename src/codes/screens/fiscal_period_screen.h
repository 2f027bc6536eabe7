#pragma once

#include "data/buffer.h"
#include "ui/screen_context.h"

#include <QWidget>

namespace ui {
class StGrid;
} // namespace ui

namespace codes {

class FiscalPeriodModel;

// The fiscal-period screen: every gl_fisca row in a grid whose cells an
// administrator edits in place, each edited value stored at once. For any
// other user the grid is read-only.
class FiscalPeriodScreen : public QWidget {
  Q_OBJECT
public:
  explicit FiscalPeriodScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] ui::StGrid* grid() const { return m_grid; }

public slots:
  void exitScreen();

private:
  ui::ScreenContext& m_context;
  data::TableBuffer m_rows;
  FiscalPeriodModel* m_model = nullptr;
  ui::StGrid* m_grid = nullptr;
};

} // namespace codes
