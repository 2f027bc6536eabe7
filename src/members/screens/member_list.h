#pragma once

#include "data/buffer.h"
#include "ui/grid/buffer_model.h"

#include <QSortFilterProxyModel>
#include <QTableView>

#include <functional>

namespace members {

// The member list of the member screens: the screen's buffer of `loan_cus`
// in the order of one field (code-point order, stored order among equals;
// stored order when no field is set), read-only, without a deletion-mark
// column. A click in one of the first `clickable` columns picks the row.
class MemberList : public QTableView {
  Q_OBJECT
public:
  // `blankWhenZero` lists the number columns shown empty when zero.
  MemberList(data::TableBuffer& buffer, QList<ui::GridColumn> columns, int clickable,
             QStringList blankWhenZero = {}, QWidget* parent = nullptr);

  // Call after the buffer changed (load, save, delete).
  void refresh();

  // Puts the list in the order of `field`; empty for stored order.
  void setOrder(const QString& field);
  [[nodiscard]] QString order() const;

  // Puts the list in the order of `field` and makes current the first row
  // whose value begins with `text` (an empty text: the first row). Returns
  // its buffer row, or -1 and no current row when none begins so.
  int positionOn(const QString& field, const QString& text);

  // The buffer row that is current, or -1.
  [[nodiscard]] int currentBufferRow() const;
  void setCurrentBufferRow(int row);
  // The buffer row shown at a position of the list, or -1.
  [[nodiscard]] int bufferRowAt(int position) const;
  [[nodiscard]] int rowCount() const;

  // Tints the cells of the rows for which `tinted` holds in the focus colour.
  void setTint(std::function<bool(int bufferRow)> tinted);

signals:
  void picked(int bufferRow);

private:
  class Order;
  data::TableBuffer& m_buffer;
  ui::BufferModel* m_model;
  Order* m_order;
  int m_clickable;
};

} // namespace members
