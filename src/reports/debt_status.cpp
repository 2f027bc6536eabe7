/*
 * Builds the debt status table by reading the ledger once and folding each row into the running
 * values of its contract. finish() then turns each fold into values named like the result columns,
 * dropping contracts without opening principal. The remaining contracts are sorted and written
 * either one per row or summed per project, or per category and project. Column names tie the
 * steps together: debtStatusColumns() chooses them, and the cells are looked up under the same
 * names. The ledger must deliver rows in stored order, because among rows of one date the last one
 * read decides the balances.
 */
#include "reports/debt_status.h"

#include "receipts/payment_split.h"
#include "reports/summary_contracts.h"

#include <QHash>

#include <algorithm>

namespace reports {

namespace {

using common::Decimal;

const Decimal Zero = Decimal::fromUnits(0, 2);

// The values of one contract, by result column name.
struct ContractValues {
  QHash<QString, Decimal> amounts;
  QDate mdate0, mdate;

  // A name never set reads as zero, so a column without a value shows 0, and a misspelled name
  // does the same instead of failing.
  [[nodiscard]] Decimal get(const QString& name) const { return amounts.value(name, Zero); }
  void add(const QString& name, const Decimal& d) { amounts[name] = get(name) + d; }
  void set(const QString& name, const Decimal& d) { amounts[name] = d; }
};

// The later of two rows in the ledger's event order: the latest date, the
// one read last among rows of one date (rows arrive in stored order).
void takeIfLater(std::optional<LedgerRow>& latest, const LedgerRow& row) {
  if (!latest || row.date >= latest->date)
    latest = row;
}

void takeSplits(ContractValues& v, const LedgerRow& row, const char* pc0, const char* pc1, const char* pc2,
                const char* pcap0) {
  const RowSplits s = splitsOf(row);
  v.set(QString::fromLatin1(pc0), s.pc0);
  v.set(QString::fromLatin1(pc1), s.pc1);
  v.set(QString::fromLatin1(pc2), s.pc2);
  v.set(QString::fromLatin1(pcap0), row.pcap0);
}

// A row whose mid is "9" sets nothing, and no earlier row is tried in its place, so the three
// columns then read 0.
void takeLatest(ContractValues& v, const LedgerRow& row, const char* capital, const char* interest,
                const char* charge) {
  if (row.mid == QLatin1String("9"))
    return;
  v.set(QString::fromLatin1(capital), row.pcapital);
  v.set(QString::fromLatin1(interest), row.pinterest);
  v.set(QString::fromLatin1(charge), row.pcharge);
}

// The opening and period values of one contract, gathered row by row in
// stored order, so that only the sums and the latest rows are kept.
struct ContractFold {
  // The sums, kept apart from the named values until the end: a row adds to
  // a dozen of them, and the ledger has hundreds of thousands of rows.
  Decimal pcapital0 = Zero, pinterest0 = Zero, pcharge0 = Zero, mpay0 = Zero, cadit = Zero, pcapital = Zero,
          pinterest = Zero, mpay = Zero, pcap0000 = Zero, pint0 = Zero, pcharge = Zero;
  ContractValues v;
  std::optional<LedgerRow> opening, period;

  // Rows before the start count as opening, rows from start to stop, both days included, as the
  // period, and later rows are ignored. The latest row is tracked separately on each side of the
  // start, since balances come from one row while payments are summed.
  void add(const LedgerRow& r, const DebtStatusRequest& request) {
    const bool periodEnd = request.shape == DebtStatusShape::PerCategory;
    const Decimal paid = r.pcapital + r.pinterest;
    if (r.date < request.start) {
      takeIfLater(opening, r);
      pcapital0 += r.pcapital;
      pinterest0 += r.pinterest;
      pcharge0 += r.pcharge;
      mpay0 += paid;
      return;
    }
    if (r.date > request.stop)
      return;
    takeIfLater(period, r);
    if (r.mid == QLatin1String("7"))
      cadit += r.payrec;
    pcapital += r.pcapital;
    pinterest += r.pinterest;
    mpay += paid;
    if (r.mid == QLatin1String("8"))
      pcap0000 += r.pcap0;
    // The two forms draw carried interest and charges from different fields. Per category,
    // interest is split row by row and charges come from paycharge of "9" rows; otherwise pint0 is
    // taken from rows with a payment above 0, and pcharge from every row of the period.
    if (periodEnd) {
      if (r.pinterest > Zero)
        pint0 += splitsOf(r).pint1;
      if (r.mid == QLatin1String("9") && r.paycharge > Zero)
        pcharge += r.paycharge;
    } else {
      if (paid > Zero)
        pint0 += r.pint0;
      pcharge += r.pcharge;
    }
  }

  // The values, none when the contract has no opening principal above 0.
  std::optional<ContractValues> finish(const DebtStatusRequest& request) {
    if (!opening || opening->dcapital <= Zero)
      return std::nullopt;
    const std::pair<const char*, const Decimal*> sums[] = {
        {"pcapital0", &pcapital0}, {"pinterest0", &pinterest0}, {"pcharge0", &pcharge0}, {"mpay0", &mpay0},
        {"cadit", &cadit},         {"pcapital", &pcapital},     {"pinterest", &pinterest}, {"mpay", &mpay},
        {"pcap0000", &pcap0000},   {"pint_0", &pint0},          {"pcharge", &pcharge}};
    // Must come before pint_00 below, which reads pinterest0 back from the named values.
    for (const auto& [name, sum] : sums)
      v.set(QString::fromLatin1(name), *sum);
    v.mdate0 = opening->date;
    v.set(QStringLiteral("cadit0"), opening->credit);
    v.set(QStringLiteral("dcapital"), opening->dcapital);
    v.set(QStringLiteral("dinterest"), opening->dinterest);
    // Interest still unpaid at the start: with sinterest 500 on the opening row and 320 of
    // interest paid before the start, 180 remains.
    v.set(QStringLiteral("pint_00"), opening->sinterest - v.get(QStringLiteral("pinterest0")));
    takeLatest(v, *opening, "kcapital0", "kinterest0", "kcharge0");
    takeSplits(v, *opening, "pc0", "pc1", "pc2", "pcap0");
    v.set(QStringLiteral("pcap00"), splitsOf(*opening).pcap1);
    // Without a row in the period, mdate stays invalid and the names set here stay unset, so they
    // read 0 while the opening values still stand.
    if (period) {
      v.mdate = period->date;
      takeLatest(v, *period, "kcapital", "kinterest", "kcharge");
      takeSplits(v, *period, "pc00", "pc10", "pc20", "pcap000");
      // The balances at the end: the stop-date form takes them only from a
      // row dated on the stop date. Several rows can share it (an instalment,
      // the year end and the run's own row on 30 September), each holding the
      // whole balance, so the last of them stands, as in the period-end form.
      const bool periodEnd = request.shape == DebtStatusShape::PerCategory;
      // For example, with a stop on 30 September and a last row of 15 June, the stop-date forms
      // leave both end balances at 0, while the per-category form takes them from the June row.
      if (periodEnd || period->date == request.stop) {
        v.set(QStringLiteral("dcapital1"), period->dcapital);
        v.set(QStringLiteral("dinterest1"), period->dinterest);
      }
      if (periodEnd && period->mid == QLatin1String("8"))
        v.set(QStringLiteral("pint_10"), period->pint0);
    }
    return std::move(v);
  }
};

// What a grouped row adds for one contract under a column whose total is
// not the plain sum of the column.
Decimal groupedPart(const QString& column, const ContractValues& v) {
  const Decimal paid = v.get(QStringLiteral("pinterest")), unpaid = v.get(QStringLiteral("pint_00"));
  if (column == QLatin1String("pint_01"))
    return paid <= unpaid ? paid : unpaid;
  if (column == QLatin1String("pint"))
    return paid >= unpaid ? paid - unpaid : Zero;
  // In grouped rows pint_0 shows the unpaid opening interest, and the sum the fold stored as
  // pint_0 moves to pint_000. Per-contract rows bypass this function and show the stored sum under
  // pint_0.
  if (column == QLatin1String("pint_0"))
    return unpaid;
  if (column == QLatin1String("pint_000"))
    return v.get(QStringLiteral("pint_0"));
  if (column == QLatin1String("pint_10")) {
    const Decimal old = v.get(QStringLiteral("pint_10"));
    return paid > unpaid ? old : old - (unpaid - paid);
  }
  return v.get(column);
}

// Columns answered by the contract, not the ledger. A grouped row takes them from a single
// contract, so principle, though an amount, is not summed there.
const QStringList Descriptive{QStringLiteral("mindex"),  QStringLiteral("code"),      QStringLiteral("pt_name"),
                              QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("farmer"),
                              QStringLiteral("rentno"),  QStringLiteral("principle"), QStringLiteral("loandate")};

QVariant describe(const SummaryContract& c, const QString& column) { return c.cell(column); }

QVariant dateCell(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

} // namespace

// pc1 and pc2 divide the principal paid at pcap0 and add up to it: with pcap0 300, a payment of
// 500 gives 300 and 200, and a payment of 200 gives 200 and 0. pc0 is a negative credit turned
// positive, otherwise 0, and pcap1 is the principal paid, capped at scapital.
RowSplits splitsOf(const LedgerRow& row) {
  RowSplits s;
  s.pc0 = row.credit < Zero ? -row.credit : Zero;
  s.pc1 = row.pcap0 > row.pcapital ? row.pcapital : row.pcap0;
  s.pc2 = row.pcapital > row.pcap0 ? row.pcapital - row.pcap0 : Zero;
  s.pcap1 = row.pcapital < row.scapital ? row.pcapital : row.scapital;
  const receipts::LedgerInterestSplit interest = receipts::splitLedgerInterest(row.pinterest, row.pint0, row.pint1);
  s.pint1 = interest.carried;
  s.pint2 = interest.current;
  return s;
}

QStringList debtStatusColumns(DebtStatusShape shape) {
  const auto list = [](const char* names) { return QString::fromLatin1(names).split(QLatin1Char(' ')); };
  switch (shape) {
  case DebtStatusShape::PerContract:
    return list("mindex projcode projname farmer rentno principle loandate mdate0 cadit0 dcapital dinterest "
                "pcapital0 pinterest0 pint_00 pcharge0 mpay0 kcapital0 kinterest0 kcharge0 mdate cadit dcapital1 "
                "dinterest1 pcapital pinterest pint_0 pcharge mpay kcapital kinterest kcharge");
  case DebtStatusShape::PerProjectPrint:
    return list("mindex projcode projname farmer rentno principle loandate cadit0 pc0 pc1 pc2 pcap0 dcapital "
                "dinterest pcapital0 pcap00 pinterest0 pint_00 pcharge0 mpay0 kcapital0 kinterest0 kcharge0 cadit "
                "dcapital1 dinterest1 pcapital pc00 pc10 pc20 pcap000 pcap0000 pint_01 pinterest pint_0 pint "
                "pint_000 pcharge mpay kcapital kinterest kcharge");
  case DebtStatusShape::PerProjectFile: {
    // Derived from the print list so that both keep one column order. removeOne() compares whole
    // names, so removing pc0 leaves pc00 to its own entry.
    QStringList columns = debtStatusColumns(DebtStatusShape::PerProjectPrint);
    for (const char* split : {"pc0", "pc1", "pc2", "pcap0", "pcap00", "pc00", "pc10", "pc20", "pcap000", "pcap0000"})
      columns.removeOne(QString::fromLatin1(split));
    return columns;
  }
  case DebtStatusShape::PerCategory:
    return list("mindex code pt_name projcode projname farmer rentno principle loandate cadit0 dcapital dinterest "
                "pcapital0 pinterest0 pint_00 pcharge0 mpay0 kcapital0 kinterest0 kcharge0 cadit dcapital1 "
                "dinterest1 pcapital pint_01 pinterest pint_0 pint pint_000 pint_10 pcharge mpay kcapital kinterest "
                "kcharge");
  }
  return {};
}

data::ResultTable debtStatus(data::Database& db, const LedgerSource& ledger, const DebtStatusRequest& request) {
  const bool perContract = request.shape == DebtStatusShape::PerContract;
  // Only the per-contract shape narrows by project, and by prefix, so a shorter code takes in
  // every project code that begins with it. For the other shapes the request's projcode is
  // ignored.
  const QString project = perContract ? request.projcode.trimmed() : QString();
  const QList<SummaryContract> contracts = summaryContracts(db, {}, project);

  // Each contract gets a fold before reading, so ledger rows of contracts outside the list find
  // none and are skipped.
  QHash<QString, ContractFold> folds;
  for (const SummaryContract& c : contracts)
    folds.insert(c.mindex, {});
  ledger([&](const LedgerRow& r) {
    if (!r.projcode.startsWith(project))
      return;
    if (const auto fold = folds.find(r.mindex); fold != folds.end())
      fold->add(r, request);
  });

  struct Reported {
    // Points into `contracts`, which must stay unchanged while `reported` is in use.
    const SummaryContract* contract;
    ContractValues values;
  };
  QList<Reported> reported;
  for (const SummaryContract& c : contracts)
    if (std::optional<ContractValues> v = folds[c.mindex].finish(request))
      reported << Reported{&c, std::move(*v)};
  const bool byCategory = request.shape == DebtStatusShape::PerCategory;
  // The grouping below compares neighbours only, so its fields must lead this order. The contract
  // key comes last, which puts the highest key at the end of each group.
  std::stable_sort(reported.begin(), reported.end(), [byCategory](const Reported& a, const Reported& b) {
    if (byCategory && a.contract->code != b.contract->code)
      return a.contract->code < b.contract->code;
    if (a.contract->projcode != b.contract->projcode)
      return a.contract->projcode < b.contract->projcode;
    return a.contract->mindex < b.contract->mindex;
  });

  data::ResultTable result;
  result.columns = debtStatusColumns(request.shape);
  if (perContract) {
    for (const Reported& r : reported) {
      QVariantList row;
      for (const QString& column : result.columns) {
        if (Descriptive.contains(column))
          row << describe(*r.contract, column);
        else if (column == QLatin1String("mdate0"))
          row << dateCell(r.values.mdate0);
        else if (column == QLatin1String("mdate"))
          row << dateCell(r.values.mdate);
        else
          row << QVariant::fromValue(r.values.get(column));
      }
      result.rows << row;
    }
    return result;
  }

  const auto sameGroup = [byCategory](const Reported& a, const Reported& b) {
    return a.contract->projcode == b.contract->projcode && (!byCategory || a.contract->code == b.contract->code);
  };
  // Each group is the range from `first` up to, but not including, `end`. With nothing reported
  // the loop does not run and the table has columns but no rows.
  for (qsizetype first = 0; first < reported.size();) {
    qsizetype end = first + 1;
    while (end < reported.size() && sameGroup(reported[first], reported[end]))
      ++end;
    // Sorted by contract key within the group: its last contract has the highest key.
    const SummaryContract& highest = *reported[end - 1].contract;
    QVariantList row;
    for (const QString& column : result.columns) {
      if (Descriptive.contains(column)) {
        row << describe(highest, column);
        continue;
      }
      Decimal total = Zero;
      // The split is made per contract and then summed, because splitting the totals would differ.
      // With 100 unpaid on each of two contracts and 70 and 130 paid, pint_01 is 70 + 100 = 170,
      // while the totals of 200 and 200 would give 200.
      for (qsizetype i = first; i < end; ++i)
        total += groupedPart(column, reported[i].values);
      row << QVariant::fromValue(total);
    }
    result.rows << row;
    first = end;
  }
  return result;
}

} // namespace reports
