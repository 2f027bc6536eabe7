/*
 * Builds the tables that the debtor statement lists and prints, reading the loan tables with bound
 * parameters and writing nothing. The list queries share two helpers: one makes a select list from
 * the schema, the other is a prefix test that takes its text twice. Statement rows start from a
 * card already in memory and are joined to contract and province by lookups here, not in SQL. The
 * monthly summary likewise fetches the receipts and adds them up as Decimals, then places each
 * month by its fiscal period.
 */
#include "ledger/statement_queries.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace ledger {

using common::Decimal;

namespace {

QString codePoint(const data::Database& db, const QString& column) {
  // PostgreSQL sorts by its locale unless told otherwise; SQLite's default
  // comparison of UTF-8 text already follows code points.
  return db.engine() == data::Engine::Postgres ? column + QStringLiteral(" COLLATE \"C\"") : column;
}

// The select list of a table's fields under an alias, numbers read exactly.
QStringList columnsOf(const data::Database& db, const QString& table, const QString& alias, const QStringList& names) {
  const data::TableSchema& schema = data::tableSchema(table);
  QStringList cols;
  for (const QString& name : names) {
    // A name the schema does not know is still selected, as a plain quoted column without the
    // conversion a known field gets.
    const data::Field* f = schema.field(name);
    const QString column = f ? data::selectedColumn(db, *f, alias) : alias + QLatin1Char('.') + data::quoted(name);
    // The bare name as alias lets callers find a value by field name, as the monthly summary does
    // with "date" and "pay".
    cols << column + QStringLiteral(" AS ") + data::quoted(name);
  }
  return cols;
}

// Holds two placeholders for one text, so each use must bind the value twice in a row. Wildcard
// characters such as % and _ in the text stand for themselves, which LIKE would not give. An empty
// text matches every row whose column is not null.
const QString beginsWith = QStringLiteral("substr(%1, 1, length(?)) = ?");

} // namespace

// The subquery keeps, for each project code, the row with the lowest _rowno. Rows whose projcode
// is null drop out, because the equality never holds for them.
data::ResultTable projectList(data::Database& db) {
  const QStringList cols =
      columnsOf(db, QStringLiteral("loan_rec"), QStringLiteral("r"),
                {QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("rentno"), QStringLiteral("rentdate")});
  return data::query(db, QStringLiteral("SELECT %1 FROM loan_rec r WHERE r._rowno = (SELECT MIN(x._rowno) FROM loan_rec x "
                                        "WHERE x.projcode = r.projcode) ORDER BY %2")
                             .arg(cols.join(QStringLiteral(", ")), codePoint(db, QStringLiteral("r.projcode"))));
}

data::ResultTable contractList(data::Database& db, const QString& projname) {
  const QStringList cols = columnsOf(db, QStringLiteral("loan_rec"), QStringLiteral("r"),
                                     {QStringLiteral("rentno"), QStringLiteral("projname"), QStringLiteral("plan"),
                                      QStringLiteral("mdate"), QStringLiteral("prentno"), QStringLiteral("mindex")});
  const QString name = projname.trimmed();
  return data::query(db,
                     QStringLiteral("SELECT %1 FROM loan_rec r WHERE %2 ORDER BY %3, r._rowno")
                         .arg(cols.join(QStringLiteral(", ")), beginsWith.arg(QStringLiteral("r.projname")),
                              codePoint(db, QStringLiteral("r.rentno"))),
                     {name, name});
}

std::optional<data::Record> findContract(data::Database& db, const QString& mindex) {
  const QString key = mindex.trimmed();
  if (key.isEmpty())
    return std::nullopt;
  return data::Table(db, QStringLiteral("loan_rec")).first(QStringLiteral("mindex = ?"), {key});
}

// With payrec -1000 and paycharge -50 a payment row gives 1050; on another row payrec 1000 stays
// 1000 and paycharge is left out.
common::Decimal eventAmount(const CardRow& row) {
  // A payment row keeps its money as minus principal and interest in payrec
  // and minus the penalty in paycharge.
  if (row.mid == QLatin1String("6"))
    return -(row.payrec + row.paycharge);
  return row.payrec;
}

// Each name must also occur in cardRowFields(), because statementRows finds the value's position
// by name.
const QStringList& statementCardColumns() {
  static const QStringList columns =
      QStringLiteral("remarks projcode projname rentno date paydate payrec rcpno principle payment payintr "
                     "paycharge intrpaid chrgpaid unpaid credit dcapital dinterest dcharge pcapital "
                     "pinterest pcharge bcapital binterest bcharge p_pay p_intr pint_0 pint_1 pint_2 "
                     "p_charge rate rate_n")
          .split(QLatin1Char(' '));
  return columns;
}

data::ResultTable statementRows(data::Database& db, const QList<CardRow>& card) {
  return statementRows(db, card, statementCardColumns());
}

data::ResultTable statementRows(data::Database& db, const QList<CardRow>& card, const QStringList& cardColumns) {
  static const QStringList contractColumns{
      QStringLiteral("pv_code"), QStringLiteral("farmer"),  QStringLiteral("sex"),      QStringLiteral("firstname"),
      QStringLiteral("lastname"), QStringLiteral("address"), QStringLiteral("lmoo"),     QStringLiteral("ltbone"),
      QStringLiteral("lamphur"),  QStringLiteral("rentdate"), QStringLiteral("loandate")};
  data::ResultTable out;
  out.columns << contractColumns << cardColumns << QStringLiteral("pv_name") << QStringLiteral("mprinciple")
              << QStringLiteral("amount");

  // One card may hold many contracts' rows (a project's cards): each row
  // takes its own contract's columns and loan amount.
  struct Contract {
    QVariantList columns;
    QVariant province, principle, projcode;
  };
  // Keeps one entry per trimmed contract key, so the many comparisons of the sort below query the
  // database only once for each contract.
  QHash<QString, Contract> contracts;
  // The reference points into the hash, and inserting another contract may move its entries; copy
  // what is needed before calling again.
  auto contractOf = [&](const QString& mindex) -> const Contract& {
    const QString key = mindex.trimmed();
    auto it = contracts.find(key);
    if (it != contracts.end())
      return *it;
    Contract c;
    // Null values for every contract column keep the later columns in place when the contract is
    // not found. That empty entry is cached too, so an unknown key is not searched for again.
    c.columns.resize(contractColumns.size());
    if (const auto rec = data::Table(db, QStringLiteral("loan_rec")).first(QStringLiteral("mindex = ?"), {key})) {
      for (int i = 0; i < contractColumns.size(); ++i)
        c.columns[i] = rec->value(contractColumns[i]);
      c.principle = rec->value(QStringLiteral("principle"));
      c.projcode = rec->value(QStringLiteral("projcode")).toString().trimmed();
      if (const auto p = data::Table(db, QStringLiteral("province"))
                             .first(QStringLiteral("pvscode = ?"), {rec->value(QStringLiteral("pv_code"))}))
        c.province = p->value(QStringLiteral("pv_name"));
    }
    return *contracts.insert(key, c);
  };
  QList<int> positions;
  // A position indexes the list from cardRowValues, which must therefore follow the order of
  // cardRowFields(). An unknown name would give -1, which is no valid index.
  for (const QString& c : cardColumns)
    positions << int(cardRowFields().indexOf(c));

  // By the contract's project, the contract, then the date; a row keeps its
  // contract's place whatever project code its own event carried.
  QList<const CardRow*> ordered;
  // The pointers refer to the caller's card, which stays unchanged until the function returns;
  // sorting them moves no rows.
  for (const CardRow& row : card)
    ordered << &row;
  std::stable_sort(ordered.begin(), ordered.end(), [&](const CardRow* a, const CardRow* b) {
    // toString() yields separate strings, so the second lookup cannot disturb the first result.
    const QString pa = contractOf(a->mindex).projcode.toString(), pb = contractOf(b->mindex).projcode.toString();
    if (pa != pb)
      return pa.compare(pb) < 0;
    const QString ka = a->mindex.trimmed(), kb = b->mindex.trimmed();
    if (ka != kb)
      return ka.compare(kb) < 0;
    // Within a contract, rows without a valid date come before the dated ones. Rows that tie keep
    // their order in the card, since the sort is stable.
    if (a->date.isValid() != b->date.isValid())
      return !a->date.isValid();
    return a->date < b->date;
  });
  for (const CardRow* row : ordered) {
    const Contract& c = contractOf(row->mindex);
    const QVariantList values = cardRowValues(*row);
    QVariantList r = c.columns;
    for (const int p : positions)
      r << values[p];
    // These three values must stay in the order of the last three names in out.columns.
    r << c.province << c.principle << QVariant::fromValue(eventAmount(*row));
    out.rows << r;
  }
  return out;
}

data::ResultTable receiptList(data::Database& db, ReceiptList kind, const QString& projcode, const QString& rentno,
                              const QDate& from, const QDate& to) {
  const QStringList cols = columnsOf(db, QStringLiteral("loan_rcp"), QStringLiteral("r"),
                                     data::tableSchema(QStringLiteral("loan_rcp")).fieldNames());
  QStringList where{beginsWith.arg(QStringLiteral("r.projcode")), QStringLiteral("r.\"date\" >= ?"),
                    QStringLiteral("r.\"date\" <= ?")};
  const QString code = projcode.trimmed(), number = rentno.trimmed();
  // Parameters follow the placeholders from left to right: the code twice for the prefix test,
  // then the two dates. The contract number goes last, in step with its condition.
  QVariantList params{code, code, from, to};
  // Project adjustments ignore rentno and span all contracts of the project.
  if (kind != ReceiptList::ProjectAdjustments) {
    where << beginsWith.arg(QStringLiteral("r.rentno"));
    params << number << number;
  }
  // A row whose rcpno is null passes neither this test nor its negation, so only ContractDocuments
  // can list it. The test has no placeholder and leaves the parameters alone.
  const QString digitFirst = QStringLiteral("substr(r.rcpno, 1, 1) BETWEEN '0' AND '9'");
  if (kind == ReceiptList::ContractReceipts)
    where << digitFirst;
  else if (kind == ReceiptList::ProjectAdjustments)
    where << QStringLiteral("NOT (%1)").arg(digitFirst);
  return data::query(db,
                     QStringLiteral("SELECT %1 FROM loan_rcp r WHERE %2 ORDER BY %3, r._rowno")
                         .arg(cols.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")),
                              codePoint(db, QStringLiteral("r.rcpno"))),
                     params);
}

data::ResultTable monthlyReceiptSummary(data::Database& db, const QString& projcode, const QDate& from, const QDate& to) {
  const QString code = projcode.trimmed();
  const QStringList cols = columnsOf(db, QStringLiteral("loan_rcp"), QStringLiteral("r"),
                                     {QStringLiteral("date"), QStringLiteral("pay"), QStringLiteral("int"),
                                      QStringLiteral("charge")});
  const data::ResultTable receipts = data::query(
      db,
      QStringLiteral("SELECT %1 FROM loan_rcp r WHERE %2 AND r.\"date\" >= ? AND r.\"date\" <= ? ORDER BY %3, r._rowno")
          .arg(cols.join(QStringLiteral(", ")), beginsWith.arg(QStringLiteral("r.projcode")),
               codePoint(db, QStringLiteral("r.rcpno"))),
      {code, code, from, to});
  struct Month {
    QDate first;
    Decimal pay, interest, charge;
  };
  QMap<int, Month> months;
  for (int i = 0; i < receipts.rows.size(); ++i) {
    const QDate date = data::asDate(receipts.value(i, QStringLiteral("date")));
    if (!date.isValid())
      continue;
    // The key is the month number alone: receipts of 15 January 2022 and 5 January 2023 both go to
    // entry 1, whose first date is the one in 2022. An invalid first date marks a new entry.
    Month& m = months[date.month()];
    if (!m.first.isValid() || date < m.first)
      m.first = date;
    m.pay += data::asDecimal(receipts.value(i, QStringLiteral("pay")));
    m.interest += data::asDecimal(receipts.value(i, QStringLiteral("int")));
    m.charge += data::asDecimal(receipts.value(i, QStringLiteral("charge")));
  }
  QMap<QString, QVariant> periods;
  // When several gl_fisca rows share a fiscal_pm, the first one read counts.
  for (const data::Record& r : data::Table(db, QStringLiteral("gl_fisca")).select())
    if (!periods.contains(r.text(QStringLiteral("fiscal_pm"))))
      periods.insert(r.text(QStringLiteral("fiscal_pm")), r.value(QStringLiteral("fiscal_p")));

  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("mm"), QStringLiteral("tmonth"), QStringLiteral("fiscal_p"),
                            QStringLiteral("pay"), QStringLiteral("int"), QStringLiteral("charge")};
  for (auto it = months.cbegin(); it != months.cend(); ++it) {
    // The month is padded to two digits because it is looked up as text in fiscal_pm: March is
    // "03".
    const QString mm = QStringLiteral("%1").arg(it.key(), 2, 10, QLatin1Char('0'));
    // A month missing from periods gets a null value here, which the sort below relies on.
    out.rows << QVariantList{mm, it->first, periods.value(mm), QVariant::fromValue(it->pay),
                             QVariant::fromValue(it->interest), QVariant::fromValue(it->charge)};
  }
  // Months without a fiscal period come last.
  std::stable_sort(out.rows.begin(), out.rows.end(), [](const QVariantList& a, const QVariantList& b) {
    // Index 2 is fiscal_p, so moving that column means changing this sort. Periods 4, null and 1
    // come out as 1, 4, null. They compare as numbers, so 10 follows 9, and equal ones stay in
    // calendar order.
    const bool ea = a[2].isNull(), eb = b[2].isNull();
    if (ea != eb)
      return eb;
    return a[2].toLongLong() < b[2].toLongLong();
  });
  return out;
}

} // namespace ledger
