/*
 * Builds the member, contract and monthly tables from loan_rec, loan_cus and the ledger rows
 * handed in. The two list builders hold contracts as name-to-value maps, count them per borrower,
 * keep borrowers with exactly one and sort the rest. Only then do the public functions apply the
 * project selection and lay the maps out under a fixed column list. The credit indicator calls the
 * same builders without a project selection. The export functions work on a finished table and run
 * no query.
 */
#include "plans/lists.h"

#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/record.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace plans {

using common::Decimal;

namespace {

QVariant money(const Decimal& value) { return QVariant::fromValue(value); }

const QStringList Uncounted{QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("15")};

// Both conditions must hold: code "01" with stu 2 fails, and so does code "07" with stu 1. A null
// or empty stu reads as 0 and passes the first test.
bool counted(const QVariantMap& contract) {
  return contract.value(QStringLiteral("stu")).toLongLong() != 2 &&
         !Uncounted.contains(contract.value(QStringLiteral("code")).toString());
}

// The contracts of loan_rec in stored order, the columns the lists read.
QList<QVariantMap> contractRows(data::Database& db) {
  // r[3] and r[4] below address principle and rentdate by their place in this SELECT, so a column
  // inserted before them would shift both indexes.
  const data::ResultTable t = data::query(
      db, QStringLiteral("SELECT projcode, projname, rentno, principle, rentdate, sex, firstname, lastname, farmer, "
                         "no, moo, tbone, aphur, jwat, postal, code, stu FROM loan_rec WHERE _deleted = 0 "
                         "ORDER BY _rowno"));
  QList<QVariantMap> out;
  out.reserve(t.rows.size());
  for (const QVariantList& r : t.rows) {
    QVariantMap m;
    for (int c = 0; c < t.columns.size(); ++c)
      m.insert(t.columns[c], r[c]);
    // The typed values go in after the copy loop, which would otherwise overwrite them with the
    // raw cells.
    m[QStringLiteral("principle")] = money(data::asDecimal(r[3]));
    m[QStringLiteral("rentdate")] = data::asDate(r[4]);
    out << m;
  }
  return out;
}

// A column without an entry in the map becomes a null cell instead of being skipped, so the cells
// stay aligned with their columns.
data::ResultTable table(const QStringList& columns, const QList<QVariantMap>& rows) {
  data::ResultTable t;
  t.columns = columns;
  for (const QVariantMap& m : rows) {
    QVariantList r;
    for (const QString& c : columns)
      r << m.value(c);
    t.rows << r;
  }
  return t;
}

// A blank selection, spaces included, keeps the rows of all projects. Only the selection is
// trimmed; the stored projcode must equal it exactly.
void chooseProject(QList<QVariantMap>& rows, const QString& projcode) {
  const QString p = projcode.trimmed();
  if (!p.isEmpty())
    rows.removeIf([&p](const QVariantMap& m) { return m.value(QStringLiteral("projcode")).toString() != p; });
}

// Compares as text, so "10" sorts before "9", and moves to the next column only at a tie. Rows
// equal in all columns return false, as a strict ordering requires, and keep their incoming order.
void orderBy(QList<QVariantMap>& rows, const QStringList& columns) {
  std::stable_sort(rows.begin(), rows.end(), [&columns](const QVariantMap& a, const QVariantMap& b) {
    for (const QString& c : columns) {
      const QString x = a.value(c).toString(), y = b.value(c).toString();
      if (x != y)
        return x < y;
    }
    return false;
  });
}

// The new members before the project selection.
QList<QVariantMap> members(data::Database& db, const Period& period) {
  // Contracts are indexed by farmer first, so loan_rec is read once rather than once per member.
  // Those without a farmer are dropped here, so a member with an empty one finds nothing to pair
  // with.
  QHash<QString, QList<QVariantMap>> byFarmer;
  for (const QVariantMap& c : contractRows(db))
    if (c.value(QStringLiteral("stu")).toLongLong() != 2 && !c.value(QStringLiteral("farmer")).toString().isEmpty())
      byFarmer[c.value(QStringLiteral("farmer")).toString()] << c;
  const data::ResultTable people = data::query(
      db, QStringLiteral("SELECT farmer, mdate, sex, firstname, lastname, no, moo, tbone, aphur, jwat, postal "
                         "FROM loan_cus WHERE _deleted = 0 ORDER BY _rowno"));
  struct Member {
    QVariantMap last;
    Decimal principle;
    qint64 contracts = 0;
  };
  // The map sorts by farmer, so order remembers the sequence in which farmers first turned up in
  // loan_cus. The final stable sort keeps that sequence within a project code.
  std::map<QString, Member> grouped;
  QStringList order;
  for (const QVariantList& p : people.rows) {
    const QDate mdate = data::asDate(p[1]);
    // Only the member's own date is tested; the contract's rentdate plays no part, so a contract
    // older than the period still counts.
    if (!period.contains(mdate))
      continue;
    for (const QVariantMap& c : byFarmer.value(p[0].toString())) {
      if (!counted(c))
        continue;
      auto [it, isNew] = grouped.try_emplace(p[0].toString());
      if (isNew)
        order << p[0].toString();
      Member& m = it->second;
      m.principle += data::asDecimal(c.value(QStringLiteral("principle")));
      ++m.contracts;
      // The row starts as the contract, then the member's columns from index 2 (sex) onward are
      // laid over it. Name and address thus come from loan_cus, while projcode, rentno and code
      // stay the contract's. principle01 keeps this contract's amount, because principle is
      // replaced by the sum later.
      m.last = c;
      m.last[QStringLiteral("principle01")] = c.value(QStringLiteral("principle"));
      m.last[QStringLiteral("mdate")] = mdate;
      for (int i = 2; i < people.columns.size(); ++i)
        m.last[people.columns[i]] = p[i];
      m.last[QStringLiteral("farmer")] = p[0];
    }
  }
  QList<QVariantMap> out;
  for (const QString& farmer : order) {
    Member& m = grouped[farmer];
    // With exactly one pairing the sum equals that contract's principal, so principle and
    // principle01 agree in the rows returned.
    if (m.contracts != 1)
      continue;
    m.last[QStringLiteral("num")] = 1;
    m.last[QStringLiteral("principle")] = money(m.principle);
    m.last[QStringLiteral("num1")] = m.contracts;
    out << m.last;
  }
  orderBy(out, {QStringLiteral("projcode")});
  return out;
}

// The new contracts before the project selection.
QList<QVariantMap> contracts(data::Database& db, const Period& period, NewContracts which) {
  std::map<QString, std::pair<QVariantMap, qint64>> byFarmer;
  QStringList order;
  for (QVariantMap c : contractRows(db)) {
    if (!counted(c) || !period.contains(c.value(QStringLiteral("rentdate")).toDate()))
      continue;
    // The contract date goes out as mdate, the name the member list also uses, which lets
    // newMemberExport serve both tables.
    c[QStringLiteral("mdate")] = c.value(QStringLiteral("rentdate"));
    auto [it, isNew] = byFarmer.try_emplace(c.value(QStringLiteral("farmer")).toString());
    if (isNew)
      order << it->first;
    it->second.first = c;
    ++it->second.second;
  }
  const QDate base = baseDate(period.start);
  QList<QVariantMap> out;
  for (const QString& farmer : order) {
    auto& [c, n] = byFarmer[farmer];
    // The principal is tested after counting, so a contract with a zero principal still counts
    // against its borrower: amounts of 0 and 50,000 in the period make n 2, and neither contract
    // is listed.
    if (n != 1 || data::asDecimal(c.value(QStringLiteral("principle"))) <= Decimal())
      continue;
    // For a start of 1 October 2022 the base is 1 October 2023, and the export drops earlier
    // contracts. Without a valid base nothing is dropped.
    if (which == NewContracts::Exported && base.isValid() && c.value(QStringLiteral("mdate")).toDate() < base)
      continue;
    c[QStringLiteral("num")] = 1;
    out << c;
  }
  orderBy(out, {QStringLiteral("projcode"), QStringLiteral("rentno")});
  return out;
}

// Sets the cell order of the result. A name here must match a key of the row maps, or its cell
// comes out null.
const QStringList MemberColumns{
    QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("rentno"),  QStringLiteral("principle01"),
    QStringLiteral("mdate"),    QStringLiteral("sex"),      QStringLiteral("firstname"), QStringLiteral("lastname"),
    QStringLiteral("farmer"),   QStringLiteral("no"),       QStringLiteral("moo"),     QStringLiteral("tbone"),
    QStringLiteral("aphur"),    QStringLiteral("jwat"),     QStringLiteral("postal"),  QStringLiteral("code"),
    QStringLiteral("num"),      QStringLiteral("principle"), QStringLiteral("num1")};
const QStringList ContractColumns{
    QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("rentno"),   QStringLiteral("principle"),
    QStringLiteral("mdate"),    QStringLiteral("sex"),      QStringLiteral("firstname"), QStringLiteral("lastname"),
    QStringLiteral("farmer"),   QStringLiteral("no"),       QStringLiteral("moo"),      QStringLiteral("tbone"),
    QStringLiteral("aphur"),    QStringLiteral("jwat"),     QStringLiteral("postal"),   QStringLiteral("code"),
    QStringLiteral("num")};

Decimal sumOf(const QList<QVariantMap>& rows, const QString& column) {
  Decimal s;
  for (const QVariantMap& m : rows)
    s += data::asDecimal(m.value(column));
  return s;
}

// part as a percentage of whole, two decimals; 0.00 without a positive part or a base.
Decimal percentage(const Decimal& part, const Decimal& whole) {
  // The zero test must precede the division. A part of 1 over a whole of 800 is 0.125 percent and
  // comes out as 0.13.
  if (part <= Decimal() || whole.isZero())
    return Decimal::fromString(u"0.00");
  return (part * Decimal::fromString(u"100")).divided(whole, 2, common::Round::HalfAwayFromZero);
}

} // namespace

data::ResultTable projectChoices(data::Database& db, const QString& gcode) {
  return data::query(db,
                     QStringLiteral("SELECT pj_code, pj_name, pj_pv_name, pj_canc_yr FROM projitms "
                                    "WHERE _deleted = 0 AND pj_pv_code = ? ORDER BY _rowno"),
                     {gcode.trimmed()});
}

QDate baseDate(const QDate& start) {
  if (!start.isValid())
    return {};
  // Qt makes a date invalid when its day does not exist, so 29 February 2024 does not slide to a
  // neighbouring day in 2025.
  return QDate(start.year() + 1, start.month(), start.day());
}

data::ResultTable newMembers(data::Database& db, const Period& period, const QString& projcode) {
  // The project selection follows the one-contract rule: a member with one contract in each of two
  // projects is left out whichever project is chosen.
  QList<QVariantMap> rows = members(db, period);
  chooseProject(rows, projcode);
  return table(MemberColumns, rows);
}

data::ResultTable newContracts(data::Database& db, const Period& period, const QString& projcode, NewContracts which) {
  QList<QVariantMap> rows = contracts(db, period, which);
  chooseProject(rows, projcode);
  return table(ContractColumns, rows);
}

data::ResultTable newMemberExport(const data::ResultTable& rows) {
  return pickColumns(rows, {QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("rentno"),
                            QStringLiteral("farmer"), QStringLiteral("sex"), QStringLiteral("firstname"),
                            QStringLiteral("lastname"), QStringLiteral("mdate"), QStringLiteral("principle"),
                            QStringLiteral("no"), QStringLiteral("moo"), QStringLiteral("tbone"),
                            QStringLiteral("aphur"), QStringLiteral("jwat"), QStringLiteral("postal")});
}

data::ResultTable monthlyContracts(const QList<LedgerRow>& ledger, const Period& period, const QString& projcode) {
  const QString project = projcode.trimmed();
  std::vector<const LedgerRow*> openings;
  for (const LedgerRow& r : ledger)
    if (r.mid == QLatin1String("0") && period.contains(r.date) && (project.isEmpty() || r.projcode == project))
      openings.push_back(&r);
  // This order decides which row ends up as Month::last and so supplies projcode, projname, yearno
  // and date. Rows with the same mindex keep their ledger order.
  std::stable_sort(openings.begin(), openings.end(),
                   [](const LedgerRow* a, const LedgerRow* b) { return a->mindex < b->mindex; });
  struct Month {
    const LedgerRow* last = nullptr;
    qint64 cn = 0;
    Decimal principle, payment, pcap1, pcap2, pint1, pint2, pcharge, aCapital, aInterest, aCharge;
  };
  std::map<int, Month> months;
  for (const LedgerRow* r : openings) {
    // The key is the month number alone, so in a period longer than a year the same month of two
    // years shares one row.
    Month& m = months[common::bmonth(r->date)];
    m.last = r;
    ++m.cn;
    m.principle += r->principle;
    m.payment += r->payment;
    m.pcap1 += r->pcap1;
    m.pcap2 += r->pcap2;
    m.pint1 += r->pint1;
    m.pint2 += r->pint2 - r->kInterest;
    m.pcharge += r->pcharge;
    m.aCapital += r->aCapital;
    m.aInterest += r->aInterest;
    m.aCharge += r->aCharge;
  }
  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("cn"),        QStringLiteral("principle"), QStringLiteral("projcode"),
                            QStringLiteral("projname"),  QStringLiteral("yearno"),    QStringLiteral("date"),
                            QStringLiteral("mm"),        QStringLiteral("payment"),   QStringLiteral("pcap0"),
                            QStringLiteral("pcap1"),     QStringLiteral("pcap2"),     QStringLiteral("pint_1"),
                            QStringLiteral("pint_2"),    QStringLiteral("pcharge"),   QStringLiteral("pother"),
                            QStringLiteral("a_capital"), QStringLiteral("a_interest"), QStringLiteral("a_charge")};
  // Rows come out by ascending month number, and a month without openings has none. m.last is set
  // here, because an entry is created only when a row is added to it.
  for (const auto& [mm, m] : months)
    out.rows << QVariantList{m.cn,
                             money(m.principle),
                             m.last->projcode,
                             m.last->projname,
                             common::byear(m.last->date),
                             m.last->date,
                             mm,
                             money(m.payment),
                             money(m.pcap1 + m.pcap2),
                             money(m.pcap1),
                             money(m.pcap2),
                             money(m.pint1),
                             money(m.pint2),
                             money(m.pcharge),
                             money(m.aCapital + m.aInterest + m.aCharge),
                             money(m.aCapital),
                             money(m.aInterest),
                             money(m.aCharge)};
  return out;
}

data::ResultTable monthlyExport(const data::ResultTable& months) {
  data::ResultTable t = pickColumns(months, {QStringLiteral("date"), QStringLiteral("cn"), QStringLiteral("principle")});
  // The date was picked first, so it sits in r[0]. Its text replaces it in this copy only; the
  // table passed in keeps its dates.
  for (QVariantList& r : t.rows)
    r[0] = common::tmonth(data::asDate(r[0]));
  return t;
}

data::ResultTable creditIndicator(data::Database& db, const Period& period) {
  const Period sinceBase{baseDate(period.start), period.stop};
  const DisbursedBase lent = disbursedBase(db, sinceBase);
  const QList<QVariantMap> newPeople = members(db, sinceBase);
  // Takes the full period, unlike the two calls above, because contracts() works out the base date
  // itself; sinceBase would move it on by a second year. The one-contract count therefore also
  // sees contracts dated before the base.
  const QList<QVariantMap> newOnes = contracts(db, period, NewContracts::Exported);
  const Decimal principle2 = sumOf(newPeople, QStringLiteral("principle"));
  const Decimal principle3 = sumOf(newOnes, QStringLiteral("principle"));
  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("cn1"), QStringLiteral("principle1"), QStringLiteral("cn2"),
                            QStringLiteral("principle2"), QStringLiteral("p1"), QStringLiteral("cn3"),
                            QStringLiteral("principle3"), QStringLiteral("p2")};
  out.rows << QVariantList{lent.rows,
                           money(lent.principal),
                           qint64(newPeople.size()),
                           money(principle2),
                           money(percentage(principle2, lent.principal)),
                           qint64(newOnes.size()),
                           money(principle3),
                           money(percentage(principle3, lent.principal))};
  return out;
}

data::ResultTable specialProgramme(data::Database& db, const Period& period, const QString& projcode,
                                   Programme programme) {
  data::ResultTable rows = disbursementRows(db, period, projcode, DisbursementForm::Special);
  const int code = rows.column(QStringLiteral("code")), main = rows.column(QStringLiteral("projcode1"));
  // removeIf drops the rows for which the test is true, so the conditions are written as
  // negations. A row with code "17" under another main project fails the coronavirus test and goes
  // too.
  rows.rows.removeIf([&](const QVariantList& r) {
    if (programme == Programme::NaturalDisaster)
      return r.value(code).toString() != QLatin1String("16");
    return r.value(code).toString() != QLatin1String("17") || r.value(main).toString() != QLatin1String("20");
  });
  return rows;
}

} // namespace plans
