#pragma once

#include "data/record.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;
class QFormLayout;

namespace ui {

enum class FieldKind {
  Text,     // a line of text
  Masked,   // a line with an input mask, e.g. "9-9999-99999-99-9"
  Amount,   // a Decimal, digits and decimals from the bound field
  Integer,  // a whole number
  Date,     // typed day/month/year, shown as a long Thai date
  Memo,     // several lines
  Combo,    // a choice among codes
  Check,    // yes/no
};

// One choice of a combo box: the stored code and the caption shown.
using Choice = QPair<QString, QString>;

// One control of a screen, declared rather than placed by hand.
struct FieldSpec {
  QString control;              // objectName, e.g. "txtCname"
  QString label;                // Thai caption beside it
  QString field;                // bound field of the screen's table; empty when unbound
  FieldKind kind = FieldKind::Text;
  QString mask;                 // input mask of a Masked field
  int width = 0;                // characters; 0 takes the bound field's width
  bool alwaysReadOnly = false;  // read-only in every state
  std::function<QList<Choice>()> choices; // a Combo's codes, read when the control is built or refilled
};

// The controls a screen declared, with their bindings to its table's
// fields: built once, read and written by name, opened and closed
// together.
class FieldSet {
public:
  // Builds the controls of `specs` as labelled rows of `layout`; each
  // control gets the shared field behaviour. `schema` gives bound fields
  // their widths and decimals.
  void build(const QList<FieldSpec>& specs, const data::TableSchema* schema, QFormLayout* layout);

  [[nodiscard]] QWidget* control(const QString& name) const;
  [[nodiscard]] const QList<FieldSpec>& specs() const { return m_specs; }
  [[nodiscard]] const FieldSpec* declared(const QString& control) const;

  // The control's value: QString (Text, Masked, Memo, the Combo's code),
  // common::Decimal (Amount), qint64 (Integer), QDate (Date), bool (Check).
  [[nodiscard]] QVariant value(const QString& control) const;
  void setValue(const QString& control, const QVariant& value);
  // The control's text with blanks trimmed (an empty Masked box is empty).
  [[nodiscard]] QString text(const QString& control) const;

  // Empties every control.
  void clear();
  // Opens or closes every control; those declared always read-only stay closed.
  void setReadOnly(bool readOnly);

  // Shows the bound fields of a row; copies the bound controls into a row,
  // in declaration order, exactly as the controls hold them.
  void fromRecord(const data::Record& record);
  void toRecord(data::Record& record) const;

private:
  QList<FieldSpec> m_specs;
  QList<QWidget*> m_controls;
};

} // namespace ui
