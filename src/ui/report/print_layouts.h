#pragma once

#include "data/result.h"

#include <QStringList>

class QWidget;

namespace ui {

struct ScreenContext;

// Prints the layouts one after the other, each with the rows and with the
// office's name and province beside them. With no report printer installed
// it says so and prints nothing.
void printLayouts(ScreenContext& context, const QStringList& layouts, const data::ResultTable& rows);

// Opens a layout in the layout designer, previewing it with the rows; the
// designer itself refuses a user who is no administrator.
void designLayout(ScreenContext& context, const QString& layout, const data::ResultTable& rows, QWidget* parent);

} // namespace ui
