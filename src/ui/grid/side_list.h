#pragma once

#include "data/result.h"

#include <QStringList>

class QTableWidget;
class QWidget;

namespace ui {

// A display-only side list of an entry screen (projects, members, the
// schedules of a project): one selectable row per result row, hidden until
// the screen shows it.
[[nodiscard]] QTableWidget* makeSideList(const QString& name, const QStringList& captions, QWidget* parent);

// Replaces the list's rows with the result's, dates as short Thai dates and
// text without surrounding blanks.
void fillSideList(QTableWidget* list, const data::ResultTable& rows);

} // namespace ui
