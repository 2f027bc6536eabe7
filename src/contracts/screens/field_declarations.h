#pragma once

#include "data/schema.h"
#include "ui/fields/field_set.h"

// Short builders of the field declarations of the contract screens; labels
// are UTF-8, names Latin-1.
namespace contracts {

// The contract table the contract screens edit.
[[nodiscard]] inline const data::TableSchema& contractTable() { return data::tableSchema(QStringLiteral("loan_rec")); }

// A control bound to a field of the screen's table.
[[nodiscard]] inline ui::FieldSpec bound(const char* control, const char* label, const char* field,
                                         ui::FieldKind kind = ui::FieldKind::Text, bool readOnly = false) {
  ui::FieldSpec s;
  s.control = QString::fromLatin1(control);
  s.label = QString::fromUtf8(label);
  s.field = QString::fromLatin1(field);
  s.kind = kind;
  s.alwaysReadOnly = readOnly;
  return s;
}

// A control of the screen's own, bound to no field.
[[nodiscard]] inline ui::FieldSpec unbound(const char* control, const char* label,
                                           ui::FieldKind kind = ui::FieldKind::Text, bool readOnly = false,
                                           int width = 0) {
  ui::FieldSpec s;
  s.control = QString::fromLatin1(control);
  s.label = QString::fromUtf8(label);
  s.kind = kind;
  s.alwaysReadOnly = readOnly;
  s.width = width;
  return s;
}

} // namespace contracts
