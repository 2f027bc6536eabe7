#pragma once

#include "data/record.h"

#include <QSet>
#include <QStringList>

// The calendar of a contract of 10 January 2004 for 30,000.00 keyed anew as
// three yearly instalments of 10,000.00: each instalment row and its
// fiscal-year row, as "item stu duedate".
inline const QStringList YearlyExampleCalendar{QStringLiteral("1 7 2005-01-10"), QStringLiteral("2 8 2005-09-30"),
                                               QStringLiteral("3 7 2006-01-10"), QStringLiteral("4 8 2006-09-30"),
                                               QStringLiteral("5 7 2007-01-10"), QStringLiteral("6 8 2007-09-30")};

// The calendar rows as "item stu duedate", their row keys gathered in `keys`.
inline QStringList calendarLines(const QList<data::Record>& rows, QSet<QString>& keys) {
  QStringList lines;
  for (const data::Record& r : rows) {
    lines << QStringLiteral("%1 %2 %3")
                 .arg(r.integer(QStringLiteral("item")))
                 .arg(r.text(QStringLiteral("stu")), r.date(QStringLiteral("duedate")).toString(Qt::ISODate));
    keys << r.text(QStringLiteral("rid_it"));
  }
  return lines;
}
