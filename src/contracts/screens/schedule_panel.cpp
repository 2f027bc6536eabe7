/*
 * Builds the two-sided schedule entry panel: disbursements in column 0, instalments in column 1,
 * each with boxes, an add button and a summing grid. The boxes go into the caller's field set,
 * while the grids show the caller's two buffers through models created here. Nothing is loaded,
 * added or saved here; the returned pointers let the screen do its own wiring.
 */
#include "contracts/screens/schedule_panel.h"

#include "contracts/screens/field_declarations.h"
#include "ui/controls/controls.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/stgrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace contracts {

using ui::FieldKind;

SchedulePanel buildSchedulePanel(QWidget* owner, ui::FieldSet& boxes, data::TableBuffer& disbursements,
                                 data::TableBuffer& instalments, const SchedulePanelOptions& options) {
  SchedulePanel p;
  p.panel = new ui::RaisedPanel(owner);
  p.rows = new QVBoxLayout(p.panel);
  // Tells the clerk to add due rows in succession, without skipping a year.
  p.rows->addWidget(new QLabel(QStringLiteral("เพิ่มข้อมูลลง DUE ให้เพิ่มต่อเนื้องอย่ากระโดดปี"), p.panel));
  // Each side: its entry boxes, its add button, and under them its grid.
  auto* sides = new QGridLayout;
  // Attached while still empty, so that widgets added to the grid later become children of the
  // panel.
  p.rows->addLayout(sides);
  // The total box on this side is txtRtotal_rec, and txtRtotal_paid belongs to the instalments; go
  // by the group, not by the name.
  const QList<ui::FieldSpec> disbursement = ui::inGroup(QStringLiteral("การจ่ายเงินกู้"), {
      unbound("txtItem1", "งวด", FieldKind::Integer, false, 6),
      unbound("txtLoandate1", "วันที่จ่ายเงินกู้", FieldKind::Date),
      unbound("txtPaid", "จำนวนเงินกู้", FieldKind::Amount),
      unbound("txtRtotal_rec", "ผลรวมเงินต้น", FieldKind::Amount, true)});
  const QList<ui::FieldSpec> instalment = ui::inGroup(QStringLiteral("งวดชำระ"), {
      unbound("txtItem", "งวด", FieldKind::Integer, false, 6),
      unbound("txtDuedate", "วันที่ครบกำหนดชำระ", FieldKind::Date),
      unbound("txtPayrec", "จำนวนเงินต้น", FieldKind::Amount),
      unbound("txtRtotal_paid", "ผลรวมงวดชำระ", FieldKind::Amount, true)});
  // Both groups share one field set, hence the differing names such as txtItem1 and txtItem. They
  // are built before layOut() is given the same specs.
  boxes.build(disbursement, nullptr);
  boxes.build(instalment, nullptr);
  ui::FieldLayout oneColumn;
  oneColumn.columns = 1;
  sides->addWidget(boxes.layOut(disbursement, oneColumn), 0, 0);
  sides->addWidget(boxes.layOut(instalment, oneColumn), 0, 1);
  p.addDisbursement = new ui::mycommandbuttom(QStringLiteral("cmdAddGrid1"), QStringLiteral("เพิ่ม"), p.panel);
  p.addInstalment = new ui::mycommandbuttom(QStringLiteral("cmdAddgrid"), QStringLiteral("เพิ่ม"), p.panel);
  sides->addWidget(p.addDisbursement, 1, 0, Qt::AlignLeft);
  sides->addWidget(p.addInstalment, 1, 1, Qt::AlignLeft);

  // The item is the row's key: never typed over.
  p.disbursementModel = new ui::BufferModel(disbursements,
                                            {{QStringLiteral("item"), QStringLiteral("ลำดับ"), true},
                                             {QStringLiteral("loandate"), QStringLiteral("วันจ่ายเงินกู้")},
                                             {QStringLiteral("paid"), QStringLiteral("จำนวนเงินกู้")}},
                                            owner);
  // With the default options this passes false, leaving loandate and paid open to typing while
  // item stays locked by its own flag.
  p.disbursementModel->setReadOnly(!options.disbursementsEditable);
  p.disbursementGrid = new ui::StGrid(p.panel);
  p.disbursementGrid->setObjectName(options.disbursementGrid);
  p.disbursementGrid->cfieldtosum = QStringLiteral("paid");
  p.disbursementGrid->setBufferModel(p.disbursementModel);
  // The index counts the model's column list above, so a column put before item would be hidden in
  // its place.
  p.disbursementGrid->setColumnHidden(0, true);
  p.instalmentModel = new ui::BufferModel(instalments,
                                          {{QStringLiteral("item"), QStringLiteral("ลำดับ"), true},
                                           {QStringLiteral("duedate"), QStringLiteral("วันครบกำหนด"), true},
                                           {QStringLiteral("payrec"), QStringLiteral("จำนวนเงินต้น"), true}},
                                          owner);
  // Locks the whole model on top of the flag on each column, whatever disbursementsEditable says.
  p.instalmentModel->setReadOnly(true);
  p.instalmentGrid = new ui::StGrid(p.panel);
  p.instalmentGrid->setObjectName(options.instalmentGrid);
  p.instalmentGrid->cfieldtosum = QStringLiteral("payrec");
  p.instalmentGrid->setBufferModel(p.instalmentModel);
  p.instalmentGrid->setColumnHidden(0, true);
  sides->addWidget(p.disbursementGrid, 2, 0);
  sides->addWidget(p.instalmentGrid, 2, 1);
  // The struct holds bare pointers: the widgets go with the panel, and the models were handed
  // owner as their parent.
  return p;
}

} // namespace contracts
