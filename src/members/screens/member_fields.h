#pragma once

#include "ui/fields/field_set.h"
#include "ui/grid/buffer_model.h"

#include <QList>
#include <QString>

namespace data {
class Database;
}

// The controls the member screens declare, built from one set of
// definitions: each screen takes the sections it keeps.
namespace members::fields {

// The national ID as typed: the dashes are shown, not stored.
inline const QString IdMask = QStringLiteral("9-9999-99999-99-9");
// A member number typed into a mask: office code, year digits, "/", serial.
inline const QString NumberMask = QStringLiteral(">NNNN99/99999");

[[nodiscard]] ui::FieldSpec text(const QString& control, const QString& label, const QString& field, int width = 0,
                                 bool readOnly = false);
[[nodiscard]] ui::FieldSpec amount(const QString& control, const QString& label, const QString& field,
                                   bool readOnly = false);
[[nodiscard]] ui::FieldSpec date(const QString& control, const QString& label, const QString& field);
[[nodiscard]] ui::FieldSpec masked(const QString& control, const QString& label, const QString& field,
                                   const QString& mask);
[[nodiscard]] ui::FieldSpec chooser(const QString& control, const QString& label = {},
                                    std::function<QList<ui::Choice>()> choices = {});
// A chooser over a long address list (sub-districts, districts), filled by
// the screen when the clerk enters it, `width` characters wide.
[[nodiscard]] ui::FieldSpec longChooser(const QString& control, const QString& label, int width);
// The widths of those choosers: a code and its names.
inline constexpr int SubDistrictWidth = 40;
inline constexpr int DistrictWidth = 32;
// A box that shows a value and stores none.
[[nodiscard]] ui::FieldSpec display(const QString& control, const QString& label, int width = 0);

// The title chooser "นาย, นาง, น.ส.".
[[nodiscard]] ui::FieldSpec titleChooser();

// The record number repeated, read-only, on page `page` (txtRid2 …).
[[nodiscard]] ui::FieldSpec numberCopy(int page);

enum class Variant {
  Full,    // the main member screen
  Reduced, // the reduced member screen
};

// One land plot's page: village, sub-district picker and names, the code
// pickers with their codes (and, in full, their names), the title document
// and the size. Controls carry the plot's digit: txtLmoo1, cbotbone1 …
[[nodiscard]] QList<ui::FieldSpec> plotPage(data::Database& db, int plot, Variant variant);

// The other lenders with their totals and the occupations with their
// incomes: six incomes and their total in full, the first income alone in
// the reduced variant.
[[nodiscard]] QList<ui::FieldSpec> debtsPage(Variant variant);

// The thirteen columns of the older screens' member lists, and the nine of
// the main screen's.
[[nodiscard]] QList<ui::GridColumn> mainListColumns();
[[nodiscard]] QList<ui::GridColumn> longListColumns();

} // namespace members::fields
