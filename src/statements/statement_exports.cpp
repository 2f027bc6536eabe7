/*
 * Builds export sheets from loan_stt rows and joins those rows with an office's file rows to show
 * the differences. For a comparison, both sides are cut to one year and matched on the trimmed
 * project name and contract number, and each pair becomes a map from column name to value. The
 * column lists then pick and order the map's entries, so every kind of comparison fills the same
 * map and differs in its columns, partner year, row filter and sort. Amounts travel as text once
 * they are in a cell, and an empty cell means there was nothing to compare, which is not the same
 * as zero.
 */
#include "statements/statement_exports.h"

#include "common/paths.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"

#include <QDir>
#include <QHash>

#include <algorithm>

namespace statements {

using common::Decimal;

namespace {

const QString Statements = QStringLiteral("loan_stt");

// Only a Decimal is turned into text; any other value, an empty one included, passes through
// unchanged.
QVariant exact(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<Decimal>())
    return value.value<Decimal>().toString();
  return value;
}

using Key = std::pair<QString, QString>;

// Blanks around either part do not separate two keys, but letter case does. Pairs compare by
// project name first, then by contract number.
Key keyOf(const data::Record& r) {
  return {r.text(QStringLiteral("projname")).trimmed(), r.text(QStringLiteral("rentno")).trimmed()};
}

// A prefix test, not equality: the year "256" takes the rows of 2566 and of 2567 alike.
bool ofYear(const data::Record& r, const QString& year) { return r.text(QStringLiteral("yearno")).startsWith(year); }

// The result points into `rows`, so that list must outlive it and stay unchanged meanwhile.
QList<const data::Record*> rowsOfYear(const QList<data::Record>& rows, const QString& year) {
  QList<const data::Record*> list;
  for (const data::Record& r : rows)
    if (ofYear(r, year))
      list << &r;
  // Stable, so rows of one key keep their stored order; partnerInterest relies on this for which
  // row counts as the first.
  std::stable_sort(list.begin(), list.end(), [](const data::Record* a, const data::Record* b) { return keyOf(*a) < keyOf(*b); });
  return list;
}

// pintr_01 and pintr_02 of the first row of each key in the partner year.
QHash<Key, std::pair<Decimal, Decimal>> partnerInterest(const QList<data::Record>& rows, const QString& year) {
  QHash<Key, std::pair<Decimal, Decimal>> found;
  // QHash::insert replaces an existing entry, so without the contains test the last row of a key
  // would win instead of the first.
  for (const data::Record* r : rowsOfYear(rows, year))
    if (!found.contains(keyOf(*r)))
      found.insert(keyOf(*r), {r->decimal(QStringLiteral("pintr_01")), r->decimal(QStringLiteral("pintr_02"))});
  return found;
}

using Value = std::optional<Decimal>;

// No value gives a null cell, which the sort in compareStatements tells apart from the text of a
// zero.
QVariant cell(const Value& v) { return v ? QVariant(v->toString()) : QVariant(); }

// A missing side makes the difference empty instead of counting as zero, and nested calls pass the
// emptiness on.
Value minus(const Value& a, const Value& b) {
  if (!a || !b)
    return std::nullopt;
  return *a - *b;
}

// The names must match the keys compareStatements sets, because a name without a key yields an
// empty column. yearno has to stay at index 1, where columnsOf picks it up to move it.
const QStringList AllColumns{
    "mindex",    "yearno",     "projname",  "rentno",     "opintr1",    "opintr2",     "dcapital",    "pcapital",
    "bcapital",  "dinterest",  "pintr_01",  "pintr_02",   "binterest",  "opintr11",    "opintr12",    "dcapital1",
    "pcapital1", "bcapital1",  "dinterest1", "pinterest1", "pintr_1",   "pintr_2",     "binterest1",  "opint1",
    "opint2",    "dcapital00", "bcapital00", "dinterest00", "binterest00", "npint1",    "npint2"};
// AllColumns without the eight partner-year and payment-difference columns (opintr*, opint*,
// npint*), and with binterest placed next to binterest1.
const QStringList PrincipalColumns{"mindex",    "yearno",     "projname",   "rentno",     "dcapital",   "pcapital",
                                   "bcapital",  "dinterest",  "pintr_01",   "pintr_02",   "dcapital1",  "pcapital1",
                                   "bcapital1", "dinterest1", "pinterest1", "pintr_1",    "pintr_2",    "binterest",
                                   "binterest1", "dcapital00", "bcapital00", "dinterest00", "binterest00"};

QStringList columnsOf(Comparison kind) {
  QStringList c;
  switch (kind) {
  case Comparison::ClosingPrincipal:
  case Comparison::ClosingInterest:
    c = AllColumns;
    c.removeAll(QStringLiteral("yearno"));
    return c;
  case Comparison::OpeningInterest:
    c = AllColumns;
    // Puts yearno in front of mindex.
    c.move(1, 0);
    return c;
  case Comparison::OpeningPrincipal:
  case Comparison::OpeningPrincipalFilled:
    return PrincipalColumns;
  case Comparison::PaidOffInFile:
    c = PrincipalColumns;
    c.removeAll(QStringLiteral("yearno"));
    return c;
  }
  return c;
}

// A kind without its own case sorts by dcapital00, so a new kind that needs another column must be
// added here.
QString sortColumn(Comparison kind) {
  switch (kind) {
  case Comparison::ClosingPrincipal:
    return QStringLiteral("bcapital00");
  case Comparison::OpeningInterest:
    return QStringLiteral("dinterest00");
  case Comparison::ClosingInterest:
    return QStringLiteral("binterest00");
  default:
    return QStringLiteral("dcapital00");
  }
}

} // namespace

// An invalid date leaves the bare "stt", since its text is empty.
QString exportName(const QDate& day) { return QStringLiteral("stt") + day.toString(QStringLiteral("yyyyMMdd")); }

// Values are taken by position, so the records must have their fields in the order of the loan_stt
// schema; otherwise amounts land under the wrong headings.
data::ResultTable statementSheet(const QList<data::Record>& rows) {
  data::ResultTable t;
  t.columns = data::tableSchema(Statements).fieldNames();
  for (const data::Record& r : rows) {
    QVariantList values;
    for (int i = 0; i < t.columns.size(); ++i)
      values << exact(r.value(i));
    t.rows << values;
  }
  return t;
}

// The year is bound twice, once for its length and once as the prefix: "2567" compares the first
// four characters of yearno. Unlike LIKE, this gives % and _ no special meaning.
QList<data::Record> storedStatements(data::Database& db, const QString& yearText, const QString& order) {
  const QString year = yearText.trimmed();
  return data::Table(db, Statements)
      .select(QStringLiteral("substr(yearno, 1, length(?)) = ?"), {year, year}, order);
}

// The returned path need not exist: when no file matches, it is the expected name in the folder,
// so the caller has to deal with a missing file.
std::optional<QString> officeStatementFile(const QString& root, const QString& officeCode) {
  const QString code = officeCode.trimmed();
  const auto upload = common::checkedChild(root, QStringLiteral("upload"), QRegularExpression(QStringLiteral("upload")));
  const auto folder = upload ? common::checkedChild(*upload, code, common::officeCodePattern()) : std::nullopt;
  if (!folder)
    return std::nullopt;
  const QString name = code + QStringLiteral("stt.dbf");
  // A folder or file named in another letter case is the same one.
  QString actualFolder = *folder;
  // If several folders differ only in letter case, the last one listed is used.
  for (const QString& entry : QDir(*upload).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (entry.compare(code, Qt::CaseInsensitive) == 0)
      actualFolder = QDir(*upload).filePath(entry);
  return platform::tablefile::findIn(actualFolder, name).value_or(QDir(actualFolder).filePath(name));
}

// The statement side leads the join. Each of its rows meets every file row of its key, so two rows
// on both sides give four results, while a file row whose key has no statement row does not appear
// at all.
data::ResultTable compareStatements(const QList<data::Record>& file, const QList<data::Record>& statement,
                                    Comparison kind, const QString& yearText, const QString& previousYearText,
                                    data::ResultTable* joined) {
  const QString year = yearText.trimmed();
  std::optional<QString> partner;
  if (kind == Comparison::ClosingPrincipal || kind == Comparison::ClosingInterest)
    partner = previousYearText.trimmed();
  else if (kind == Comparison::OpeningInterest)
    partner = year;
  const auto filePartner = partner ? partnerInterest(file, *partner) : QHash<Key, std::pair<Decimal, Decimal>>{};
  const auto ownPartner = partner ? partnerInterest(statement, *partner) : QHash<Key, std::pair<Decimal, Decimal>>{};

  QHash<Key, QList<const data::Record*>> fileByKey;
  for (const data::Record* f : rowsOfYear(file, year))
    fileByKey[keyOf(*f)] << f;

  const bool filled = kind == Comparison::OpeningPrincipalFilled;
  const bool paidOff = kind == Comparison::PaidOffInFile;
  data::ResultTable all;
  all.columns = columnsOf(kind);
  QList<QVariantMap> rows;
  for (const data::Record* s : rowsOfYear(statement, year)) {
    // value() returns a copy, so adding the null pointer leaves the index alone. That null stands
    // for "no file row" and makes the loop below run once for an unmatched statement row.
    QList<const data::Record*> partners = fileByKey.value(keyOf(*s));
    if (partners.isEmpty())
      partners << nullptr;
    for (const data::Record* f : partners) {
      // sv always holds a value, which the unchecked dereferences below count on; fv is empty
      // without a file row.
      const auto sv = [s](const char* field) -> Value { return s->decimal(QString::fromLatin1(field)); };
      // A missing file row: no values, or in the filled comparison the
      // statement's own values shown and zero in the differences.
      const auto fv = [f](const char* field) -> Value {
        if (!f)
          return std::nullopt;
        return f->decimal(QString::fromLatin1(field));
      };
      // The two differ only for an unmatched row of the filled comparison. With a statement
      // dcapital of 500, shownFile displays 500 while fd supplies 0, so dcapital00 becomes -500.
      const auto fd = [&](const char* field) -> Value { return !f && filled ? Value(Decimal()) : fv(field); };
      const auto shownFile = [&](const char* field) -> Value { return !f && filled ? sv(field) : fv(field); };
      // Drops unmatched rows as well as file rows with principal left.
      if (paidOff && !(f && f->decimal(QStringLiteral("bcapital")) == Decimal()))
        continue;
      QVariantMap v;
      v[QStringLiteral("mindex")] = s->text(QStringLiteral("mindex"));
      // OpeningInterest falls back to the statement's yearno when no file row matched.
      v[QStringLiteral("yearno")] = kind == Comparison::OpeningInterest && f ? f->text(QStringLiteral("yearno"))
                                                                             : s->text(QStringLiteral("yearno"));
      const data::Record* named = f ? f : (filled ? s : nullptr);
      v[QStringLiteral("projname")] = named ? named->text(QStringLiteral("projname")) : QVariant();
      v[QStringLiteral("rentno")] = named ? named->text(QStringLiteral("rentno")) : QVariant();
      Value op1, op2, op11, op12;
      if (partner) {
        // The file's partner-year interest is used only if the key also has a file row in the
        // compared year. A key absent from either side's partner year leaves opint1 and opint2
        // empty.
        if (f && filePartner.contains(keyOf(*f))) {
          op1 = filePartner.value(keyOf(*f)).first;
          op2 = filePartner.value(keyOf(*f)).second;
        }
        if (ownPartner.contains(keyOf(*s))) {
          op11 = ownPartner.value(keyOf(*s)).first;
          op12 = ownPartner.value(keyOf(*s)).second;
        }
      }
      v[QStringLiteral("opintr1")] = cell(op1);
      v[QStringLiteral("opintr2")] = cell(op2);
      v[QStringLiteral("opintr11")] = cell(op11);
      v[QStringLiteral("opintr12")] = cell(op12);
      v[QStringLiteral("opint1")] = cell(minus(op1, op11));
      v[QStringLiteral("opint2")] = cell(minus(op2, op12));
      for (const char* name : {"dcapital", "pcapital", "bcapital", "dinterest", "pintr_01", "pintr_02"})
        v[QString::fromLatin1(name)] = cell(shownFile(name));
      // What is left of the year's interest: a file row with 100 due and 30 and 20 paid leaves 50,
      // a statement with 100 due and 45 paid leaves 55, and binterest00 is then -5.
      const Value fileRemaining = minus(minus(fd("dinterest"), fd("pintr_01")), fd("pintr_02"));
      const Value ownRemaining = minus(sv("dinterest"), sv("pinterest"));
      if (paidOff) {
        v[QStringLiteral("binterest")] = cell(fileRemaining);
        v[QStringLiteral("binterest1")] = cell(ownRemaining);
      } else {
        // A file row shows the sum of its two bintr fields; an unmatched row of the filled
        // comparison repeats the statement's figure, the same sum as binterest1.
        const Value carried = !f && filled ? Value(*sv("dinterest") - *sv("pinterest") + *sv("bintr_01"))
                                           : (f ? Value(*fv("bintr_01") + *fv("bintr_02")) : std::nullopt);
        v[QStringLiteral("binterest")] = cell(carried);
        v[QStringLiteral("binterest1")] = cell(*ownRemaining + *sv("bintr_01"));
      }
      v[QStringLiteral("dcapital1")] = cell(sv("dcapital"));
      v[QStringLiteral("pcapital1")] = cell(sv("pcapital"));
      v[QStringLiteral("bcapital1")] = cell(sv("bcapital"));
      v[QStringLiteral("dinterest1")] = cell(sv("dinterest"));
      v[QStringLiteral("pinterest1")] = cell(sv("pinterest"));
      v[QStringLiteral("pintr_1")] = cell(sv("pintr_01"));
      v[QStringLiteral("pintr_2")] = cell(sv("pintr_02"));
      v[QStringLiteral("dcapital00")] = cell(minus(fd("dcapital"), sv("dcapital")));
      v[QStringLiteral("bcapital00")] = cell(minus(fd("bcapital"), sv("bcapital")));
      v[QStringLiteral("dinterest00")] = cell(minus(fd("dinterest"), sv("dinterest")));
      // Taken from the remainders without any bintr amount, so outside PaidOffInFile it is not
      // simply binterest minus binterest1.
      v[QStringLiteral("binterest00")] = cell(minus(fileRemaining, ownRemaining));
      v[QStringLiteral("npint1")] = cell(minus(fd("pintr_01"), sv("pintr_01")));
      v[QStringLiteral("npint2")] = cell(minus(fd("pintr_02"), sv("pintr_02")));
      rows << v;
    }
  }
  const auto toTable = [&all](const QList<QVariantMap>& list) {
    data::ResultTable t;
    t.columns = all.columns;
    for (const QVariantMap& v : list) {
      QVariantList values;
      for (const QString& c : t.columns)
        values << v.value(c);
      t.rows << values;
    }
    return t;
  };
  // Must run before the sort, which reorders `rows` in place. It is filled for whichever kind is
  // asked for.
  if (joined)
    *joined = toTable(rows);
  const QString by = sortColumn(kind);
  const bool thenRentno = kind != Comparison::PaidOffInFile;
  // Amounts are compared as Decimal because as text "10" would come before "9". Ties go by rentno,
  // except in PaidOffInFile, where the stable sort leaves them in join order.
  std::stable_sort(rows.begin(), rows.end(), [&](const QVariantMap& a, const QVariantMap& b) {
    const QVariant x = a.value(by), y = b.value(by);
    if (x.isNull() != y.isNull())
      return x.isNull();
    if (!x.isNull()) {
      const Decimal dx = Decimal::fromString(x.toString()), dy = Decimal::fromString(y.toString());
      if (dx != dy)
        return dx < dy;
    }
    return thenRentno && a.value(QStringLiteral("rentno")).toString() < b.value(QStringLiteral("rentno")).toString();
  });
  return toTable(rows);
}

void writeComparison(const QString& path, const data::ResultTable& result) {
  // A table file's field names hold at most ten characters.
  data::ResultTable named = result;
  // Works on a copy, so the caller's columns keep their full names. The cut names must stay
  // distinct: dinterest00 becomes dinterest0, next to the existing dinterest1.
  for (QString& c : named.columns)
    c.truncate(10);
  // Any column not named here is written as a number, so a new text column needs its own branch.
  QList<data::Field> fields;
  for (const QString& c : named.columns) {
    if (c == QStringLiteral("mindex"))
      fields << data::text(c, 21);
    else if (c == QStringLiteral("yearno"))
      fields << data::text(c, 4);
    else if (c == QStringLiteral("projname"))
      fields << data::text(c, 100);
    else if (c == QStringLiteral("rentno"))
      fields << data::text(c, 12);
    else
      fields << data::number(c, 16, 2);
  }
  platform::tablefile::write(path, data::TableSchema{QStringLiteral("vstt"), fields, {}}, named);
}

// Text that does not fit an int counts as non-numeric too.
QString previousYear(const QString& yearText) {
  bool ok = false;
  const int year = yearText.trimmed().toInt(&ok);
  return QString::number(ok ? year - 1 : -1);
}

} // namespace statements
