/*
 * Condenses ledger rows into one set of figures per contract and then into groups by office, loan
 * code or project, depending on the variant. The ledger sums are joined with loan_rec by mindex,
 * turned into Figures and added up per group, with court contracts gathered a second time under
 * the same keys. The groups then feed the result rows and the totals. Groups point into the list
 * of figures, so that list must be complete before grouping starts and must outlive it.
 */
#include "plans/debt_status.h"

#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/record.h"

#include <QHash>

#include <map>

namespace plans {

namespace {

QVariant money(const Decimal& value) { return QVariant::fromValue(value); }
// Zero and negative amounts both give 0, so adding up the flags counts the contracts whose amount
// is above zero.
int flag(const Decimal& value) { return value > Decimal() ? 1 : 0; }

// Decides two things: whether a contract's project comes from its last ledger row instead of
// loan_rec, and whether the result carries the ku, ccapital and kcapital columns with their
// totals.
bool projectsFromLedger(OlderSummary v) {
  return v == OlderSummary::ProjectLent || v == OlderSummary::ProjectLentSum || v == OlderSummary::Office;
}

// One summarised contract, its figures by the variant's rules.
struct Figures {
  QString mindex, pvCode, code, projcode, projname;
  bool court = false;
  Decimal principle, kcapital, ccapital, cadit, unpaid, pay, notYetDue, interest, charge, mpay, dcapital, bcapital;
  Decimal credit; // of the last row
  qint64 speriod = 0;
  int prinu = 0, ku = 0, cadu = 0, unpu = 0, balu = 0, payu = 0, dcapu = 0, bcapu = 0;
};

// contract holds code, pv_code, projcode and projname in that order. It may be empty, and value()
// then yields empty text. s.last must point to a row, since it is read without a test.
Figures figuresOf(const QString& mindex, const LedgerSums& s, const QVariantList& contract, OlderSummary v) {
  Figures f;
  f.mindex = mindex;
  f.pvCode = contract.value(1).toString();
  f.court = contract.value(0).toString() == QLatin1String("08");
  // Only "02" keeps its own code. A court contract, code "08", goes out as "01", so the court flag
  // is what still tells it apart.
  f.code = contract.value(0).toString() == QLatin1String("02") ? QStringLiteral("02") : QStringLiteral("01");
  f.projcode = projectsFromLedger(v) ? s.last->projcode : contract.value(2).toString();
  f.projname = projectsFromLedger(v) ? s.last->projname : contract.value(3).toString();
  // With 100 lent, 30 cleared and 20 reestablished this gives 90. Of 50 in pcapital, the cleared
  // 30 come off again, which leaves 20 repaid.
  const Decimal lentPrincipal = s.lentSum - s.cleared + s.reestablished;
  const Decimal repaid = s.pcapital - s.cleared;
  f.principle = s.lentSum;
  f.cadit = s.dueRows;
  f.pay = s.pcapital;
  if (v == OlderSummary::ProjectLent || v == OlderSummary::Office) {
    f.principle = lentPrincipal;
    f.pay = repaid;
    f.cadit = s.dueRows - (v == OlderSummary::ProjectLent ? s.reestablished : s.cleared);
  }
  if (v == OlderSummary::ProjectLent || v == OlderSummary::ProjectLentSum || v == OlderSummary::Office) {
    f.ccapital = s.cleared;
    f.kcapital = s.reestablished;
  }
  f.credit = s.last->credit;
  // A negative credit means nothing is unpaid, while f.credit keeps the signed value for the
  // contract table.
  f.unpaid = s.last->credit > Decimal() ? s.last->credit : Decimal();
  f.dcapital = s.last->dcapital;
  f.bcapital = s.last->bcapital;
  f.notYetDue = f.dcapital - f.unpaid;
  // Takes the adjustments from the last ledger row and derives unpaid anew. With dueRows 80,
  // pcapital 50 and cCapital 20, cadit is 60, pay 30 and unpaid 30; a dcapital of 100 then leaves
  // 70 not yet due. ccapital must be set first because cadit and pay subtract it. Neither unpaid
  // nor notYetDue falls below zero.
  if (v == OlderSummary::ThirdProvince) {
    f.ccapital = s.last->cCapital;
    f.kcapital = s.last->jCapital;
    f.cadit = s.dueRows - f.ccapital;
    f.pay = s.pcapital - f.ccapital;
    f.unpaid = f.pay < f.cadit ? f.cadit - f.pay : Decimal();
    f.notYetDue = f.dcapital > f.unpaid ? f.dcapital - f.unpaid : Decimal();
  }
  f.interest = s.pinterest;
  f.charge = s.pcharge;
  f.mpay = s.pcapital + s.pinterest;
  // A pdate00 in the same year gives 1, as does one in the year before; three years apart gives 3.
  // Without a valid pdate00 speriod stays 0.
  if (s.last->pdate00.isValid()) {
    const int now = common::byear(s.last->date), since = common::byear(s.last->pdate00);
    f.speriod = now == since ? 1 : now - since;
  }
  // The flags; the lent-sum variant tests other figures than it carries on.
  Decimal lentTest = f.principle, payTest = f.pay;
  // With 100 lent, 100 cleared, 100 in pcapital and nothing reestablished, principle and pay go
  // out as 0, yet prinu and payu are 1, because both tests use the amounts before clearing.
  if (v == OlderSummary::ProjectLentSum) {
    lentTest = s.lentSum + s.reestablished;
    f.principle = lentPrincipal;
    f.pay = repaid;
  } else if (v == OlderSummary::Office) {
    lentTest = lentPrincipal + s.reestablished;
  } else if (v == OlderSummary::ThirdProvince) {
    f.principle = s.lentSum - f.ccapital + f.kcapital;
  }
  f.prinu = flag(lentTest);
  f.ku = flag(f.kcapital);
  f.cadu = flag(f.cadit);
  f.unpu = flag(f.unpaid);
  f.balu = flag(f.notYetDue);
  f.payu = flag(payTest);
  f.dcapu = flag(f.dcapital);
  f.bcapu = flag(f.bcapital);
  return f;
}

// The key also sets the order of the result rows, since the groups live in a sorted map:
// OfficeProject sorts by project before office.
QStringList groupKey(const Figures& f, OlderSummary v) {
  switch (v) {
  case OlderSummary::OfficeAndCode:
  case OlderSummary::ThirdProvince: return {f.pvCode, f.code};
  case OlderSummary::OfficeProject: return {f.projcode, f.pvCode};
  case OlderSummary::ProjectLent:
  case OlderSummary::ProjectLentSum: return {f.projcode};
  case OlderSummary::Office: return {f.pvCode};
  }
  return {};
}

// Running sums of one group. last supplies the descriptive columns and points into the caller's
// figures, so they must not move or go away meanwhile.
struct Group {
  const Figures* last = nullptr;
  qint64 count = 0;
  qint64 ud[6] = {}; // prinu, payu, dcapu, unpu, balu, bcapu
  qint64 ku = 0, cadu = 0;
  Decimal principle, kcapital, ccapital, cadit, unpaid, pay, interest, charge, mpay, dcapital, notYetDue, bcapital;
  qint64 speriod = 0;
  void add(const Figures& f) {
    last = &f;
    ++count;
    const int flags[6] = {f.prinu, f.payu, f.dcapu, f.unpu, f.balu, f.bcapu};
    for (int i = 0; i < 6; ++i)
      ud[i] += flags[i];
    ku += f.ku;
    cadu += f.cadu;
    principle += f.principle;
    kcapital += f.kcapital;
    ccapital += f.ccapital;
    cadit += f.cadit;
    unpaid += f.unpaid;
    pay += f.pay;
    interest += f.interest;
    charge += f.charge;
    mpay += f.mpay;
    dcapital += f.dcapital;
    notYetDue += f.notYetDue;
    bcapital += f.bcapital;
    speriod += f.speriod;
  }
};

} // namespace

OlderSummaryResult olderSummary(data::Database& db, const QList<LedgerRow>& ledger, OlderSummary variant,
                                const QDate& stop) {
  const data::ResultTable contractRows = data::query(
      db, QStringLiteral("SELECT mindex, code, pv_code, projcode, projname FROM loan_rec WHERE _deleted = 0 "
                         "ORDER BY _rowno"));
  QHash<QString, QVariantList> contracts;
  // The first stored row wins when a mindex repeats. mid(1) drops mindex itself, which puts code
  // at index 0 for figuresOf.
  for (const QVariantList& r : contractRows.rows)
    if (!contracts.contains(r[0].toString()))
      contracts.insert(r[0].toString(), r.mid(1));
  const QHash<QString, LedgerSums> hashed =
      sumLedger(ledger, [&contracts, variant](const QString& mindex) {
        // Ledger contracts without a loan_rec row are left out, except for ThirdProvince, where
        // they stay with an empty office and project and code "01".
        return variant == OlderSummary::ThirdProvince || contracts.contains(mindex);
      });
  // A hash has no dependable order. Sorting by mindex fixes the order of the contract rows and
  // makes the last contract of a group the one with the highest mindex.
  const std::map<QString, LedgerSums> sums(hashed.keyValueBegin(), hashed.keyValueEnd());
  std::vector<Figures> figures;
  figures.reserve(sums.size());
  for (const auto& [mindex, s] : sums)
    figures.push_back(figuresOf(mindex, s, contracts.value(mindex), variant));

  // Court contracts are added to both maps, so courts is a subset of groups and the two must not
  // be summed together.
  std::map<QStringList, Group> groups, courts;
  for (const Figures& f : figures) {
    groups[groupKey(f, variant)].add(f);
    if (f.court)
      courts[groupKey(f, variant)].add(f);
  }

  const bool projects = variant != OlderSummary::OfficeAndCode && variant != OlderSummary::ThirdProvince;
  const bool adjustments = projectsFromLedger(variant);
  OlderSummaryResult out;
  out.contracts.columns = QStringList{"mindex",  "pv_code",  "code",    "projcode", "projname", "principle2",
                                      "kcapital2", "ccapital2", "cadit2", "unpaid2", "pay2",     "balance2",
                                      "int2",    "charge2",  "mpay2",   "dcapital2", "bcapital2", "speriod2", "credit"};
  out.flagged.columns = out.contracts.columns;
  // Index 11 is balance2, renamed in this copy only; the cell beneath holds notYetDue in both
  // tables.
  out.flagged.columns[11] = QStringLiteral("balance1");
  out.flagged.columns << QStringList{"prinu", "ku", "cadu", "unpu", "balu", "payu", "dcapu", "bcapu"};
  for (const Figures& f : figures) {
    const QVariantList r{f.mindex,         f.pvCode,         f.code,         f.projcode,       f.projname,
                         money(f.principle), money(f.kcapital), money(f.ccapital), money(f.cadit),   money(f.unpaid),
                         money(f.pay),     money(f.notYetDue), money(f.interest), money(f.charge), money(f.mpay),
                         money(f.dcapital), money(f.bcapital), f.speriod,        money(f.credit)};
    out.contracts.rows << r;
    out.flagged.rows << r + QVariantList{f.prinu, f.ku, f.cadu, f.unpu, f.balu, f.payu, f.dcapu, f.bcapu};
  }

  QHash<QString, QVariantList> names;
  for (const QVariantList& r :
       data::query(db, QStringLiteral("SELECT pvscode, pv_name, pv_region FROM province WHERE _deleted = 0 "
                                      "ORDER BY _rowno"))
           .rows)
    if (!names.contains(r[0].toString()))
      names.insert(r[0].toString(), r.mid(1));

  out.groups.columns = QStringList{"mindex", "code", "pv_code", "projcode", "projname", "principle", "ud1",
                                   "kcapital", "ku", "ccapital", "cadit", "cadu", "unpaid", "ud4", "paid", "ud2",
                                   "int", "charge", "mpay", "balance", "ud3", "balance1", "ud5", "balance2", "ud6",
                                   "speriod", "rec2"};
  out.rows.columns = QStringList{QStringLiteral("pmindex")};
  // These headings are added in the same sequence and under the same conditions as the cells of
  // row further down, so a change to one needs the same change to the other.
  if (projects)
    out.rows.columns << QStringLiteral("projcode") << QStringLiteral("projname");
  out.rows.columns << QStringList{"pv_code", "pv_name", "zone", "code", "ud1", "principle"};
  if (adjustments)
    out.rows.columns << QStringList{"ku", "ccapital", "kcapital"};
  out.rows.columns << QStringList{"ud2", "paid", "ud3", "balance", "ud4", "unpaid", "ud5", "balance1", "ud6", "balance2"};

  out.beforeCourts.columns = out.rows.columns;
  Group total;
  qint64 totalCourt = 0;
  Decimal totalCourtBalance;
  for (const auto& [key, g] : groups) {
    // For the Office variant, whose key is the office alone, the project code and name shown are
    // those of the group's last contract.
    const Figures& last = *g.last;
    out.groups.rows << QVariantList{last.mindex,       last.code,        last.pvCode,      last.projcode,
                                    last.projname,     money(g.principle), g.ud[0],        money(g.kcapital),
                                    g.ku,              money(g.ccapital), money(g.cadit), g.cadu,
                                    money(g.unpaid),   g.ud[3],          money(g.pay),     g.ud[1],
                                    money(g.interest), money(g.charge),  money(g.mpay),    money(g.dcapital),
                                    g.ud[2],           money(g.notYetDue), g.ud[4],        money(g.bcapital),
                                    g.ud[5],           g.speriod,        g.count};
    // The court cases of the group stand in its last two columns.
    const auto court = courts.find(key);
    // Counts only court contracts with a dcapital above zero, through the dcapu flag; a group
    // without court contracts gives zero for both values.
    const qint64 courtCount = court != courts.end() ? court->second.ud[2] : 0;
    const Decimal courtBalance = court != courts.end() ? court->second.dcapital : Decimal();
    const QVariantList province = names.value(last.pvCode);
    QVariantList row{pmindex(stop, last.pvCode)};
    if (projects)
      row << last.projcode << last.projname;
    row << last.pvCode << province.value(0) << province.value(1) << last.code << g.ud[0] << money(g.principle);
    if (adjustments)
      row << g.ku << money(g.ccapital) << money(g.kcapital);
    row << g.ud[1] << money(g.pay) << g.ud[2] << money(g.dcapital) << g.ud[3] << money(g.unpaid) << g.ud[4]
        << money(g.notYetDue);
    // Copied before the last two cells go on, because << changes the list in place. Under the same
    // two headings, this copy ends with the group's contract count and bcapital, and row with the
    // court figures.
    QVariantList before = row;
    out.beforeCourts.rows << (before << g.count << money(g.bcapital));
    out.rows.rows << (row << courtCount << money(courtBalance));
    // Stops at five because the sixth total, mud6, is taken from the court counts and not from
    // ud[5].
    for (int i = 0; i < 5; ++i)
      total.ud[i] += g.ud[i];
    total.ku += g.ku;
    total.principle += g.principle;
    total.pay += g.pay;
    total.dcapital += g.dcapital;
    total.unpaid += g.unpaid;
    total.notYetDue += g.notYetDue;
    total.kcapital += g.kcapital;
    total.ccapital += g.ccapital;
    totalCourt += courtCount;
    totalCourtBalance += courtBalance;
  }
  const qint64 counts[6] = {total.ud[0], total.ud[1], total.ud[2], total.ud[3], total.ud[4], totalCourt};
  for (int i = 0; i < 6; ++i)
    out.totals.insert(QStringLiteral("mud%1").arg(i + 1), counts[i]);
  out.totals.insert(QStringLiteral("mprinciple"), money(total.principle));
  out.totals.insert(QStringLiteral("mpaid"), money(total.pay));
  out.totals.insert(QStringLiteral("mbalance"), money(total.dcapital));
  out.totals.insert(QStringLiteral("munpaid"), money(total.unpaid));
  out.totals.insert(QStringLiteral("mbalance1"), money(total.notYetDue));
  out.totals.insert(QStringLiteral("mbalance2"), money(totalCourtBalance));
  // For the other variants these keys are absent from totals rather than zero.
  if (adjustments) {
    out.totals.insert(QStringLiteral("mku"), total.ku);
    out.totals.insert(QStringLiteral("mkcapital"), money(total.kcapital));
    out.totals.insert(QStringLiteral("mccapital"), money(total.ccapital));
  }
  return out;
}

} // namespace plans
