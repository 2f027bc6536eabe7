#pragma once

#include "common/decimal.h"

#include <QTableView>

namespace ui {

class BufferModel;

// A grid that, each time it is refreshed, totals the numeric field named
// by cfieldtosum into ncolumnsum and the one named by cfieldtosum1 into
// ncolumnsum1, over the rows it shows that are not marked for deletion.
class StGrid : public QTableView {
  Q_OBJECT
public:
  explicit StGrid(QWidget* parent = nullptr);

  void setBufferModel(BufferModel* model);
  QString cfieldtosum;
  QString cfieldtosum1;
  [[nodiscard]] common::Decimal ncolumnsum() const { return m_sum; }
  [[nodiscard]] common::Decimal ncolumnsum1() const { return m_sum1; }

  // Recomputes the totals; the grid also does so whenever its rows change.
  void refreshTotals();

signals:
  void totalsChanged();

private:
  BufferModel* m_model = nullptr;
  common::Decimal m_sum;
  common::Decimal m_sum1;
};

} // namespace ui
