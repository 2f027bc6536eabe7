#pragma once

#include "data/result.h"
#include "ui/row_presenter.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QPointer>

class QTableView;

namespace ui {

// A read-only model over the rows of a free query: one column per result
// column, headed by its name. Dates show as day/month/Buddhist year,
// numbers align right.
class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit ResultTableModel(data::ResultTable rows, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text a cell shows.
  [[nodiscard]] static QString displayText(const QVariant& value);

private:
  data::ResultTable m_rows;
};

// The window a RowWindow shows (objectName "frm_rows"): the rows in the
// read-only grid "grdRows" and the close button "cmdExit".
class RowDialog : public QDialog {
  Q_OBJECT
public:
  RowDialog(const QString& title, const data::ResultTable& rows, QWidget* parent = nullptr);

  [[nodiscard]] QTableView* grid() const { return m_grid; }

private:
  QTableView* m_grid;
};

// The desktop's RowPresenter: a modal RowDialog over the parent window.
class RowWindow : public RowPresenter {
public:
  explicit RowWindow(QWidget* parent = nullptr);

  // The window the row windows are modal to; may be null.
  void setParent(QWidget* parent);

  void show(const QString& title, const data::ResultTable& rows) override;

private:
  QPointer<QWidget> m_parent;
};

class FieldSet;

// The headings of a screen's list of rows: each column as rows.headings
// gives it, else the caption of the box of that field on the screen's form
// (`form`), else the Thai name of the field in `names` (by lower-case
// field name), else the field's name.
[[nodiscard]] QStringList screenHeadings(const data::ResultTable& rows, const FieldSet* form,
                                         const QHash<QString, QString>& names = {});

// Shows a screen's list of rows through the presenter (nothing without
// one): under `title`, or the screen's caption (its window title) where the
// list has no title of its own, its columns headed by screenHeadings().
void showScreenRows(RowPresenter* presenter, const QWidget& screen, const QString& title, data::ResultTable rows,
                    const FieldSet* form = nullptr, const QHash<QString, QString>& names = {});

} // namespace ui
