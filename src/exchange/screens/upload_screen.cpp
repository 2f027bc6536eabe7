/*
 * Builds the upload buttons and joins each to a step of OfficeUpload, given as a member function
 * pointer. Emptying steps go through empty() and uploads through upload(); both call the step
 * inside run() and return true only when it was done. On that result the handlers switch buttons
 * on and off, which is how the order of the main steps is kept. Both get their OfficeUpload from
 * office(), which keeps one object for as long as the session's office code stays the same.
 */
#include "exchange/screens/upload_screen.h"

#include "data/table.h"
#include "exchange/replacement.h"
#include "ui/fields/field_builders.h"
#include "ui/screen_window.h"
#include "ui/progress_display.h"
#include "ui/status_line.h"

#include <QPushButton>
#include <QScopeGuard>

namespace exchange {

UploadScreen::UploadScreen(ui::ScreenContext& context, QWidget* parent)
    : ExchangeScreen(context, QStringLiteral("f_upload_o"), QStringLiteral("upload ข้อมูลจาก ข้อมูลจังหวัด"), parent) {
  ui::setOpensMaximised(this);
  setFields({ui::unbound("txtGcode", "สำนักงาน", ui::FieldKind::Text, true, 20),
             ui::beside(ui::unbound("txtMcompany", "", ui::FieldKind::Text, true, 50))});
  // These two show the session as it was when the screen opened; the steps read the office code
  // from the session again at each press.
  fields().setValue(QStringLiteral("txtGcode"), context.session.gcode);
  fields().setValue(QStringLiteral("txtMcompany"), context.session.mcompany);
  // Without focus the two display fields are passed over, and the cursor goes to the buttons.
  for (const char* name : {"txtGcode", "txtMcompany"})
    fields().control(QLatin1String(name))->setFocusPolicy(Qt::NoFocus);

  addButton(QStringLiteral("Command8"), QStringLiteral("ลบข้อมูลเก่า"), [this] {
    if (empty(&OfficeUpload::emptyOfficeData, replacedTables()))
      passTo(QStringLiteral("Command8"), QStringLiteral("Command9"));
  });
  addButton(QStringLiteral("Command3"), QStringLiteral("ลบข้อมูลเก่า โครงการ"), [this] {
    if (empty(&OfficeUpload::emptyProjects, {QStringLiteral("projects"), QStringLiteral("projitms")}))
      passTo(QStringLiteral("Command3"), QStringLiteral("Command4"));
  });
  addButton(QStringLiteral("Command9"), QStringLiteral("upload ข้อมูลบันทึก"), [this] {
    if (upload(&OfficeUpload::uploadRecords, &OfficeUpload::recordExport))
      passTo(QStringLiteral("Command9"), QStringLiteral("Command11"));
  });
  // Passes to no other button and stays on after a success, so a second press meets the question
  // about rows already held.
  addButton(QStringLiteral("Command4"), QStringLiteral("upload ข้อมูลโครงการ"),
            [this] { upload(&OfficeUpload::uploadProjects, &OfficeUpload::projectExport); });
  addButton(QStringLiteral("Command11"), QStringLiteral("upload ข้อมูลหลัก"), [this] {
    if (upload(&OfficeUpload::uploadMembers, &OfficeUpload::memberExport))
      passTo(QStringLiteral("Command11"), QStringLiteral("Command1"));
  });
  addButton(QStringLiteral("Command2"), QStringLiteral("upload ข้อมูลโครงการ"),
            [this] { upload(&OfficeUpload::uploadProjects, &OfficeUpload::projectExport); });
  addButton(QStringLiteral("Command1"), QStringLiteral("upload ข้อมูลบันทึก set"), [this] {
    if (upload(&OfficeUpload::uploadOpeningBalances, &OfficeUpload::openingBalanceExport))
      enable({QStringLiteral("Command1")}, false);
  });
  // Runs the same step as Command1, so a success here switches Command1 off too, while this button
  // stays on.
  addButton(QStringLiteral("Command5"), QStringLiteral("upload ข้อมูลบันทึก set"), [this] {
    if (upload(&OfficeUpload::uploadOpeningBalances, &OfficeUpload::openingBalanceExport))
      enable({QStringLiteral("Command1")}, false);
  });
  // A success here opens Command9 and Command11 together, without Command8 having been pressed,
  // and puts the cursor on Command11.
  addButton(QStringLiteral("Command6"), QStringLiteral("upload ข้อมูลบันทึก"), [this] {
    if (upload(&OfficeUpload::uploadContracts, &OfficeUpload::contractExport)) {
      enable({QStringLiteral("Command9"), QStringLiteral("Command11")}, true);
      button(QStringLiteral("Command11"))->setFocus();
    }
  });
  addExitButton();
  // These four wait for an earlier step to enable them; this must follow the addButton() calls,
  // since the buttons are found by name.
  enable({QStringLiteral("Command9"), QStringLiteral("Command11"), QStringLiteral("Command1"),
          QStringLiteral("Command4")},
         false);
}

bool UploadScreen::upload(Step step, QList<ExportTable> (OfficeUpload::*tables)() const) {
  return run([&] {
    // Fetched inside run(), so a failure while the steps are being prepared is shown like a
    // failure of the step itself.
    OfficeUpload& upload = office();
    const QList<ExportTable> targets = (upload.*tables)();
    if (holdsRows(m_context.db, targets)) {
      QStringList names;
      for (const ExportTable& t : targets)
        names << t.target;
      if (!mayAppendAgain(names))
        throw Declined{};
    }
    ui::ProgressDisplay shown(this);
    upload.setProgress(shown.progress());
    // The OfficeUpload outlives this press but the display does not. The guard drops the link even
    // when the step throws, and being declared after the display it runs before the display is
    // destroyed.
    const auto forget = qScopeGuard([&upload] { upload.setProgress({}); });
    const qint64 added = (upload.*step)();
    ui::tellStatus(this, QStringLiteral("นำเข้า %1 รายการ").arg(added));
  });
}

bool UploadScreen::empty(void (OfficeUpload::*step)(), const QStringList& tables) {
  const QList<common::Removal> removed = data::rowCounts(m_context.db, tables);
  if (!m_context.prompter.confirmRemoval(common::removalQuestion(QStringLiteral("ต้องการลบข้อมูลเก่าหรือไม่"), removed),
                                         QStringLiteral("การยืนยัน")))
    return false;
  // Added up from the counts taken before the question, because after the step the tables no
  // longer show how much went.
  qint64 held = 0;
  for (const common::Removal& r : removed)
    held += r.rows;
  return run([&] {
    OfficeUpload& upload = office();
    (upload.*step)();
    ui::tellStatus(this, QStringLiteral("ลบข้อมูลเก่าแล้ว %1 รายการ").arg(held));
  });
}

OfficeUpload& UploadScreen::office() {
  const QString code = m_context.session.gcode.trimmed();
  if (!m_upload || code != m_office) {
    // The old steps are destroyed before the new ones are made. If making them throws, m_upload
    // stays null and the next press tries again, whatever m_office says.
    m_upload.reset();
    m_upload = std::make_unique<OfficeUpload>(m_context.db, m_context.root, code);
    m_office = code;
  }
  return *m_upload;
}

} // namespace exchange
