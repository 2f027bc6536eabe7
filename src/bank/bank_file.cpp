/*
 * Reads the bank's payment file, turns its records into payments and carries them into work tables
 * and the database. readBankFile() keeps raw bytes, since positions are counted in bytes;
 * parsePayments() cuts and decodes them and rebuilds the invoice keys. sumByKey() merges payments
 * of one key, and postPayments() finds the invoice line for each key. The last functions read a
 * converted payment table and stamp receipt dates on invoice lines. The functions share no state:
 * files, lists and the database come in as arguments, and each database write runs in its own
 * transaction.
 */
#include "bank/bank_file.h"

#include "data/record.h"
#include "data/schema.h"
#include "data/schema/tables.h"
#include "data/transaction.h"
#include "exchange/table_rows.h"
#include "platform/codepage.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace bank {

namespace {

// Bytes `from`..`to` (1-based, inclusive) of a record as text; short
// records give what they have.
QString bytes(const QByteArray& record, int from, int to = -1) {
  // From 105 to 124 gives start 104 and length 20; a record of 110 bytes gives its last 6, and one
  // of 104 or fewer gives an empty text. The cut comes before decoding, which fits code page 874
  // with its one byte per character.
  const qsizetype start = from - 1;
  if (start >= record.size())
    return {};
  const qsizetype length = to < 0 ? record.size() - start : std::min<qsizetype>(to - start, record.size() - start);
  return platform::fromCp874(QByteArrayView(record).sliced(start, length));
}

// Day, month, year without separators: "05032024" is 5 March 2024. The loop lets just ASCII digits
// through, as isDigit() alone also accepts Thai ones. A wrong length or an impossible day such as
// "31022024" gives an invalid date, which the caller tests.
QDate paymentDate(const QString& text) {
  for (const QChar c : text)
    if (!c.isDigit() || c.unicode() > '9')
      return {};
  if (text.size() != 8)
    return {};
  return QDate(text.mid(4, 4).toInt(), text.mid(2, 2).toInt(), text.left(2).toInt());
}

// The 20 characters of satang as baht; nullopt unless they are digits
// (blanks around them allowed).
std::optional<common::Decimal> satang(const QString& text) {
  // A sign, a point or a blank between digits refuses the text, because just the outer blanks are
  // trimmed.
  QString digits = text.trimmed();
  if (digits.isEmpty())
    return std::nullopt;
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return std::nullopt;
  while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
    digits.remove(0, 1);
  // At least three digits are needed to have one before the point: "5" becomes "005" and then
  // "0.05", while "12345" becomes "123.45". Working on text keeps the amount exact, with no
  // floating-point step.
  digits = digits.rightJustified(3, QLatin1Char('0'));
  return common::Decimal::fromString(digits.left(digits.size() - 2) + QLatin1Char('.') + digits.right(2));
}

// Leading blanks stay, as they are part of a key; trailing ones do not count when keys are
// compared.
QString rtrimmed(QString text) {
  while (!text.isEmpty() && text.back().isSpace())
    text.chop(1);
  return text;
}

} // namespace

// "/in/pay01234.txt" gives "pay01234.txt". A shorter file name brings part of its folder along.
QString fileStamp(const QString& path) { return path.trimmed().right(12); }

BankFile readBankFile(const QString& path) {
  const QString name = path.trimmed();
  if (name.isEmpty())
    throw platform::FileError(QStringLiteral("กรุณาระบุชื่อ file จากธนาคาร"));
  QFile file(name);
  // isFile() turns away folders and missing names before the open is tried.
  if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly))
    throw platform::FileError(QStringLiteral("อ่าน file %1 ไม่ได้").arg(name), name);
  const QByteArray content = file.readAll();
  // readAll() has no error result of its own, so a read that broke off would otherwise pass as a
  // shorter file.
  if (file.error() != QFileDevice::NoError)
    throw platform::FileError(QStringLiteral("อ่าน file %1 ไม่ได้").arg(name), name);
  BankFile result;
  // Taken over the bytes as read, before the lines are split, so even a change of line ends gives
  // another digest.
  result.digest = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
  for (QByteArray line : content.split('\n')) {
    if (line.endsWith('\r'))
      line.chop(1);
    if (!line.isEmpty())
      result.records << line;
  }
  // A last line holding nothing but the DOS end-of-file character is not a record. Empty lines are
  // already gone, so it is found even when line ends follow it.
  if (!result.records.isEmpty() && result.records.back() == QByteArray(1, '\x1a'))
    result.records.removeLast();
  return result;
}

QList<QByteArray> recordsOfType(const BankFile& file, char type) {
  QList<QByteArray> records;
  for (const QByteArray& r : file.records)
    if (r.startsWith(type))
      records << r;
  // This order is also the numbering of RefusedRecord::line, so a change here changes the
  // positions reported to the user.
  std::stable_sort(records.begin(), records.end(),
                   [](const QByteArray& a, const QByteArray& b) { return a.left(84) < b.left(84); });
  return records;
}

ParsedPayments parsePayments(const BankFile& file, const QString& gcode) {
  ParsedPayments parsed;
  const QList<QByteArray> details = recordsOfType(file, 'D');
  for (int i = 0; i < details.size(); ++i) {
    const QByteArray& record = details[i];
    const QString ref2 = bytes(record, 105, 124);
    // Just the first 19 of the 20 characters count, here and in the key below; a record with
    // something in the last one alone is passed over.
    if (ref2.left(19).trimmed().isEmpty())
      continue;
    const QString dateText = bytes(record, 21, 28);
    const QDate date = paymentDate(dateText);
    const auto amount = satang(bytes(record, 157, 176));
    const auto refuse = [&](const QString& reason) {
      // The position counts the passed-over records too: if the first detail record has a blank
      // ref2 and the second a bad date, the refusal says 2.
      parsed.refused << RefusedRecord{i + 1, bytes(record, 1, 84), reason};
    };
    if (!date.isValid()) {
      refuse(QStringLiteral("วันที่ชำระ \"%1\" ไม่ใช่วันที่").arg(dateText));
      continue;
    }
    if (!amount) {
      refuse(QStringLiteral("จำนวนเงิน \"%1\" ไม่ใช่ตัวเลข").arg(bytes(record, 157, 176).trimmed()));
      continue;
    }
    // Padding to 19 keeps the slashes in fixed places when the record is short. With office code
    // "07", ref2 "12345ABCDEFGH000001" gives "0712345/ABCDEFGH/000001".
    const QString r = ref2.leftJustified(19, QLatin1Char(' '));
    parsed.payments << Payment{date, bytes(record, 35, 84).trimmed(),
                               gcode.trimmed() + r.left(5) + QLatin1Char('/') + r.mid(5, 8) + QLatin1Char('/') +
                                   r.mid(13, 6),
                               *amount};
  }
  return parsed;
}

QList<Payment> sumByKey(const QList<Payment>& payments) {
  // Maps a key to its position in sums; positions stay good when the list grows and moves its
  // elements.
  QHash<QString, int> at;
  QList<Payment> sums;
  for (const Payment& p : payments) {
    const QString key = rtrimmed(p.key);
    const auto found = at.constFind(key);
    if (found == at.cend()) {
      at.insert(key, int(sums.size()));
      sums << Payment{p.date, p.name, key, p.amount};
    } else {
      // Payments of 100.00 on the 1st and 50.00 on the 3rd, given in that order, become 150.00
      // dated the 3rd. The date follows the order given, not the calendar, and the name stays that
      // of the first payment.
      Payment& sum = sums[*found];
      sum.amount = sum.amount + p.amount;
      sum.date = p.date;
    }
  }
  std::stable_sort(sums.begin(), sums.end(),
                   [](const Payment& a, const Payment& b) { return exchange::codePointLess(a.key, b.key); });
  return sums;
}

void writeLines(const QString& root, const BankFile& file) {
  const data::TableSchema schema = data::schema::aldat();
  QList<data::Record> rows;
  rows.reserve(file.records.size());
  // Header and other records are written too, in file order. A record of 90 bytes fills column1,
  // puts 6 bytes in column2 and leaves the rest empty.
  for (const QByteArray& record : file.records) {
    data::Record r(schema);
    r.setValue(QStringLiteral("column1"), bytes(record, 1, 84));
    r.setValue(QStringLiteral("column2"), bytes(record, 85, 104));
    r.setValue(QStringLiteral("column3"), bytes(record, 105, 124));
    r.setValue(QStringLiteral("column4"), bytes(record, 125, 144));
    r.setValue(QStringLiteral("column5"), bytes(record, 145));
    rows << r;
  }
  platform::tablefile::write(QDir(root).filePath(QStringLiteral("aldat.dbf")), schema, rows);
}

void writePayments(const QString& root, const QList<Payment>& payments) {
  const data::TableSchema schema = data::schema::pUp();
  QList<data::Record> rows;
  rows.reserve(payments.size());
  for (const Payment& p : payments) {
    data::Record r(schema);
    r.setValue(QStringLiteral("mdate"), p.date);
    r.setValue(QStringLiteral("name"), p.name);
    r.setValue(QStringLiteral("pindex"), p.key);
    r.setValue(QStringLiteral("mpay"), QVariant::fromValue(p.amount));
    rows << r;
  }
  const QDir dir(root);
  // mkpath() also succeeds when the folder is already there, so a false result means it could not
  // be made.
  if (!dir.mkpath(QStringLiteral("upload")))
    throw platform::FileError(QStringLiteral("สร้างโฟลเดอร์ upload ไม่ได้"), dir.filePath(QStringLiteral("upload")));
  platform::tablefile::write(dir.filePath(QStringLiteral("upload/p_up.dbf")), schema, rows);
}

data::ResultTable readLines(const QString& root) {
  data::ResultTable table;
  table.columns = {QStringLiteral("column1"), QStringLiteral("column2"), QStringLiteral("column3"),
                   QStringLiteral("column4"), QStringLiteral("column5")};
  const auto path = platform::tablefile::findIn(root, QStringLiteral("aldat.dbf"));
  // Without a stored table the list is empty but still has its columns, so a caller can show the
  // headings.
  if (!path)
    return table;
  for (const data::Record& r : platform::tablefile::read(*path).records) {
    QVariantList row;
    for (const QString& c : table.columns)
      row << r.text(c);
    table.rows << row;
  }
  return table;
}

bool importedBefore(data::Database& db, const QString& stamp, const QString& digest) {
  // The two checks catch different repeats: the stamp finds a file of the same name whatever it
  // holds, the digest finds the same content under another name. The digest is asked for just when
  // no receipt carries the stamp.
  QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM loan_rcp WHERE bank_file = ?"), {rtrimmed(stamp)});
  if (q.next() && q.value(0).toLongLong() > 0)
    return true;
  QSqlQuery d = db.exec(QStringLiteral("SELECT COUNT(*) FROM bank_imp WHERE digest = ?"), {digest});
  return d.next() && d.value(0).toLongLong() > 0;
}

Posting postPayments(data::Database& db, const QList<Payment>& payments, const common::Progress& progress) {
  const exchange::TableRows lines = exchange::readRows(db, QStringLiteral("loan_adv"), {QStringLiteral("pindex")});
  QHash<QString, qint64> firstLine;
  // Backwards, so that the first line of a key in stored order wins.
  for (int i = lines.size() - 1; i >= 0; --i)
    firstLine[lines.text(i, 0)] = lines.rownos[size_t(i)];
  Posting result;
  exchange::RowPatch patch(db, QStringLiteral("loan_adv"), {QStringLiteral("r_date"), QStringLiteral("r_pay")});
  for (const Payment& p : payments) {
    // The key loses its trailing blanks here because parsePayments() keeps them. A key without a
    // line is counted and passed over, and does not stop the other payments.
    const auto line = firstLine.constFind(rtrimmed(p.key));
    if (line == firstLine.cend()) {
      ++result.passedOver;
      continue;
    }
    patch.set(*line, {p.date, QVariant::fromValue(p.amount)});
    ++result.posted;
  }
  // The matching is finished before the transaction opens. An exception from apply() skips the
  // commit.
  data::Transaction transaction(db);
  (void)patch.apply(progress);
  transaction.commit();
  return result;
}

} // namespace bank

namespace bank {

QList<Payment> readConvertedPayments(const QString& path) {
  const QString name = path.trimmed();
  if (name.isEmpty())
    throw platform::FileError(QStringLiteral("กรุณาระบุชื่อ file ที่จะ upload"));
  if (!QFileInfo(name).isFile())
    throw platform::FileError(QStringLiteral("ไม่พบแฟ้ม %1").arg(name), name);
  const platform::tablefile::Contents contents = platform::tablefile::read(name);
  // The fields are checked before any row is read, so the message can name the missing one.
  for (const char* f : {"pindex", "mdate", "mpay"})
    if (contents.schema->indexOf(QLatin1String(f)) < 0)
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2").arg(name, QLatin1String(f)), name);
  QList<Payment> payments;
  for (const data::Record& r : contents.records) {
    const QVariant pay = r.value(QStringLiteral("mpay"));
    // One amount that is not held as a Decimal refuses the whole file, so a caller never gets part
    // of the payments.
    if (pay.userType() != qMetaTypeId<common::Decimal>())
      throw platform::FileError(QStringLiteral("ช่อง mpay ของแฟ้ม %1 ไม่ใช่จำนวนเงิน").arg(name), name);
    // The name stays empty: the fields required above do not include one, and postPayments() does
    // not use it.
    payments << Payment{r.date(QStringLiteral("mdate")), QString(), r.text(QStringLiteral("pindex")),
                        pay.value<common::Decimal>()};
  }
  std::stable_sort(payments.begin(), payments.end(),
                   [](const Payment& a, const Payment& b) { return exchange::codePointLess(a.key, b.key); });
  return payments;
}

data::ResultTable lastReceiptDates(data::Database& db, const QDate& date) {
  const exchange::TableRows stored =
      exchange::readRows(db, QStringLiteral("loan_rcp"), {QStringLiteral("mindex"), QStringLiteral("date")});
  QHash<QString, QDate> last;
  for (int i = 0; i < stored.size(); ++i) {
    const QDate d = stored.values[size_t(i)][1].toDate();
    // A later stored row replaces an earlier one even when its date is older: rows of 10 March and
    // then 5 March, with a limit of 31 March, give 5 March. Rows without a valid date, or dated
    // after the limit, do not take part.
    if (d.isValid() && d <= date)
      last.insert(stored.text(i, 0), d);
  }
  QStringList contracts = last.keys();
  // A hash has no fixed order, so the keys are sorted to give the same table each time.
  std::sort(contracts.begin(), contracts.end(), exchange::codePointLess);
  data::ResultTable table;
  table.columns = {QStringLiteral("mindex"), QStringLiteral("date")};
  for (const QString& c : contracts)
    table.rows << QVariantList{c, last.value(c)};
  return table;
}

int stampLastReceiptDates(data::Database& db, const data::ResultTable& dates, const QString& refId) {
  const QString typed = refId.trimmed();
  const exchange::TableRows lines = exchange::readRows(
      db, QStringLiteral("loan_adv"), {QStringLiteral("mindex"), QStringLiteral("ref_id"), QStringLiteral("ldate")});
  QHash<QString, int> firstLine;
  // Backwards, so the first matching line of a contract overwrites the later ones. An empty typed
  // text is a prefix of every ref_id and so leaves no line out.
  for (int i = lines.size() - 1; i >= 0; --i)
    if (lines.text(i, 1).startsWith(typed))
      firstLine[lines.text(i, 0)] = i;
  exchange::RowPatch patch(db, QStringLiteral("loan_adv"), {QStringLiteral("ldate")});
  for (const QVariantList& row : dates.rows) {
    // Relies on the column order of lastReceiptDates(): contract first, date second. A contract
    // with no matching line is skipped.
    const auto line = firstLine.constFind(row[0].toString());
    // firstLine holds positions instead of row numbers, because both the row number and the old
    // ldate are needed here. The old value goes along so that the patch can compare it with the
    // new one.
    if (line != firstLine.cend())
      patch.setChanged(lines.rownos[size_t(*line)], {row[1].toDate()}, {lines.values[size_t(*line)][2]});
  }
  data::Transaction transaction(db);
  const qint64 changed = patch.apply();
  transaction.commit();
  return int(changed);
}

} // namespace bank
