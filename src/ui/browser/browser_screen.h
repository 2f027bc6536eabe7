#pragma once

#include "ui/browser/browser_model.h"
#include "ui/browser/browser_rows.h"
#include "ui/browser/browser_spec.h"
#include "ui/fields/field_set.h"
#include "ui/pending_work.h"
#include "ui/screen_context.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ui::browser {

// The inspection browser: one table in a grid, order and filter buttons,
// finds, corrections in place pending until Save, deletion marks, the row
// click with its highlight, maintenance actions and an optional second
// grid, all as its BrowserSpec declares (docs/browser.md). It holds no
// transaction while the user works: Edit is a state of the screen, Save
// writes the pending rows in one short transaction, Cancel discards them.
// Rows an action appended or rewrote put the screen in that state, so Save
// takes them at once; closing the screen while rows are pending asks the
// exit question first (No keeps the screen and its rows).
class BrowserScreen : public QWidget, public PendingWork {
  Q_OBJECT
public:
  BrowserScreen(ScreenContext& context, BrowserSpec spec, QWidget* parent = nullptr);
  ~BrowserScreen() override;

  [[nodiscard]] const BrowserSpec& spec() const { return m_spec; }
  [[nodiscard]] ScreenContext& context() const { return m_context; }
  [[nodiscard]] BrowserRows& rows() { return *m_rows; }
  [[nodiscard]] const BrowserRows& rows() const { return *m_rows; }
  [[nodiscard]] BrowserRows* secondRows() { return m_second.get(); }

  // A box's text, trimmed; a date box's date.
  [[nodiscard]] QString boxText(const QString& control) const;
  [[nodiscard]] QDate boxDate(const QString& control) const;
  void setBoxText(const QString& control, const QVariant& value);
  // The screen's year: what the year box held when it was last left, or
  // what the last row click set.
  [[nodiscard]] QString year() const { return m_year; }
  [[nodiscard]] bool editing() const { return m_editing; }
  [[nodiscard]] bool clicked() const { return m_clicked; }
  // Rows changed, marked or appended and not yet saved.
  [[nodiscard]] bool hasUnsavedWork() const override;

  // The current row's position among the shown rows; -1 when none is current.
  [[nodiscard]] int currentRow() const { return m_current; }
  [[nodiscard]] std::optional<data::Record> currentRecord() const;
  void setCurrentRow(int row);
  // The second grid's current row, as for the first grid.
  [[nodiscard]] int secondCurrentRow() const { return m_secondCurrent; }
  [[nodiscard]] std::optional<data::Record> secondCurrentRecord() const;
  void setSecondCurrentRow(int row);

  // For actions: sets the order (the filter stays) and reads the rows again.
  void setOrder(const QString& tag);
  // Sets the filter (the order stays) and reads the rows again.
  void setFilter(ConditionOf condition);
  // Rewrites every shown row through `change`; the rows it changed become pending.
  void changeShownRows(const std::function<void(data::Record&)>& change);
  // Appends a pending new row; returns its position.
  int appendRow(const data::Record& record);
  // Appends pending new rows; the first becomes current.
  void appendRows(const QList<data::Record>& records);
  // Reads the rows again under the order and filter (a set filter is evaluated anew).
  void redraw();

  // The controls' actions, also for tests.
  void press(const QString& control);
  void clickCell(int row, const QString& field);
  void clickSecondCell(int row, const QString& field);
  // Switches the row highlight on.
  void highlightRows();
  void edit();
  bool save();
  void cancel();
  void findByButton(const BrowserFind& find);
  void findByKey(const BrowserFind& find, const QString& typed);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void build();
  void applyButton(const BrowserButton& button);
  void requery(bool keepCurrent);
  void setState(bool editing);
  // An action made rows pending: Save and Cancel take them from now on.
  void actionPending();
  // The rows a save would write, over both buffered grids.
  [[nodiscard]] int pendingRows() const;
  void showSecondFor(int row);
  void followSecond(int row);
  void stampRow(BrowserRows& rows, int row, const MarkStamp& stamp);
  void requerySecond();
  void repaintGrid();
  void writeSecond();
  [[nodiscard]] bool columnEditable(const BrowserColumn& column) const;
  QPushButton* addButton(QWidget* parent, const QString& control, const QString& caption);

  ScreenContext& m_context;
  BrowserSpec m_spec;
  std::unique_ptr<BrowserRows> m_rows;
  std::unique_ptr<BrowserRows> m_second;
  BrowserModel* m_model = nullptr;
  BrowserModel* m_secondModel = nullptr;
  QTableView* m_grid = nullptr;
  QTableView* m_rightPane = nullptr;
  QTableView* m_secondGrid = nullptr;
  FieldSet m_fields;
  QLabel* m_finish = nullptr;
  QPushButton* m_edit = nullptr;
  QPushButton* m_save = nullptr;
  QPushButton* m_cancel = nullptr;
  ConditionOf m_filter;
  QString m_year;
  int m_current = -1;
  int m_secondCurrent = -1;
  bool m_editing = false;
  bool m_clicked = false;
  bool m_highlight = false;
};

} // namespace ui::browser
