#pragma once

#include "ui/grid/buffer_model.h"

#include <QTableView>

class QSortFilterProxyModel;

namespace contracts {

// The list of contracts that a contract screen picks from (Grid1): a grid
// over the screen's loan_rec buffer, read-only unless told otherwise,
// without a deletion-mark column. A click in one of the first ten columns
// picks the contract; a click further right only moves the current row.
// The picked contract's first six cells are light green when it is paid
// off and light red when it is not; every other cell stays white.
class ContractList : public QTableView {
  Q_OBJECT
public:
  ContractList(data::TableBuffer& contracts, QList<ui::GridColumn> columns, QWidget* parent = nullptr);

  // From now on the cells not declared read-only take typing, into the
  // screen's buffer (a date as cells show it), as a double-click or a key
  // opens them.
  void takeTyping();
  // Call after the buffer was loaded again; `sight` says where its rows are
  // about to be shown, so that the columns fit the values there.
  void refresh(data::TableBuffer::Sight sight = data::TableBuffer::Sight::First);
  // The record number of the picked contract; empty for none. A plain
  // mark tints its cells light green whether it is paid off or not.
  void setPicked(const QString& rid, bool plain = false);

  // The buffer row of the current row; -1 for none.
  [[nodiscard]] int currentRow() const;
  void setCurrentRow(int bufferRow);
  // Orders the rows by a field of the contracts, shown in the list or not
  // (code-point order), or as the buffer holds them for an empty field. The
  // current row stays current.
  void orderBy(const QString& field);
  // The buffer row that comes first in the present order among the stored
  // contracts whose `field` begins with `text`; -1 for none.
  [[nodiscard]] int firstBeginning(const QString& field, const QString& text) const;
  // Moves the current row to the first, previous, next or last row of the
  // present order.
  void moveFirst();
  void movePrevious();
  void moveNext();
  void moveLast();

  // The model index of a buffer row's cell in a column counted from 1.
  [[nodiscard]] QModelIndex cell(int bufferRow, int column) const;

signals:
  void picked(int bufferRow);
  void currentMoved(int bufferRow);

private:
  void moveTo(int proxyRow);

  class FieldOrder;
  ui::BufferModel* m_model;
  FieldOrder* m_order;
  QString m_picked;
  bool m_plain = false;
};

} // namespace contracts
