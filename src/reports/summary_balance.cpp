/*
 * Joins contracts in memory with their instalment schedule and with sums from the ledger or the
 * receipts, giving one row per contract. scheduleEnds and ledgerSums each reduce their source to a
 * hash by contract, and the list functions then walk the sorted contracts and look up both. The
 * two hashes and the lookup must use the same key, either mindex or rentno, or the contracts find
 * no figures. Nothing is kept between calls.
 */
#include "reports/summary_balance.h"

#include "data/record.h"
#include "reports/summary_contracts.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace reports {

namespace {

using common::Decimal;

// Starting value of the sums, so that a contract without ledger or receipt rows shows 0 and not an
// empty cell.
const Decimal Zero = Decimal::fromUnits(0, 2);

struct Instalment {
  QDate due;
  Decimal amount;
};

// Each end is optional by itself: where only positive instalments count as first, a contract whose
// payrec values are all 0 has a last but no first.
struct ScheduleEnds {
  std::optional<Instalment> first, last;
};

// An empty mindex marks an entry that has not yet taken over the details of a row.
struct LedgerSums {
  Decimal cadit = Zero, paid = Zero, interest = Zero;
  QString mid;  // of the latest row
  QString rentno;
  QString mindex;
  QDate date;   // of the latest row
};

QHash<QString, ScheduleEnds> scheduleEnds(data::Database& db, const BalanceVariant& v, const BalanceRequest& request) {
  const QString key = v.byRentno ? QStringLiteral("rentno") : QStringLiteral("mindex");
  QString sql = QStringLiteral("select %1, duedate, payrec from %2").arg(key, v.schedule);
  QVariantList params;
  if (v.officeProject) {
    // Compares only as many leading characters as the parameter has, so office "12" matches
    // pv_code "1203". Each value is bound twice, once for its length and once for the comparison.
    sql += QStringLiteral(" where substr(pv_code, 1, length(?)) = ? and substr(projcode, 1, length(?)) = ?");
    params = {request.office.trimmed(), request.office.trimmed(), request.project.trimmed(), request.project.trimmed()};
  }
  // Storage order decides between equal due dates, because the strict comparisons below keep the
  // instalment met first.
  sql += QStringLiteral(" order by _rowno");
  const data::ResultTable rows = data::query(db, sql, params);
  QHash<QString, ScheduleEnds> ends;
  for (const QVariantList& r : rows.rows) {
    const Instalment i{data::asDate(r[1]), data::asDecimal(r[2])};
    ScheduleEnds& e = ends[r[0].toString().trimmed()];
    if (!e.last || i.due > e.last->due)
      e.last = i;
    // The amount test applies to the first instalment only. With payrec 0 due on 1 January and 500
    // due on 1 February, firstPositive gives February as the first; without it January is taken.
    if ((!v.firstPositive || i.amount > Zero) && (!e.first || i.due < e.first->due))
      e.first = i;
  }
  return ends;
}

// Adds up the ledger in one pass. For a "7" row with payrec 1000 and another row with pcapital 400
// and pinterest 50, the result is cadit 1000, paid 400 and interest 50. An invalid upTo means no
// date limit, and a row dated on upTo itself still counts.
QHash<QString, LedgerSums> ledgerSums(const LedgerSource& ledger, bool byRentno, const QDate& upTo) {
  QHash<QString, LedgerSums> sums;
  ledger([&](const LedgerRow& r) {
    if (upTo.isValid() && r.date > upTo)
      return;
    LedgerSums& s = sums[byRentno ? r.rentno : r.mindex];
    if (r.mid == QLatin1String("7"))
      s.cadit += r.payrec;
    s.paid += r.pcapital;
    s.interest += r.pinterest;
    // On equal dates the row read later wins, so the event code is that of the last one read for
    // that day.
    if (s.mindex.isEmpty() || r.date >= s.date) {
      s.mid = r.mid;
      s.date = r.date;
      s.mindex = r.mindex;
      s.rentno = r.rentno;
    }
  });
  return sums;
}

// Gives an empty cell in place of an invalid date.
QVariant dateCell(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

} // namespace

BalanceVariant balanceVariant(char letter) {
  const QString due = QStringLiteral("loan_due"), dus = QStringLiteral("loan_dus");
  switch (letter) {
  // The values follow the member order of BalanceVariant: officeProject, schedule, firstPositive,
  // upToStop, outstandingOnly, byRentno, orderByRentno. Reordering the flags there would compile
  // and silently change the lists.
  case 'A': return {true, due, true, true, false, false, false};
  case 'B': return {true, due, false, true, true, false, true};
  case 'C': return {true, due, false, false, false, false, false};
  case 'D': return {true, due, false, false, true, false, true};
  case 'E': return {false, dus, true, false, false, false, true};
  case 'F': return {false, dus, true, false, true, false, true};
  case 'G': return {false, dus, false, false, false, true, true};
  default: throw std::invalid_argument("no contract balance list variant " + std::string(1, letter));
  }
}

data::ResultTable contractBalanceList(data::Database& db, const LedgerSource& ledger, const BalanceVariant& v,
                                      const BalanceRequest& request) {
  QList<SummaryContract> contracts = v.officeProject ? summaryContracts(db, request.office, request.project)
                                                     : summaryContracts(db, {}, {});
  const QHash<QString, ScheduleEnds> ends = scheduleEnds(db, v, request);
  // If the stop date is invalid, a variant limited by it counts all ledger rows, as the others do.
  const QHash<QString, LedgerSums> sums = ledgerSums(ledger, v.byRentno, v.upToStop ? request.stop : QDate());

  // Contracts equal in both sort keys keep the order in which summaryContracts returned them.
  std::stable_sort(contracts.begin(), contracts.end(), [&v](const SummaryContract& a, const SummaryContract& b) {
    if (a.projcode != b.projcode)
      return a.projcode < b.projcode;
    return v.orderByRentno ? a.rentno < b.rentno : a.mindex < b.mindex;
  });

  data::ResultTable result;
  result.columns = QStringLiteral("ss mindex projcode projname prentno rentno farmer sex firstname lastname rentdate "
                                  "principle loandate duedate_st duepay_1 duedate_fn dueamount cadit paid int mpay")
                       .split(QLatin1Char(' '));
  // Must come before the index below is taken. duedate_st stands at position 13 with mindex and at
  // 12 without it, and the row loop relies on that position to fill the right number of contract
  // cells.
  if (v.byRentno)
    result.columns.removeOne(QStringLiteral("mindex"));
  const int contractColumns = int(result.columns.indexOf(QStringLiteral("duedate_st")));
  for (const SummaryContract& c : contracts) {
    const QString key = v.byRentno ? c.rentno : c.mindex;
    const LedgerSums s = sums.value(key);
    // A contract with principle 10000 and paid 10000 is left out; with 9999.99 paid it stays. One
    // without ledger rows counts as paid 0.
    if (v.outstandingOnly && !(c.principle > s.paid))
      continue;
    // The leading 1 is the ss column, which is why the loop over the contract cells starts at 1.
    QVariantList row{1};
    for (int i = 1; i < contractColumns; ++i)
      row << c.cell(result.columns[i]);
    const ScheduleEnds e = ends.value(key);
    row << (e.first ? dateCell(e.first->due) : QVariant())
        << (e.first ? QVariant::fromValue(e.first->amount) : QVariant())
        << (e.last ? dateCell(e.last->due) : QVariant())
        << (e.last ? QVariant::fromValue(e.last->amount) : QVariant());
    row << QVariant::fromValue(s.cadit) << QVariant::fromValue(s.paid) << QVariant::fromValue(s.interest)
        << QVariant::fromValue(s.paid + s.interest);
    result.rows << row;
  }
  return result;
}

OutstandingLoans outstandingFromReceipts(data::Database& db, const QString& office, const QDate& today) {
  const QString o = office.trimmed();
  struct Paid {
    Decimal pay = Zero, interest = Zero, charge = Zero;
    QString projcode, prentno, rentno;
    QDate date;
  };
  // An ordered map, so that the receipts table comes out sorted by contract key without a separate
  // sort.
  std::map<QString, Paid> paid;
  const data::ResultTable rows = data::query(
      db,
      QStringLiteral("select mindex, projcode, prentno, rentno, \"date\", pay, \"int\", charge from loan_rcp "
                     "where substr(pv_code, 1, length(?)) = ? order by _rowno"),
      {o, o});
  for (const QVariantList& r : rows.rows) {
    Paid& p = paid[r[0].toString().trimmed()];
    // Project and contract numbers are overwritten by each row and so come from the last one
    // stored, while the date is the greatest found in any row.
    p.projcode = r[1].toString().trimmed();
    p.prentno = r[2].toString().trimmed();
    p.rentno = r[3].toString().trimmed();
    const QDate date = data::asDate(r[4]);
    if (!p.date.isValid() || date > p.date)
      p.date = date;
    p.pay += data::asDecimal(r[5]);
    p.interest += data::asDecimal(r[6]);
    p.charge += data::asDecimal(r[7]);
  }
  OutstandingLoans result;
  result.receipts.columns = QStringLiteral("mid mindex projcode prentno rentno date pay int charge mpay").split(QLatin1Char(' '));
  // mpay is pay plus int without the charge: pay 400, int 50 and charge 10 give 450.
  for (const auto& [key, p] : paid)
    result.receipts.rows << QVariantList{QStringLiteral("4"), key, p.projcode, p.prentno, p.rentno, dateCell(p.date),
                                         QVariant::fromValue(p.pay), QVariant::fromValue(p.interest),
                                         QVariant::fromValue(p.charge), QVariant::fromValue(p.pay + p.interest)};

  // Variant C stands for loan_due matched by mindex, with no amount test and no office filter. The
  // restriction to the office comes from summaryContracts below.
  const BalanceVariant v = balanceVariant('C');
  const QHash<QString, ScheduleEnds> ends = scheduleEnds(db, v, {o, {}, {}});
  QList<SummaryContract> contracts = summaryContracts(db, o, {});
  std::stable_sort(contracts.begin(), contracts.end(), [](const SummaryContract& a, const SummaryContract& b) {
    return a.projcode != b.projcode ? a.projcode < b.projcode : a.mindex < b.mindex;
  });
  data::ResultTable& out = result.outstanding;
  out.columns = QStringLiteral("mindex projcode projname prentno rentno farmer sex firstname lastname rentdate "
                               "principle loandate duedate_st duepay_1 duedate_fn dueamount pay int charge mpay")
                    .split(QLatin1Char(' '));
  const int contractColumns = int(out.columns.indexOf(QStringLiteral("duedate_st")));
  for (const SummaryContract& c : contracts) {
    const auto found = paid.find(c.mindex);
    const Paid p = found == paid.end() ? Paid{} : found->second;
    const ScheduleEnds e = ends.value(c.mindex);
    // Three conditions must hold: not fully paid, a first instalment known, and its date before
    // today. A contract with principle 10000 and pay 4000 is listed if that instalment fell due
    // yesterday, but not if it falls due today.
    if (!(p.pay < c.principle) || !e.first || !(e.first->due < today))
      continue;
    QVariantList row;
    for (int i = 0; i < contractColumns; ++i)
      row << c.cell(out.columns[i]);
    row << dateCell(e.first->due) << QVariant::fromValue(e.first->amount)
        << (e.last ? dateCell(e.last->due) : QVariant()) << (e.last ? QVariant::fromValue(e.last->amount) : QVariant())
        << QVariant::fromValue(p.pay) << QVariant::fromValue(p.interest) << QVariant::fromValue(p.charge)
        << QVariant::fromValue(p.pay + p.interest);
    out.rows << row;
  }
  return result;
}

data::ResultTable ledgerSumsByContract(const LedgerSource& ledger, const QString& office, bool byRentno) {
  const QHash<QString, LedgerSums> sums = ledgerSums(ledger, byRentno, QDate());
  // QHash has no dependable order, so the sums are copied into an ordered map to give the rows a
  // fixed sequence by key.
  std::map<QString, LedgerSums> ordered;
  for (auto it = sums.cbegin(); it != sums.cend(); ++it)
    ordered.emplace(it.key(), it.value());
  data::ResultTable result;
  result.columns = QStringLiteral("mid mindex prentno rentno date cadit paid int mpay").split(QLatin1Char(' '));
  for (const auto& [key, s] : ordered)
    result.rows << QVariantList{s.mid,
                                s.mindex,
                                office.trimmed() + s.rentno,
                                s.rentno,
                                dateCell(s.date),
                                QVariant::fromValue(s.cadit),
                                QVariant::fromValue(s.paid),
                                QVariant::fromValue(s.interest),
                                QVariant::fromValue(s.paid + s.interest)};
  return result;
}

} // namespace reports
