#include "calculator/wexa_file.h"

#include "data/schema/tables.h"
#include "platform/tablefile/table_file.h"

#include <QDir>

namespace calculator {

QString wexaPath(const QString& dataFolder) {
  return QDir(dataFolder).filePath(QStringLiteral("wexa.dbf"));
}

namespace {

// The contract's rows of one input table file; none when the file is missing.
QList<data::Record> contractRows(const QString& dataFolder, const QString& name,
                                 const Contract& contract) {
  const auto path = platform::tablefile::findIn(dataFolder, name + QStringLiteral(".dbf"));
  if (!path)
    return {};
  const platform::tablefile::Contents contents = platform::tablefile::read(*path);
  QList<data::Record> rows;
  for (const data::Record& r : contents.records)
    if (r.text(QStringLiteral("projname")) == contract.projname.trimmed() &&
        r.text(QStringLiteral("rentno")) == contract.rentno.trimmed())
      rows.append(r);
  return rows;
}

} // namespace

Inputs readInputs(const QString& dataFolder, const Contract& contract, bool withOpening) {
  Inputs in;
  for (const data::Record& r : contractRows(dataFolder, QStringLiteral("projiss"), contract))
    in.issues.push_back({r.date(QStringLiteral("loandate")), r.decimal(QStringLiteral("paid"))});
  for (const data::Record& r : contractRows(dataFolder, QStringLiteral("projdus"), contract))
    in.dues.push_back({r.date(QStringLiteral("duedate")), r.decimal(QStringLiteral("payrec"))});
  for (const data::Record& r : contractRows(dataFolder, QStringLiteral("projrcp"), contract))
    in.receipts.push_back({r.date(QStringLiteral("date")), r.text(QStringLiteral("rcpno")),
                           r.decimal(QStringLiteral("pay")), r.decimal(QStringLiteral("int")),
                           r.decimal(QStringLiteral("charge"))});
  for (const data::Record& r : contractRows(dataFolder, QStringLiteral("projcnd"), contract))
    in.conditions.push_back({r.text(QStringLiteral("cmdno")), r.date(QStringLiteral("cmddate")),
                             r.date(QStringLiteral("startdate")), r.date(QStringLiteral("enddate")),
                             r.text(QStringLiteral("types")), r.decimal(QStringLiteral("rate")),
                             r.decimal(QStringLiteral("amount"))});
  if (withOpening) {
    for (const data::Record& r : contractRows(dataFolder, QStringLiteral("projset"), contract)) {
      if (r.text(QStringLiteral("firstname")) != contract.firstname.trimmed())
        continue;
      in.opening = Opening{r.decimal(QStringLiteral("capital")),
                           r.decimal(QStringLiteral("interest")),
                           r.decimal(QStringLiteral("charge"))};
      break;
    }
  }
  return in;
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
