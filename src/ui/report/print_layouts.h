#pragma once

#include "data/result.h"

#include <QStringList>
#include <QVariantMap>

class QWidget;

namespace ui {

struct ScreenContext;

// Prints the layouts one after the other, each with the rows and with the
// office's name and province (tcompany, tprovince) and the given values
// beside them. Each job is named after its layout and `number` (the record
// it prints, "loan_rec1_00001-2567"; a character that cannot stand in a file
// name becomes '-'), the name its print proposes for a file. With no report
// printer installed it says so and prints nothing.
void printLayouts(ScreenContext& context, const QStringList& layouts, const data::ResultTable& rows,
                  const QVariantMap& values = {}, const QString& number = {});

// Opens a layout in the layout designer, previewing it with the rows; the
// designer itself refuses a user who is no administrator.
void designLayout(ScreenContext& context, const QString& layout, const data::ResultTable& rows, QWidget* parent);

} // namespace ui
