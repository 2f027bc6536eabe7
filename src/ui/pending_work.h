#pragma once

#include "common/messages.h"
#include "common/prompter.h"

namespace ui {

// A screen outside the record cycle that can hold changes not yet saved;
// ending the program names it in its question, as it names the entry
// screens with pending changes.
class PendingWork {
public:
  virtual ~PendingWork() = default;
  [[nodiscard]] virtual bool hasUnsavedWork() const = 0;
};

// The question asked before unsaved work is dropped (a screen's exit
// question, the end of the program): Yes/No under the warning title, with
// No the default, so Enter keeps the work; true on Yes.
[[nodiscard]] inline bool confirmDropping(common::Prompter& prompter, const QString& question) {
  return prompter.ask({question, common::messages::WarningTitle, common::Icon::Question, common::Buttons::YesNo,
                       common::Answer::No}) == common::Answer::Yes;
}

} // namespace ui
