/*
 * Turns records or query rows into a dBase III table on disk, with a memo file beside it when a
 * field is a memo. Both write() overloads build a Writer, hand it one row at a time through a
 * callback and call save() last. Values are encoded into one shared byte buffer as they arrive,
 * because the header comes first in the file and needs column widths that are settled only after
 * the last row. Values are refused while rows are gathered, before save() opens a file.
 */
#include "platform/tablefile/table_file.h"

#include "common/decimal.h"
#include "data/database.h"
#include "platform/codepage.h"
#include "platform/tablefile/dbf_format.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <string>

namespace platform::tablefile {

namespace {

using common::Decimal;
using namespace dbf;

constexpr int MaxTextWidth = 254;
constexpr int MaxNumberWidth = 255;

struct OutField {
  QByteArray name; // upper case
  char type = 'C';
  int length = 0;
  int decimals = 0;
};

// Builds the exception for content that cannot be written. Being noreturn, it lets callers go
// straight on with the valid case.
[[noreturn]] void refuse(const QString& path, const QString& what) {
  throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(shown(path), what), path);
}

// The field as a value is normalized for writing: text is never cut here.
data::Field uncut(const data::Field& field) {
  data::Field f = field;
  if (f.type == data::FieldType::Text)
    f.width = 0;
  return f;
}

// An invalid time gives an empty string, which leaves its column blank.
QString dateTimeText(const QDateTime& t) {
  return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Appends the bytes of one value in its field's column, before padding.
void append(std::string& out, const QString& path, const data::Field& field, const QVariant& value, qsizetype recordNo) {
  // Encodes into code page 874. An encoding failure is thrown again with the field name and the
  // record number, which is counted from 1 in messages and from 0 in the code.
  const auto text = [&](QStringView t) {
    try {
      const QByteArray bytes = toCp874(t);
      out.append(bytes.constData(), bytes.size());
    } catch (const FileError& e) {
      refuse(path, QStringLiteral("ช่อง %1 ระเบียนที่ %2: %3").arg(field.name).arg(recordNo + 1).arg(e.message()));
    }
  };
  switch (field.type) {
  case data::FieldType::Text:
  case data::FieldType::Memo: {
    // The buffer already holds earlier values, so the search for the end byte has to begin where
    // this one starts.
    const qsizetype start = out.size();
    // Read in place: most values are text already.
    if (value.typeId() == QMetaType::QString)
      text(*static_cast<const QString*>(value.constData()));
    else
      text(value.toString());
    // A memo's text is closed by this same byte in the memo file, so one inside the text would end
    // it early.
    if (field.type == data::FieldType::Memo && out.find(FileEnd, start) != std::string::npos)
      refuse(path, QStringLiteral("บันทึกช่วยจำในช่อง %1 ระเบียนที่ %2 มีอักขระรหัส 0x1A ซึ่งเก็บในแฟ้ม dBase ไม่ได้")
                       .arg(field.name)
                       .arg(recordNo + 1));
    return;
  }
  case data::FieldType::Decimal: {
    char digits[Decimal::TextCapacity];
    // A value that already holds a Decimal is formatted in place; others are converted first.
    const qsizetype size = value.metaType() == QMetaType::fromType<Decimal>()
                               ? static_cast<const Decimal*>(value.constData())->toChars(digits)
                               : value.value<Decimal>().toChars(digits);
    out.append(digits, size);
    return;
  }
  case data::FieldType::Integer:
    out += std::to_string(value.toLongLong());
    return;
  case data::FieldType::Logical:
    out += value.toBool() ? 'T' : 'F';
    return;
  case data::FieldType::Date: {
    const QDate d = value.toDate();
    // A null date appends nothing, and save() leaves its eight columns blank.
    if (!d.isValid())
      return;
    if (d.year() < 1 || d.year() > 9999)
      refuse(path, QStringLiteral("วันที่ในช่อง %1 ระเบียนที่ %2 อยู่นอกช่วงปี 1–9999").arg(field.name).arg(recordNo + 1));
    const int y = d.year(), m = d.month(), day = d.day();
    // Digits are picked by division, without a format string: 2024-03-07 gives 2024/1000 = 2,
    // 2024/100%10 = 0, 2024/10%10 = 2, 2024%10 = 4, then 03 and 07, so "20240307".
    const char digits[8] = {char('0' + y / 1000),     char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                            char('0' + y % 10),       char('0' + m / 10),       char('0' + m % 10),
                            char('0' + day / 10),     char('0' + day % 10)};
    out.append(digits, 8);
    return;
  }
  case data::FieldType::DateTime:
    out += dateTimeText(value.toDateTime()).toStdString();
    return;
  }
}

// Gathers encoded rows, then writes them out. The order is constructor, add() for each row,
// save(). After an exception from add() the buffer may hold part of a row, so the object must not
// be used further.
class Writer {
public:
  // Checks the schema and sets the starting column widths, which add() can only widen. The schema
  // is kept by reference and must outlive the writer.
  Writer(const QString& path, const data::TableSchema& schema) : m_path(path), m_schema(schema) {
    if (schema.fields.size() > 255)
      refuse(path, QStringLiteral("มี %1 ช่อง (ไม่เกิน 255 ช่อง)").arg(schema.fields.size()));
    const QStringList names = fileFieldNames(schema);
    for (int i = 0; i < schema.fields.size(); ++i) {
      const data::Field& f = schema.fields[i];
      if (!isFieldName(f.name))
        refuse(path, QStringLiteral("ชื่อช่อง \"%1\" ใช้ในแฟ้ม dBase ไม่ได้ (ตัวอักษรภาษาอังกฤษ ตัวเลข หรือ _ เท่านั้น)").arg(f.name));
      OutField out;
      // The checked name is the schema's own; the stored one is its shortened form from
      // fileFieldNames().
      out.name = names[i].toUpper().toLatin1();
      switch (f.type) {
      case data::FieldType::Text:
        out.type = 'C';
        // Width 0 starts at 1 and width 300 at 254, so the column has at least one byte and stays
        // within the text limit.
        out.length = qBound(1, f.width, MaxTextWidth);
        break;
      case data::FieldType::Memo:
        out.type = 'M';
        out.length = 10;
        m_hasMemo = true;
        break;
      case data::FieldType::Decimal:
        out.type = 'N';
        out.decimals = f.decimals;
        // Leaves room for a leading digit and the point: width 0 with 2 decimals gives 4, enough
        // for "0.00".
        out.length = qMax(f.width, f.decimals > 0 ? f.decimals + 2 : 1);
        break;
      case data::FieldType::Integer:
        out.type = 'N';
        // The longest 64-bit value, -9223372036854775808, takes 20 characters with its sign.
        out.length = 20;
        break;
      case data::FieldType::Logical:
        out.type = 'L';
        out.length = 1;
        break;
      case data::FieldType::Date:
        out.type = 'D';
        out.length = 8;
        break;
      case data::FieldType::DateTime:
        out.type = 'C';
        out.length = 19;
        break;
      }
      m_fields << out;
    }
  }

  // Takes one row: valueAt(i) gives the value of the schema's field i,
  // normalized, as a const QVariant&.
  template <typename ValueAt>
  void add(const ValueAt& valueAt, bool marked) {
    // The mark is appended last, so the count of marks is the current row's index from 0.
    const qsizetype recordNo = m_marks.size();
    for (int i = 0; i < m_schema.fields.size(); ++i) {
      const data::Field& field = m_schema.fields[i];
      const qsizetype begin = m_cells.size();
      append(m_cells, m_path, field, valueAt(i), recordNo);
      const qsizetype size = m_cells.size() - begin;
      OutField& out = m_fields[i];
      if (out.type == 'C' || out.type == 'N') {
        // Limits count encoded bytes, not characters of the source string.
        const int limit = out.type == 'C' ? MaxTextWidth : MaxNumberWidth;
        if (size > limit)
          refuse(m_path, QStringLiteral("ค่าในช่อง %1 ระเบียนที่ %2 ยาว %3 ไบต์ (ไม่เกิน %4 ไบต์)")
                             .arg(field.name)
                             .arg(recordNo + 1)
                             .arg(size)
                             .arg(limit));
        // One long value widens the column for the whole table: a 25-byte text in a field of width
        // 20 makes it 25 in each record.
        out.length = qMax(out.length, int(size));
      }
      // One end per value, empty ones included, in row and then field order; save() walks the list
      // with a single running index.
      m_ends << m_cells.size();
    }
    m_marks << marked;
  }

  void save() {
    QByteArray memo;
    if (m_hasMemo)
      memo = QByteArray(MemoHeader, '\0');
    // Starts at 1 for the deletion mark that precedes the fields in each record.
    int recordLength = 1;
    for (const OutField& f : m_fields)
      recordLength += f.length;
    if (recordLength > 0xFFFF)
      refuse(m_path, QStringLiteral("ระเบียนยาว %1 ไบต์ (ไม่เกิน 65,535 ไบต์)").arg(recordLength));

    // The extra byte is the HeaderEnd mark after the last descriptor.
    const int headerLength = HeaderSize + DescriptorSize * int(m_fields.size()) + 1;
    QByteArray header(HeaderSize, '\0');
    const QDate today = QDate::currentDate();
    header[0] = char(m_hasMemo ? 0x83 : 0x03);
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    // The count includes records marked deleted, since they are stored too.
    qToLittleEndian<quint32>(quint32(m_marks.size()), header.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), header.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), header.data() + 10);
    header[29] = char(Cp874Driver);
    // Field offsets count from the start of the record, so the first field lies at 1, after the
    // deletion mark.
    int offset = 1;
    for (const OutField& f : m_fields) {
      QByteArray d(DescriptorSize, '\0');
      // The descriptor is zero-filled and names have at most 10 characters, so a zero byte follows
      // the name before the type at byte 11.
      std::copy(f.name.begin(), f.name.end(), d.begin());
      d[11] = f.type;
      qToLittleEndian<quint32>(quint32(offset), d.data() + 12);
      d[16] = char(f.length);
      d[17] = char(f.decimals);
      header += d;
      offset += f.length;
    }
    header.append(HeaderEnd);

    QSaveFile table(m_path);
    QSaveFile memoFile(memoPath());
    open(table);
    if (m_hasMemo)
      open(memoFile);
    put(table, header);
    // The records go out a megabyte at a time, each value copied into its
    // column of blanks: numbers to the right, everything else to the left.
    const qsizetype perChunk = qMax<qsizetype>(1, (1 << 20) / recordLength);
    QByteArray chunk;
    qsizetype cell = 0;
    // With records of 100 bytes a chunk takes 1048576 / 100 = 10485 rows. An empty table skips the
    // loop and gets just the header and the end byte.
    for (qsizetype first = 0; first < m_marks.size(); first += perChunk) {
      const qsizetype rows = qMin(perChunk, m_marks.size() - first);
      chunk.fill(' ', rows * recordLength);
      char* out = chunk.data();
      for (qsizetype r = first; r < first + rows; ++r, out += recordLength) {
        out[0] = m_marks[r] ? '*' : ' ';
        int at = 1;
        for (int i = 0; i < m_fields.size(); ++i, ++cell) {
          const OutField& f = m_fields[i];
          // A value begins where the one before it ended, across row boundaries too; the very
          // first begins at 0.
          const qsizetype begin = cell == 0 ? 0 : m_ends[cell - 1];
          QByteArrayView bytes(m_cells.data() + begin, m_ends[cell] - begin);
          // Declared outside the branch because bytes may come to view it and is read after the
          // branch ends.
          QByteArray pointer;
          // An empty memo takes no block and keeps a blank pointer.
          if (f.type == 'M' && !bytes.isEmpty()) {
            const qsizetype block = memo.size() / MemoBlock;
            memo += bytes;
            memo += QByteArrayLiteral("\x1A\x1A");
            // Pads to a whole block so that the next memo starts on a boundary. With 512-byte
            // blocks, 5 bytes of text and 2 end marks get 505 zeros; the outer remainder adds
            // nothing when the size is already a multiple.
            memo += QByteArray((MemoBlock - memo.size() % MemoBlock) % MemoBlock, '\0');
            pointer = QByteArray::number(block);
            bytes = pointer;
          }
          const bool right = f.type == 'N' || f.type == 'M';
          // A 4-byte number in a 10-byte column starts 6 bytes in. The subtraction cannot go
          // negative for C and N, because add() widened the column to its longest value.
          std::copy(bytes.begin(), bytes.end(), out + at + (right ? f.length - bytes.size() : 0));
          at += f.length;
        }
      }
      put(table, chunk);
    }
    put(table, QByteArray(1, FileEnd));
    if (m_hasMemo) {
      // The memo header starts with the number of the next free block, known only once all memos
      // are appended.
      qToLittleEndian<quint32>(quint32(memo.size() / MemoBlock), memo.data());
      memo[16] = 0x03; // dBase III memo file
      put(memoFile, memo);
      // If this commit fails, the exception leaves before the table is replaced, so no new table
      // points into a memo file that was not stored.
      commit(memoFile);
    }
    commit(table);
  }

private:
  QString memoPath() const {
    const QFileInfo info(m_path);
    // STOCK.DBF gets STOCK.DBT, while stock.dbf, stock.Dbf or a name without an extension gets
    // .dbt.
    const bool upper = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    return info.dir().filePath(info.completeBaseName() + (upper ? QStringLiteral(".DBT") : QStringLiteral(".dbt")));
  }

  static void open(QSaveFile& file) {
    if (!file.open(QIODevice::WriteOnly))
      throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(shown(file.fileName()), file.errorString()), file.fileName());
  }

  static void put(QSaveFile& file, const QByteArray& bytes) {
    // A short write counts as a failure. The QSaveFile is then destroyed without a commit, which
    // discards its temporary file.
    if (file.write(bytes) != bytes.size())
      throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่สำเร็จ: %2").arg(shown(file.fileName()), file.errorString()), file.fileName());
  }

  static void commit(QSaveFile& file) {
    if (!file.commit())
      throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่สำเร็จ: %2").arg(shown(file.fileName()), file.errorString()), file.fileName());
  }

  QString m_path;
  const data::TableSchema& m_schema;
  QList<OutField> m_fields;
  std::string m_cells;     // every value's bytes, row after row
  QList<qsizetype> m_ends; // where each value's bytes end in m_cells
  QList<bool> m_marks;
  bool m_hasMemo = false;
};

QVariant normalizedFor(const QString& path, const data::Field& field, const QVariant& value, qsizetype recordNo) {
  // Turns a DataError into a FileError that names the field and record, so callers of write() see
  // one kind of error for a bad value.
  try {
    return data::normalize(uncut(field), value);
  } catch (const data::DataError&) {
    refuse(path, QStringLiteral("ค่า \"%1\" ในช่อง %2 ระเบียนที่ %3 ไม่ตรงกับชนิดของช่อง")
                     .arg(value.toString(), field.name)
                     .arg(recordNo + 1));
  }
}

// Whether a record's values of field `from`, normalized to it, need no
// normalizing again for the file's field `to`: text is never cut in a file,
// and a number of the same decimals and no wider fits.
bool fitsAlready(const data::Field& from, const data::Field& to) {
  if (from.type != to.type)
    return false;
  if (to.type != data::FieldType::Decimal)
    return true;
  // Width 0 means no limit. Values of (8, 2) fit (10, 2), but those of (10, 2), or of no set
  // width, must be normalized again for (8, 2).
  return from.decimals == to.decimals && (to.width == 0 || (from.width > 0 && from.width <= to.width));
}

} // namespace

void write(const QString& path, const data::TableSchema& schema, const QList<data::Record>& records) {
  Writer writer(path, schema);
  QVariantList empty;
  for (const data::Field& f : schema.fields)
    empty << data::emptyValue(f);
  // Where each field comes from in the records' declaration, and whether
  // its values already fit the field; found again only when it changes.
  const data::TableSchema* from = nullptr;
  QList<int> at;
  QList<bool> fits;
  QVariant normalized;
  for (qsizetype r = 0; r < records.size(); ++r) {
    const data::Record& record = records[r];
    // Compares addresses, not contents: records sharing one schema object reuse the mapping, and
    // the first record always builds it because from starts as null.
    if (&record.schema() != from) {
      from = &record.schema();
      at.clear();
      fits.clear();
      for (const data::Field& f : schema.fields) {
        at << from->indexOf(f.name);
        fits << (at.last() >= 0 && fitsAlready(from->fields[at.last()], f));
      }
    }
    writer.add(
        [&](int i) -> const QVariant& {
          if (at[i] < 0)
            return empty[i];
          if (fits[i])
            return record.value(at[i]);
          // The result lives outside the lambda so the returned reference stays valid; the next
          // such value overwrites it, which is fine because add() encodes each value before asking
          // for another.
          normalized = normalizedFor(path, schema.fields[i], record.value(at[i]), r);
          return normalized;
        },
        record.isMarked());
  }
  writer.save();
}

void write(const QString& path, const data::TableSchema& schema, const data::ResultTable& rows) {
  Writer writer(path, schema);
  QList<int> columns;
  for (const data::Field& f : schema.fields)
    columns << rows.column(f.name);
  QVariant normalized;
  for (qsizetype r = 0; r < rows.rows.size(); ++r) {
    writer.add(
        [&](int i) -> const QVariant& {
          const data::Field& f = schema.fields[i];
          const int c = columns[i];
          // A column the query lacks, or a row too short to reach it, gives the field's empty
          // value.
          normalized = c < 0 || c >= rows.rows[r].size() ? data::emptyValue(f) : normalizedFor(path, f, rows.rows[r][c], r);
          return normalized;
        },
        false);
  }
  writer.save();
}

} // namespace platform::tablefile
