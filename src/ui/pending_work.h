#pragma once

namespace ui {

// A screen outside the record cycle that can hold changes not yet saved;
// ending the program names it in its question, as it names the entry
// screens with pending changes.
class PendingWork {
public:
  virtual ~PendingWork() = default;
  [[nodiscard]] virtual bool hasUnsavedWork() const = 0;
};

} // namespace ui
