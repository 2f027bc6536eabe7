#pragma once

#include "common/decimal.h"
#include "data/buffer.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QSortFilterProxyModel>

#include <functional>
#include <optional>

namespace ui {

// One column of a grid over a buffer.
struct GridColumn {
  QString field;             // the buffer's field shown
  QString caption;           // Thai heading
  bool readOnly = false;
};

// A grid's model over a screen's row buffer: one row per buffer row, the
// declared columns, and in front a deletion-mark column (checked for rows
// marked for deletion; checking it marks, unchecking takes the mark back).
// Edits go into the buffer, which the screen saves with its other tables.
class BufferModel : public QAbstractTableModel {
  Q_OBJECT
public:
  BufferModel(data::TableBuffer& buffer, QList<GridColumn> columns, QObject* parent = nullptr);

  // Colours a cell; return nothing to leave it as is.
  using CellColour = std::function<std::optional<QColor>(int row, const QString& field)>;
  void setCellColour(CellColour colour) { m_colour = std::move(colour); }
  void setReadOnly(bool readOnly);

  // Call after the buffer changed outside the model (load, append, revert).
  void refresh();

  [[nodiscard]] data::TableBuffer& buffer() { return m_buffer; }
  // The buffer row of a model row.
  [[nodiscard]] int bufferRow(int row) const { return row; }
  // The model column of a field; -1 when it is not shown.
  [[nodiscard]] int columnOf(const QString& field) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  data::TableBuffer& m_buffer;
  QList<GridColumn> m_columns;
  QList<int> m_fieldAt; // by column: the field's place in the buffer's records
  CellColour m_colour;
  bool m_readOnly = false;
};

// The order of a list over a BufferModel: by fields' stored values as the
// table sorts them (see TableBuffer::inStoredOrder), so that putting a list
// of any size in order reads none of its rows; the buffer's order when no
// field is set. The order is found again whenever the model's rows change.
class StoredOrder : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit StoredOrder(BufferModel* source, QObject* parent = nullptr);

  // Orders by the fields, the first deciding; empty: buffer order.
  void orderBy(const QStringList& fields);
  [[nodiscard]] const QStringList& fields() const { return m_fields; }
  // The buffer row that comes first in this order among the stored rows
  // whose value of `field` begins with `text`; -1 for none.
  [[nodiscard]] int firstBeginning(const QString& field, const QString& text) const;

  // A row not read yet is read with the window of rows around it in this order.
  QVariant data(const QModelIndex& index, int role) const override;

protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
  // Ranks the rows by the fields; none ranked: the buffer's order is the order.
  void rank();
  void sortAsRanked();
  [[nodiscard]] int rankOf(int row) const;

  data::TableBuffer& m_buffer;
  QStringList m_fields;
  QList<int> m_rank; // by buffer row: its place in the order; empty: the buffer's order
};

} // namespace ui
