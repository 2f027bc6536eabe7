/*
 * Shortens field names to what a table file can hold and finds a table's fields again in such a
 * file. Names are handed out in passes, from the least altered to the most, with a shared set of
 * those already taken; an empty entry means the field still waits for one. Each name depends on
 * the whole schema, so adding a field can change the file name of another.
 */
#include "platform/tablefile/table_file.h"

#include "platform/tablefile/dbf_format.h"

#include <QHash>
#include <QSet>

namespace platform::tablefile {

QStringList fileFieldNames(const data::TableSchema& schema) {
  constexpr int Longest = dbf::NameBytes - 1;
  QStringList names;
  QSet<QString> taken;
  QHash<QString, int> sharing; // first characters of a long name: how many long names begin so
  for (const data::Field& f : schema.fields) {
    // Names that fit are reserved in this first pass, so no shortened name can take one, even from
    // a field declared later.
    const QString name = f.name.toLower();
    names << (name.size() <= Longest ? name : QString());
    if (name.size() <= Longest)
      taken.insert(name);
    else
      ++sharing[name.left(Longest)];
  }
  for (int i = 0; i < names.size(); ++i) {
    const QString cut = schema.fields[i].name.toLower().left(Longest);
    // Alone, customer_name becomes customer_n; with customer_note beside it the count is 2 and
    // both wait for a later pass.
    if (names[i].isEmpty() && sharing.value(cut) == 1 && !taken.contains(cut)) {
      names[i] = cut;
      taken.insert(cut);
    }
  }
  // A name ending in digits (ltype_code1) keeps them where it can (ltype_cod1).
  for (int i = 0; i < names.size(); ++i) {
    if (!names[i].isEmpty())
      continue;
    const QString name = schema.fields[i].name.toLower();
    qsizetype digits = 0;
    while (digits < name.size() && name[name.size() - 1 - digits].isDigit())
      ++digits;
    // With ten or more trailing digits no character of the beginning would remain, so the name is
    // left to the counter.
    if (digits == 0 || digits >= Longest)
      continue;
    const QString candidate = name.left(Longest - digits) + name.right(digits);
    if (!taken.contains(candidate)) {
      names[i] = candidate;
      taken.insert(candidate);
    }
  }
  for (int i = 0; i < names.size(); ++i) {
    if (!names[i].isEmpty())
      continue;
    const QString cut = schema.fields[i].name.toLower().left(Longest);
    // Counts up until a name is free: description_long and description_short give descripti1 and
    // descripti2. From 10 on, one more letter gives way to the second digit.
    for (int n = 1; names[i].isEmpty(); ++n) {
      const QString digits = QString::number(n);
      const QString candidate = cut.left(Longest - int(digits.size())) + digits;
      if (!taken.contains(candidate)) {
        names[i] = candidate;
        taken.insert(candidate);
      }
    }
  }
  return names;
}

QList<int> fieldsInFile(const data::TableSchema& file, const data::TableSchema& table) {
  const QStringList fileNames = fileFieldNames(table);
  QList<int> at;
  for (int i = 0; i < table.fields.size(); ++i) {
    int found = file.indexOf(table.fields[i].name);
    // The short name is tried only where it differs from the full one, since the same lookup has
    // just failed.
    if (found < 0 && fileNames[i] != table.fields[i].name.toLower())
      found = file.indexOf(fileNames[i]);
    at << found;
  }
  return at;
}

} // namespace platform::tablefile
