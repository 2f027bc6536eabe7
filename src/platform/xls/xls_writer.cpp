#include "platform/xls/xls_writer.h"

#include "common/decimal.h"
#include "data/record.h"
#include "platform/codepage.h"
#include "platform/file_error.h"
#include "platform/xls/compound_file.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QStringList>

#include <bit>
#include <functional>
#include <optional>

namespace platform::xls {

namespace {

using common::Decimal;

constexpr int MaxDecimals = 15;
constexpr int DateFormatKey = -2;

// BIFF record identifiers; a 2 marks the BIFF2 form of a record, a 5 the
// BIFF5 one.
enum RecordId : int {
  Dimensions2 = 0x0000,
  Number2 = 0x0003,
  Label2 = 0x0004,
  Bof2 = 0x0009,
  Eof = 0x000A,
  Format2 = 0x001E,
  DateMode = 0x0022,
  ColWidth2 = 0x0024,
  Font = 0x0031,
  Window1 = 0x003D,
  Codepage = 0x0042,
  Xf2 = 0x0043,
  DefColWidth = 0x0055,
  ColInfo = 0x007D,
  BoundSheet = 0x0085,
  Xf5 = 0x00E0,
  Dimensions5 = 0x0200,
  Number5 = 0x0203,
  Label5 = 0x0204,
  Window2 = 0x023E,
  Style = 0x0293,
  Format5 = 0x041E,
  Bof5 = 0x0809,
};

constexpr int Cp874 = 874;

struct Cell {
  enum class Kind { Empty, Text, Number };
  Kind kind = Kind::Empty;
  QByteArray text; // cp874
  Decimal number;  // a date as its serial day
  int format = -1; // index into Sheet::formats; -1 for General
  bool bold = false;
};

// A worksheet checked against the limits and encoded, ready for either
// record layout.
struct Sheet {
  int columns = 0;
  QList<QList<Cell>> rows; // rows[0] is the heading row
  QStringList formats;     // number and date formats in order of first use
  QList<int> widths;       // in characters
};

[[noreturn]] void refuse(const QString& message) { throw FileError(message); }

[[noreturn]] void refuseLimit(const QString& what) {
  refuse(QStringLiteral("ข้อมูลเกินขีดจำกัดของแฟ้ม Excel: ") + what);
}

// The IEEE double nearest to value, which is what a NUMBER cell stores:
// only here does an amount leave exact decimal form, and digits past the
// 15th significant one may not survive.
double cellDouble(const Decimal& value) { return value.toString().toDouble(); }

bool isWholeNumber(const QVariant& v) {
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
    return true;
  default:
    return false;
  }
}

bool isDecimal(const QVariant& v) { return v.metaType() == QMetaType::fromType<Decimal>(); }

bool isFloat(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }

bool isEmptyValue(const QVariant& v) {
  if (!v.isValid() || v.isNull())
    return true;
  switch (v.typeId()) {
  case QMetaType::QString:
    return v.toString().trimmed().isEmpty();
  case QMetaType::QDate:
    return !v.toDate().isValid();
  case QMetaType::QDateTime:
    return !v.toDateTime().isValid();
  default:
    return false;
  }
}

QString cellText(const QVariant& v) {
  if (isDecimal(v))
    return v.value<Decimal>().toString();
  switch (v.typeId()) {
  case QMetaType::QDate:
    return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
  case QMetaType::QDateTime:
    return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  default:
    return v.toString();
  }
}

// Thai vowels and tone marks above or below a letter take no column width.
int displayWidth(const QString& text) {
  int n = 0;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    const bool combining = c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
    if (!combining)
      ++n;
  }
  return n;
}

QString numberFormat(int decimals) {
  return decimals == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'));
}

// Excel's serial day of the 1900 date system, which counts a 29 February
// 1900 that never was: from 1 March 1900 on, serials are one higher.
std::optional<int> dateSerial(const QDate& d) {
  static const QDate first(1900, 1, 1);
  static const QDate leapDay(1900, 3, 1);
  static const QDate last(9999, 12, 31);
  if (d < first || d > last)
    return std::nullopt;
  return d < leapDay ? int(QDate(1899, 12, 31).daysTo(d)) : int(QDate(1899, 12, 30).daysTo(d));
}

std::optional<Decimal> numberOf(const QVariant& v) {
  if (isDecimal(v))
    return v.value<Decimal>();
  if (isWholeNumber(v) || isFloat(v) || v.typeId() == QMetaType::Bool) {
    try {
      return data::asDecimal(v);
    } catch (const std::exception&) {
      // An infinite or NaN float has no decimal form.
      return std::nullopt;
    }
  }
  return Decimal::parse(v.toString());
}

QString where(const data::ResultTable& table, int column, qsizetype row) {
  return QStringLiteral("คอลัมน์ %1 แถวที่ %2").arg(table.columns.value(column)).arg(row + 1);
}

QByteArray encodeText(const QString& text, const std::function<QString()>& place) {
  QByteArray bytes;
  try {
    bytes = toCp874(text);
  } catch (const FileError& e) {
    refuse(place() + QStringLiteral(": ") + e.message());
  }
  if (bytes.size() > MaxTextBytes)
    refuseLimit(QStringLiteral("ข้อความใน%1 ยาว %2 ไบต์ (ไม่เกิน %3 ไบต์)").arg(place()).arg(bytes.size()).arg(MaxTextBytes));
  return bytes;
}

Sheet prepare(const data::ResultTable& table, const QList<ColumnKind>& given) {
  Sheet sheet;
  sheet.columns = int(table.columns.size());
  if (sheet.columns > MaxColumns)
    refuseLimit(QStringLiteral("มี %1 คอลัมน์ (ไม่เกิน %2 คอลัมน์)").arg(sheet.columns).arg(MaxColumns));
  if (table.rows.size() + 1 > MaxRows)
    refuseLimit(QStringLiteral("มี %1 แถวรวมแถวหัวคอลัมน์ (ไม่เกิน %L2 แถว)").arg(table.rows.size() + 1).arg(MaxRows));
  if (sheet.columns == 0)
    return sheet;

  QList<ColumnKind> kinds;
  QList<int> formatOf;
  for (int c = 0; c < sheet.columns; ++c) {
    ColumnKind kind = c < given.size() ? given[c] : ColumnKind::inferred();
    if (kind.type == ColumnKind::Type::Inferred)
      kind = inferredKind(table, c);
    kind.decimals = qBound(0, kind.decimals, MaxDecimals);
    kinds << kind;
    int format = -1;
    if (kind.type != ColumnKind::Type::Text) {
      const QString f = kind.type == ColumnKind::Type::Date ? QStringLiteral("dd/mm/yyyy") : numberFormat(kind.decimals);
      format = int(sheet.formats.indexOf(f));
      if (format < 0) {
        format = int(sheet.formats.size());
        sheet.formats << f;
      }
    }
    formatOf << format;
  }

  QList<Cell> heading;
  for (int c = 0; c < sheet.columns; ++c) {
    const QString& name = table.columns[c];
    Cell cell;
    cell.kind = Cell::Kind::Text;
    cell.bold = true;
    cell.text = encodeText(name, [&] { return QStringLiteral("ชื่อคอลัมน์ %1").arg(name); });
    heading << cell;
    sheet.widths << displayWidth(name);
  }
  sheet.rows.reserve(table.rows.size() + 1);
  sheet.rows << heading;

  for (qsizetype r = 0; r < table.rows.size(); ++r) {
    const QVariantList& values = table.rows[r];
    QList<Cell> cells(sheet.columns);
    for (int c = 0; c < sheet.columns; ++c) {
      const QVariant v = c < values.size() ? values[c] : QVariant();
      if (isEmptyValue(v))
        continue;
      Cell& cell = cells[c];
      int width = 0;
      switch (kinds[c].type) {
      case ColumnKind::Type::Inferred:
      case ColumnKind::Type::Text: {
        const QString text = cellText(v);
        cell.kind = Cell::Kind::Text;
        cell.text = encodeText(text, [&] { return where(table, c, r); });
        width = displayWidth(text);
        break;
      }
      case ColumnKind::Type::Number: {
        const std::optional<Decimal> d = numberOf(v);
        if (!d)
          refuse(QStringLiteral("ค่า \"%1\" ใน%2 ไม่ใช่ตัวเลข").arg(cellText(v), where(table, c, r)));
        cell.kind = Cell::Kind::Number;
        cell.number = *d;
        cell.format = formatOf[c];
        width = int(d->formatted(kinds[c].decimals, common::Round::HalfAwayFromZero).size());
        break;
      }
      case ColumnKind::Type::Date: {
        const QDate d = data::asDate(v);
        if (!d.isValid())
          refuse(QStringLiteral("ค่า \"%1\" ใน%2 ไม่ใช่วันที่").arg(cellText(v), where(table, c, r)));
        const std::optional<int> serial = dateSerial(d);
        if (!serial)
          refuse(QStringLiteral("วันที่ %1 ใน%2 อยู่นอกช่วงที่แฟ้ม Excel เก็บได้ (1 ม.ค. 1900 ถึง 31 ธ.ค. 9999)")
                     .arg(d.toString(QStringLiteral("yyyy-MM-dd")), where(table, c, r)));
        cell.kind = Cell::Kind::Number;
        cell.number = Decimal(*serial);
        cell.format = formatOf[c];
        width = 10;
        break;
      }
      }
      sheet.widths[c] = qMax(sheet.widths[c], width);
    }
    sheet.rows << cells;
  }
  return sheet;
}

// Little-endian record bodies.
class Body {
public:
  Body& u8(int v) {
    m_bytes.append(char(v & 0xFF));
    return *this;
  }
  Body& u16(int v) { return u8(v).u8(v >> 8); }
  Body& u32(quint32 v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
  // The eight bytes of the IEEE double nearest to value (see cellDouble).
  Body& f64(const Decimal& value) {
    const auto bits = std::bit_cast<quint64>(cellDouble(value));
    return u32(quint32(bits)).u32(quint32(bits >> 32));
  }
  Body& bytes(const QByteArray& b) {
    m_bytes += b;
    return *this;
  }
  // A string with a one-byte length, as BIFF2 and BIFF5 store most of them.
  Body& str8(const QByteArray& b) { return u8(int(b.size())).bytes(b); }
  [[nodiscard]] const QByteArray& data() const { return m_bytes; }

private:
  QByteArray m_bytes;
};

class Stream {
public:
  void record(int type, const Body& body) {
    Body head;
    head.u16(type).u16(int(body.data().size()));
    m_bytes += head.data();
    m_bytes += body.data();
  }
  [[nodiscard]] qsizetype size() const { return m_bytes.size(); }
  QByteArray& bytes() { return m_bytes; }

private:
  QByteArray m_bytes;
};

const QByteArray& fontName() {
  static const QByteArray name = QByteArrayLiteral("Tahoma");
  return name;
}

int columnWidthUnits(int characters) { return qBound(8, characters + 2, 80) * 256; }

int cellCount(const Sheet& sheet) { return sheet.columns == 0 ? 0 : int(sheet.rows.size()); }

// BIFF5 (Excel 5): workbook globals, then the one worksheet.
QByteArray biff5Stream(const Sheet& sheet, const QByteArray& sheetName) {
  // Build 2412 of 1993 is Excel 5 itself, which readers take for BIFF5
  // rather than the BIFF7 of Excel 95.
  constexpr int Version = 0x0500, Globals = 0x0005, Worksheet = 0x0010, Build = 2412, Year = 1993;
  constexpr int ThaiCharset = 222;
  constexpr int FirstCustomFormat = 164;
  constexpr int StyleXf = 0xFFF5, CellXf = 0x0001; // locked; a cell's parent is style 0
  constexpr int AlignBottom = 0x20;
  constexpr quint32 AutomaticColours = 0x20C0;
  constexpr int UsedFormat = 0x01, UsedFont = 0x02;
  constexpr int TextXf = 15, HeadingXf = 16, FirstFormatXf = 17;

  Stream s;
  s.record(Bof5, Body().u16(Version).u16(Globals).u16(Build).u16(Year));
  s.record(Codepage, Body().u16(Cp874));
  s.record(Window1, Body().u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(600));
  s.record(DateMode, Body().u16(0));
  // Font 1 is the bold one of the heading row; readers skip index 4, so
  // four fonts keep the numbering plain.
  for (int i = 0; i < 4; ++i)
    s.record(Font, Body().u16(200).u16(0).u16(0x7FFF).u16(i == 1 ? 700 : 400).u16(0).u8(0).u8(0).u8(ThaiCharset).u8(0).str8(fontName()));
  for (int i = 0; i < sheet.formats.size(); ++i)
    s.record(Format5, Body().u16(FirstCustomFormat + i).str8(sheet.formats[i].toLatin1()));

  const auto xf = [&](int font, int format, int type, int used) {
    s.record(Xf5, Body().u16(font).u16(format).u16(type).u8(AlignBottom).u8(used << 2).u32(AutomaticColours).u32(0));
  };
  // Excel expects the fifteen style XFs before the first cell XF.
  for (int i = 0; i < TextXf; ++i)
    xf(0, 0, StyleXf, 0);
  xf(0, 0, CellXf, 0);
  xf(1, 0, CellXf, UsedFont);
  for (int i = 0; i < sheet.formats.size(); ++i)
    xf(0, FirstCustomFormat + i, CellXf, UsedFormat);
  s.record(Style, Body().u16(0x8000).u8(0).u8(0xFF)); // the built-in Normal style is XF 0

  const qsizetype boundSheetAt = s.size();
  s.record(BoundSheet, Body().u32(0).u8(0).u8(0).str8(sheetName));
  s.record(Eof, Body());

  // The sheet entry holds the stream offset of the sheet's BOF.
  const auto sheetAt = quint32(s.size());
  for (int i = 0; i < 4; ++i)
    s.bytes()[boundSheetAt + 4 + i] = char((sheetAt >> (8 * i)) & 0xFF);

  const int rows = cellCount(sheet);
  s.record(Bof5, Body().u16(Version).u16(Worksheet).u16(Build).u16(Year));
  s.record(DefColWidth, Body().u16(8));
  for (int c = 0; c < sheet.columns; ++c)
    s.record(ColInfo, Body().u16(c).u16(c).u16(columnWidthUnits(sheet.widths[c])).u16(TextXf).u16(0).u16(0));
  s.record(Dimensions5, Body().u16(0).u16(rows).u16(0).u16(sheet.columns).u16(0));
  for (int r = 0; r < rows; ++r) {
    const QList<Cell>& cells = sheet.rows[r];
    for (int c = 0; c < sheet.columns; ++c) {
      const Cell& cell = cells[c];
      const int xfIndex = cell.bold ? HeadingXf : cell.format >= 0 ? FirstFormatXf + cell.format : TextXf;
      if (cell.kind == Cell::Kind::Text)
        s.record(Label5, Body().u16(r).u16(c).u16(xfIndex).u16(int(cell.text.size())).bytes(cell.text));
      else if (cell.kind == Cell::Kind::Number)
        s.record(Number5, Body().u16(r).u16(c).u16(xfIndex).f64(cell.number));
    }
  }
  s.record(Window2, Body().u16(0x06B6).u16(0).u16(0).u32(0));
  s.record(Eof, Body());
  return s.bytes();
}

// BIFF2 (Excel 2.0): a single worksheet stream. A FORMAT record's position
// in the list is its index. Each cell names its XF (font and format pair) in
// its first attribute byte and repeats the font and format in the second,
// which readers that ignore XF records use instead.
QByteArray biff2Stream(const Sheet& sheet) {
  constexpr int Worksheet = 0x0010;
  constexpr int Bold = 0x0001;
  constexpr int Locked = 0x40;
  Stream s;
  s.record(Bof2, Body().u16(0x0002).u16(Worksheet));
  s.record(Codepage, Body().u16(Cp874));
  s.record(Format2, Body().str8(QByteArrayLiteral("General")));
  for (const QString& f : sheet.formats)
    s.record(Format2, Body().str8(f.toLatin1()));
  s.record(Font, Body().u16(200).u16(0).str8(fontName()));
  s.record(Font, Body().u16(200).u16(Bold).str8(fontName()));
  s.record(DateMode, Body().u16(0));

  const int rows = cellCount(sheet);
  // One XF for each font and format pair the cells use, XF 0 being the
  // plain General one every reader falls back on. At most two fonts and
  // seventeen formats, so every index fits the six bits of the attribute
  // byte.
  const auto pairOf = [](const Cell& cell) { return (cell.bold ? 1 : 0) | ((cell.format + 1) << 1); };
  QList<int> xfPairs{0};
  for (int r = 0; r < rows; ++r)
    for (const Cell& cell : sheet.rows[r])
      if (cell.kind != Cell::Kind::Empty && !xfPairs.contains(pairOf(cell)))
        xfPairs << pairOf(cell);
  Q_ASSERT(xfPairs.size() < 63);
  for (const int pair : xfPairs)
    s.record(Xf2, Body().u8(pair & 1).u8(0).u8((pair >> 1) | Locked).u8(0));

  s.record(Dimensions2, Body().u16(0).u16(rows).u16(0).u16(sheet.columns));
  for (int c = 0; c < sheet.columns; ++c)
    s.record(ColWidth2, Body().u8(c).u8(c).u16(columnWidthUnits(sheet.widths[c])));
  for (int r = 0; r < rows; ++r) {
    const QList<Cell>& cells = sheet.rows[r];
    for (int c = 0; c < sheet.columns; ++c) {
      const Cell& cell = cells[c];
      if (cell.kind == Cell::Kind::Empty)
        continue;
      const int pair = pairOf(cell);
      Body attributes;
      attributes.u8(int(xfPairs.indexOf(pair)) | Locked).u8((pair >> 1) | ((pair & 1) << 6)).u8(0);
      if (cell.kind == Cell::Kind::Text)
        s.record(Label2, Body().u16(r).u16(c).bytes(attributes.data()).str8(cell.text));
      else
        s.record(Number2, Body().u16(r).u16(c).bytes(attributes.data()).f64(cell.number));
    }
  }
  s.record(Eof, Body());
  return s.bytes();
}

QByteArray encodedSheetName(const QString& name) {
  static const QString forbidden = QStringLiteral(":\\/?*[]");
  bool bad = name.trimmed().isEmpty() || name.size() > 31;
  for (const QChar ch : name)
    bad = bad || forbidden.contains(ch);
  if (bad)
    refuse(QStringLiteral("ชื่อแผ่นงาน \"%1\" ใช้ในแฟ้ม Excel ไม่ได้ (ไม่เกิน 31 ตัวอักษร และไม่มี : \\ / ? * [ ])").arg(name));
  return toCp874(name);
}

void save(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(QDir::toNativeSeparators(path), file.errorString()), path);
  if (file.write(bytes) != bytes.size() || !file.commit())
    throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่สำเร็จ: %2").arg(QDir::toNativeSeparators(path), file.errorString()), path);
}

// The class id the root storage of an Excel 5 workbook carries:
// {00020810-0000-0000-C000-000000000046}.
QByteArray excel5Clsid() {
  return QByteArray::fromHex("1008020000000000c000000000000046");
}

} // namespace

ColumnKind inferredKind(const data::ResultTable& table, int column) {
  bool numbers = false;
  bool dates = false;
  int decimals = 0;
  for (const QVariantList& row : table.rows) {
    if (column >= row.size() || isEmptyValue(row[column]))
      continue;
    const QVariant& v = row[column];
    if (isDecimal(v)) {
      numbers = true;
      decimals = qMax(decimals, v.value<Decimal>().scale());
    } else if (isWholeNumber(v)) {
      numbers = true;
    } else if (isFloat(v)) {
      numbers = true;
      if (const std::optional<Decimal> d = numberOf(v))
        decimals = qMax(decimals, d->normalized().scale());
    } else if (v.typeId() == QMetaType::QDate) {
      dates = true;
    } else {
      return ColumnKind::text();
    }
    if (numbers && dates)
      return ColumnKind::text();
  }
  if (numbers)
    return ColumnKind::number(qMin(decimals, MaxDecimals));
  if (dates)
    return ColumnKind::date();
  return ColumnKind::text();
}

QByteArray excel5Workbook(const data::ResultTable& table, const QList<ColumnKind>& kinds, const QString& sheetName) {
  const QByteArray name = encodedSheetName(sheetName);
  return compoundFile(QStringLiteral("Book"), biff5Stream(prepare(table, kinds), name), excel5Clsid());
}

QByteArray excel2Worksheet(const data::ResultTable& table, const QList<ColumnKind>& kinds) {
  return biff2Stream(prepare(table, kinds));
}

void writeExcel5(const QString& path, const data::ResultTable& table, const QList<ColumnKind>& kinds,
                 const QString& sheetName) {
  save(path, excel5Workbook(table, kinds, sheetName));
}

void writeExcel2(const QString& path, const data::ResultTable& table, const QList<ColumnKind>& kinds) {
  save(path, excel2Worksheet(table, kinds));
}

} // namespace platform::xls
