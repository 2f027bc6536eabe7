#pragma once

#include "common/prompter.h"
#include "data/record.h"

#include <QDialog>
#include <QHash>

class QLineEdit;

namespace data {
class Database;
}

namespace app {

// The office's settings (objectName "frm_profile"): one box per field of
// the profile row, named txt<Field> (txtGcode, txtRef_year, txtT_o_date …).
// Date boxes take day/month/year, the year in the Buddhist Era (a year
// below 2400 is read as Christian), and may stay empty. Buttons cmdSave
// (the accept slot) and cmdCancel.
class OfficeSettingsDialog : public QDialog {
  Q_OBJECT
public:
  // Loads the stored row into the boxes, if there is one. Throws DataError.
  OfficeSettingsDialog(data::Database& db, common::Prompter& prompter, QWidget* parent = nullptr);

  // The row as the boxes hold it; nullopt after telling through the
  // prompter (and focusing the box) when a date cannot be read.
  [[nodiscard]] std::optional<data::Record> enteredProfile();

  // The box of a profile field, or null.
  [[nodiscard]] QLineEdit* box(const QString& field) const;

  // The day/month/Buddhist-year text of a date, empty for a null date.
  [[nodiscard]] static QString dateText(const QDate& date);
  // The date a box's text means: a null date for an empty text, nullopt for
  // a text that is no date.
  [[nodiscard]] static std::optional<QDate> parseDate(const QString& text);

public slots:
  // Checks and stores the row, then accepts; the dialog stays open with
  // everything typed when the check or the write fails.
  void accept() override;

signals:
  // The row was stored.
  void saved();

private:
  void load(const data::Record& row);

  data::Database& m_db;
  common::Prompter& m_prompter;
  QHash<QString, QLineEdit*> m_boxes;
};

} // namespace app
