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

QString dateTimeText(const QDateTime& t) {
  return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// The bytes of one value in its field's column, before padding.
QByteArray encoded(const QString& path, const data::Field& field, const QVariant& value, qsizetype recordNo) {
  const auto text = [&](const QString& t) {
    try {
      return toCp874(t);
    } catch (const FileError& e) {
      refuse(path, QStringLiteral("ช่อง %1 ระเบียนที่ %2: %3").arg(field.name).arg(recordNo + 1).arg(e.message()));
    }
  };
  switch (field.type) {
  case data::FieldType::Text:
    return text(value.toString());
  case data::FieldType::Memo: {
    const QByteArray bytes = text(value.toString());
    if (bytes.contains(FileEnd))
      refuse(path, QStringLiteral("บันทึกช่วยจำในช่อง %1 ระเบียนที่ %2 มีอักขระรหัส 0x1A ซึ่งเก็บในแฟ้ม dBase ไม่ได้")
                       .arg(field.name)
                       .arg(recordNo + 1));
    return bytes;
  }
  case data::FieldType::Decimal:
    return value.value<Decimal>().toString().toLatin1();
  case data::FieldType::Integer:
    return QByteArray::number(value.toLongLong());
  case data::FieldType::Logical:
    return value.toBool() ? QByteArrayLiteral("T") : QByteArrayLiteral("F");
  case data::FieldType::Date: {
    const QDate d = value.toDate();
    if (!d.isValid())
      return {};
    if (d.year() < 1 || d.year() > 9999)
      refuse(path, QStringLiteral("วันที่ในช่อง %1 ระเบียนที่ %2 อยู่นอกช่วงปี 1–9999").arg(field.name).arg(recordNo + 1));
    return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
  }
  case data::FieldType::DateTime:
    return dateTimeText(value.toDateTime()).toLatin1();
  }
  return {};
}

class Writer {
public:
  Writer(const QString& path, const data::TableSchema& schema) : m_path(path), m_schema(schema) {
    if (schema.fields.size() > 255)
      refuse(path, QStringLiteral("มี %1 ช่อง (ไม่เกิน 255 ช่อง)").arg(schema.fields.size()));
    for (const data::Field& f : schema.fields) {
      if (!isFieldName(f.name) || f.name.size() > NameBytes - 1)
        refuse(path, QStringLiteral("ชื่อช่อง \"%1\" ใช้ในแฟ้ม dBase ไม่ได้ (ไม่เกิน 10 ตัวอักษรภาษาอังกฤษ ตัวเลข หรือ _)").arg(f.name));
      OutField out;
      out.name = f.name.toUpper().toLatin1();
      switch (f.type) {
      case data::FieldType::Text:
        out.type = 'C';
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
        out.length = qMax(f.width, f.decimals > 0 ? f.decimals + 2 : 1);
        break;
      case data::FieldType::Integer:
        out.type = 'N';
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

  // Takes one row of values in the schema's field order, normalized.
  void add(const QVariantList& values, bool marked) {
    const qsizetype recordNo = m_rows.size();
    QList<QByteArray> row;
    for (int i = 0; i < m_schema.fields.size(); ++i) {
      const data::Field& field = m_schema.fields[i];
      QByteArray bytes = encoded(m_path, field, values[i], recordNo);
      OutField& out = m_fields[i];
      if (out.type == 'C' || out.type == 'N') {
        const int limit = out.type == 'C' ? MaxTextWidth : MaxNumberWidth;
        if (bytes.size() > limit)
          refuse(m_path, QStringLiteral("ค่าในช่อง %1 ระเบียนที่ %2 ยาว %3 ไบต์ (ไม่เกิน %4 ไบต์)")
                             .arg(field.name)
                             .arg(recordNo + 1)
                             .arg(bytes.size())
                             .arg(limit));
        out.length = qMax(out.length, int(bytes.size()));
      }
      row << bytes;
    }
    m_rows << row;
    m_marks << marked;
  }

  void save() {
    QByteArray memo;
    if (m_hasMemo)
      memo = QByteArray(MemoHeader, '\0');
    QByteArray records;
    int recordLength = 1;
    for (const OutField& f : m_fields)
      recordLength += f.length;
    if (recordLength > 0xFFFF)
      refuse(m_path, QStringLiteral("ระเบียนยาว %1 ไบต์ (ไม่เกิน 65,535 ไบต์)").arg(recordLength));
    records.reserve(recordLength * m_rows.size() + 1);
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
      records.append(m_marks[r] ? '*' : ' ');
      for (int i = 0; i < m_fields.size(); ++i) {
        const OutField& f = m_fields[i];
        QByteArray bytes = m_rows[r][i];
        if (f.type == 'M') {
          if (bytes.isEmpty()) {
            bytes = QByteArray(10, ' ');
          } else {
            const qsizetype block = memo.size() / MemoBlock;
            memo += bytes;
            memo += QByteArrayLiteral("\x1A\x1A");
            memo += QByteArray((MemoBlock - memo.size() % MemoBlock) % MemoBlock, '\0');
            bytes = QByteArray::number(block).rightJustified(10, ' ');
          }
        } else if (f.type == 'N') {
          bytes = bytes.rightJustified(f.length, ' ');
        } else {
          bytes = bytes.leftJustified(f.length, ' ');
        }
        records += bytes;
      }
    }
    records.append(FileEnd);

    const int headerLength = HeaderSize + DescriptorSize * int(m_fields.size()) + 1;
    QByteArray header(HeaderSize, '\0');
    const QDate today = QDate::currentDate();
    header[0] = char(m_hasMemo ? 0x83 : 0x03);
    header[1] = char(today.year() - 1900);
    header[2] = char(today.month());
    header[3] = char(today.day());
    qToLittleEndian<quint32>(quint32(m_rows.size()), header.data() + 4);
    qToLittleEndian<quint16>(quint16(headerLength), header.data() + 8);
    qToLittleEndian<quint16>(quint16(recordLength), header.data() + 10);
    header[29] = char(Cp874Driver);
    int offset = 1;
    for (const OutField& f : m_fields) {
      QByteArray d(DescriptorSize, '\0');
      std::copy(f.name.begin(), f.name.end(), d.begin());
      d[11] = f.type;
      qToLittleEndian<quint32>(quint32(offset), d.data() + 12);
      d[16] = char(f.length);
      d[17] = char(f.decimals);
      header += d;
      offset += f.length;
    }
    header.append(HeaderEnd);

    if (m_hasMemo) {
      qToLittleEndian<quint32>(quint32(memo.size() / MemoBlock), memo.data());
      memo[16] = 0x03; // dBase III memo file
    }

    QSaveFile table(m_path);
    QSaveFile memoFile(memoPath());
    open(table);
    if (m_hasMemo)
      open(memoFile);
    put(table, header + records);
    if (m_hasMemo) {
      put(memoFile, memo);
      commit(memoFile);
    }
    commit(table);
  }

private:
  QString memoPath() const {
    const QFileInfo info(m_path);
    const bool upper = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    return info.dir().filePath(info.completeBaseName() + (upper ? QStringLiteral(".DBT") : QStringLiteral(".dbt")));
  }

  static void open(QSaveFile& file) {
    if (!file.open(QIODevice::WriteOnly))
      throw FileError(QStringLiteral("เขียนแฟ้ม %1 ไม่ได้: %2").arg(shown(file.fileName()), file.errorString()), file.fileName());
  }

  static void put(QSaveFile& file, const QByteArray& bytes) {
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
  QList<QList<QByteArray>> m_rows;
  QList<bool> m_marks;
  bool m_hasMemo = false;
};

QVariant normalizedFor(const QString& path, const data::Field& field, const QVariant& value, qsizetype recordNo) {
  try {
    return data::normalize(uncut(field), value);
  } catch (const data::DataError&) {
    refuse(path, QStringLiteral("ค่า \"%1\" ในช่อง %2 ระเบียนที่ %3 ไม่ตรงกับชนิดของช่อง")
                     .arg(value.toString(), field.name)
                     .arg(recordNo + 1));
  }
}

} // namespace

void write(const QString& path, const data::TableSchema& schema, const QList<data::Record>& records) {
  Writer writer(path, schema);
  for (qsizetype r = 0; r < records.size(); ++r) {
    const data::Record& record = records[r];
    QVariantList values;
    for (const data::Field& f : schema.fields) {
      const int from = record.schema().indexOf(f.name);
      values << (from < 0 ? data::emptyValue(f) : normalizedFor(path, f, record.value(from), r));
    }
    writer.add(values, record.isMarked());
  }
  writer.save();
}

void write(const QString& path, const data::TableSchema& schema, const data::ResultTable& rows) {
  Writer writer(path, schema);
  QList<int> columns;
  for (const data::Field& f : schema.fields)
    columns << rows.column(f.name);
  for (qsizetype r = 0; r < rows.rows.size(); ++r) {
    QVariantList values;
    for (int i = 0; i < schema.fields.size(); ++i) {
      const data::Field& f = schema.fields[i];
      const int c = columns[i];
      values << (c < 0 || c >= rows.rows[r].size() ? data::emptyValue(f) : normalizedFor(path, f, rows.rows[r][c], r));
    }
    writer.add(values, false);
  }
  writer.save();
}

} // namespace platform::tablefile
