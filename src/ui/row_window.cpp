/*
 * Puts a query's result table before the user in a modal, read-only grid. showScreenRows settles
 * the headings through screenHeadings, writes them into its own copy of the rows and passes that
 * to the presenter. RowWindow, the presenter here, builds a RowDialog for each call, and the
 * dialog's ResultTableModel keeps a copy of the rows and answers the grid's requests from it.
 * Nothing flows back: no cell is editable, and closing the dialog only ends the call.
 */
#include "ui/row_window.h"

#include "ui/fields/field_set.h"

#include "ui/grid/cell_text.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

ResultTableModel::ResultTableModel(data::ResultTable rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows)) {}

// The table is flat: a valid parent is a cell, and cells have no children, so both counts are 0
// there.
int ResultTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.rows.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.columns.size());
}

QString ResultTableModel::displayText(const QVariant& value) { return cellText(value); }

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.rows.size())
    return {};
  const QVariantList& row = m_rows.rows[index.row()];
  // A short row (fewer values than columns) shows empty cells.
  const QVariant value = index.column() < row.size() ? row[index.column()] : QVariant();
  if (role == Qt::DisplayRole)
    return displayText(value);
  // Alignment is decided from the stored value, not from its text, so a number stays right-aligned
  // however cellText writes it.
  if (role == Qt::TextAlignmentRole && alignsRight(value))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Horizontal)
    return section < m_rows.columns.size() ? m_rows.heading(section) : QVariant();
  // Sections count from 0, so the first row is labelled 1.
  return section + 1;
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

RowDialog::RowDialog(const QString& title, const data::ResultTable& rows, QWidget* parent)
    : QDialog(parent), m_grid(new QTableView(this)) {
  setObjectName(QStringLiteral("frm_rows"));
  setWindowTitle(title);
  m_grid->setObjectName(QStringLiteral("grdRows"));
  // The grid is the model's parent, so the model and its copy of the rows go when the dialog does.
  m_grid->setModel(new ResultTableModel(rows, m_grid));
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* close = new QPushButton(QStringLiteral("ปิด"), this);
  close->setObjectName(QStringLiteral("cmdExit"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_grid);
  layout->addLayout(buttons);
  resize(800, 500);
}

RowWindow::RowWindow(QWidget* parent) : m_parent(parent) {}

void RowWindow::setParent(QWidget* parent) { m_parent = parent; }

void RowWindow::show(const QString& title, const data::ResultTable& rows) {
  // exec() holds the caller until the dialog closes, and the dialog is then destroyed on return.
  // m_parent is a QPointer: if that window has been deleted it reads null, and the dialog opens
  // without a parent.
  RowDialog dialog(title, rows, m_parent);
  dialog.exec();
}

QStringList screenHeadings(const data::ResultTable& rows, const FieldSet* form, const QHash<QString, QString>& names) {
  QStringList headings;
  for (int c = 0; c < rows.columns.size(); ++c) {
    const QString column = rows.columns[c];
    // rows.headings may be shorter than the columns or hold empty entries; either way the next
    // source is tried.
    QString heading = c < rows.headings.size() ? rows.headings[c] : QString();
    if (heading.isEmpty() && form)
      heading = form->captionOf(column);
    if (heading.isEmpty())
      heading = names.value(column.toLower());
    // One heading is added per column, in column order, so the list can be matched to the columns
    // by position.
    headings << (heading.isEmpty() ? column : heading);
  }
  return headings;
}

void showScreenRows(RowPresenter* presenter, const QWidget& screen, const QString& title, data::ResultTable rows,
                    const FieldSet* form, const QHash<QString, QString>& names) {
  if (!presenter)
    return;
  rows.headings = screenHeadings(rows, form, names);
  presenter->show(title.isEmpty() ? screen.windowTitle() : title, rows);
}

} // namespace ui
