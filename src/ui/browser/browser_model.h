#pragma once

#include "ui/browser/browser_rows.h"
#include "ui/browser/browser_spec.h"

#include <QAbstractTableModel>

#include <functional>

namespace ui::browser {

// A grid's model over a browser's rows: the declared columns, in front of
// them the deletion-mark column when the grid has one. Rows are read from
// the table as the grid scrolls to them.
class BrowserModel : public QAbstractTableModel {
  Q_OBJECT
public:
  BrowserModel(BrowserRows& rows, QList<BrowserColumn> columns, bool markColumn, QObject* parent = nullptr);

  // Whether a column takes corrections now (the screen knows the clicks).
  using Editable = std::function<bool(const BrowserColumn&)>;
  void setEditable(Editable editable) { m_editable = std::move(editable); }
  using Colour = std::function<std::optional<QColor>(const data::Record&, const QString& field)>;
  void setColour(Colour colour) { m_colour = std::move(colour); }
  void setLongDates(bool longDates) { m_longDates = longDates; }
  // Called when a correction cannot be taken, with the reason.
  std::function<void(const QString&)> refused;
  // Called with a row's position just before the row is marked for deletion.
  std::function<void(int)> marking;

  // Call after the rows were read again.
  void reset();
  [[nodiscard]] const BrowserColumn* column(int modelColumn) const;
  [[nodiscard]] int columnOf(const QString& field) const;
  [[nodiscard]] int firstColumn() const { return m_mark ? 1 : 0; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

private:
  BrowserRows& m_rows;
  QList<BrowserColumn> m_columns;
  QList<int> m_fieldAt; // each column's field in the schema; -1: none
  bool m_mark;
  Editable m_editable;
  Colour m_colour;
  bool m_longDates = true;
};

// The text a grid cell shows for a stored value: amounts with their
// decimals and separators, dates in the long Thai form or as day/month/year.
[[nodiscard]] QString shownValue(const data::Field& field, const QVariant& value, bool longDates = true);

} // namespace ui::browser
