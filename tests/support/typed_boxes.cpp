/*
 * Works a screen's boxes with mouse and keys as a clerk would and gathers what goes wrong as text,
 * so that one run can report several faults. For each field typeBoxes() gets from valueFor() the
 * keys to press and the value they should leave, types them, leaves the box in one of three ways
 * and compares. settle() runs between steps, because a screen may react through posted events.
 * Values are compared as the text shown() makes of them. keySchedule() does the same for rows of a
 * schedule, and storedSchedule() checks such rows against the database.
 */
#include "support/typed_boxes.h"

#include "common/decimal.h"
#include "common/thai_calendar.h"
#include "support/clerk.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_behaviour.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace typed {

using common::Decimal;
using ui::AmountEdit;
using ui::DateEdit;

namespace {

// processEvents() alone does not carry out deleteLater() calls when no event loop is running, so
// these are sent separately.
void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The length is the smaller of the box's and the field's width, and at least 1: a box of 30 on a
// field of 20 gives 20 characters. A box without a width takes the field's, and a field without
// one limits the text to 10.
Typed textValue(const data::Field& field, int width, Values values) {
  const int n = std::max(1, std::min(width > 0 ? width : field.width, field.width > 0 ? field.width : 10));
  const QString text = values == Values::Widest ? QString(n, QChar(0x0E01)) : QStringLiteral("ทดสอบ1").left(n); // ก
  return {text, text};
}

Typed amountValue(const data::Field& field, Values values) {
  // The decimals take their share of both the width and the 15 digits. Width 14 with 2 decimals
  // leaves min(12, 13) = 12 whole digits, so the widest value is 999999999999.99 and the typical
  // one 1234.55.
  const int decimals = field.decimals;
  // No more digits than every engine stores exactly.
  const int whole = std::max(1, std::min((field.width > 0 ? field.width : 14) - decimals, 15 - decimals));
  QString keys = values == Values::Widest ? QString(std::min(whole, 15), QLatin1Char('9'))
                                          : QStringLiteral("1234").left(whole);
  if (decimals > 0)
    keys += QLatin1Char('.') + QString(decimals, values == Values::Widest ? QLatin1Char('9') : QLatin1Char('5'));
  return {keys, QVariant::fromValue(*Decimal::parse(keys))};
}

// True only for a box the clerk could type into at this moment, so the answer can change as
// earlier boxes are filled in.
bool takesTyping(const QWidget* box) {
  if (!box || !box->isVisible() || !box->isEnabled() || ui::isFieldReadOnly(box) || box->focusPolicy() == Qt::NoFocus)
    return false;
  const auto* line = qobject_cast<const QLineEdit*>(box);
  return !line || !line->isReadOnly();
}

} // namespace

common::Answer GoingOnPrompter::ask(const common::Message& message) {
  m_texts << message.text;
  // Answers so that the work goes on: Ok where the message offers it, otherwise Yes.
  return message.buttons == common::Buttons::Ok || message.buttons == common::Buttons::OkCancel ? common::Answer::Ok
                                                                                                : common::Answer::Yes;
}

QStringList GoingOnPrompter::take() { return std::exchange(m_texts, {}); }

// Gives values of different types one text form, so that a typed and a held value can be compared.
// Spaces around plain text are dropped and do not count as a difference.
QString shown(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Decimal>())
    return v.value<Decimal>().toString();
  if (v.metaType() == QMetaType::fromType<QDate>())
    return v.toDate().toString(Qt::ISODate);
  return v.toString().trimmed();
}

// The typed value's type decides the comparison: a typed bool is compared as a bool, so a stored 1
// matches true.
bool holds(const QVariant& stored, const QVariant& typed) {
  if (typed.metaType() == QMetaType::fromType<bool>())
    return stored.toBool() == typed.toBool();
  // No choice made (a choice the screen took back) is stored as a whole field's 0.
  if (typed.toString().isEmpty() && stored.metaType() == QMetaType::fromType<qint64>())
    return stored.toLongLong() == 0;
  return shown(stored) == shown(typed);
}

// Returns the keys to press together with the value they should leave in the box. The two differ
// for dates, numbers and masks.
std::optional<Typed> valueFor(const ui::FieldSpec& f, const data::Field& field, Values values) {
  switch (f.kind) {
  case ui::FieldKind::Text:
  case ui::FieldKind::Memo:
    return textValue(field, f.width, values);
  case ui::FieldKind::Masked: {
    // The mask's digits (a national ID's thirteen); the field stores the
    // mask's text, or only its digits where it has no room for the separators.
    const QString mask = f.mask.section(QLatin1Char(';'), 0, 0);
    const QString typical = QStringLiteral("1100000000011");
    QString digits, text;
    // Digit places take a digit, the case marks ! < > produce nothing, and any other character is
    // copied as a separator. The mask 9-99 with typical digits gives the keys 110 and the text
    // 1-10; a field of width 3 has no room for four characters, so 110 is expected.
    for (const QChar c : mask) {
      if (c == QLatin1Char('9') || c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('D') ||
          c == QLatin1Char('d')) {
        const QChar digit = values == Values::Widest ? QLatin1Char('9') : typical.at(digits.size() % typical.size());
        digits += digit;
        text += digit;
      } else if (c != QLatin1Char('!') && c != QLatin1Char('<') && c != QLatin1Char('>')) {
        text += c;
      }
    }
    return Typed{digits, field.width > 0 && text.size() > field.width ? digits : text};
  }
  case ui::FieldKind::Amount:
    return amountValue(field, values);
  case ui::FieldKind::Integer: {
    // Between one and nine digits: a field of width 12 gets 999999999, which still fits a 32-bit
    // integer.
    const QString keys = values == Values::Widest ? QString(std::min(std::max(field.width, 1), 9), QLatin1Char('9'))
                                                  : QStringLiteral("7");
    return Typed{keys, keys.toLongLong()};
  }
  case ui::FieldKind::Date: {
    const QDate date = values == Values::Widest ? QDate(2024, 12, 31) : QDate(2025, 2, 3);
    return Typed{common::typedDate(date), date};
  }
  // Choices have no keys to type; typeBoxes() handles these kinds itself before it asks for a
  // value.
  case ui::FieldKind::Combo:
  case ui::FieldKind::Check:
  case ui::FieldKind::Option:
    return std::nullopt;
  }
  return std::nullopt;
}

bool takesTypingByMouse(const QWidget* box) { return qobject_cast<const QLineEdit*>(box) != nullptr; }

// Types twice. The first value goes in after a click at the left edge and is checked once Tab has
// left the box. The second goes in after a click at the right edge and must replace the first; the
// cursor stays in the box, because the caller decides how to leave it.
std::optional<QString> typeByMouse(QWidget* screen, const ui::FieldSet& fields, const QString& control,
                                   const Typed& first, const QString& keys) {
  QWidget* box = fields.control(control);
  clerk::clickAt(box, clerk::Edge::Left);
  clerk::keys(box, first.keys);
  clerk::tab(screen);
  settle();
  // Read before the second typing, which would overwrite what the first one left.
  const QString held = shown(fields.value(control));
  clerk::clickAt(box, clerk::Edge::Right);
  clerk::keys(box, keys);
  if (held == shown(first.stored))
    return std::nullopt;
  return screen->objectName() + QStringLiteral(" %1: typed \"%2\" after a click at its left edge, left by Tab, the box holds \"%3\"")
                                    .arg(control, shown(first.stored), held);
}

void typeBoxes(Typing& t) {
  QWidget* screen = t.screen;
  const ui::FieldSet& fields = *t.fields;
  int left = 0; // boxes typed so far: they are left by Tab, a click and Return in turn
  bool lastByReturn = false;
  QList<QPair<QString, QVariant>> keyed; // the boxes typed into by keys, with what each must hold
  for (const ui::FieldSpec& f : fields.specs()) {
    QWidget* box = fields.control(f.control);
    if (t.untouched.contains(f.control) || f.filled || !takesTyping(box))
      continue;
    const data::Field* field = f.field.isEmpty() ? nullptr : t.schema->field(f.field);
    // An amount of the screen's own (a reduction, a split) is typed too; it
    // must stay in its box once left.
    data::Field own;
    const bool ownAmount = !field && f.kind == ui::FieldKind::Amount;
    if (ownAmount) {
      own.name = f.control;
      own.width = 14;
      own.decimals = 2;
      field = &own;
    }
    if (!field)
      continue;
    if (f.kind == ui::FieldKind::Combo) {
      auto* combo = qobject_cast<QComboBox*>(box);
      combo->setFocus(Qt::TabFocusReason);
      settle();
      // Entry 0 is not picked: typical takes entry 1, widest the last one. A list with fewer than
      // two entries is only passed through with Tab, and nothing is noted for it.
      const int pick = t.values == Values::Widest ? combo->count() - 1 : 1;
      if (pick >= 1 && pick < combo->count()) {
        const QString caption = combo->itemText(pick);
        // Only the caption's first word is handed over: "01 Nan" gives "01". Without a space
        // indexOf() returns -1, and the maximum turns that into the first character.
        clerk::choose(combo, caption.left(std::max<qsizetype>(1, caption.indexOf(QLatin1Char(' ')))));
        t.typed.insert(f.field, Typed{{}, combo->currentData().toString()});
      }
      clerk::tab(screen);
      settle();
      continue;
    }
    if (f.kind == ui::FieldKind::Check) {
      auto* check = qobject_cast<QCheckBox*>(box);
      // Read before the click, since the expected value is the opposite of what the box held.
      const bool was = check->isChecked();
      clerk::click(check);
      t.typed.insert(f.field, Typed{{}, !was});
      continue;
    }
    if (f.kind == ui::FieldKind::Option) {
      QList<QRadioButton*> buttons = box->findChildren<QRadioButton*>();
      // Buttons that are hidden or off cannot be clicked by a clerk, so first and last are counted
      // among the remaining ones.
      buttons.removeIf([](const QRadioButton* b) { return !b->isVisible() || !b->isEnabled(); });
      if (buttons.isEmpty())
        continue;
      clerk::click(t.values == Values::Widest ? buttons.last() : buttons.first());
      t.typed.insert(f.field, Typed{{}, fields.value(f.control)});
      continue;
    }
    // The caller's own key values apply only to text and masked boxes; other kinds get a made-up
    // value even if their field is listed.
    const bool key = t.keys.contains(f.field) && (f.kind == ui::FieldKind::Text || f.kind == ui::FieldKind::Masked);
    const Values values = f.kind == ui::FieldKind::Amount && t.typicalAmounts ? Values::Typical : t.values;
    std::optional<Typed> value = key ? Typed{t.keys.value(f.field), t.keys.value(f.field)} : valueFor(f, *field, values);
    if (!value)
      continue;
    // An empty key value: the clerk passes through the box and takes what the screen proposes there.
    const bool passing = value->keys.isEmpty();
    if (!passing && takesTypingByMouse(box)) {
      // A key box gets the same key in both rounds, so no made-up key is entered on the way.
      const std::optional<Typed> first = key ? value : valueFor(f, *field, Values::Typical);
      if (const std::optional<QString> fault = typeByMouse(screen, fields, f.control, *first, value->keys))
        t.faults << *fault;
    } else {
      clerk::type(box, value->keys);
    }
    // The count moves on only for boxes typed into by keys, so the three ways alternate among
    // those. For a click nothing is pressed here: the cursor stays until the next step takes it
    // away.
    const Leave leave = Leave(left++ % 3);
    if (leave == Leave::Tab)
      clerk::tab(screen);
    else if (leave == Leave::Return)
      clerk::pressReturn(screen);
    lastByReturn = leave == Leave::Return;
    settle();
    // Nothing was typed, so the screen's own proposal becomes the expected value, and the last
    // loop checks that it stays.
    if (passing)
      value->stored = fields.value(f.control);
    // A box to be left by a click still has the cursor here and may not have taken its text yet,
    // so it is checked only at the end.
    if (leave != Leave::Click && shown(fields.value(f.control)) != shown(value->stored))
      t.faults << screen->objectName() + QStringLiteral(" %1: typed \"%2\", left by %3, the box holds \"%4\"")
                                             .arg(f.control, shown(value->stored),
                                                  leave == Leave::Tab ? QStringLiteral("Tab") : QStringLiteral("Return"),
                                                  shown(fields.value(f.control)));
    // Amounts of the screen's own are checked in their boxes but not added to t.typed, as they
    // have no field in the schema to be compared with.
    keyed << qMakePair(f.control, value->stored);
    if (!ownAmount)
      t.typed.insert(f.field, *value);
  }
  // The last box may still hold the cursor. Return takes the clerk out of it before the final
  // check, unless Return was already the last key.
  if (left > 0 && !lastByReturn) {
    clerk::pressReturn(screen);
    settle();
  }
  // Every box still holds what was typed once the clerk went on, however it was left.
  for (const auto& [control, stored] : keyed)
    if (shown(fields.value(control)) != shown(stored))
      t.faults << screen->objectName() + QStringLiteral(" %1: typed \"%2\", once the record was typed the box holds \"%3\"")
                                             .arg(control, shown(stored), shown(fields.value(control)));
}

// Keys the rows one after another through the same three boxes and the add button. The named date
// and amount boxes must be a DateEdit and an AmountEdit, as their values are read through those
// types.
QStringList keySchedule(QWidget* screen, const ScheduleSide& side, const QList<ScheduleRow>& rows) {
  QStringList faults;
  const auto box = [screen](const QString& name) { return screen->findChild<QLineEdit*>(name); };
  QLineEdit* number = box(side.number);
  QLineEdit* date = box(side.date);
  QLineEdit* amount = box(side.amount);
  auto* add = screen->findChild<QAbstractButton*>(side.add);
  if (!number || !date || !amount || !add)
    return {screen->objectName() + QStringLiteral(": no schedule boxes ") + side.number};
  const auto holds = [&](QLineEdit* e, const QString& held, const QString& typed) {
    if (held != typed)
      faults << screen->objectName() + QStringLiteral(" %1: typed \"%2\", the box holds \"%3\" once left")
                                           .arg(e->objectName(), typed, held);
  };
  // The first row starts with a click in the number box. Later rows click the date box and go back
  // with Shift+Tab, so that the way backwards is tried as well.
  for (int i = 0; i < rows.size(); ++i) {
    const ScheduleRow& row = rows[i];
    if (i == 0) {
      clerk::clickAt(number, clerk::Edge::Left);
    } else {
      clerk::clickAt(date, clerk::Edge::Right);
      QTest::keyClick(date, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    settle();
    // With the cursor elsewhere the following keys would not test the intended path, so the loop
    // stops and returns the faults found so far.
    if (!number->hasFocus()) {
      faults << screen->objectName() + QStringLiteral(" %1: the cursor is not in the box").arg(side.number);
      break;
    }
    clerk::keys(number, QString::number(row.number));
    QTest::keyClick(number, Qt::Key_Tab);
    settle();
    // The text is read as a number first, so a box showing "01" for row 1 is not a fault.
    holds(number, QString::number(number->text().toLongLong()), QString::number(row.number));
    if (!date->hasFocus()) {
      faults << screen->objectName() + QStringLiteral(" %1: Tab does not lead to %2").arg(side.number, side.date);
      break;
    }
    clerk::keys(date, common::typedDate(row.date));
    QTest::keyClick(date, Qt::Key_Tab);
    settle();
    holds(date, qobject_cast<DateEdit*>(date)->date().toString(Qt::ISODate), row.date.toString(Qt::ISODate));
    if (!amount->hasFocus()) {
      faults << screen->objectName() + QStringLiteral(" %1: Tab does not lead to %2").arg(side.date, side.amount);
      break;
    }
    clerk::keys(amount, row.amount.toString());
    QTest::keyClick(amount, Qt::Key_Tab);
    settle();
    holds(amount, qobject_cast<AmountEdit*>(amount)->value().toString(), row.amount.toString());
    if (!add->isEnabled()) {
      faults << screen->objectName() + QStringLiteral(" %1: off once row %2 is keyed").arg(side.add).arg(row.number);
      break;
    }
    clerk::click(add);
    settle();
  }
  return faults;
}

QStringList storedSchedule(data::Database& db, const QString& table, const QString& mindex, const QList<ScheduleRow>& rows) {
  // loan_iss keeps its date and amount in loandate and paid; any other table given here must have
  // duedate and payrec.
  const bool paid = table == QLatin1String("loan_iss");
  const QString dateField = paid ? QStringLiteral("loandate") : QStringLiteral("duedate");
  const QString amountField = paid ? QStringLiteral("paid") : QStringLiteral("payrec");
  const QList<data::Record> stored =
      data::Table(db, data::tableSchema(table)).select(QStringLiteral("mindex = ?"), {mindex}, QStringLiteral("item"));
  const auto shownRow = [](qint64 number, const QDate& date, const common::Decimal& amount) {
    return QStringLiteral("%1 %2 %3").arg(number).arg(date.toString(Qt::ISODate), amount.toString());
  };
  QStringList keyed, held;
  for (const ScheduleRow& r : rows)
    keyed << shownRow(r.number, r.date, r.amount);
  for (const data::Record& r : stored)
    held << shownRow(r.integer(QStringLiteral("item")), r.date(dateField), r.decimal(amountField));
  // The lists must agree in count, order and text. The stored rows come sorted by item, so the
  // keyed rows must be given in rising number order. An empty result means they match.
  if (keyed == held)
    return {};
  return {QStringLiteral("%1 of %2: keyed [%3], stored [%4]")
              .arg(table, mindex, keyed.join(QStringLiteral(", ")), held.join(QStringLiteral(", ")))};
}

} // namespace typed
