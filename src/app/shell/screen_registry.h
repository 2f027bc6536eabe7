#pragma once

#include "app/shell/screen_context.h"
#include "ui/screen_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace app {

using ScreenEntry = ui::ScreenEntry;

// The screens of the program in registration order, which is also the
// order of the menus and of the items inside each menu. An entry without a
// menu title is in no menu: it is opened by its name only.
class ScreenRegistry {
public:
  // Appends an entry. Throws std::invalid_argument for an empty or taken
  // name or an entry without an open function.
  void add(ScreenEntry entry);

  [[nodiscard]] const QList<ScreenEntry>& entries() const { return m_entries; }
  // The entry of that name, or null.
  [[nodiscard]] const ScreenEntry* find(const QString& name) const;
  // The entries a user of that role may open: staff see no
  // administrator-only entry.
  [[nodiscard]] QList<ScreenEntry> entriesFor(common::Role role) const;
  // The menu titles of those entries, each once, in order of first use;
  // no empty title.
  [[nodiscard]] QStringList menusFor(common::Role role) const;

private:
  QList<ScreenEntry> m_entries;
};

// The shell's own entries: users, office settings, change password, about,
// the empty full-window screen ldd_form (in no menu), quit.
void registerShellScreens(ScreenRegistry& registry);

// Every screen of the program, as the main window's menus offer them.
[[nodiscard]] ScreenRegistry programScreens();

} // namespace app
