#pragma once

#include "requests/request_saves.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/pick_list.h"
#include "ui/record/record_screen.h"

#include <QTableView>

class QHBoxLayout;
class QVBoxLayout;

namespace ui {
class BufferModel;
class FocusHooks;
} // namespace ui

namespace data {
struct ResultTable;
}

namespace requests {

// The list of a request screen (Grid1): a read-only grid over the screen's
// loan_req buffer; the loaded request's first cells take the colour the
// screen's rule gives its row.
using RequestList = ui::PickList;

// The columns of the request lists: rid and mdate with their Thai headings,
// then the fields headed by their names with a capital first letter; the
// intake list shows y_n after item.
[[nodiscard]] QList<ui::GridColumn> requestColumns(bool intake);

// What the four request screens share: the office's settings read when the
// screen opens, the list over the screen's selection of loan_req, the
// screen's own command buttons in place of the record cycle's, and the
// messages, questions and prints of the saves the engine makes.
class RequestScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  RequestScreen(ui::ScreenContext& context, const QString& name, QWidget* parent = nullptr);

  [[nodiscard]] RequestList* list() const { return m_list; }
  // A control by its name: a declared box or one of the screen's buttons.
  [[nodiscard]] QWidget* control(const QString& name) const;
  // The buffer row of the loaded request; -1 for none.
  [[nodiscard]] int loaded() const { return m_loaded; }

public slots:
  virtual void cancelPressed() {} // cmdCancel
  virtual void exitPressed();     // cmdExit: asks, then closes

protected:
  // Puts the list above the boxes; `listFilter` selects the office's rows.
  // The list and the command bar go to the top of `into` (the scrolling
  // area's column when none is given).
  void buildList(const QString& listFilter, QList<ui::GridColumn> columns, int pickColumns, int tinted,
                 RequestList::Tint tint, QVBoxLayout* into = nullptr);
  // Reads the list's rows again, in `orderBy` (stored order when empty).
  void reloadList(const QString& orderBy = {});
  QPushButton* addCommand(const char* name, const char* caption, std::function<void()> action);
  // Shows only the cycle buttons named (Cancel, Exit, Add), hiding the rest.
  void keepCycleButtons(const QStringList& names);
  // The boxes as a loan_req record over the loaded row (an empty row when
  // none is loaded).
  [[nodiscard]] data::Record typed() const;
  void showRefusal(const Refusal& refusal);
  [[nodiscard]] data::ConflictResolver resolver();
  // Prints the layouts one after the other with these rows.
  void printLayouts(const QStringList& layouts, const data::ResultTable& rows);
  // A button "แก้" for each layout, named cmdDesign_ and the layout's name,
  // that opens the layout in the layout designer with the rows `rows`
  // gives; shown to administrators only.
  void addDesignCommands(const QStringList& layouts, const std::function<data::ResultTable()>& rows);
  // Empties the boxes named: blank text, zero amounts, no choice.
  void emptyBoxes(const QStringList& controls);
  [[nodiscard]] ui::FocusHooks& hooks() { return *m_hooks; }
  [[nodiscard]] QHBoxLayout* commandBar() const { return m_bar; }
  // Shows the row's bound fields and its national ID in the masked box.
  void showRow(int row) override;

  int m_loaded = -1;

private:
  RequestList* m_list = nullptr;
  QString m_filter;
  ui::FocusHooks* m_hooks = nullptr;
  QHBoxLayout* m_bar = nullptr;
  QList<QWidget*> m_commands;
};

} // namespace requests
