#pragma once

#include "ui/grid/buffer_model.h"

#include <QTableView>

namespace maintenance {

// The grid of one child table of a contract, over the contract edit's
// buffer: the fields given, each headed by its name with a capital first
// letter (unless a heading is given), read-only until the screen opens it;
// `keys` stay read-only even then.
struct ChildGrid {
  QTableView* view = nullptr;
  ui::BufferModel* model = nullptr;
};

[[nodiscard]] ChildGrid makeChildGrid(const QString& name, data::TableBuffer& buffer, const QStringList& fields,
                                      const QStringList& keys, bool withMarks, QWidget* parent,
                                      const QHash<QString, QString>& headings = {});
// Opens (or closes) a child grid for typing; its key columns stay closed.
void setChildGridOpen(ChildGrid& grid, bool open);

} // namespace maintenance
