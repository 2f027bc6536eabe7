/*
 * The common frame of the exchange screens: fields above a grid of buttons, inside a form area.
 * Derived screens set their fields, add buttons in reading order and pass their work to run(),
 * which reports failures. Buttons are found again by object name, through which enable() and
 * passTo() steer the order of work.
 */
#include "exchange/screens/exchange_screen.h"

#include "data/database.h"
#include "platform/file_error.h"
#include "ui/controls/controls.h"
#include "ui/fields/form_area.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace exchange {

ExchangeScreen::ExchangeScreen(ui::ScreenContext& context, const QString& name, const QString& title, QWidget* parent)
    : QWidget(parent), m_context(context) {
  setObjectName(name);
  setWindowTitle(title);
  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  m_column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  m_grid = new QGridLayout;
  m_column->addLayout(m_grid);
  m_column->addStretch(1);
}

// Inserted at position 0 because the button grid is already in the column since the constructor.
void ExchangeScreen::setFields(const QList<ui::FieldSpec>& specs, const data::TableSchema* schema) {
  m_fields.build(specs, schema);
  m_column->insertWidget(0, m_fields.layOut(specs));
}

// The base class deletes the child widgets after this class's members are gone. Dropping the focus
// here lets focus-out handlers run while the fields and buttons still exist.
ExchangeScreen::~ExchangeScreen() {
  if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused))
    focused->clearFocus();
}

ui::mycommandbuttom* ExchangeScreen::addButton(const QString& name, const QString& caption, std::function<void()> press) {
  auto* b = new ui::mycommandbuttom(name, caption, this);
  // m_next counts grid cells row by row: with three columns the fifth button (m_next 4) lands in
  // row 1, column 1.
  m_grid->addWidget(b, m_next / m_columns, m_next % m_columns);
  ++m_next;
  m_buttons.insert(name, b);
  connect(b, &QPushButton::clicked, this, [press = std::move(press)] { press(); });
  return b;
}

void ExchangeScreen::addButtonHeading(const QString& heading) {
  // Fills up a started row first: with three columns and m_next 4 the heading takes row 2, and the
  // next button starts row 3.
  if (m_next % m_columns)
    m_next += m_columns - m_next % m_columns;
  auto* label = new QLabel(heading, this);
  m_grid->addWidget(label, m_next / m_columns, 0, 1, m_columns);
  m_next += m_columns;
}

void ExchangeScreen::addExitButton() {
  // The screen closes itself (and its frame in the main window), never the window around it.
  addButton(QStringLiteral("cmdExit"), QStringLiteral("ออก"), [this] { close(); });
}

// True only if the step ran to its end. Declined is silent, as the user has just answered no; the
// handlers with a message of their own stand before the general one, since the first match is
// taken.
bool ExchangeScreen::run(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const Declined&) {
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  } catch (const std::exception& e) {
    // A decimal out of range or any other refusal of the engine.
    m_context.prompter.stop(QStringLiteral("ทำงานไม่สำเร็จ ") + QString::fromUtf8(e.what()));
  }
  return false;
}

bool ExchangeScreen::mayAppendAgain(const QStringList& tables) {
  return m_context.prompter.confirmRemoval(
      QStringLiteral("ตาราง %1 มีข้อมูลอยู่แล้ว ต้องการเพิ่มข้อมูลซ้ำหรือไม่").arg(tables.join(QStringLiteral(", "))),
      QStringLiteral("การยืนยัน"));
}

// A name without a button is passed over silently.
void ExchangeScreen::enable(const QStringList& buttons, bool enabled) {
  for (const QString& name : buttons)
    if (QPushButton* b = m_buttons.value(name))
      b->setEnabled(enabled);
}

// `to` is enabled before it gets the focus, because Qt gives none to a disabled widget.
void ExchangeScreen::passTo(const QString& from, const QString& to) {
  enable({from}, false);
  enable({to}, true);
  if (QPushButton* b = m_buttons.value(to))
    b->setFocus();
}

} // namespace exchange
