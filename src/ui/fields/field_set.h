#pragma once

#include "data/record.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

namespace ui {

enum class FieldKind {
  Text,     // a line of text
  Masked,   // a line with an input mask, e.g. "9-9999-99999-99-9"
  Amount,   // a Decimal, digits and decimals from the bound field
  Integer,  // a whole number
  Date,     // typed day/month/year, shown as a long Thai date
  Memo,     // several lines
  Combo,    // a choice among codes
  Option,   // option buttons, one a code; none chosen for a code no button carries
  Check,    // yes/no
};

// One choice of a combo box: the stored code and the caption shown.
using Choice = QPair<QString, QString>;
// The choices that begin with what the clerk typed, for a chooser over a big table.
using ChoiceLookup = std::function<QList<Choice>(const QString& typed)>;

// One control of a screen, declared rather than placed by hand.
struct FieldSpec {
  QString control;              // objectName, e.g. "txtCname"
  QString label;                // Thai caption beside it
  QString field;                // bound field of the screen's table; empty when unbound
  FieldKind kind = FieldKind::Text;
  QString mask{};               // input mask of a Masked field
  int width = 0;                // characters; 0 takes the bound field's width
  bool alwaysReadOnly = false;  // read-only in every state
  std::function<QList<Choice>()> choices{}; // a Combo's or Option's codes, read when the control is built or refilled
  QString group{};              // the titled frame it sits in; consecutive fields of one title share it
  bool sameLine = false;        // beside the field declared before it, on that field's line
  bool filled = false;          // the screen computes or fills it: it stores that, not what was typed
  ChoiceLookup lookup{};        // a Combo over a big table: queried as the clerk types (see queryAsTyped), no choices
  // A Combo whose list is read when the clerk enters it, not when the screen
  // is built: its `choices` when it is first entered (see fillOnEntering),
  // or, without them, by the screen each time; until it is first entered it
  // shows no empty note (see noteOnceEntered).
  bool readOnEntering = false;
  // A Combo over a long code list (thousands of entries): read on entering,
  // and as wide as its declared width, not its widest entry.
  bool longList = false;
  // A Combo whose dropped-down list is a grid with these column titles (see
  // listInColumns); its entries come from `rows` instead of `choices`, each
  // the stored code first, then the texts of the other columns.
  QStringList columns{};
  std::function<QList<QStringList>()> rows{};
  bool alwaysOpen = false; // open for typing in every state (a search box): closing every box leaves it open
};

// What a chooser shows when its list has nothing to choose.
inline const QString EmptyChoices = QStringLiteral("(ไม่มีรายการให้เลือก)");

// The field, placed on the line of the field declared before it.
[[nodiscard]] FieldSpec beside(FieldSpec field);
// The field, which the screen computes or fills itself (a total, a copy of
// a looked-up row): what it stores is the screen's value, not one typed.
[[nodiscard]] FieldSpec filledByScreen(FieldSpec field);
// The picker, whose list the screen reads each time the clerk enters it.
[[nodiscard]] FieldSpec filledOnEntering(FieldSpec field);
// The box, open for typing in every state of its screen (a search box).
[[nodiscard]] FieldSpec openInEveryState(FieldSpec field);
// The specs, all in the titled frame `title`.
[[nodiscard]] QList<FieldSpec> inGroup(const QString& title, QList<FieldSpec> specs);

// The laying out of declared fields: each group a titled frame (no frame
// for an empty title), its lines in `columns` columns of label and boxes,
// a line too wide for one column across the whole group.
struct FieldLayout {
  int columns = 2;
  int width = 1300;             // pixels the groups may take across (a 1366 screen less its frames)
  QStringList hidden{};         // controls placed but never shown
};

// The controls a screen declared, with their bindings to its table's
// fields: built once, read and written by name, opened and closed
// together.
class FieldSet {
public:
  FieldSet() = default;
  FieldSet(const FieldSet&) = delete;
  FieldSet& operator=(const FieldSet&) = delete;
  ~FieldSet();

  // Builds the controls of `specs`, each with the shared field behaviour
  // and as wide as its widest value (no wider); `schema` gives bound fields
  // their widths and decimals. The controls are laid out by layOut().
  void build(const QList<FieldSpec>& specs, const data::TableSchema* schema);
  // Lays out built controls, in the order and groups of `specs`, in a new
  // widget: each line a label beside its box, a sameLine box beside the one
  // before it (with its own label when it has one, else the line's label
  // names it too). Read-only, hidden or other-page fields go where the
  // screen puts their specs.
  [[nodiscard]] QWidget* layOut(const QList<FieldSpec>& specs, FieldLayout options = {}) const;
  // Puts a widget (a find button) right after a laid out control, on its line.
  void addBeside(const QString& control, QWidget* widget) const;
  // The label built beside a control, or null.
  [[nodiscard]] QLabel* label(const QString& control) const;
  // The caption a field carries on this form: the label of the box bound to
  // it, or of the box named after it ("txtMdate" for mdate), matched in any
  // case; empty when no box with a label names it.
  [[nodiscard]] QString captionOf(const QString& field) const;

  [[nodiscard]] QWidget* control(const QString& name) const;
  [[nodiscard]] const QList<FieldSpec>& specs() const { return m_specs; }
  [[nodiscard]] const FieldSpec* declared(const QString& control) const;

  // The control's value, as its field stores it: QString (Text, Memo, the
  // Combo's or Option's code; a Masked box's text, without the mask's
  // separators where it has no field or its field has no room for them:
  // the national ID's thirteen digits),
  // common::Decimal (Amount), qint64 (Integer), QDate (Date), bool (Check).
  [[nodiscard]] QVariant value(const QString& control) const;
  void setValue(const QString& control, const QVariant& value);
  // The control's text with blanks trimmed, as shown (a Masked box with
  // its separators; an empty one is empty).
  [[nodiscard]] QString text(const QString& control) const;

  // Empties every control.
  void clear();
  // Opens or closes every control; those declared always read-only stay
  // closed, those declared always open stay open.
  void setReadOnly(bool readOnly);

  // Shows the bound fields of a row; copies the bound controls into a row,
  // in declaration order, exactly as the controls hold them.
  void fromRecord(const data::Record& record);
  void toRecord(data::Record& record) const;

private:
  [[nodiscard]] int indexOf(const QString& control) const { return m_index.value(control, -1); }

  QList<FieldSpec> m_specs;
  QList<QWidget*> m_controls;
  QList<QPointer<QLabel>> m_labels;
  QHash<QString, int> m_index; // a control's place in the lists, by its name (the first declared of a name)
};

} // namespace ui
