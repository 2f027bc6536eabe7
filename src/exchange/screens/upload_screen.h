#pragma once

#include "exchange/export_files.h"
#include "exchange/replacement.h"
#include "exchange/screens/exchange_screen.h"

#include <memory>

namespace exchange {

// "upload ข้อมูลจาก ข้อมูลจังหวัด" (objectName "f_upload_o"): replaces the
// office's data from the province export upload/<office code>/ step by
// step. The main road is Command8 (empty the sixteen tables), Command9 (the
// record tables), Command11 (members), Command1 (opening balances); the
// project tables are replaced apart by Command3 and Command4. Command2,
// Command5 and Command6 repeat uploads at any time; an upload into tables
// that already hold rows asks first. A step that fails says why and changes
// nothing, and the buttons stay as they were.
class UploadScreen : public ExchangeScreen {
  Q_OBJECT
public:
  explicit UploadScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

private:
  using Step = qint64 (OfficeUpload::*)();
  // Runs an upload of `tables` after the question where they hold rows.
  bool upload(Step step, QList<ExportTable> (OfficeUpload::*tables)() const);
  // Asks first, naming the tables and their rows; No empties nothing.
  bool empty(void (OfficeUpload::*step)(), const QStringList& tables);
  // The steps of the session's office, kept while the screen is open so that
  // what a check read serves the upload after it.
  OfficeUpload& office();

  std::unique_ptr<OfficeUpload> m_upload;
  QString m_office;
};

} // namespace exchange
