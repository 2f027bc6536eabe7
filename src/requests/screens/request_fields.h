#pragma once

#include "ui/fields/field_set.h"

// Field declarations the request screens share.
namespace requests {

// The five-year table in two frames (years 1 to 3, years 4 and 5), its
// typed cells read-only where `readOnly`, its computed cells always.
[[nodiscard]] QList<ui::FieldSpec> fiveYearFields(bool readOnly);

// The read-only identity of a loaded request and its requested terms, as
// the analysis and approval screens show them.
[[nodiscard]] QList<ui::FieldSpec> requestSummaryFields();

// The analysis answers Opt1 to Opt7 (qstu1 to qstu7), each a choice of
// its two option buttons; a stored 0 shows no choice.
[[nodiscard]] QList<ui::FieldSpec> analysisFields();

// The analysis option groups.
inline const QStringList AnalysisOptions{QStringLiteral("Opt1"), QStringLiteral("Opt2"), QStringLiteral("Opt3"),
                                         QStringLiteral("Opt4"), QStringLiteral("Opt5"), QStringLiteral("Opt6"),
                                         QStringLiteral("Opt7")};

// An option group of numbered buttons: the first stores 1, the next 2 …
[[nodiscard]] ui::FieldSpec optionGroup(const char* control, const char* label, const char* field,
                                        const QStringList& captions, bool readOnly = false);

} // namespace requests
