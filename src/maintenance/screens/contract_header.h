#pragma once

#include "data/database.h"
#include "data/record.h"
#include "ui/fields/field_set.h"

#include <QObject>

class QComboBox;

namespace ui {
class FocusHooks;
}

namespace maintenance {

// The four contract screens that show one contract's header.
enum class HeaderMode {
  Edit,         // the contract edit screen
  Court,        // the court-order and changed contracts screen
  Display,      // the read-only twin of the edit screen
  CourtDisplay, // the read-only twin of the court screen
};

[[nodiscard]] inline bool isCourt(HeaderMode m) { return m == HeaderMode::Court || m == HeaderMode::CourtDisplay; }
[[nodiscard]] inline bool isDisplay(HeaderMode m) { return m == HeaderMode::Display || m == HeaderMode::CourtDisplay; }

// The header of a contract on the four contract screens: its field
// declarations, the fill from a contract row, the code pickers, the
// project picker with its defaults and the member look-up by national ID.
class ContractHeader : public QObject {
  Q_OBJECT
public:
  ContractHeader(data::Database& db, const QString& office, HeaderMode mode, QObject* parent = nullptr);

  // The declared boxes of the header, in their frames.
  [[nodiscard]] QList<ui::FieldSpec> specs() const;
  // The boxes Edit opens for typing on this screen.
  [[nodiscard]] QStringList editable() const;

  // Binds the behaviour to the built fields; `stop` shows a stop message.
  void attach(ui::FieldSet& fields, ui::FocusHooks& hooks, std::function<void(const QString&)> stop);

  // Shows a contract row (an empty row clears): bound boxes, the code
  // names, the province, the pickers' values, the plot selector "1".
  void show(const data::Record& contract);
  // The contract row as the boxes hold it, over `loaded` (the farmer's
  // digits without the mask's dashes).
  [[nodiscard]] data::Record read(const data::Record& loaded) const;

  // Copies the member of the complete national ID typed, exactly, with the
  // plot the selector names. False when the ID is not complete or not stored.
  bool lookUpMember();
  // Puts the project's code and name into the boxes, with its default
  // codes when `defaults`.
  void takeProject(const QString& pjCode, bool defaults);

private:
  void codePicked(QComboBox* list, const QString& table, const QString& codeControl, const QString& nameControl);

  data::Database& m_db;
  QString m_office;
  HeaderMode m_mode;
  ui::FieldSet* m_fields = nullptr;
  std::function<void(const QString&)> m_stop;
  QList<data::Record> m_projects;
  QString m_projectShown;   // the project the boxes hold: defaults only when it changes
};

} // namespace maintenance
