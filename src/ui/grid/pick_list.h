#pragma once

#include "ui/grid/buffer_model.h"

#include <QColor>
#include <QTableView>

#include <functional>
#include <optional>

namespace ui {

// A read-only list over a screen's row buffer (the deletion-mark column
// hidden): a click in one of the first `pickColumns` columns, counted from
// 1, picks the row; a click further right only moves the current row. The
// first `tinted` cells of the loaded row (the one whose rid is set with
// setLoaded) take the colour `tint` gives that row; while a row is loaded
// every other cell takes `otherCells`, when given.
class PickList : public QTableView {
  Q_OBJECT
public:
  using Tint = std::function<std::optional<QColor>(const data::Record&)>;
  PickList(data::TableBuffer& rows, QList<GridColumn> columns, int pickColumns, int tinted, Tint tint,
           QWidget* parent = nullptr, std::optional<QColor> otherCells = std::nullopt);
  void refresh();
  // The record number of the loaded row; empty for none.
  void setLoaded(const QString& rid);
  // The model index of a buffer row's cell in a column counted from 1.
  [[nodiscard]] QModelIndex cell(int bufferRow, int column) const;
  [[nodiscard]] QColor colourOf(int bufferRow, int column) const;

signals:
  void picked(int bufferRow);

private:
  BufferModel* m_model;
  QString m_loaded;
  Tint m_tint;
};

} // namespace ui
