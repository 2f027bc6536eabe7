/*
 * Shows the rows of gl_fisca in a grid where each edit is written to the database as soon as it is
 * entered. An edit first goes through the base model into the screen's row buffer, then
 * storeFiscalValue writes it, and a failure puts the cell back. The model works directly on the
 * buffer owned by the screen, which is loaded once at construction. Only an administrator can
 * edit.
 */
#include "codes/screens/fiscal_period_screen.h"

#include "codes/fiscal_periods.h"
#include "common/messages.h"
#include "ui/controls/controls.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/stgrid.h"

#include <QHBoxLayout>

#include "ui/grid/grid_size.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace codes {

// The grid's model: a value the user types goes to gl_fisca at once; a
// value that cannot be stored is reported and the cell shows the stored
// value again.
class FiscalPeriodModel : public ui::BufferModel {
public:
  // columns() can be called here, before the base class exists, because it is static.
  FiscalPeriodModel(ui::ScreenContext& context, data::TableBuffer& rows, QObject* parent)
      : BufferModel(rows, columns(), parent), m_context(context) {}

  // Returns true only once the value is in the database; being accepted by the buffer is not
  // enough.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // A read-only grid ends here without a message, as its cells are not editable.
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable))
      return false;
    const int row = index.row();
    const QString name = field(index);
    // Taken before the base class overwrites the cell; it is the fallback when the buffer has no
    // stored version of the row.
    const QVariant before = buffer().value(row, name);
    if (!BufferModel::setData(index, value, role)) {
      m_context.prompter.stop(common::messages::SaveFailed + QStringLiteral(" ค่าที่ป้อนใช้กับช่องนี้ไม่ได้"));
      return false;
    }
    try {
      // The value is read back from the buffer, so what gets stored is what the base model made of
      // the input and not the raw editor value.
      storeFiscalValue(m_context.db, m_context.session, buffer().row(row).rowno(), name, buffer().value(row, name));
      // What was stored, as the cell shows it: the period, the column and the value.
      ui::tellStatus(qobject_cast<QWidget*>(QObject::parent()),
                     QStringLiteral("บันทึกแล้ว gl_fisca งวด %1 %2 %3")
                         .arg(buffer().value(row, QStringLiteral("fiscal_p")).toString(),
                              columns().value(index.column() - 1).caption, data(index, Qt::DisplayRole).toString()));
      return true;
    } catch (const data::DataError& e) {
      m_context.prompter.stop(common::messages::SaveFailed + QLatin1Char(' ') + e.message());
    }
    // The buffer already holds the refused value, so it is replaced there, and dataChanged makes
    // the view draw the cell again.
    const auto stored = buffer().stored(row);
    buffer().setValue(row, name, stored ? stored->value(name) : before);
    emit dataChanged(index, index);
    return false;
  }

private:
  static QList<ui::GridColumn> columns() {
    return {{QStringLiteral("fiscal_p"), QStringLiteral("งวด")},
            {QStringLiteral("fiscal_pm"), QStringLiteral("เดือน")},
            {QStringLiteral("fiscal_d"), QStringLiteral("วันที่สิ้นงวด")},
            {QStringLiteral("fiscal_n"), QStringLiteral("ชื่อวันที่สิ้นงวด")},
            {QStringLiteral("fiscal_m"), QStringLiteral("ชื่อเดือน(E)")},
            {QStringLiteral("fiscal_mt"), QStringLiteral("ชื่อเดือน(T)")},
            {QStringLiteral("fiscal_y"), QStringLiteral("ชื่อค.ศ.")},
            {QStringLiteral("fiscal_yt"), QStringLiteral("ชื่อพ.ศ.")}};
  }
  // Model column 0 is the hidden one in front of the fields, hence the shift by one: column 1 is
  // fiscal_p and column 8 fiscal_yt. Column 0 itself yields an empty name.
  QString field(const QModelIndex& index) const { return columns().value(index.column() - 1).field; }

  ui::ScreenContext& m_context;
};

FiscalPeriodScreen::FiscalPeriodScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_rows(context.db, QStringLiteral("gl_fisca")) {
  setObjectName(QStringLiteral("frm_fiscal"));
  setWindowTitle(QStringLiteral("งวดบัญชี"));
  ui::setOpensMaximised(this);

  auto* page = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("รายการงวดบัญชี"), this);
  heading->setObjectName(QStringLiteral("lblHeading"));
  page->addWidget(heading);

  m_rows.load();
  m_model = new FiscalPeriodModel(m_context, m_rows, this);
  // A second guard beside the check made when the menu opens the screen: built any other way for a
  // staff user, the grid can only be read.
  m_model->setReadOnly(!m_context.session.isAdministrator());
  m_grid = new ui::StGrid(this);
  m_grid->setObjectName(QStringLiteral("grdFiscal"));
  m_grid->setBufferModel(m_model);
  m_grid->setColumnHidden(0, true);
  // Has to follow setBufferModel, since the widths are measured from the model's contents.
  m_grid->resizeColumnsToContents();
  m_grid->horizontalHeader()->setStretchLastSection(true);
  ui::fitGrid(m_grid);
  page->addWidget(m_grid, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* exit = new ui::mycommandbuttom(QStringLiteral("cmdExit"), QStringLiteral("ออก"), this);
  connect(exit, &QPushButton::clicked, this, &FiscalPeriodScreen::exitScreen);
  buttons->addWidget(exit);
  page->addLayout(buttons);
}

void FiscalPeriodScreen::exitScreen() {
  // Each edited value is stored as it is typed: there is never work to lose.
  close();
}

} // namespace codes
