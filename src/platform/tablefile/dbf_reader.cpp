/*
 * Decodes dBase and FoxPro tables in two ways: read() takes the whole file into memory and returns
 * schema and records, while Scanner walks a range of records in chunks and decodes just the fields
 * asked for. Both paths fill a Header through readStart and then readRest, which check the layout
 * against the file size before a record is touched. Reader then turns the bytes at a record's
 * position into values, and fetches memo text through MemoFile. Null bits and the deletion mark
 * are not Reader's concern: its callers test them first. A Scanner has a current record only after
 * next() has returned true.
 */
#include "platform/tablefile/table_file.h"

#include "common/decimal.h"
#include "data/database.h"
#include "platform/codepage.h"
#include "platform/tablefile/dbf_format.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace platform::tablefile {

namespace {

using common::Decimal;
using namespace dbf;

// One column as the header describes it. Offsets are summed from the widths while reading, so the
// order of the list matters.
struct DbfField {
  QString name; // lower case
  char type = 'C';
  int offset = 0; // within the record, the deletion flag at 0
  int length = 0;
  int decimals = 0;
  quint8 flags = 0;     // Visual FoxPro: 0x01 hidden, 0x02 may be null
  bool hidden = false;  // Visual FoxPro's _NullFlags
  int nullBit = -1;    // its bit in _NullFlags when the field may be null
};

// Decides which memo extension is looked for first; the format itself follows the extension of the
// file found.
bool isFoxPro(unsigned char version) {
  return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 || version == 0xFB;
}

// Narrower than isFoxPro: only for these versions is the descriptor's flags byte read, and only
// for them is a C field's decimals byte not taken as part of its width.
bool isVisualFoxPro(unsigned char version) { return version == 0x30 || version == 0x31 || version == 0x32; }

bool isKnownVersion(unsigned char version) {
  static const QSet<unsigned char> known{0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63, 0x7B,
                                         0x83, 0x8B, 0x8E, 0xB3, 0xCB, 0xE5, 0xF5, 0xFB};
  return known.contains(version);
}

// None of these readers checks bounds; the caller must know that the bytes from at onwards exist.
// The position needs no alignment.
quint16 le16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 le32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 les32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint32>(b.constData() + at); }
qint64 les64(const QByteArray& b, qsizetype at) { return qFromLittleEndian<qint64>(b.constData() + at); }
quint32 be32(const QByteArray& b, qsizetype at) { return qFromBigEndian<quint32>(b.constData() + at); }
quint16 be16(const QByteArray& b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }

// The bytes without the blanks and zero bytes that pad them on the right.
QByteArrayView rightTrimmedView(QByteArrayView bytes) {
  // The result points into the caller's bytes and is valid only as long as they are.
  qsizetype n = bytes.size();
  while (n > 0 && (bytes[n - 1] == ' ' || bytes[n - 1] == '\0'))
    --n;
  return bytes.first(n);
}

QByteArray rightTrimmed(const QByteArray& bytes) { return rightTrimmedView(bytes).toByteArray(); }

// The bytes without the blanks and zero bytes around them, in place.
QByteArrayView trimmedView(QByteArrayView bytes) {
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  while (end > begin && (end[-1] == ' ' || end[-1] == '\0'))
    --end;
  while (begin < end && (*begin == ' ' || *begin == '\0'))
    ++begin;
  return QByteArrayView(begin, end - begin);
}

// A date written yyyyMMdd; an invalid date for anything else.
QDate dateOf(QByteArrayView text) {
  // The size test keeps the indexes below in range, and the digit test keeps signs and blanks out
  // of the arithmetic.
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  auto number = [&text](int from, int digits) {
    int n = 0;
    for (int i = from; i < from + digits; ++i)
      n = n * 10 + (text[i] - '0');
    return n;
  };
  // "20240229" gives 2024, 2, 29; "20230229" passes the digit test, but QDate makes an invalid
  // date of it, so callers must test isValid().
  return QDate(number(0, 4), number(4, 2), number(6, 2));
}

QByteArray trimmed(const QByteArray& bytes) {
  QByteArray t = rightTrimmed(bytes);
  qsizetype i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\0'))
    ++i;
  return t.mid(i);
}

QByteArray readWhole(const QString& path) {
  QFile file(path);
  // Tested apart from open() so that a missing file gets its own message.
  if (!QFileInfo::exists(path))
    throw FileError(QStringLiteral("ไม่พบแฟ้ม %1").arg(shown(path)), path);
  if (!file.open(QIODevice::ReadOnly))
    throw FileError(QStringLiteral("เปิดแฟ้ม %1 ไม่ได้: %2").arg(shown(path), file.errorString()), path);
  QByteArray bytes = file.readAll();
  // readAll() returns what it got even after an error, so without this test a partly read file
  // would pass for a whole one.
  if (file.error() != QFileDevice::NoError)
    throw FileError(QStringLiteral("อ่านแฟ้ม %1 ไม่สำเร็จ: %2").arg(shown(path), file.errorString()), path);
  return bytes;
}

// The sibling of path with the given extension, found case-insensitively
// (files copied from Windows offices come in any case); empty if none.
QString sibling(const QString& path, const QString& extension) {
  // Only the last extension is replaced: "a.b.dbf" with "fpt" looks for "a.b.fpt".
  const QFileInfo info(path);
  const QString wanted = info.completeBaseName() + '.' + extension;
  const QDir dir = info.absoluteDir();
  const QString exact = dir.filePath(wanted);
  // An exact match wins over names differing in case and saves listing the folder.
  if (QFileInfo::exists(exact))
    return exact;
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString& entry : entries)
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
      return dir.filePath(entry);
  return {};
}

// The memo file of a table, read on first use.
class MemoFile {
public:
  // Touches no file, so a table whose memo fields are all empty can be read without its memo file.
  MemoFile(const QString& tablePath, unsigned char version) : m_tablePath(tablePath), m_version(version) {}

  // The text of the memo starting at block; throws FileError naming the
  // memo file when the block lies outside it.
  QString text(quint32 block) {
    load();
    // Multiplied in 64 bits: block 9,000,000 of 512 bytes starts at 4,608,000,000, more than 32
    // bits hold.
    const qint64 at = qint64(block) * m_blockSize;
    const qint64 size = m_bytes.size();
    // Small blocks can lie inside the header: with blocks of 64 bytes, numbers 1 to 7 are refused
    // and 8, at byte 512, is the first accepted.
    if (block == 0 || at < MemoHeader || at >= size)
      badPointer(block);
    if (m_foxPro) {
      // A FoxPro memo has eight bytes before its text, the last four being the length, high byte
      // first. That length counts the text alone.
      if (at + 8 > size)
        badPointer(block);
      const quint32 length = be32(m_bytes, at + 4);
      if (at + 8 + qint64(length) > size)
        badPointer(block);
      return fromCp874(QByteArrayView(m_bytes).sliced(at + 8, length));
    }
    // dBase IV blocks start with FF FF 08 00 and their length; dBase III
    // text runs to the end-of-memo byte.
    if (at + 8 <= size && quint8(m_bytes[at]) == 0xFF && quint8(m_bytes[at + 1]) == 0xFF &&
        m_bytes[at + 2] == 0x08 && m_bytes[at + 3] == 0x00) {
      // Unlike FoxPro's, this length is low byte first and includes the eight leading bytes: 28
      // means 20 bytes of text. Below 8 the subtraction would wrap around, hence the test.
      const quint32 length = le32(m_bytes, at + 4);
      if (length < 8 || at + qint64(length) > size)
        badPointer(block);
      return dBaseText(QByteArray(m_bytes.constData() + at + 8, length - 8));
    }
    // Searched from the block's start to the end of the file, so a text may run over many blocks.
    const qsizetype end = m_bytes.indexOf(FileEnd, at);
    if (end < 0)
      damaged(m_path, QStringLiteral("บันทึกช่วยจำที่บล็อก %1 ไม่มีเครื่องหมายจบ").arg(block));
    return dBaseText(m_bytes.mid(at, end - at));
  }

private:
  void load() {
    if (m_loaded)
      return;
    // The extension usual for the version is tried first, then the other one.
    m_path = isFoxPro(m_version) ? sibling(m_tablePath, QStringLiteral("fpt")) : sibling(m_tablePath, QStringLiteral("dbt"));
    if (m_path.isEmpty())
      m_path = isFoxPro(m_version) ? sibling(m_tablePath, QStringLiteral("dbt")) : sibling(m_tablePath, QStringLiteral("fpt"));
    if (m_path.isEmpty())
      throw FileError(QStringLiteral("ไม่พบแฟ้มบันทึกช่วยจำ (.dbt หรือ .fpt) ของแฟ้ม %1").arg(shown(m_tablePath)), m_tablePath);
    m_bytes = readWhole(m_path);
    // The extension found, not the table's version, decides how blocks are read.
    m_foxPro = m_path.endsWith(QLatin1String(".fpt"), Qt::CaseInsensitive);
    // Also guarantees that the block size fields read below lie within the bytes.
    if (m_bytes.size() < MemoHeader)
      damaged(m_path, QStringLiteral("ส่วนหัวของแฟ้มบันทึกช่วยจำสั้นเกินไป"));
    if (m_foxPro) {
      // SET BLOCKSIZE TO 0 stores blocks of one byte.
      m_blockSize = qMax<int>(1, be16(m_bytes, 6));
    } else {
      // dBase IV records its block size; dBase III's is always 512.
      const quint16 declared = le16(m_bytes, 20);
      // A declared size below 64 counts as not recorded: 0 gives 512, while 1024 is used as it
      // stands unless the version is 0x83.
      m_blockSize = m_version != 0x83 && declared >= 64 ? declared : MemoBlock;
    }
    // Set last, so that after an exception the next call tries the whole load again.
    m_loaded = true;
  }

  // dBase's memo editor ends wrapped lines with a soft return, 0x8D 0x0A.
  static QString dBaseText(QByteArray bytes) {
    // Replaced before decoding, while the soft return is still this pair of bytes.
    bytes.replace(QByteArrayLiteral("\x8D\x0A"), QByteArrayLiteral("\r\n"));
    return fromCp874(bytes);
  }

  // Names m_path, so it may be called only after load() has found the file.
  [[noreturn]] void badPointer(quint32 block) const {
    damaged(m_path, QStringLiteral("ตัวชี้บันทึกช่วยจำ %1 อยู่นอกแฟ้ม").arg(block));
  }

  QString m_tablePath;
  unsigned char m_version;
  QString m_path;
  QByteArray m_bytes;
  bool m_loaded = false;
  bool m_foxPro = false;
  qint64 m_blockSize = MemoBlock;
};

// Walks the 32-byte descriptors up to the end mark. The bytes must hold the whole header from the
// file's first byte, since they are indexed up to headerLength.
QList<DbfField> readFields(const QString& path, const QByteArray& bytes, unsigned char version, int headerLength,
                           int recordLength) {
  QList<DbfField> fields;
  QSet<QString> names;
  // Byte 0 of a record is the deletion flag, so the first field starts at 1.
  int offset = 1;
  qsizetype at = HeaderSize;
  while (at < headerLength && bytes[at] != HeaderEnd) {
    if (at + DescriptorSize > headerLength)
      damaged(path, QStringLiteral("ส่วนหัวไม่มีเครื่องหมายจบรายการช่อง"));
    QByteArray rawName(bytes.constData() + at, NameBytes);
    // Whatever follows the first zero byte is not part of the name.
    if (const qsizetype end = rawName.indexOf('\0'); end >= 0)
      rawName.truncate(end);
    // Lower case here makes the duplicate test below blind to case: "Name" and "NAME" collide.
    const QString name = QString::fromLatin1(rawName).trimmed().toLower();
    DbfField f;
    f.name = name;
    f.type = char(QChar::fromLatin1(bytes[at + 11]).toUpper().toLatin1());
    f.length = quint8(bytes[at + 16]);
    f.decimals = quint8(bytes[at + 17]);
    f.flags = isVisualFoxPro(version) ? quint8(bytes[at + 18]) : 0;
    f.offset = offset;
    // Any column with this bit is hidden, whatever its name. It skips the name and type checks but
    // still takes up room in the record, so it stays in the list.
    f.hidden = f.flags & 0x01;
    if (!f.hidden && !isFieldName(name))
      damaged(path, QStringLiteral("ชื่อช่อง \"%1\" ไม่ถูกต้อง").arg(name));
    if (!f.hidden && isReservedName(name))
      throw FileError(QStringLiteral("แฟ้ม %1 มีช่องชื่อ %2 ซึ่งใช้ไม่ได้").arg(shown(path), name), path);
    if (names.contains(name))
      damaged(path, QStringLiteral("ชื่อช่อง %1 ซ้ำกัน").arg(name));
    names.insert(name);
    // Clipper keeps the high byte of a long text field's width in the
    // decimals byte.
    if (f.type == 'C' && !isVisualFoxPro(version) && f.decimals > 0) {
      // A width byte of 44 with a decimals byte of 1 means 300 characters.
      f.length += 256 * f.decimals;
      f.decimals = 0;
    }
    // Comes after the widening above: a width byte of 0 with a decimals byte of 1 is a valid width
    // of 256.
    if (f.length == 0)
      damaged(path, QStringLiteral("ช่อง %1 มีความกว้างเป็นศูนย์").arg(name));
    const auto wrongLength = [&] {
      damaged(path, QStringLiteral("ช่อง %1 ชนิด %2 กว้าง %3 ไม่ถูกต้อง").arg(name, QChar::fromLatin1(f.type)).arg(f.length));
    };
    if (!f.hidden) {
      switch (f.type) {
      case 'C':
        break;
      case 'N':
      case 'F':
        // Decimals must leave room for at least one other character: width 5 with 4 decimals
        // passes, 5 with 5 does not.
        if (f.length > 40 || (f.decimals > 0 && f.decimals >= f.length) || f.decimals > Decimal::MaxScale)
          wrongLength();
        break;
      case 'D':
        if (f.length != 8)
          wrongLength();
        break;
      case 'L':
        if (f.length != 1)
          wrongLength();
        break;
      // Reader takes four bytes for this type, and eight for B, Y and T, without looking at the
      // length. These checks keep it inside the field.
      case 'I':
        if (f.length != 4)
          wrongLength();
        break;
      case 'B':
      case 'Y':
      case 'T':
        if (f.length != 8)
          wrongLength();
        break;
      case 'M':
        // The width tells how the block number is stored: four bytes are a binary number, ten are
        // decimal digits.
        if (f.length != 4 && f.length != 10)
          wrongLength();
        break;
      default:
        throw FileError(QStringLiteral("แฟ้ม %1 มีช่อง %2 ชนิด %3 ซึ่งยังอ่านไม่ได้")
                            .arg(shown(path), name, QChar::fromLatin1(f.type)),
                        path);
      }
    }
    // Widths 10, 8 and 1 give offsets 1, 11 and 19 and leave offset at 20, the shortest record
    // that holds them.
    offset += f.length;
    fields << f;
    at += DescriptorSize;
  }
  // The loop ended by running out of header instead of meeting the end mark.
  if (at >= headerLength)
    damaged(path, QStringLiteral("ส่วนหัวไม่มีเครื่องหมายจบรายการช่อง"));
  // A longer record is accepted; a shorter one would let the last fields reach into the next
  // record or past the end of the bytes.
  if (offset > recordLength)
    damaged(path, QStringLiteral("ความยาวระเบียน %1 ไม่พอกับช่องทั้งหมด (%2)").arg(recordLength).arg(offset));

  // Visual FoxPro numbers the nullable fields' bits in _NullFlags in order.
  int bit = 0;
  // Fields that cannot be null take no bit: if only the first and third columns may be null, they
  // get bits 0 and 1.
  for (DbfField& f : fields)
    if (!f.hidden && (f.flags & 0x02))
      f.nullBit = bit++;
  return fields;
}

// Decodes single fields. recordAt is the record's byte position within the bytes given to the
// constructor; recordNo counts from zero and serves only the messages, which show it plus one.
class Reader {
public:
  Reader(const QString& path, const QByteArray& bytes, unsigned char version) : m_path(path), m_bytes(bytes), m_memo(path, version) {}

  // The caller must have ruled out null through Header::isNull; a null field's bytes would be
  // decoded like others.
  QVariant value(const DbfField& f, qint64 recordAt, qint64 recordNo) {
    const qsizetype at = recordAt + f.offset;
    // Wraps the bytes without copying, so raw must not outlive this call.
    const QByteArray raw = QByteArray::fromRawData(m_bytes.constData() + at, f.length);
    switch (f.type) {
    case 'C':
      // Blanks on the left are kept here, whereas trimmedText drops them too.
      return text(f, recordNo, fromCp874(rightTrimmed(raw)));
    case 'N':
    case 'F':
      return QVariant::fromValue(number(f, recordAt, recordNo));
    case 'D':
      return date(f, recordAt, recordNo);
    case 'L':
      switch (raw[0]) {
      case 'T': case 't': case 'Y': case 'y':
        return true;
      case 'F': case 'f': case 'N': case 'n': case '?': case ' ': case '\0':
        return false;
      default:
        badValue(f, recordNo, QString::fromLatin1(raw));
      }
    case 'I':
      return QVariant::fromValue<qint64>(les32(m_bytes, at));
    case 'Y':
      // A 64-bit count of ten-thousandths: 123456 is 12.3456.
      return QVariant::fromValue(Decimal::fromUnits(les64(m_bytes, at), 4));
    case 'B': {
      const double d = std::bit_cast<double>(quint64(les64(m_bytes, at)));
      // The double's own 15 significant digits are the value the file means.
      const QString text = QString::number(d, 'g', 15);
      // Infinity and NaN are turned away before parsing. Printing 15 digits makes a stored
      // 0.30000000000000004 come out as 0.3.
      const std::optional<Decimal> value = std::isfinite(d) ? Decimal::parse(text) : std::nullopt;
      if (!value)
        badValue(f, recordNo, text);
      return QVariant::fromValue(*value);
    }
    case 'T': {
      // Eight blanks mean empty too; read as a number they would give a huge day.
      if (trimmed(raw).isEmpty())
        return QDateTime();
      const qint32 day = les32(m_bytes, at);
      const qint32 msecs = les32(m_bytes, at + 4);
      if (day == 0)
        return QDateTime();
      // A full day of 86,400,000 ms is let through and becomes midnight of the next day. In the
      // rounding below, 43,199,999 + 500 divided by 1000 gives 43,200 seconds, exactly 12:00:00.
      if (day < 0 || msecs < 0 || msecs > 86400000)
        badValue(f, recordNo, QString::fromLatin1(raw.toHex()));
      // Rounded to the second: FoxPro stores 12:00:00 as 43,199,999 ms at times.
      return QDateTime(QDate::fromJulianDay(day), QTime(0, 0)).addSecs((qint64(msecs) + 500) / 1000);
    }
    case 'M': {
      quint32 block = 0;
      if (f.length == 4) {
        block = le32(m_bytes, at);
      } else {
        // A blank pointer means no memo and returns before the memo file is needed.
        const QByteArray digits = trimmed(raw);
        if (digits.isEmpty())
          return QString();
        bool ok = false;
        block = digits.toUInt(&ok);
        if (!ok)
          damaged(m_path, QStringLiteral("ตัวชี้บันทึกช่วยจำ \"%1\" ในช่อง %2 ระเบียนที่ %3 ไม่ถูกต้อง")
                              .arg(QString::fromLatin1(digits), f.name)
                              .arg(recordNo + 1));
      }
      // Block 0 also means no memo. Any other number makes m_memo load its file on the first call.
      return block == 0 ? QString() : text(f, recordNo, m_memo.text(block));
    }
    }
    return {};
  }

  // An N or F field's value; zero when empty.
  Decimal number(const DbfField& f, qint64 recordAt, qint64 recordNo) const {
    // Works on a view of the record, so that Scanner::decimal can call it directly without a
    // QVariant or a copy.
    const QByteArrayView text = trimmedView(QByteArrayView(m_bytes.constData() + recordAt + f.offset, f.length));
    if (text.isEmpty())
      return Decimal();
    const std::optional<Decimal> d = Decimal::parseLatin1(text);
    if (!d)
      badValue(f, recordNo, QString::fromLatin1(text));
    return *d;
  }

  // A D field's value; the null date when empty.
  QDate date(const DbfField& f, qint64 recordAt, qint64 recordNo) const {
    const QByteArrayView text = trimmedView(QByteArrayView(m_bytes.constData() + recordAt + f.offset, f.length));
    // Blanks, zero bytes and eight zero digits all count as empty. A partly filled date such as
    // "202401" is refused by dateOf for its length.
    if (text.isEmpty() || text == "00000000")
      return {};
    const QDate d = dateOf(text);
    if (!d.isValid())
      badValue(f, recordNo, QString::fromLatin1(text));
    return d;
  }

  // A C field's text, blanks trimmed on both sides.
  QString trimmedText(const DbfField& f, qint64 recordAt, qint64 recordNo) const {
    const QByteArrayView raw = rightTrimmedView(QByteArrayView(m_bytes.constData() + recordAt + f.offset, f.length));
    // Padding zeros on the right are already gone, so only a zero byte in front of other text is
    // reported.
    if (raw.contains('\0'))
      damaged(m_path, QStringLiteral("ข้อความในช่อง %1 ระเบียนที่ %2 มีอักขระรหัสศูนย์").arg(f.name).arg(recordNo + 1));
    return fromCp874(raw).trimmed();
  }

  // Text holding a zero byte is no text a program writes: the file is damaged.
  QString text(const DbfField& f, qint64 recordNo, const QString& value) const {
    if (value.contains(QChar(0)))
      damaged(m_path, QStringLiteral("ข้อความในช่อง %1 ระเบียนที่ %2 มีอักขระรหัสศูนย์").arg(f.name).arg(recordNo + 1));
    return value;
  }

  [[noreturn]] void badValue(const DbfField& f, qint64 recordNo, const QString& text) const {
    damaged(m_path, QStringLiteral("ค่า \"%1\" ในช่อง %2 ระเบียนที่ %3 อ่านไม่ได้").arg(text, f.name).arg(recordNo + 1));
  }

private:
  QString m_path;
  // Only a reference: the owner must outlive the Reader but may refill the array between calls, as
  // Scanner does with its chunk.
  const QByteArray& m_bytes;
  MemoFile m_memo;
};

// The whole digits of a value, at least one.
int wholeDigits(const Decimal& d) {
  // -123.45 becomes 123 and counts 3; 0.5 becomes 0 and counts 1.
  QString t = d.abs().rounded(0, common::Round::TowardZero).toString();
  return int(t.size());
}

data::Field schemaField(const DbfField& f) {
  switch (f.type) {
  case 'C':
    return data::text(f.name, f.length);
  case 'N':
  case 'F':
    return data::number(f.name, f.length, f.decimals);
  case 'I':
    return data::integer(f.name);
  case 'L':
    return data::logical(f.name);
  case 'D':
    return data::date(f.name);
  case 'T':
    return data::dateTime(f.name);
  case 'Y':
    // A signed 64-bit number has at most 19 digits, the last four of them decimals here.
    return data::number(f.name, 19, 4);
  case 'B':
    return data::number(f.name, 20, f.decimals); // widened to the values below
  case 'M':
  default:
    return data::memo(f.name);
  }
}

} // namespace

// The match ignores case; if several names differ only in case, the first one listed is taken.
// Hidden files are not seen, unlike in sibling().
std::optional<QString> findIn(const QString& folder, const QString& fileName) {
  const QDir dir(folder);
  for (const QString& entry : dir.entryList(QDir::Files))
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
      return dir.filePath(entry);
  return std::nullopt;
}

// Decimal needs its own branch because it is not one of the types QVariant converts to text by
// itself. A null value gives an empty string.
QString cellText(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<common::Decimal>())
    return value.value<common::Decimal>().normalized().toString();
  return value.toString().trimmed();
}

// "Sales-2024.dbf" becomes "sales_2024" and "2024.dbf" becomes "t_2024". Different files can end
// up with the same name, since every other character turns into '_'.
QString tableNameOf(const QString& path) {
  QString name = QFileInfo(path).completeBaseName().toLower();
  for (QChar& ch : name) {
    const char16_t c = ch.unicode();
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      ch = QLatin1Char('_');
  }
  if (name.isEmpty() || name[0].isDigit())
    name.prepend(QStringLiteral("t_"));
  return name;
}

namespace {

// The header of a table file, checked against the file's size.
struct Header {
  unsigned char version = 0;
  quint32 count = 0;
  int headerLength = 0;
  int recordLength = 0;
  QList<DbfField> fields;
  // Null when the table has no such column. It points into this object's list, which must not
  // change once this is set.
  const DbfField* nullFlags = nullptr; // into fields

  [[nodiscard]] bool isNull(const QByteArray& bytes, const DbfField& f, qint64 at) const {
    // at is the record's start in bytes. Bit 10 is bit 2 of the field's second byte; the length
    // test keeps a bit number beyond the field from reading its neighbour.
    return nullFlags && f.nullBit >= 0 && f.nullBit / 8 < nullFlags->length &&
           (quint8(bytes[at + nullFlags->offset + f.nullBit / 8]) >> (f.nullBit % 8)) & 1;
  }

  // The unhidden field of that name, in any case; null when none.
  [[nodiscard]] const DbfField* field(const QString& name) const {
    // The pointer returned stays valid only while the field list is unchanged.
    const auto f = std::find_if(fields.cbegin(), fields.cend(), [&name](const DbfField& f) {
      return !f.hidden && f.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return f == fields.cend() ? nullptr : &*f;
  }
};

// The first 32 bytes of the file.
void readStart(const QString& path, const QByteArray& bytes, qint64 fileSize, Header& h) {
  // The file size is passed separately because Scanner has only the first 32 bytes at this point.
  // The smallest file is those plus the end mark.
  if (bytes.size() < HeaderSize || fileSize < HeaderSize + 1)
    damaged(path, QStringLiteral("ส่วนหัวสั้นเกินไป (%1 ไบต์)").arg(fileSize));
  h.version = quint8(bytes[0]);
  if (!isKnownVersion(h.version))
    damaged(path, QStringLiteral("ไม่ใช่แฟ้มตาราง dBase (รหัสรุ่น 0x%1)").arg(h.version, 2, 16, QLatin1Char('0')));
  h.count = le32(bytes, 4);
  h.headerLength = le16(bytes, 8);
  h.recordLength = le16(bytes, 10);
  if (h.headerLength < HeaderSize + 1 || h.headerLength > fileSize)
    damaged(path, QStringLiteral("ความยาวส่วนหัว %1 ไม่ถูกต้อง").arg(h.headerLength));
  // One byte is needed for the deletion flag, and Scanner::next divides by this length.
  if (h.recordLength < 1)
    damaged(path, QStringLiteral("ความยาวระเบียน %1 ไม่ถูกต้อง").arg(h.recordLength));
}

// The field list, from the whole header.
void readRest(const QString& path, const QByteArray& header, qint64 fileSize, Header& h) {
  h.fields = readFields(path, header, h.version, h.headerLength, h.recordLength);
  // Computed in 64 bits. A header of 97 bytes and 10 records of 20 need at least 297 bytes; a
  // longer file is accepted.
  if (qint64(h.headerLength) + qint64(h.count) * h.recordLength > fileSize)
    damaged(path, QStringLiteral("จำนวนระเบียน %L1 เกินขนาดแฟ้ม").arg(h.count));
  for (const DbfField& f : h.fields)
    if (f.hidden && f.name.compare(QLatin1String("_nullflags"), Qt::CaseInsensitive) == 0)
      h.nullFlags = &f;
}

// A table file read whole with its header checked.
struct OpenedTable : Header {
  QByteArray bytes;
};

// Fills t in place, so nullFlags keeps pointing into t's own list.
void openTable(const QString& path, OpenedTable& t) {
  t.bytes = readWhole(path);
  readStart(path, t.bytes, t.bytes.size(), t);
  readRest(path, t.bytes, t.bytes.size(), t);
}

} // namespace

struct Scanner::State {
  explicit State(const QString& p) : path(p) {}

  QString path;
  QFile file;
  Header header;
  // Runs parallel to the names given to the constructor, so the index i of the accessors is a
  // position in that list, not in the file.
  QList<const DbfField*> chosen; // null where missing
  QStringList missing;
  QByteArray chunk;              // records chunkFirst … chunkFirst + chunkCount - 1
  qint64 chunkFirst = 0;
  qint64 chunkCount = 0;
  // Counts from zero over the whole file, deleted records included.
  qint64 current = -1;
  qint64 end = 0;                // the record after the last one read
  std::optional<Reader> reader;  // made once the header gives the version

  // Meaningful only while current lies within the chunk, which holds after next() has returned
  // true.
  [[nodiscard]] qint64 at() const { return (current - chunkFirst) * header.recordLength; }

  // The field of place i when the current record holds a value for it.
  [[nodiscard]] const DbfField* present(int i) const {
    // A missing column and a null value both give null here, so the accessors cannot tell them
    // apart; missing() can.
    const DbfField* f = chosen.at(i);
    return f && !header.isNull(chunk, *f, at()) ? f : nullptr;
  }

  [[noreturn]] void notA(const DbfField& f, const QString& kind) const {
    throw FileError(QStringLiteral("ช่อง %1 ของแฟ้ม %2 ไม่ใช่ช่อง%3").arg(f.name, shown(path), kind), path);
  }
};

namespace {

// Reaching the end of the file is no error, so the result may be shorter than size.
QByteArray readFrom(QFile& file, const QString& path, qint64 size) {
  QByteArray bytes = file.read(size);
  if (file.error() != QFileDevice::NoError)
    throw FileError(QStringLiteral("อ่านแฟ้ม %1 ไม่สำเร็จ: %2").arg(shown(path), file.errorString()), path);
  return bytes;
}

} // namespace

Scanner::Scanner(const QString& path, const QStringList& fields, qint64 first, qint64 end) {
  if (!QFileInfo::exists(path))
    throw FileError(QStringLiteral("ไม่พบแฟ้ม %1").arg(shown(path)), path);
  d = std::make_unique<State>(path);
  QFile& file = d->file;
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly))
    throw FileError(QStringLiteral("เปิดแฟ้ม %1 ไม่ได้: %2").arg(shown(path), file.errorString()), path);
  Header& header = d->header;
  const QByteArray start = readFrom(file, path, HeaderSize);
  readStart(path, start, file.size(), header);
  // Joined to the first 32 bytes so that positions in the header count from the file's start, as
  // readFields expects.
  readRest(path, start + readFrom(file, path, header.headerLength - HeaderSize), file.size(), header);
  // Bound to the still empty chunk. State sits on the heap and is not moved, so the reference
  // stays good.
  d->reader.emplace(path, d->chunk, header.version);
  for (const QString& name : fields) {
    const DbfField* f = header.field(name);
    if (!f)
      d->missing << name;
    d->chosen << f;
  }
  // A negative end, or one past the last record, means up to the last record.
  d->end = end < 0 || end > qint64(header.count) ? qint64(header.count) : end;
  // Stands one before the first record because next() steps forward first: first 10 gives 9. A
  // first beyond the end gives end - 1, and next() returns false at once.
  d->current = qBound<qint64>(0, first, d->end) - 1;
  d->chunkFirst = d->current + 1;
  // The only seek: next() relies on reading on from here without gaps.
  if (!file.seek(header.headerLength + d->chunkFirst * header.recordLength))
    throw FileError(QStringLiteral("อ่านแฟ้ม %1 ไม่สำเร็จ: %2").arg(shown(path), file.errorString()), path);
}

// Defined here because destroying the unique_ptr needs State to be a complete type.
Scanner::~Scanner() = default;

const QStringList& Scanner::missing() const { return d->missing; }

// The header's count for the whole table, deleted records included, whatever range is scanned.
qint64 Scanner::declared() const { return d->header.count; }

qint64 Scanner::position() const { return d->current; }

bool Scanner::next() {
  // Records are read a megabyte at a time.
  const qint64 length = d->header.recordLength;
  while (++d->current < d->end) {
    // chunkCount starts at 0, so the first call always fills the chunk.
    if (d->current >= d->chunkFirst + d->chunkCount) {
      d->chunkFirst = d->current;
      // Records of 100 bytes come 10,485 at a time; 25,000 of them take chunks of 10,485, 10,485
      // and 4,030.
      d->chunkCount = qMin<qint64>(d->end - d->current, qMax<qint64>(1, (1 << 20) / length));
      d->chunk.resize(d->chunkCount * length);
      const qint64 got = d->file.read(d->chunk.data(), d->chunk.size());
      if (d->file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("อ่านแฟ้ม %1 ไม่สำเร็จ: %2").arg(shown(d->path), d->file.errorString()), d->path);
      // The size was checked on opening; this catches a file that has become shorter since.
      if (got < d->chunk.size())
        damaged(d->path, QStringLiteral("จำนวนระเบียน %L1 เกินขนาดแฟ้ม").arg(d->header.count));
    }
    // Deleted records are passed over here without a choice, whereas read() can keep them.
    if (d->chunk[d->at()] != '*')
      return true;
  }
  return false;
}

QVariant Scanner::value(int i) const {
  const DbfField* f = d->present(i);
  return f ? d->reader->value(*f, d->at(), d->current) : QVariant();
}

// C fields are trimmed straight from the bytes; other types take the longer way through a
// QVariant, and a logical comes out as "true" or "false".
QString Scanner::text(int i) const {
  const DbfField* f = d->present(i);
  if (!f)
    return {};
  if (f->type == 'C')
    return d->reader->trimmedText(*f, d->at(), d->current);
  return cellText(d->reader->value(*f, d->at(), d->current));
}

// Missing, null and empty all give zero. A field of another type throws, but only when the record
// holds a value that is not null.
Decimal Scanner::decimal(int i) const {
  const DbfField* f = d->present(i);
  if (!f)
    return {};
  switch (f->type) {
  case 'N':
  case 'F':
    return d->reader->number(*f, d->at(), d->current);
  case 'I':
    return Decimal(d->reader->value(*f, d->at(), d->current).toLongLong());
  case 'Y':
  case 'B':
    return d->reader->value(*f, d->at(), d->current).value<Decimal>();
  default:
    d->notA(*f, QStringLiteral("ตัวเลข"));
  }
}

QDate Scanner::date(int i) const {
  const DbfField* f = d->present(i);
  if (!f)
    return {};
  if (f->type == 'D')
    return d->reader->date(*f, d->at(), d->current);
  // The time is rounded before the date is taken, so 86,399,999 ms falls on the next day.
  if (f->type == 'T')
    return d->reader->value(*f, d->at(), d->current).toDateTime().date();
  d->notA(*f, QStringLiteral("วันที่"));
}

Contents read(const QString& path, Deleted deleted) {
  OpenedTable t;
  openTable(path, t);
  const QByteArray& bytes = t.bytes;
  const auto recordAt = [&t](qint64 r) { return t.headerLength + r * t.recordLength; };
  const auto skipped = [&](qint64 r) { return bytes[recordAt(r)] == '*' && deleted == Deleted::Skip; };
  Reader reader(path, bytes, t.version);

  auto schema = std::make_shared<data::TableSchema>();
  schema->name = tableNameOf(path);
  QList<const DbfField*> columns;
  for (const DbfField& f : t.fields) {
    if (f.hidden)
      continue;
    data::Field field = schemaField(f);
    // A B field's decimals come from its values.
    if (f.type == 'B') {
      int whole = 1;
      // An extra pass over the records, needed because the schema must be complete before the
      // first Record is built from it.
      for (qint64 r = 0; r < t.count; ++r) {
        if (skipped(r) || t.isNull(bytes, f, recordAt(r)))
          continue;
        const Decimal d = reader.value(f, recordAt(r), r).value<Decimal>().normalized();
        field.decimals = qMax(field.decimals, d.scale());
        whole = qMax(whole, wholeDigits(d));
      }
      field.decimals = qMin(field.decimals, Decimal::MaxScale);
      // Whole digits and decimals may come from different values: 15 of the one and 10 of the
      // other widen the column from 20 to 25.
      field.width = qMax(field.width, whole + field.decimals);
    }
    // Schema fields and columns grow together, so index i means the same column in both although
    // hidden fields are left out.
    schema->fields << field;
    columns << &f;
  }

  Contents contents;
  // The count was checked against the file size, so a damaged header cannot ask for more records
  // than the file has room for.
  contents.records.reserve(t.count);
  for (qint64 r = 0; r < t.count; ++r) {
    if (skipped(r))
      continue;
    const qint64 at = recordAt(r);
    data::Record record(*schema);
    for (int i = 0; i < columns.size(); ++i) {
      // The field keeps whatever value the new Record started with.
      if (t.isNull(bytes, *columns[i], at))
        continue;
      try {
        // A value that setValue rejects with DataError is reported as damage to the file, with the
        // field and the record counted from one.
        record.setValue(i, reader.value(*columns[i], at, r));
      } catch (const data::DataError&) {
        damaged(path, QStringLiteral("ค่าในช่อง %1 ระเบียนที่ %2 เกินขนาดของช่อง").arg(schema->fields[i].name).arg(r + 1));
      }
    }
    // Can be true only when the caller did not ask to skip deleted records.
    record.setMarked(bytes[at] == '*');
    contents.records << std::move(record);
  }
  contents.schema = std::move(schema);
  return contents;
}

} // namespace platform::tablefile
