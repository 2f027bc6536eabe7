#pragma once

#include "ui/fields/field_set.h"

// Short builders of field declarations; labels are UTF-8, names Latin-1.
namespace ui {

// A control bound to a field of the screen's table.
[[nodiscard]] inline FieldSpec bound(const char* control, const char* label, const char* field,
                                 FieldKind kind = FieldKind::Text, bool readOnly = false) {
  FieldSpec s;
  s.control = QString::fromLatin1(control);
  s.label = QString::fromUtf8(label);
  s.field = QString::fromLatin1(field);
  s.kind = kind;
  s.alwaysReadOnly = readOnly;
  return s;
}

// A control of the screen's own, bound to no field.
[[nodiscard]] inline FieldSpec unbound(const char* control, const char* label,
                                   FieldKind kind = FieldKind::Text, bool readOnly = false,
                                   int width = 0) {
  FieldSpec s;
  s.control = QString::fromLatin1(control);
  s.label = QString::fromUtf8(label);
  s.kind = kind;
  s.alwaysReadOnly = readOnly;
  s.width = width;
  return s;
}

} // namespace ui
