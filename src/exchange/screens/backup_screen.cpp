#include "exchange/screens/backup_screen.h"

#include "exchange/maintenance.h"
#include "ui/fields/field_builders.h"
#include "ui/progress_display.h"
#include "ui/status_line.h"

#include <QLabel>

namespace exchange {

BackupScreen::BackupScreen(ui::ScreenContext& context, QWidget* parent)
    : ExchangeScreen(context, QStringLiteral("f_backup"), QStringLiteral("คัดลอกข้อมูล"), parent) {
  ui::FieldSpec name = ui::unbound("Text1", "ชื่อของข้อมูล", ui::FieldKind::Masked);
  // A drive letter, the colon, then up to eight characters in capitals.
  name.mask = QStringLiteral("A:>xxxxxxxx");
  setFields({name});
  fields().addBeside(QStringLiteral("Text1"), new QLabel(QStringLiteral("ตัวอย่างการใส่ชื่อ  A:(ชื่อไฟล์)"), this));
  setButtonColumns(3);
  addButton(QStringLiteral("cmdzip"), QStringLiteral("คัดลอกลงแผ่นดิส"), [this] {
    run([this] {
      const QString typed = fields().text(QStringLiteral("Text1"));
      std::optional<QString> written;
      if (backupArchive(m_context.root, typed)) {
        // A big office's copy and archive take minutes: they are made on a
        // connection of their own beside the window, which shows how far they are.
        ui::ProgressDisplay shown(this);
        const data::ConnectionSettings settings = m_context.db.settings();
        shown.runBeside([&](const common::Progress& progress) {
          const auto own = data::Database::open(settings);
          written = writeBackup(*own, m_context.root, typed, progress);
        });
      }
      if (!written)
        m_context.prompter.stop(QStringLiteral(
            "ชื่อของข้อมูลต้องเป็นอักษรไดรฟ์ ตามด้วย : และตัวอักษรหรือตัวเลข 1 ถึง 8 ตัว เช่น A:DATA2567"));
      else {
        ui::tellWritten(this, {*written});
        m_context.prompter.inform(backupWritten(*written), QStringLiteral("คัดลอกข้อมูล"));
      }
    });
  });
  addButton(QStringLiteral("cmdunzip"), QStringLiteral("คืนข้อมูลให้โปรแกรม"), [] {});
  addExitButton();
}

} // namespace exchange
