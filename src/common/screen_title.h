#pragma once

#include <QDate>
#include <QString>

namespace common {

// An entry screen's window title: the task, then the place (the province
// after "จังหวัด", or the office name, as the screen gives it), then
// "วันที่เครื่อง" and the machine date as a long Thai date.
[[nodiscard]] QString screenTitle(const QString& task, const QString& place, const QDate& machineDate);

} // namespace common
