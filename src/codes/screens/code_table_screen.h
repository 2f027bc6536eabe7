#pragma once

#include "ui/fields/field_set.h"

#include <optional>

#include "data/buffer.h"
#include "ui/report_printer.h"
#include "ui/screen_context.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace ui {
class BufferModel;
class StGrid;
} // namespace ui

namespace codes {

// A column of a code-table screen's grid.
struct CodeColumn {
  QString field;
  QString title;
};

// A search box above the grid: a bound field's value is shown in it, what
// is typed is never stored.
struct CodeBox {
  QString control; // objectName
  QString label;
  QString field;   // the field the box shows
  int maxLength = 0;
};

// How one code-table screen differs from the others.
struct CodeScreenConfig {
  QString name;            // objectName, e.g. "frm_pjtypes"
  QString caption;         // the window title
  QString table;
  bool modal = false;
  QList<CodeColumn> columns;
  QList<CodeBox> boxes;    // the code box first, the name box second
  bool findByCode = true;
  QString nameFindField;   // the name tag a second find uses; empty: none
  int nameFindBox = 1;     // the box whose text the name find takes
  QString notFound;        // the message of a failed find
  QString layout;          // the print layout in report_loan
  QString openOrder;       // the order at opening; empty: stored order
  bool cancelKeepsRow = false;  // Cancel shows the current row again instead of the first
  bool cancelSetsTint = true;   // Cancel applies the row click
  QString designLayout;    // the layout the designer button opens
  QString designCaption = QStringLiteral("แก้");
  QString designControl = QStringLiteral("cmdDesign");
};

// The screen that shows one code table in a grid, finds a row by its code
// (and on some by its name), prints the table and leaves. It opens no
// transaction and stores nothing: typing into the grid changes only the
// screen's own copy of the rows.
class CodeTableScreen : public QWidget {
  Q_OBJECT
public:
  CodeTableScreen(ui::ScreenContext& context, CodeScreenConfig config, QWidget* parent = nullptr);

  [[nodiscard]] const CodeScreenConfig& config() const { return m_config; }
  // The current row of the grid; -1 when no row is current.
  [[nodiscard]] int currentRow() const { return m_current; }
  [[nodiscard]] const data::TableBuffer& rows() const { return m_rows; }
  // The field the grid's rows are ordered by now; empty for stored order.
  [[nodiscard]] QString order() const { return m_order; }
  [[nodiscard]] QLineEdit* box(int i) const { return m_boxes.value(i); }

public slots:
  void pickRow(int row);
  void findByCode();
  void findByName();
  void cancel();
  void print();
  void design();
  void exitScreen();

private:
  // The print's rows under a layout; nothing (told through the prompter) when they cannot be read.
  std::optional<ui::ReportJob> printJob(const QString& layout);
  void find(const QString& field, QLineEdit* box);
  void showInBoxes(int row);
  void blankBoxes();
  void setOrder(const QString& field);
  void refreshGrid();
  [[nodiscard]] bool tinted(int row) const;
  QPushButton* addButton(const QString& name, const QString& caption);

  ui::ScreenContext& m_context;
  CodeScreenConfig m_config;
  data::TableBuffer m_rows;
  ui::BufferModel* m_model = nullptr;
  ui::StGrid* m_grid = nullptr;
  ui::FieldSet m_fields;
  QList<QLineEdit*> m_boxes;
  QWidget* m_buttons = nullptr;
  int m_current = -1;
  bool m_tintRule = false;
  QString m_order;
};

} // namespace codes
