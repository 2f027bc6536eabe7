/*
 * Converts loose values into the typed form a table field declares, and keeps a row of them in a
 * Record. normalize() runs the date readers strictly, so text that is no date throws DataError,
 * while asDate() and asDateTime() run the same readers leniently and yield a null date. A Record
 * starts with emptyValue() for each field and setValue() stores what normalize() returns, so the
 * typed getters need no parsing of their own. The list of values runs parallel to the schema's
 * fields, and a map by position remembers the unreadable ones until they are set again.
 */
#include "data/record.h"

#include "data/database.h"

#include <algorithm>
#include <array>

namespace data {

namespace {

using common::Decimal;

// Being noreturn, this can end a branch: without it the float case of readDecimal() would run on
// into the default case.
[[noreturn]] void badValue(const Field& field, const QVariant& value) {
  throw DataError(DataError::Kind::BadValue, QStringLiteral("ค่าของช่อง %1 ไม่ถูกต้อง").arg(field.name),
                  value.toString());
}

QString trimmedText(const QVariant& value, int width) {
  QString text = value.toString().trimmed();
  // No more code units than the width: no more code points either.
  if (width <= 0 || text.size() <= width)
    return text;
  // The width counts code points: one Thai letter, vowel or tone mark each.
  qsizetype units = 0;
  int points = 0;
  // A surrogate pair is two code units but one code point, so it is stepped over whole and the cut
  // never splits it.
  while (units < text.size() && points < width) {
    units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    ++points;
  }
  text.truncate(units);
  // The cut can leave a space at the end: "ab cd" at width 3 becomes "ab " and is trimmed again to
  // "ab".
  return text.trimmed();
}

// Null and blank text read as zero; other text must parse as a number or BadValue is thrown, for
// free queries too.
Decimal readDecimal(const Field& field, const QVariant& value) {
  if (value.isNull())
    return Decimal();
  if (value.metaType() == QMetaType::fromType<Decimal>())
    return value.value<Decimal>();
  switch (value.typeId()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
  case QMetaType::ULongLong:
    return Decimal(value.toLongLong());
  case QMetaType::Bool:
    return Decimal(value.toBool() ? 1 : 0);
  case QMetaType::Double:
  case QMetaType::Float:
    // Programs pass Decimal; a float here can only be an engine's reading
    // of a stored number, whose 15 significant digits are the stored ones.
    if (field.name.isEmpty())
      return Decimal::fromString(QString::number(value.toDouble(), 'g', 15));
    badValue(field, value);
  default: {
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
      return Decimal();
    const auto parsed = Decimal::parse(text);
    if (!parsed)
      badValue(field, value);
    return *parsed;
  }
  }
}

// "yyyy-MM-dd", optionally followed by a time of day, with a year of any
// number of digits so that a year beyond 9999 is read as such and refused
// later; an invalid date (year 0, 31 February) when the text is no date.
QDate parseDate(QStringView text, QStringView* rest) {
  // The search starts at 1 so that a leading minus sign is not taken for the separator. In
  // "2024-02-05" the dash is at 4, so the second must be at 7 and the text at least 10 units long.
  const qsizetype dash = text.indexOf('-', 1);
  if (dash < 1 || text.size() < dash + 6 || text[dash + 3] != '-')
    return {};
  bool ok[3] = {};
  const int year = text.first(dash).toInt(&ok[0]);
  const int month = text.sliced(dash + 1, 2).toInt(&ok[1]);
  const int day = text.sliced(dash + 4, 2).toInt(&ok[2]);
  // toInt() also accepts a sign, so the digit tests are what refuse a month or day such as "+1".
  if (!ok[0] || !ok[1] || !ok[2] || !text[dash + 1].isDigit() || !text[dash + 4].isDigit())
    return {};
  *rest = text.sliced(dash + 6);
  return QDate(year, month, day);
}

// A date field's value; `strict` refuses text that is no date instead of
// reading it as the empty date.
QDate readDate(const Field& field, const QVariant& value, bool strict) {
  if (value.isNull())
    return {};
  if (value.typeId() == QMetaType::QDate)
    return value.toDate();
  if (value.typeId() == QMetaType::QDateTime)
    return value.toDateTime().date();
  const QString text = value.toString().trimmed();
  if (text.isEmpty())
    return {};
  QStringView rest;
  const QDate d = parseDate(text, &rest);
  // Text after the day must begin with a space or T: "2024-01-05x" is no date. The time itself is
  // not examined here.
  const bool isDate = d.isValid() && (rest.isEmpty() || rest[0] == ' ' || rest[0] == 'T');
  if (!isDate && strict)
    badValue(field, value);
  return isDate ? d : QDate();
}

QDateTime readDateTime(const Field& field, const QVariant& value, bool strict) {
  if (value.isNull())
    return {};
  QDateTime t;
  if (value.typeId() == QMetaType::QDateTime) {
    t = value.toDateTime();
  } else if (value.typeId() == QMetaType::QDate) {
    t = value.toDate().startOfDay();
  } else {
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
      return {};
    QStringView rest;
    const QDate d = parseDate(text, &rest);
    // A date alone means midnight. Otherwise eight characters after the separator are read, so
    // "12:30:45.678" loses its fraction, while "12:30" gives an invalid time and the whole value
    // counts as unreadable.
    QTime time(0, 0);
    if (!rest.isEmpty() && (rest[0] == ' ' || rest[0] == 'T'))
      time = QTime::fromString(rest.sliced(1).left(8).toString(), QStringLiteral("HH:mm:ss"));
    else if (!rest.isEmpty())
      time = QTime();
    if (d.isValid() && time.isValid())
      t = QDateTime(d, time);
    else if (strict)
      badValue(field, value);
  }
  // Dropping the milliseconds keeps values to the second, so that sameValue() sees no difference
  // in a part the field does not hold.
  if (t.isValid())
    t = t.addMSecs(-t.time().msec());
  return t;
}

// 10^digits: the least magnitude that needs more whole digits; at the given
// scale where the mantissa holds it, so that comparing a value of that scale
// needs no alignment.
const Decimal& wholeDigitsLimit(int digits, int scale) {
  constexpr int Powers = 39; // 10^38 is the largest power of ten the mantissa holds
  // Built once, on first use: entry [d][s] is 10^d at scale s. Where d + s reaches 39 the scaled
  // number would not fit, so 10^37 at scale 2 is kept at scale 0 instead.
  static const auto limits = [] {
    std::array<std::array<Decimal, Decimal::MaxScale + 1>, Powers> powers;
    for (int d = 0; d < Powers; ++d)
      for (int s = 0; s <= Decimal::MaxScale; ++s)
        powers[d][s] = Decimal::fromString(QStringLiteral("1") + QString(d, '0'))
                           .rounded(d + s < Powers ? s : 0, common::Round::Exact);
    return powers;
  }();
  return limits[std::clamp(digits, 0, Powers - 1)][std::clamp(scale, 0, int(Decimal::MaxScale))];
}

const Field& freeColumn(FieldType type) {
  static const Field fields[] = {{QString(), FieldType::Decimal, 0, 0},
                                 {QString(), FieldType::Date, 0, 0},
                                 {QString(), FieldType::DateTime, 0, 0}};
  return type == FieldType::Decimal ? fields[0] : type == FieldType::Date ? fields[1] : fields[2];
}

} // namespace

// Gives an empty value of the field's own type rather than a bare null QVariant, with a Decimal
// zero already at the field's scale.
QVariant emptyValue(const Field& field) {
  switch (field.type) {
  case FieldType::Text:
  case FieldType::Memo:
    return QString();
  case FieldType::Decimal: {
    // Shared copies: every record starts with one per field, most of them
    // replaced at once by a read.
    static const auto zeros = [] {
      std::array<QVariant, Decimal::MaxScale + 1> z;
      for (int scale = 0; scale <= Decimal::MaxScale; ++scale)
        z[scale] = QVariant::fromValue(Decimal::fromUnits(0, scale));
      return z;
    }();
    return zeros[std::clamp(field.decimals, 0, Decimal::MaxScale)];
  }
  case FieldType::Integer:
    return QVariant::fromValue<qint64>(0);
  case FieldType::Logical:
    return false;
  case FieldType::Date:
    return QDate();
  case FieldType::DateTime:
    return QDateTime();
  }
  return {};
}

// A value already in canonical form comes out equal to what went in, so normalizing twice does no
// harm.
QVariant normalize(const Field& field, const QVariant& value) {
  switch (field.type) {
  case FieldType::Text:
    return value.isNull() ? QString() : trimmedText(value, field.width);
  case FieldType::Memo:
    return value.isNull() ? QString() : value.toString();
  case FieldType::Decimal: {
    // A Decimal already at the field's decimals is kept as it is, shared.
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
      // Reads the Decimal in place, without copying it out of the QVariant. One that is too large
      // fails the test and goes on to the slower path, which refuses it.
      const auto* same = static_cast<const Decimal*>(value.constData());
      if (same->scale() == field.decimals &&
          (field.width <= 0 || same->abs() < wholeDigitsLimit(field.width - field.decimals, field.decimals)))
        return value;
    }
    Decimal d = readDecimal(field, value);
    try {
      // Exact throws instead of rounding, so 1.005 is refused by a field of two decimals.
      d = d.rounded(field.decimals, common::Round::Exact);
    } catch (const common::DecimalError&) {
      badValue(field, value);
    }
    // The width counts all digits, decimals included. With width 12 and 2 decimals the limit is
    // 10^10: 9999999999.99 passes and 10000000000.00 is refused; abs() applies the same limit to
    // negative numbers.
    if (field.width > 0 && d.abs() >= wholeDigitsLimit(field.width - field.decimals, field.decimals))
      badValue(field, value);
    return QVariant::fromValue(d);
  }
  case FieldType::Integer: {
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
      return QVariant::fromValue(value.toLongLong());
    // Table files carry every number as a Decimal, whose text QVariant does not give.
    if (value.metaType() == QMetaType::fromType<Decimal>()) {
      try {
        return QVariant::fromValue(value.value<Decimal>().toUnits(0, common::Round::Exact));
      } catch (const common::DecimalError&) {
        badValue(field, value);
      }
    }
    if (value.isNull() || value.toString().trimmed().isEmpty())
      return QVariant::fromValue<qint64>(0);
    bool ok = false;
    // Text must be a plain whole number here: "12.0" is refused, although a Decimal of 12.0 is
    // taken above.
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
      badValue(field, value);
    return QVariant::fromValue(n);
  }
  case FieldType::Logical:
    // Text is tested by hand because QVariant::toBool() takes nearly all non-empty text as true,
    // "n" included. Text outside this list reads as false and raises no error.
    if (value.typeId() == QMetaType::QString) {
      const QString t = value.toString().trimmed().toLower();
      return t == QLatin1String("1") || t == QLatin1String("t") || t == QLatin1String("true") ||
             t == QLatin1String("y");
    }
    return value.toBool();
  case FieldType::Date:
    return readDate(field, value, true);
  case FieldType::DateTime:
    return readDateTime(field, value, true);
  }
  return value;
}

// Both values must already have been through normalize(): the comparison converts by the field's
// type and does not trim, cut or check anything.
bool sameValue(const Field& field, const QVariant& a, const QVariant& b) {
  switch (field.type) {
  case FieldType::Decimal:
    return a.value<Decimal>() == b.value<Decimal>();
  case FieldType::Integer:
    return a.toLongLong() == b.toLongLong();
  case FieldType::Logical:
    return a.toBool() == b.toBool();
  case FieldType::Date:
    return a.toDate() == b.toDate();
  case FieldType::DateTime:
    return a.toDateTime() == b.toDateTime();
  case FieldType::Text:
  case FieldType::Memo:
    return a.toString() == b.toString();
  }
  return a == b;
}

// Only the date readers turn unreadable text into a null value; asDecimal() still throws BadValue
// for text that is no number.
Decimal asDecimal(const QVariant& value) { return readDecimal(freeColumn(FieldType::Decimal), value); }
QDate asDate(const QVariant& value) { return readDate(freeColumn(FieldType::Date), value, false); }
QDateTime asDateTime(const QVariant& value) { return readDateTime(freeColumn(FieldType::DateTime), value, false); }

// Only the schema's address is kept, so the schema must outlive the record and its field list must
// not change meanwhile.
Record::Record(const TableSchema& schema) : m_schema(&schema) {
  m_values.reserve(schema.fields.size());
  for (const Field& f : schema.fields)
    m_values << emptyValue(f);
}

int Record::position(const QString& field) const {
  const int i = m_schema->indexOf(field);
  if (i < 0)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ไม่มีช่อง %1 ในตาราง %2").arg(field, m_schema->name));
  return i;
}

QVariant Record::value(const QString& field) const { return m_values[position(field)]; }
QString Record::text(const QString& field) const { return value(field).toString(); }
Decimal Record::decimal(const QString& field) const { return value(field).value<Decimal>(); }
qint64 Record::integer(const QString& field) const { return value(field).toLongLong(); }
bool Record::logical(const QString& field) const { return value(field).toBool(); }
QDate Record::date(const QString& field) const { return value(field).toDate(); }
QDateTime Record::dateTime(const QString& field) const { return value(field).toDateTime(); }

void Record::setValue(const QString& field, const QVariant& value) { setValue(position(field), value); }

void Record::setValue(int index, const QVariant& value) {
  // When normalize() throws, the old value and any unreadable mark both stay, because the mark is
  // removed only after a successful store.
  m_values[index] = normalize(m_schema->fields[index], value);
  m_unreadable.remove(index);
}

// Writes the empty value directly instead of calling setValue(), which would clear the mark again.
void Record::setUnreadable(int index, const QString& problem) {
  m_values[index] = emptyValue(m_schema->fields[index]);
  m_unreadable.insert(index, problem);
}

QStringList Record::unreadable() const { return m_unreadable.values(); }

void Record::refuseUnreadable() const {
  // The map is sorted by position, so the problem reported is that of the earliest unreadable
  // field.
  if (!m_unreadable.isEmpty())
    throw DataError(DataError::Kind::BadValue, m_unreadable.first());
}

} // namespace data
