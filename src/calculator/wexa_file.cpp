#include "calculator/wexa_file.h"

#include "data/schema/tables.h"
#include "platform/tablefile/table_file.h"

#include <QDir>

namespace calculator {

QString wexaPath(const QString& dataFolder) {
  return QDir(dataFolder).filePath(QStringLiteral("wexa.dbf"));
}

void writeWexa(const QString& dataFolder, const std::vector<Row>& ledger) {
  const data::TableSchema schema = data::schema::wexa();
  QList<data::Record> records;
  records.reserve(static_cast<qsizetype>(ledger.size()));
  for (const Row& row : ledger) {
    data::Record r(schema);
    r.setValue(QStringLiteral("date"), row.date);
    r.setValue(QStringLiteral("rcpno"), row.rcpno);
    for (const AmountField& f : amountFields())
      r.setValue(QString::fromLatin1(f.name), QVariant::fromValue(row.*f.member));
    r.setValue(QStringLiteral("tps"), QVariant::fromValue(Decimal(row.tps)));
    r.setValue(QStringLiteral("appendflgs"), row.appendflgs);
    r.setValue(QStringLiteral("tps_"), QVariant::fromValue(Decimal(row.tps_)));
    r.setValue(QStringLiteral("remarks"), row.remarks);
    records.append(r);
  }
  platform::tablefile::write(wexaPath(dataFolder), schema, records);
}

} // namespace calculator
