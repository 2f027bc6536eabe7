#pragma once

#include "data/result.h"

#include <QString>

namespace ui {

// Shows the rows of a free query for reading.
class RowPresenter {
public:
  virtual ~RowPresenter() = default;

  // Shows the rows read-only under the title; returns only when the user
  // has closed the window.
  virtual void show(const QString& title, const data::ResultTable& rows) = 0;
};

} // namespace ui
