#pragma once

#include "common/decimal.h"
#include "common/prompter.h"
#include "data/database.h"
#include "data/record.h"
#include "ui/fields/field_set.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class QWidget;

// What a clerk types into a screen's declared boxes and what each field
// must then store: the values come from each field's own type and width,
// and the typing goes through key and mouse events (support/clerk.h).
namespace typed {

enum class Values { Widest, Typical };

// Answers every message as a clerk who goes on would (Ok, Yes) and keeps
// their texts, which take() hands over.
class GoingOnPrompter : public common::Prompter {
public:
  common::Answer ask(const common::Message& message) override;
  QStringList take();

private:
  QStringList m_texts;
};

// How the clerk leaves a box once typed: Tab, a mouse click into the next
// box, or Return.
enum class Leave { Tab, Click, Return };

// The keys typed into a box and what its field stores.
struct Typed {
  QString keys;
  QVariant stored;
};

// A value as the round trips compare it: an amount at its scale, a date
// in ISO form, text trimmed.
[[nodiscard]] QString shown(const QVariant& value);
// Whether a stored value is the one typed (a ticked box stored as 1 or true).
[[nodiscard]] bool holds(const QVariant& stored, const QVariant& typed);

// The value typed into a box of `field`, `width` characters wide (0: the
// field's): the widest the field takes or a typical one; digits for a
// masked box (a national ID), a date in its Thai typed form, an amount at
// the field's scale. None for a box that takes no keys (combo, check,
// option).
[[nodiscard]] std::optional<Typed> valueFor(const ui::FieldSpec& box, const data::Field& field, Values values);

// Whether a clerk enters the box by a mouse click and types over what it
// shows: every one-line box (a note takes typing where the click falls).
[[nodiscard]] bool takesTypingByMouse(const QWidget* box);

// Types into a box as a clerk who enters it by mouse does, twice: a click
// at its left edge, the keys of `first`, Tab; then a click at its right
// edge and `keys`, the box left to the caller. Wherever the click falls,
// what is typed replaces what the box showed. The fault when the box, left
// by Tab, does not hold `first` ("screen control: typed …, the box holds …").
[[nodiscard]] std::optional<QString> typeByMouse(QWidget* screen, const ui::FieldSet& fields, const QString& control,
                                                 const Typed& first, const QString& keys);

// What the typing of a record is given and gives back.
struct Typing {
  QWidget* screen = nullptr;
  const ui::FieldSet* fields = nullptr;
  const data::TableSchema* schema = nullptr;
  Values values = Values::Typical;
  QHash<QString, QString> keys;   // fields that name a stored row: typed as these values (an empty
                                  // one: passed through, taking what the screen proposes there)
  QStringList untouched;          // controls left as they are (a record number kept)
  bool typicalAmounts = false;    // amounts take typical values whatever `values` says
  // Out: the typed values by field, and each box that did not hold what
  // was typed once left ("screen control: typed …, the box holds …").
  QHash<QString, Typed> typed;
  QStringList faults;
};

// Types into every box of `typing.fields` that the clerk can type into
// now (shown, enabled, not read-only, bound to a field of the schema or an
// amount of the screen's own, not declared filled by the screen), in
// declaration order, a picker chosen by keyboard, a one-line box entered
// by mouse at both its edges (typeByMouse); the boxes are left by
// Tab, by a click into the next box and by Return in turn, the last one by
// Return. An amount of the screen's own is typed and checked in its box,
// not compared with a stored field.
void typeBoxes(Typing& typing);

// One row of a contract's schedule, as keyed into its entry boxes.
struct ScheduleRow {
  qint64 number = 0;
  QDate date;
  common::Decimal amount;
};

// The entry boxes of one side of a schedule (a disbursement or an
// instalment) and the button that adds their row.
struct ScheduleSide {
  QString number; // e.g. "txtItem1"
  QString date;
  QString amount;
  QString add;
};

// Keys the rows into one side of a schedule and adds each, as a clerk who
// types over what the boxes show or propose (no select-all of their own):
// the first row's number entered by a click at the box's left edge, each
// later row's by Shift+Tab from the date box clicked into at its right
// edge; the date and the amount each entered by Tab from the box before.
// The faults: each box that does not hold what was typed once left, each
// row the button did not take ("screen box: typed …, the box holds …").
[[nodiscard]] QStringList keySchedule(QWidget* screen, const ScheduleSide& side, const QList<ScheduleRow>& rows);

// The faults of the stored rows of `table` (loan_iss, loan_dus, loan_due)
// of the contract `mindex` against the rows keyed: one stored row per
// keyed row, with its number, its date (loandate or duedate) and its
// amount (paid or payrec).
[[nodiscard]] QStringList storedSchedule(data::Database& db, const QString& table, const QString& mindex,
                                         const QList<ScheduleRow>& rows);

} // namespace typed
