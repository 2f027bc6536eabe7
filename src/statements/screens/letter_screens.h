#pragma once

#include "common/session.h"
#include "ui/browser/browser_spec.h"
#include "ui/screen_entry.h"

#include <QStringList>

namespace data {
class Database;
}

namespace statements {

// The invoice, reminder-letter and summary browsers' names, in menu order.
[[nodiscard]] QStringList letterScreens();
// One browser's declaration as it opens: the reminder-letter browser reads
// the office's budget year from the settings first.
[[nodiscard]] ui::browser::BrowserSpec letterSpec(const QString& name, data::Database& db, common::Session& session);

// The declarations themselves; `budgetYear` is the Gregorian budget year
// of the earlier-year rule (0: no row is protected).
[[nodiscard]] ui::browser::BrowserSpec invoiceBrowser(bool twin);       // ft_loan_adv, ft_loan_adv_
[[nodiscard]] ui::browser::BrowserSpec reminderBrowser(int budgetYear); // ft_loan_adv1
[[nodiscard]] ui::browser::BrowserSpec reminderLines();                 // ft_loan_adv11
[[nodiscard]] ui::browser::BrowserSpec summaryBrowser();                // ft_loan_adv2

void registerLetterScreens(const ui::ScreenAdder& add);

} // namespace statements
