#pragma once

#include "ui/fields/field_set.h"
#include "ui/screen_context.h"

#include <QHash>
#include <QWidget>

#include <functional>

namespace ui {
class mycommandbuttom;
}
class QGridLayout;
class QPushButton;
class QVBoxLayout;

namespace exchange {

// Thrown inside run() when the user answers No to a step's question: the
// step ends without a message.
struct Declined {};

// The frame of the exchange programs' screens: declared fields above a grid
// of command buttons. Every button's work runs through run(), which shows
// the failure of a step (a file that cannot be read, a table in use, a
// value a table cannot hold) as a stop message and reports whether the
// step was done.
class ExchangeScreen : public QWidget {
  Q_OBJECT
public:
  ExchangeScreen(ui::ScreenContext& context, const QString& name, const QString& title, QWidget* parent = nullptr);
  // Takes the cursor out of its boxes first: a box left reports to the
  // screen, whose fields must still be there to answer.
  ~ExchangeScreen() override;

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }
  [[nodiscard]] const ui::FieldSet& fields() const { return m_fields; }
  [[nodiscard]] QPushButton* button(const QString& name) const { return m_buttons.value(name); }

protected:
  // Builds and lays out the fields, then the buttons below them.
  void setFields(const QList<ui::FieldSpec>& specs, const data::TableSchema* schema = nullptr);
  // A button in the grid, at the next place of `columns` columns.
  ui::mycommandbuttom* addButton(const QString& name, const QString& caption, std::function<void()> press);
  void setButtonColumns(int columns) { m_columns = columns; }
  // Starts a new titled line of buttons.
  void addButtonHeading(const QString& heading);
  // A button that closes the screen at once, without a question.
  void addExitButton();

  // Runs a step; a failure is shown and false returned.
  bool run(const std::function<void()>& step);
  // Whether the user agrees to add rows to tables that already hold some.
  bool mayAppendAgain(const QStringList& tables);
  void enable(const QStringList& buttons, bool enabled);
  // A step done: its button `from` goes off, the next step's `to` comes on and takes the cursor.
  void passTo(const QString& from, const QString& to);

  ui::ScreenContext& m_context;

private:
  ui::FieldSet m_fields;
  QVBoxLayout* m_column = nullptr;
  QGridLayout* m_grid = nullptr;
  QHash<QString, QPushButton*> m_buttons;
  int m_columns = 2;
  int m_next = 0;
};

} // namespace exchange
