#pragma once

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace data {
class TableBuffer;
}
namespace ui {
class BufferModel;
class FieldSet;
class RaisedPanel;
class StGrid;
} // namespace ui

namespace contracts {

// The schedule part of the contract screens: the entry boxes of one
// disbursement and one instalment with their add buttons (cmdAddGrid1,
// cmdAddgrid), and the two summing grids over the pending rows (paid and
// payrec totals). The screen connects the buttons and places the panel.
struct SchedulePanel {
  ui::RaisedPanel* panel = nullptr;
  QVBoxLayout* rows = nullptr; // the panel's layout, for the screen's own buttons below
  QPushButton* addDisbursement = nullptr;
  QPushButton* addInstalment = nullptr;
  ui::BufferModel* disbursementModel = nullptr;
  ui::BufferModel* instalmentModel = nullptr;
  ui::StGrid* disbursementGrid = nullptr;
  ui::StGrid* instalmentGrid = nullptr;
};

struct SchedulePanelOptions {
  QString disbursementGrid;          // the grids' objectNames on this screen
  QString instalmentGrid;
  bool disbursementsEditable = true; // the instalment grid is always read-only
};

[[nodiscard]] SchedulePanel buildSchedulePanel(QWidget* owner, ui::FieldSet& boxes, data::TableBuffer& disbursements,
                                               data::TableBuffer& instalments, const SchedulePanelOptions& options);

} // namespace contracts
