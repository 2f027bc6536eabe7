/*
 * Condenses ledger rows into loan_stt records, one for each grouping key and fiscal year. The rows
 * are sorted by key and date through pointers, walked once and added up in a Group, which becomes
 * a record when the key or year changes. A record mixes the group's sums with balances from its
 * last row, so the sort order decides the result. The pointers lead into the caller's ledger,
 * which must stay unchanged until the call returns. The preview uses the same ordering but lists
 * rows singly, and the remaining functions test for stored rows and write the work file.
 */
#include "statements/statement_builder.h"

#include "data/buffer.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"

#include <QDir>

#include <algorithm>
#include <functional>

namespace statements {

using common::Decimal;

namespace {

// Amounts below zero count as zero. Interest rows of 120 and -50 therefore add up to 120 in a
// plain transfer, but to 70 in a signed one, which skips this step.
Decimal positive(const Decimal& d) { return d < Decimal() ? Decimal() : d; }

// The sums of one group, in the order the rows were read.
struct Group {
  QString key;       // grouping key
  QString mindex;    // written contract key
  QString pvCode;
  int year = 0;
  // Null marks a group that has no rows yet. Otherwise it is the latest row by date, from which
  // the closing balances and the project details are taken.
  const LedgerRow* last = nullptr;
  Decimal pcapital, pcap1, pcap2, minterest, pcharge;
  Decimal pinterest, pint1, pint2;             // as the kind counts them
  // In each array index 0 is capital, 1 interest and 2 charge; the field positions in Places
  // follow the same order.
  Decimal k[3], a[3], j[3], c[3];
};

void add(Group& g, const LedgerRow& r, bool signedSums) {
  g.last = &r;
  g.pcapital += r.pcapital;
  g.pcap1 += r.pcap1;
  g.pcap2 += r.pcap2;
  g.minterest += r.minterest;
  g.pcharge += r.pcharge;
  g.pinterest += signedSums ? r.pinterest : positive(r.pinterest);
  g.pint1 += signedSums ? r.pint_1 : positive(r.pint_1);
  g.pint2 += signedSums ? r.pint_2 : positive(r.pint_2);
  g.k[0] += r.kCapital;
  g.k[1] += r.kInterest;
  g.k[2] += r.kCharge;
  // These three amounts count on year-end rows alone, whereas the k, j and c amounts are taken
  // from every row.
  if (r.mid == YearEndEvent) {
    g.a[0] += r.aCapital;
    g.a[1] += r.aInterest;
    g.a[2] += r.aCharge;
  }
  g.j[0] += r.jCapital;
  g.j[1] += r.jInterest;
  g.j[2] += r.jCharge;
  g.c[0] += r.cCapital;
  g.c[1] += r.cInterest;
  g.c[2] += r.cCharge;
}

// The position of a loan_stt field.
int at(const data::TableSchema& schema, const char* field) {
  // Every name asked for must be a field of the schema; a debug build stops here on a misspelt
  // one.
  const int i = schema.indexOf(QString::fromLatin1(field));
  Q_ASSERT(i >= 0);
  return i;
}

// The positions of the loan_stt fields a statement row sets, found once.
struct Places {
  explicit Places(const data::TableSchema& s)
      : mindex(at(s, "mindex")), projcode(at(s, "projcode")), projname(at(s, "projname")), rentno(at(s, "rentno")),
        yearno(at(s, "yearno")), dcapital(at(s, "dcapital")), pcap00(at(s, "pcap_00")), pcapital(at(s, "pcapital")),
        pcap01(at(s, "pcap_01")), pcap02(at(s, "pcap_02")), bcapital(at(s, "bcapital")), dinterest(at(s, "dinterest")),
        bintr01(at(s, "bintr_01")), pinterest(at(s, "pinterest")), pintr01(at(s, "pintr_01")),
        pintr02(at(s, "pintr_02")), binterest(at(s, "binterest")), dcharge(at(s, "dcharge")), pcharge(at(s, "pcharge")),
        bcharge(at(s, "bcharge")), credit(at(s, "credit")),
        k{at(s, "kcapital"), at(s, "kinterest"), at(s, "kcharge")}, a{at(s, "acapital"), at(s, "ainterest"), at(s, "acharge")},
        j{at(s, "jcapital"), at(s, "jinterest"), at(s, "jcharge")}, c{at(s, "ccapital"), at(s, "cinterest"), at(s, "ccharge")},
        pvCode(at(s, "pv_code")) {}
  int mindex, projcode, projname, rentno, yearno, dcapital, pcap00, pcapital, pcap01, pcap02, bcapital, dinterest,
      bintr01, pinterest, pintr01, pintr02, binterest, dcharge, pcharge, bcharge, credit;
  int k[3], a[3], j[3], c[3];
  int pvCode;
};

data::Record statementOf(const data::TableSchema& schema, const Group& g) {
  // The positions are found on the first call and reused for all later ones, so this function may
  // only ever be given the loan_stt schema.
  static const Places p(schema);
  const LedgerRow& l = *g.last;
  data::Record r(schema);
  // Opening interest is worked back from the closing balance: with 300 paid, 200 charged in
  // minterest and 50 left in binterest, dinterest is 300 - 200 + 50 = 150. The field pcap_00 takes
  // the group's pcap1 sum when that is above zero, and otherwise the last row's pcap0.
  const auto set = [&r](int at, const Decimal& v) { r.setValue(at, QVariant::fromValue(v)); };
  r.setValue(p.mindex, g.mindex);
  r.setValue(p.projcode, l.projcode);
  r.setValue(p.projname, l.projname);
  r.setValue(p.rentno, l.rentno);
  r.setValue(p.yearno, QString::number(g.year));
  set(p.dcapital, l.pcap0);
  set(p.pcap00, g.pcap1 > Decimal() ? g.pcap1 : l.pcap0);
  set(p.pcapital, g.pcapital);
  set(p.pcap01, g.pcap1);
  set(p.pcap02, g.pcap2);
  set(p.bcapital, l.bcapital);
  set(p.dinterest, g.pinterest - g.minterest + l.binterest);
  set(p.bintr01, g.minterest);
  set(p.pinterest, g.pinterest);
  set(p.pintr01, g.pint1);
  set(p.pintr02, g.pint2);
  set(p.binterest, l.binterest);
  set(p.dcharge, l.dcharge + g.pcharge);
  set(p.pcharge, g.pcharge);
  set(p.bcharge, l.bcharge);
  set(p.credit, l.credit);
  for (int i = 0; i < 3; ++i) {
    set(p.k[i], g.k[i]);
    set(p.a[i], g.a[i]);
    set(p.j[i], g.j[i]);
    set(p.c[i], g.c[i]);
  }
  r.setValue(p.pvCode, g.pvCode);
  return r;
}

QString dmy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The rows a transfer reads, by grouping key then date; rows of one key and
// date keep their file order.
struct Keyed {
  // The key is worked out once per row and kept, so the sort doesn't repeat a contract lookup at
  // every comparison.
  QString key;
  const LedgerRow* row;
};

QList<Keyed> ordered(const QList<LedgerRow>& ledger, bool withProcessingRows,
                     const std::function<QString(const LedgerRow&)>& keyOf) {
  QList<Keyed> rows;
  rows.reserve(ledger.size());
  // The payment rows share the processing code with the processing-date
  // rows; a statement without them would show nothing paid in any year and
  // a brought-forward interest short by what was paid.
  for (const LedgerRow& r : ledger)
    if (withProcessingRows || !r.isProcessingDate())
      rows << Keyed{keyOf(r), &r};
  // Rows equal in key and date compare as neither before the other, which lets the stable sort
  // keep their file order. That order matters: the last of them supplies the group's closing
  // balances.
  const auto before = [](const Keyed& x, const Keyed& y) {
    if (x.key != y.key)
      return x.key < y.key;
    return x.row->date < y.row->date;
  };
  // A ledger file is written contract by contract, mostly in order already.
  if (!std::is_sorted(rows.begin(), rows.end(), before))
    std::stable_sort(rows.begin(), rows.end(), before);
  return rows;
}

} // namespace

QHash<QString, Contract> contractsByKey(data::Database& db) {
  QHash<QString, Contract> contracts;
  // The map is keyed by the trimmed mindex, while the Contract keeps the text as read. If two
  // contracts share a trimmed key, the one read later replaces the earlier.
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rec")).select())
    contracts.insert(r.text(QStringLiteral("mindex")).trimmed(),
                     Contract{r.text(QStringLiteral("mindex")), r.text(QStringLiteral("pv_code"))});
  return contracts;
}

QList<data::Record> statementRows(const QList<LedgerRow>& ledger, Transfer kind, const QString& officeCode,
                                  const QHash<QString, Contract>& contracts, const common::Progress& progress) {
  const bool withContracts = kind == Transfer::WithContracts;
  // A ledger key no contract has groups under itself, marked so that it
  // never meets a contract's key.
  const auto keyOf = [&](const LedgerRow& r) {
    if (!withContracts)
      return r.mindex;
    const auto c = contracts.constFind(r.mindex);
    // The mark also sorts ahead of printable characters, so groups without a contract come before
    // those whose keys begin with one.
    return c != contracts.constEnd() ? c->mindex : QStringLiteral("\x01") + r.mindex;
  };
  const QList<Keyed> rows = ordered(ledger, withContracts, keyOf);
  const data::TableSchema& schema = data::tableSchema(QStringLiteral("loan_stt"));
  QList<data::Record> result;
  Group group;
  // Closes the current group and starts a blank one. The test on last makes the call before the
  // first row harmless, and gives an empty ledger an empty result.
  const auto flush = [&] {
    if (group.last)
      result << statementOf(schema, group);
    group = Group{};
  };
  qint64 grouped = 0;
  progress.rows(0, rows.size());
  for (const Keyed& k : rows) {
    progress.rows(++grouped, rows.size());
    const int year = fiscalYear(k.row->date);
    // Two rows of key A in one fiscal year, a third in the next and one row of key B make three
    // records. This holds only because the rows arrive sorted; unsorted input would split a year
    // into several records.
    if (!group.last || group.key != k.key || group.year != year) {
      flush();
      group.key = k.key;
      group.year = year;
      if (withContracts) {
        const auto c = contracts.constFind(k.row->mindex);
        // The marked grouping key is never written: a row without a contract gets an empty mindex
        // and pv_code here. The kinds without contracts write the ledger's own key and the office
        // code instead.
        group.mindex = c != contracts.constEnd() ? c->mindex : QString();
        group.pvCode = c != contracts.constEnd() ? c->pvCode : QString();
      } else {
        group.mindex = k.key;
        group.pvCode = officeCode;
      }
    }
    add(group, *k.row, kind == Transfer::Signed);
  }
  // The last group has no following row to close it, so it is closed here.
  flush();
  return result;
}

data::ResultTable previewRows(data::Database& db, const QList<LedgerRow>& ledger) {
  QHash<QString, data::Record> contracts;
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rec")).select())
    contracts.insert(r.text(QStringLiteral("mindex")).trimmed(), r);
  data::ResultTable t;
  const QStringList particulars{QStringLiteral("mindex"),  QStringLiteral("pv_code"),   QStringLiteral("farmer"),
                                QStringLiteral("sex"),     QStringLiteral("firstname"), QStringLiteral("lastname"),
                                QStringLiteral("address"), QStringLiteral("lmoo"),      QStringLiteral("ltbone"),
                                QStringLiteral("lamphur")};
  // The values below are added in exactly this order: mid, ten particulars, two dates, six texts
  // and twelve amounts, 31 in all. A column added here needs its value at the same place.
  t.columns << QStringLiteral("mid") << particulars << QStringLiteral("rentdate") << QStringLiteral("loandate")
            << QStringLiteral("remarks") << QStringLiteral("projcode") << QStringLiteral("projname")
            << QStringLiteral("rentno") << QStringLiteral("yearno") << QStringLiteral("date")
            << QStringLiteral("payrec") << QStringLiteral("pcapital") << QStringLiteral("pinterest")
            << QStringLiteral("pcharge") << QStringLiteral("minterest") << QStringLiteral("bcapital")
            << QStringLiteral("binterest") << QStringLiteral("bcharge") << QStringLiteral("credit")
            << QStringLiteral("a_capital") << QStringLiteral("a_interest") << QStringLiteral("a_charge");
  for (const Keyed& k : ordered(ledger, false, [](const LedgerRow& r) { return r.mindex; })) {
    const LedgerRow& r = *k.row;
    const auto c = contracts.constFind(r.mindex);
    // A ledger row without a contract is still listed, with empty texts in the contract's columns
    // so that the later values stay under their headings.
    const bool known = c != contracts.constEnd();
    QVariantList values{r.mid};
    for (const QString& f : particulars)
      values << (known ? c->text(f) : QString());
    values << (known ? dmy(c->date(QStringLiteral("rentdate"))) : QString())
           << (known ? dmy(c->date(QStringLiteral("loandate"))) : QString());
    // payrec is filled on due rows and the three a_ amounts on year-end rows; on other rows these
    // columns carry a zero amount.
    const bool due = r.mid == DueEvent;
    const bool yearEnd = r.mid == YearEndEvent;
    values << r.remarks << r.projcode << r.projname << r.rentno << QString::number(fiscalYear(r.date)) << dmy(r.date);
    for (const Decimal& d : {due ? r.payrec : Decimal(), r.pcapital, r.pinterest, r.pcharge, r.minterest, r.bcapital,
                             r.binterest, r.bcharge, r.credit, yearEnd ? r.aCapital : Decimal(),
                             yearEnd ? r.aInterest : Decimal(), yearEnd ? r.aCharge : Decimal()})
      values << d.toString();
    t.rows << values;
  }
  return t;
}

bool statementsStored(data::Database& db) { return data::Table(db, QStringLiteral("loan_stt")).count() > 0; }

// The test runs again at save because rows may have been stored since the transfer was prepared.
// It holds a reference to the database, which must outlive the returned check.
data::LockedCheck transferSaveCheck(data::Database& db) {
  return data::LockedCheck{QStringLiteral("loan_stt"), QStringLiteral("transfer"),
                           [&db] { return statementsStored(db); }, TransferRefused, {}};
}

} // namespace statements

namespace statements {

void writeWorkTable(const QString& folder, const QList<data::Record>& rows) {
  platform::tablefile::write(QDir(folder).filePath(QStringLiteral("vl.dbf")), data::tableSchema(QStringLiteral("loan_stt")),
                             rows);
}

} // namespace statements
