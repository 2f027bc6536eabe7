#pragma once

#include "data/record.h"

#include <QObject>

#include <functional>
#include <optional>

class QTableWidget;

namespace data {
class Database;
}

namespace members {

// A screen's side list of members (national ID, title, first and last name)
// that reads what it shows: the first window of members whose national ID
// begins with the typed digits, in ID order, read again at each key, and the
// next window when the list is scrolled to its end.
class MemberWindowList : public QObject {
  Q_OBJECT
public:
  // Runs a read of the list so that a table that cannot be read stops it
  // with its message (the screen's guarded()).
  using Guard = std::function<void(const std::function<void()>&)>;

  MemberWindowList(data::Database& db, QTableWidget* list, std::function<QString()> typed, Guard guard);

  // The first window of members beginning with the typed digits.
  void refill();
  // Each key in the ID box: refill(), the first member current when
  // something is typed, none current when nothing is.
  void followTyped();
  // The member shown at a row of the list, as it was read.
  [[nodiscard]] std::optional<data::Record> member(int row) const;

private:
  void show(int rows);
  void scrolled(int value);

  data::Database& m_db;
  QTableWidget* m_list;
  std::function<QString()> m_typed;
  Guard m_guard;
  QList<data::Record> m_shown;
  int m_asked = 0; // the most members the list was last asked to show
  bool m_extending = false;
};

} // namespace members
