/*
 * Merges table files from an office's export folder into the database, one group of tables at a
 * time, and empties or refills the master tables. mergeGroup passes the tables of a group to
 * mergeTable, which picks the file's rows by their date_e stamp, matches them by key with the
 * stored rows, and then updates or appends. Rows that cannot be taken are listed in the shared
 * MergeOutcome with a reason, while a missing file or required field throws. Each table is written
 * in a transaction of its own.
 */
#include "bank/exchange_merge.h"

#include "conditions/condition_rows.h"
#include "data/record.h"
#include "data/schema.h"
#include "data/transaction.h"
#include "exchange/export_files.h"
#include "exchange/replacement.h"
#include "exchange/table_rows.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace bank {

namespace {

// How one table is merged: key is the field that finds the stored row, and carried names the
// fields that an exchange row overwrites there. Other fields of a stored row keep their values,
// apart from those derived for loan_cnn.
struct Merged {
  const char* table;
  const char* key;
  QStringList carried;
  QStringList onAppend;
};

QStringList words(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

const QList<Merged>& merged() {
  static const QStringList conditions = words(
      "mdate mindex projcode projname prentno rentno item cmdno cmddate startdate enddate types rate_s rate_c rate rate_n "
      "rate_nc amount date_e");
  static const QStringList schedules = words(
      "mdate mindex mindex1 mindex_1 projcode projname prentno rentno item duedate payrec types rate_s rate_c rate rate_n "
      "rate_nc stu pv_code date_e cuserid cname");
  static const QStringList batches = words(
      "mdate pv_code start_date ref_id ref_name c_month no unpaid unpaid1 unpaid2 credit dcapital dinterest binterest "
      "sinterest runit stu2 stu3 rnote date");
  static const QStringList lines = words(
      "mdate mindex sex firstname lastname aname farmer projcode projname prentno rentno rentdate loandate principle "
      "payrec pv_code start_date ref_id ref_name unpaid unpaid1 unpaid2 credit dcapital dinterest binterest sinterest "
      "rate_n ldate r_capital r_interest r_charge r_pay r_date date");
  static const QList<Merged> tables{
      {"loan_cnd", "rid", conditions, {}},
      {"loan_cnn", "rid", conditions, {}},
      {"loan_due", "rid_it", schedules, {}},
      {"loan_dus", "rid_it", schedules, {}},
      {"loan_duc", "rid_it", schedules, {}},
      {"loan_rec", "rid",
       words("mdate mindex ref_year projcode projname prentno rentno rentdate principle farmer sex firstname lastname "
             "address no moo tbone aphur jwat lmoo ltbone lamphur ltype titleno group plang rai ngan wa loandate code "
             "type plan trnf_date typeplan remarks rate_c rate rpay paydate pcapital duedate dcapital dinterest dcharge "
             "pv_code date_e cuserid cname"),
       {}},
      {"loan_iss", "rid_it",
       words("mdate mindex projcode projname prentno rentno item loandate principle paid trnf_date rate_c rate rate_n "
             "pv_code date_e cuserid cname"),
       {}},
      {"loan_rcp", "rid_it",
       words("mdate mindex mindex1 mindex_1 projcode projname prentno rentno item rcpno ldate date pay int charge rate_s "
             "rate_c rate rate_n rate_nc ref_id payment pcapital pcap_1 pcap_2 pint_1 pint_2 pcharge pother pbank tps "
             "tps_ finish_flag s_flag pv_code date_e cuserid cname"),
       {}},
      {"loan_padv", "voucher", batches, {}},
      {"loan_adv", "pindex", lines, {}},
      {"loan_padv1", "voucher", batches, {}},
      {"loan_adv1", "pindex", lines, {}},
  };
  return tables;
}

// Lets a group name tables that the schema may not have; mergeTables drops those instead of
// failing.
bool declared(const QString& table) {
  for (const data::TableSchema& t : data::allTables())
    if (t.name == table)
      return true;
  return false;
}

// Tables listed in mergeTables need an entry in merged(); one added there alone ends in this
// exception.
const Merged& mergedTable(const QString& table) {
  for (const Merged& m : merged())
    if (QLatin1String(m.table) == table)
      return m;
  throw std::logic_error("not a merged table");
}

// The stamp as a moment; nullopt for a value that is no date.
std::optional<QDateTime> stampOf(const QVariant& value) {
  if (value.metaType().id() == QMetaType::QDateTime)
    return value.toDateTime();
  if (value.metaType().id() == QMetaType::QDate)
    return value.toDate().isValid() ? QDateTime(value.toDate(), QTime(0, 0)) : QDateTime();
  const QString text = value.toString().trimmed();
  // An empty stamp gives a null moment, not nullopt: the row counts as unstamped and is judged by
  // the date range, whereas unreadable text gets it refused.
  if (text.isEmpty())
    return QDateTime();
  // The longer format is tried first. Text such as 2024-03-05 fails it, matches the second and
  // becomes midnight of that day.
  for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime t = QDateTime::fromString(text, QLatin1String(format));
    if (t.isValid())
      return t;
  }
  return std::nullopt;
}

QString keyText(const QVariant& v) { return v.toString().trimmed(); }

void refuse(MergeOutcome& out, const QString& table, const QString& key, const QString& reason) {
  out.refused.rows << QVariantList{table, key, reason};
}

// Selects and sorts the file's rows, indexes the stored rows by match text, collects the changes
// in memory, and opens the transaction only for the writing at the end. An exception before that
// point leaves the table as it was.
void mergeTable(data::Database& db, const QString& folder, const QString& office, const QString& name,
                const QDate& start, const QDate& stop, MergeOutcome& out) {
  const Merged& m = mergedTable(name);
  const data::TableSchema& target = data::tableSchema(name);
  const QString key = QString::fromLatin1(m.key);
  const auto path = platform::tablefile::findIn(folder, name + QStringLiteral(".dbf"));
  if (!path)
    throw platform::FileError(QStringLiteral("ไม่พบแฟ้ม %1 ใน %2").arg(name, folder), folder);
  // Read here rather than through the export checks: a stamp may come as text, and a row whose
  // values do not read as their fields is refused on its own.
  const platform::tablefile::Contents contents = platform::tablefile::read(*path);
  const data::TableSchema& source = *contents.schema;
  // Only the key and the stamp are required of the file; a carried field it lacks is dropped
  // below, so the stored values of that field stay untouched.
  for (const QString& f : {key, QStringLiteral("date_e")})
    if (source.indexOf(f) < 0)
      throw platform::FileError(QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2").arg(*path, f), *path);
  QStringList carried;
  for (const QString& f : m.carried)
    if (target.indexOf(f) >= 0 && source.indexOf(f) >= 0)
      carried << f;
  const bool receipts = name == QLatin1String("loan_rcp");
  // A condition twin's own keys and date follow from its merged fields, as the condition screens derive them.
  QStringList derived;
  if (name == QLatin1String("loan_cnn"))
    for (const QString& f : {QStringLiteral("rid_it"), QStringLiteral("date"), QStringLiteral("mindex1"),
                             QStringLiteral("mindex_1")})
      if (!carried.contains(f) && target.indexOf(f) >= 0)
        derived << f;
  // Runs the twin rules on a scratch record and hands back just the derived fields, in the order
  // of `derived`, so they can be appended to the carried values.
  const auto derive = [&](const data::Record& from, const QStringList& fields) {
    data::Record twin(target);
    conditions::copyToTwin(from, fields, twin);
    QVariantList values;
    for (const QString& f : derived)
      values << twin.value(f);
    return values;
  };
  // Negative when the file has no such field, which turns the office check below off.
  const int pvCode = source.indexOf(QStringLiteral("pv_code"));

  const QDateTime from = start.isValid() ? QDateTime(start, QTime(0, 0)) : QDateTime();
  // The end is exclusive and lies one day later, so that times on the last day count: with a stop
  // of 31 March, a stamp of 31 March 18:30 is taken and 1 April 00:00 is not.
  const QDateTime to = stop.isValid() ? QDateTime(stop.addDays(1), QTime(0, 0)) : QDateTime();
  QList<const data::Record*> selected;
  for (const data::Record& r : contents.records) {
    const auto stamp = stampOf(r.value(QStringLiteral("date_e")));
    const QString k = keyText(r.value(key));
    if (!stamp) {
      refuse(out, name, k, QStringLiteral("date_e ไม่ใช่วันที่"));
      continue;
    }
    // Rows outside the range are passed over without being listed. An unstamped row drops out once
    // a start is given, but passes when there is only a stop.
    if (from.isValid() && (!stamp->isValid() || *stamp < from))
      continue;
    if (to.isValid() && stamp->isValid() && !(*stamp < to))
      continue;
    // A row with an empty pv_code is accepted as the office's own.
    if (pvCode >= 0 && !keyText(r.value(pvCode)).isEmpty() && keyText(r.value(pvCode)) != office) {
      refuse(out, name, k, QStringLiteral("ข้อมูลของสำนักงาน %1").arg(keyText(r.value(pvCode))));
      continue;
    }
    // A receipt may go on without its key because matchOf has a second way to find it.
    if (k.isEmpty() && !receipts) {
      refuse(out, name, k, QStringLiteral("ไม่มีรหัส %1").arg(key));
      continue;
    }
    selected << &r;
  }
  // Counted before the values are checked, so a row refused further down is in both `selected` and
  // `refused`.
  out.selected += selected.size();
  // Stability keeps rows of one key in file order, which the rule that the last one stands depends
  // on.
  std::stable_sort(selected.begin(), selected.end(), [&](const data::Record* a, const data::Record* b) {
    return exchange::codePointLess(keyText(a->value(key)), keyText(b->value(key)));
  });

  // A receipt without rid_it is found by its record number, receipt number and contract key.
  const auto matchOf = [&](const auto& value) {
    const QString k = keyText(value(key));
    if (!receipts || !k.isEmpty())
      return k.isEmpty() ? QString() : QStringLiteral("k:") + k;
    const QString rid = keyText(value(QStringLiteral("rid")));
    if (rid.isEmpty())
      return QString();
    return QStringLiteral("r:") + rid + QChar(0x1f) + keyText(value(QStringLiteral("rcpno"))) + QChar(0x1f) +
           keyText(value(QStringLiteral("mindex")));
  };
  QStringList read{key};
  if (receipts)
    read << QStringLiteral("rid") << QStringLiteral("rcpno") << QStringLiteral("mindex");
  // Position where the comparable values begin: 1 for most tables, 4 for loan_rcp with its three
  // extra match fields. The old values are cut from here when the patch is filled.
  const int first = int(read.size());
  read << carried << derived;
  const exchange::TableRows stored = exchange::readRows(db, name, read);
  // Several stored rows may share a match text, and all of them receive the update.
  QMultiHash<QString, int> byMatch;
  for (int i = 0; i < stored.size(); ++i) {
    const QString match = matchOf([&](const QString& f) { return stored.values[size_t(i)][read.indexOf(f)]; });
    if (!match.isEmpty())
      byMatch.insert(match, i);
  }

  // Its columns are the carried fields followed by the derived ones; the value lists built below
  // must keep that order.
  exchange::RowPatch patch(db, name, carried + derived);
  std::vector<exchange::RowImage> appended;
  QHash<QString, size_t> appendedAt;
  QHash<int, QVariantList> newValues; // by position in `stored`
  for (const data::Record* r : selected) {
    const QString match = matchOf([&](const QString& f) { return r->value(f); });
    if (match.isEmpty()) {
      refuse(out, name, QString(), QStringLiteral("ไม่มีรหัส rid_it และ rid"));
      continue;
    }
    // Values are fitted to the target's fields before anything is queued, so one that does not fit
    // costs only its own row.
    QVariantList values;
    try {
      for (const QString& f : carried)
        values << data::normalize(*target.field(f), r->value(f));
    } catch (const data::DataError& e) {
      refuse(out, name, keyText(r->value(key)), e.message());
      continue;
    }
    // An update derives from the key and the carried fields alone, as the other fields of the file
    // row are not written to the stored row.
    if (!derived.isEmpty()) {
      data::Record merged(target);
      merged.setValue(key, r->value(key));
      for (int i = 0; i < carried.size(); ++i)
        merged.setValue(carried[i], values[i]);
      values << derive(merged, QStringList(carried) << key);
    }
    const auto found = byMatch.constFind(match);
    if (found != byMatch.cend()) {
      // The last exchange row of a key stands.
      for (auto it = found; it != byMatch.cend() && it.key() == match; ++it)
        newValues.insert(*it, values);
      continue;
    }
    const auto again = appendedAt.constFind(match);
    // A key seen earlier in the file but not stored is changed in the queued row, not queued
    // twice. Only carried and derived fields follow the later row; the others stay as the first
    // row gave them.
    if (again != appendedAt.cend()) {
      for (int i = 0; i < carried.size(); ++i)
        appended[*again].set(carried[i], values[i]);
      for (int i = 0; i < derived.size(); ++i)
        appended[*again].set(derived[i], values[carried.size() + i]);
      continue;
    }
    exchange::RowImage image(target);
    try {
      // A new row takes all fields that file and table share, not just the carried ones, so it can
      // still be refused here after its carried values were accepted.
      for (int i = 0; i < target.fields.size(); ++i)
        if (source.indexOf(target.fields[i].name) >= 0)
          image.set(i, data::normalize(target.fields[i], r->value(target.fields[i].name)));
    } catch (const data::DataError& e) {
      refuse(out, name, keyText(r->value(key)), e.message());
      continue;
    }
    // Set after the copying so that it replaces an rcpno from the file.
    if (name == QLatin1String("loan_duc"))
      image.set(QStringLiteral("rcpno"), QStringLiteral("งวดชำระเงิน"));
    if (!derived.isEmpty()) {
      // Derives once more, this time from the complete new row, and overwrites what the copying
      // put in the derived fields.
      data::Record whole(target);
      for (int i = 0; i < target.fields.size(); ++i)
        whole.setValue(i, image.values()[i]);
      const QVariantList twinValues = derive(whole, target.fieldNames());
      for (int i = 0; i < derived.size(); ++i)
        image.set(derived[i], twinValues[i]);
    }
    // The size before the push is the position the image is about to get, so these two lines
    // cannot be swapped.
    appendedAt.insert(match, appended.size());
    appended.push_back(std::move(image));
  }
  for (auto it = newValues.cbegin(); it != newValues.cend(); ++it)
    patch.setChanged(stored.rownos[size_t(it.key())], it.value(), stored.values[size_t(it.key())].mid(first));
  // Commits this table alone: if a later table of the group fails, the ones merged before it stay
  // merged.
  data::Transaction transaction(db);
  out.updated += patch.apply();
  out.appended += exchange::appendImages(db, target, appended);
  transaction.commit();
}

// Shared by emptyMasters and appendMasters, so that both work with the same files.
QList<exchange::ExportTable> masterFiles() {
  return {{QStringLiteral("projects"), QStringLiteral("projects")},
          {QStringLiteral("projitms"), QStringLiteral("projitms")},
          {QStringLiteral("loan_cus"), QStringLiteral("loan_cus")}};
}

} // namespace

// The enum value is the index into `groups`, so the lists must stay in the order of MergeGroup.
// Tables are merged in the order listed.
QStringList mergeTables(MergeGroup group) {
  static const QList<QStringList> groups{{"loan_cnd", "loan_cnn"}, {"loan_due", "loan_dus", "loan_duc"},
                                         {"loan_rec", "loan_iss"}, {"loan_rcp"},
                                         {"loan_padv", "loan_adv"}, {"loan_padv1", "loan_adv1"}};
  QStringList tables;
  for (const QString& t : groups[int(group)])
    if (declared(t))
      tables << t;
  return tables;
}

// Counts and refusals of the group's tables add up in one outcome. The office is trimmed here
// because mergeTable compares it with trimmed pv_code values.
MergeOutcome mergeGroup(data::Database& db, const QString& root, const QString& office, MergeGroup group,
                        const QDate& start, const QDate& stop) {
  const QString folder = exchange::exportFolder(root, office.trimmed());
  MergeOutcome out;
  out.refused.columns = {QStringLiteral("table"), QStringLiteral("key"), QStringLiteral("reason")};
  const exchange::LargeCache pages(db);
  for (const QString& table : mergeTables(group))
    mergeTable(db, folder, office.trimmed(), table, start, stop, out);
  return out;
}

void emptyMasters(data::Database& db, const QString& root, const QString& office) {
  // These names repeat the tables of masterFiles; a master added to one list belongs in the other
  // too, or it would be refilled without being emptied.
  exchange::emptyTables(db, {QStringLiteral("projects"), QStringLiteral("projitms"), QStringLiteral("loan_cus")},
                        exchange::exportFolder(root, office.trimmed()), masterFiles());
}

qint64 appendMasters(data::Database& db, const QString& root, const QString& office) {
  return exchange::appendExport(db, exchange::exportFolder(root, office.trimmed()), masterFiles());
}

} // namespace bank
