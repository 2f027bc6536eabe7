/*
 * Combines the loan contracts, their instalment schedule and a ledger file into one set of debt
 * figures per contract, and lays these out as report tables. The ledger is read first and handed
 * to the DebtStatus constructor, which sums it by contract key and copies what it needs. The table
 * of counted rows then feeds the summaries, the month file and two of the four consistency checks.
 * Throughout, a null value means "not known" and is kept apart from zero, because the comparisons
 * skip nulls while the sums treat them as nothing.
 */
#include "plans/debt_status.h"

#include "common/paths.h"
#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/record.h"
#include "data/schema.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>

namespace plans {

namespace {

const QString CourtCode = QStringLiteral("08");
// Receipt texts that mark a processing row; isProcessingDateRow compares them as prefixes, so text
// may follow them.
const QStringList ProcessingMarkers{QStringLiteral("ประมวลผลสิ้นเดือน"), QStringLiteral("ประมวลผลสิ้นงวด")};
const QString LedgerLacks = QStringLiteral("แฟ้ม %1 ไม่มีช่อง %2");

QVariant money(const Decimal& value) { return QVariant::fromValue(value); }
QVariant maybeMoney(const std::optional<Decimal>& value) { return value ? money(*value) : QVariant(); }
QVariant maybeDate(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }
// Keeps a null as "no value" instead of letting it become a number, which lets differing and
// aboveZero leave such rows out.
std::optional<Decimal> maybeDecimal(const QVariant& v) {
  return v.isNull() ? std::nullopt : std::optional<Decimal>(data::asDecimal(v));
}
// A missing amount is never above the limit, so a contract without a known balance is not counted
// as having one.
bool above(const std::optional<Decimal>& a, const Decimal& b) { return a && *a > b; }

struct Instalment {
  QDate duedate;
  Decimal payrec;
};

// The columns of the twelve figures, in their order.
const QStringList Figures{QStringLiteral("ud1"),     QStringLiteral("principle"), QStringLiteral("ud2"),
                          QStringLiteral("paid"),    QStringLiteral("ud3"),       QStringLiteral("balance"),
                          QStringLiteral("ud4"),     QStringLiteral("unpaid"),    QStringLiteral("ud5"),
                          QStringLiteral("balance1"), QStringLiteral("ud6"),      QStringLiteral("balance2")};

// Sums of the twelve figure columns; a count or an amount without value adds nothing.
struct FigureSums {
  // Index i pairs a count with its amount: counts[2] belongs to ud3 and amounts[2] to balance.
  qint64 counts[6] = {};
  Decimal amounts[6];
  // The positions must come from figureColumns on this same table, as they alternate count and
  // amount: for i = 2 the count is read at at[4] and the amount at at[5].
  void add(const data::ResultTable& t, int row, const QList<int>& at) {
    for (int i = 0; i < 6; ++i) {
      counts[i] += t.rows[row].value(at[2 * i]).toLongLong();
      amounts[i] += data::asDecimal(t.rows[row].value(at[2 * i + 1]));
    }
  }
  // Writes count and amount alternately, the order of Figures, so the caller's column list must
  // end with Figures.
  void append(QVariantList& row) const {
    for (int i = 0; i < 6; ++i)
      row << counts[i] << money(amounts[i]);
  }
};

// Looks the columns up by name, because the figures need not be adjacent: with month columns,
// dinterest stands between principle and ud2.
QList<int> figureColumns(const data::ResultTable& t) {
  QList<int> at;
  for (const QString& f : Figures)
    at << t.column(f);
  return at;
}

struct Province {
  QVariant name, zone;
};
// With a duplicate code the first row by _rowno wins. A null name or zone becomes empty text here,
// whereas a code that is not found gives null in the summaries.
QHash<QString, Province> provinces(data::Database& db) {
  QHash<QString, Province> out;
  const data::ResultTable p = data::query(
      db, QStringLiteral("SELECT pvscode, pv_name, pv_region FROM province WHERE _deleted = 0 ORDER BY _rowno"));
  for (const QVariantList& r : p.rows)
    if (!out.contains(r[0].toString()))
      out.insert(r[0].toString(), Province{r[1].toString(), r[2].toString()});
  return out;
}

} // namespace

// The order of these fields is also the numbering readLedger uses, from mindex at 0 to bcapital at
// 26. A field inserted in the middle shifts the later indices there.
data::TableSchema ledgerFields() {
  auto amount = [](const char* name) { return data::number(QString::fromLatin1(name), 14, 2); };
  return {QStringLiteral("wexas_y"),
          {data::text(QStringLiteral("mindex"), 21), data::text(QStringLiteral("mid"), 1),
           data::text(QStringLiteral("rcpno"), 30), data::date(QStringLiteral("date")),
           data::date(QStringLiteral("pdate00")), amount("principle"), amount("payrec"), amount("pcapital"),
           amount("pinterest"), amount("c_capital"), amount("j_capital"), amount("dcapital"), amount("dinterest"),
           data::text(QStringLiteral("projcode"), 5), data::text(QStringLiteral("projname"), 100), amount("payment"),
           amount("pcap1"), amount("pcap2"), amount("pint_1"), amount("pint_2"), amount("k_interest"),
           amount("pcharge"), amount("a_capital"), amount("a_interest"), amount("a_charge"), amount("credit"),
           amount("bcapital")},
          {}};
}

QList<LedgerRow> readLedger(const QString& path) {
  // An absent file yields an empty ledger, not an error; the contracts then simply have no ledger
  // figures. A file that exists but lacks a column is refused below.
  if (!QFileInfo::exists(path))
    return {};
  platform::tablefile::Scanner ledger(path, ledgerFields().fieldNames());
  if (!ledger.missing().isEmpty())
    throw platform::FileError(LedgerLacks.arg(QDir::toNativeSeparators(path), ledger.missing().first()));
  QList<LedgerRow> rows;
  while (ledger.next()) {
    const auto amount = [&ledger](int i) { return ledger.decimal(i); };
    LedgerRow row;
    // The numbers are positions in ledgerFields, not in the file, so they must be changed together
    // with that list.
    row.mindex = ledger.text(0);
    row.mid = ledger.text(1);
    row.rcpno = ledger.value(2).toString();
    row.date = ledger.date(3);
    row.pdate00 = ledger.date(4);
    row.principle = amount(5);
    row.payrec = amount(6);
    row.pcapital = amount(7);
    row.pinterest = amount(8);
    row.cCapital = amount(9);
    row.jCapital = amount(10);
    row.dcapital = amount(11);
    row.dinterest = amount(12);
    row.projcode = ledger.text(13);
    row.projname = ledger.text(14);
    row.payment = amount(15);
    row.pcap1 = amount(16);
    row.pcap2 = amount(17);
    row.pint1 = amount(18);
    row.pint2 = amount(19);
    row.kInterest = amount(20);
    row.pcharge = amount(21);
    row.aCapital = amount(22);
    row.aInterest = amount(23);
    row.aCharge = amount(24);
    row.credit = amount(25);
    row.bcapital = amount(26);
    rows << std::move(row);
  }
  return rows;
}

// The sums hold pointers into the given list, so it must stay alive and unchanged while they are
// used. The last row is the last in list order, whatever its date, and among several processing
// rows the last one also wins.
QHash<QString, LedgerSums> sumLedger(const QList<LedgerRow>& ledger, const std::function<bool(const QString&)>& keep) {
  QHash<QString, LedgerSums> sums;
  for (const LedgerRow& row : ledger) {
    // Asked before the map is touched, so a rejected key leaves no empty entry behind.
    if (!keep(row.mindex))
      continue;
    LedgerSums& s = sums[row.mindex];
    s.last = &row;
    if (isProcessingDateRow(row))
      s.processing = &row;
    s.lentSum += row.principle;
    s.cleared += row.cCapital;
    s.reestablished += row.jCapital;
    // Only rows with mid 7 add to what has fallen due, while the lent, cleared, re-established and
    // repaid amounts are summed over all kept rows.
    if (row.mid == QLatin1String("7"))
      s.dueRows += row.payrec;
    s.pcapital += row.pcapital;
    s.pinterest += row.pinterest;
    s.pcharge += row.pcharge;
  }
  return sums;
}

// Both conditions are needed: mid 9 and a receipt text that begins, after trimming, with one of
// the markers. A marker further inside the text does not count.
bool isProcessingDateRow(const LedgerRow& row) {
  if (row.mid != QLatin1String("9"))
    return false;
  const QString number = row.rcpno.trimmed();
  return std::any_of(ProcessingMarkers.cbegin(), ProcessingMarkers.cend(),
                     [&number](const QString& m) { return number.startsWith(m); });
}

// One contract row with its ledger and schedule figures joined in. The plain Decimal fields stay
// zero without a ledger, so hasLedger must be asked before a zero is read as a real amount;
// hasBalance does the same for balance and dinterest.
struct DebtStatus::Contract {
  QString mindex, projcode, projname, prentno, rentno, farmer, sex, firstname, lastname, name, pvCode, code, typeplan;
  QDate rentdate, loandate, finishDate;
  QVariant principle1, rpay;
  bool cancelled = false;
  // from the ledger
  bool hasLedger = false;
  QString rcpno;
  qint64 speriod = 0;
  Decimal lentSum, cleared, reestablished, fallenDue, repaid, interest;
  Decimal dueRows, pcapital;                   // the plain sums
  Decimal lastCredit, lastDcapital, lastBcapital; // of the last ledger row
  std::optional<Decimal> tpayrec;                 // the schedule's instalments above zero
  bool hasBalance = false;
  Decimal balance, dinterest;
  // from the schedule
  std::optional<Instalment> first, last;

  // Lent less cleared plus re-established: 100000 lent, 20000 cleared and 5000 re-established give
  // 85000. Without ledger rows there is no value, not zero.
  [[nodiscard]] std::optional<Decimal> lentPrincipal() const {
    return hasLedger ? std::optional<Decimal>(lentSum - cleared + reestablished) : std::nullopt;
  }
  // Both sides are already net of the cleared capital, which therefore cancels out. With 500 due,
  // 300 repaid and 100 cleared, fallenDue is 400 and repaid 200, leaving 200, the same as the
  // plain 500 - 300. At most one of unpaid and advance is above zero.
  [[nodiscard]] Decimal unpaid() const { return hasLedger && repaid < fallenDue ? fallenDue - repaid : Decimal(); }
  [[nodiscard]] Decimal advance() const { return hasLedger && repaid > fallenDue ? repaid - fallenDue : Decimal(); }
  // The arrears and advance from the plain sums.
  [[nodiscard]] Decimal plainUnpaid() const { return hasLedger && pcapital < dueRows ? dueRows - pcapital : Decimal(); }
  [[nodiscard]] Decimal plainAdvance() const { return hasLedger && pcapital > dueRows ? pcapital - dueRows : Decimal(); }
  [[nodiscard]] std::optional<Decimal> principalBalance() const {
    return hasBalance ? std::optional<Decimal>(balance) : std::nullopt;
  }
};

// Works in a fixed order: contracts, ledger sums, schedule, then the join and the sort. The ledger
// is needed only during construction, since the values behind the row pointers are copied into the
// contracts. Two contract rows with the same mindex both stay, and both receive the full sums of
// that key.
DebtStatus::DebtStatus(data::Database& db, const QList<LedgerRow>& ledger) {
  const data::ResultTable contracts = data::query(
      db, QStringLiteral("SELECT mindex, projcode, projname, prentno, rentno, farmer, sex, firstname, lastname, name, "
                         "pv_code, code, typeplan, rentdate, loandate, finish_date, principle, rpay, trnf_flag "
                         "FROM loan_rec WHERE _deleted = 0 ORDER BY _rowno"));
  m_contracts.reserve(contracts.rows.size());
  QHash<QString, QList<int>> byKey;
  for (const QVariantList& r : contracts.rows) {
    Contract c;
    c.mindex = r[0].toString();
    c.projcode = r[1].toString();
    c.projname = r[2].toString();
    c.prentno = r[3].toString();
    c.rentno = r[4].toString();
    c.farmer = r[5].toString();
    c.sex = r[6].toString();
    c.firstname = r[7].toString();
    c.lastname = r[8].toString();
    c.name = r[9].toString();
    c.pvCode = r[10].toString();
    c.code = r[11].toString();
    c.typeplan = r[12].toString();
    c.rentdate = data::asDate(r[13]);
    c.loandate = data::asDate(r[14]);
    c.finishDate = data::asDate(r[15]);
    c.principle1 = money(data::asDecimal(r[16]));
    c.rpay = money(data::asDecimal(r[17]));
    c.cancelled = r[18].toBool();
    byKey[c.mindex] << int(m_contracts.size());
    m_contracts << std::move(c);
  }

  // A key without a contract row enters nothing.
  const QHash<QString, LedgerSums> sums =
      sumLedger(ledger, [&byKey](const QString& mindex) { return byKey.contains(mindex); });

  // The first and last instalment above zero, per contract key.
  const data::ResultTable schedule = data::query(
      db, QStringLiteral("SELECT mindex, duedate, payrec FROM loan_dus WHERE _deleted = 0 ORDER BY _rowno"));
  // For a contract key, the pair holds the earliest instalment and the latest one; a single
  // instalment fills both places.
  QHash<QString, std::pair<Instalment, Instalment>> dues;
  QHash<QString, Decimal> dueTotals;
  for (const QVariantList& r : schedule.rows) {
    const Decimal payrec = data::asDecimal(r[2]);
    // Instalments of zero or less enter neither the dates nor the total, so a contract with
    // nothing else in its schedule ends up without first, last and tpayrec.
    if (payrec <= Decimal())
      continue;
    dueTotals[r[0].toString()] += payrec;
    const Instalment in{data::asDate(r[1]), payrec};
    auto it = dues.find(r[0].toString());
    if (it == dues.end()) {
      dues.insert(r[0].toString(), {in, in});
      continue;
    }
    // Read in ascending due date, the last one read of a date is kept; in descending, likewise.
    if (in.duedate <= it->first.duedate)
      it->first = in;
    // Independent of the test above, since one instalment may replace both ends. Reading 1 January
    // 100, 1 January 200 and 1 July 300 leaves 200 as the first and 300 as the last.
    if (in.duedate >= it->second.duedate)
      it->second = in;
  }

  for (Contract& c : m_contracts) {
    // A contract without ledger rows skips this block and keeps hasLedger false, which later turns
    // many of its cells into nulls.
    if (const auto s = sums.constFind(c.mindex); s != sums.cend()) {
      c.hasLedger = true;
      c.lentSum = s->lentSum;
      c.cleared = s->cleared;
      c.reestablished = s->reestablished;
      // The cleared capital is taken from both what fell due and what was repaid. This changes the
      // paid amount shown, but not the arrears or the advance.
      c.fallenDue = s->dueRows - s->cleared;
      c.repaid = s->pcapital - s->cleared;
      c.dueRows = s->dueRows;
      c.pcapital = s->pcapital;
      c.lastCredit = s->last->credit;
      c.lastDcapital = s->last->dcapital;
      c.lastBcapital = s->last->bcapital;
      c.interest = s->pinterest;
      c.rcpno = s->last->rcpno;
      // Counts years from pdate00 to the date of the last row, with a minimum of 1 inside the same
      // year: 2566 to 2566 gives 1, 2566 to 2567 also 1, and 2566 to 2569 gives 3. Without a valid
      // pdate00 it stays 0.
      if (s->last->pdate00.isValid()) {
        const int now = common::byear(s->last->date), since = common::byear(s->last->pdate00);
        c.speriod = now == since ? 1 : now - since;
      }
      // The balance is taken from the processing row alone and is never calculated here, so a
      // ledger without such a row leaves the balance unknown.
      if (s->processing) {
        c.hasBalance = true;
        c.balance = s->processing->dcapital;
        c.dinterest = s->processing->dinterest;
      }
    }
    if (const auto d = dues.constFind(c.mindex); d != dues.cend()) {
      c.first = d->first;
      c.last = d->second;
      c.tpayrec = dueTotals.value(c.mindex);
    }
  }
  // Codes are compared as text. The sort is stable, so contracts with equal keys keep their _rowno
  // order; balanceRows relies on this order, and the other tables fall back on it for ties.
  std::stable_sort(m_contracts.begin(), m_contracts.end(), [](const Contract& a, const Contract& b) {
    return a.pvCode != b.pvCode ? a.pvCode < b.pvCode : a.mindex < b.mindex;
  });
}

// Defined here because Contract is complete only in this file, and destroying the list of
// contracts needs the full type.
DebtStatus::~DebtStatus() = default;

// One row for each contract, cancelled ones included, in the order set by the constructor. The
// values below are matched to the column names by position alone, so a new column has to be added
// at the same place in both lists.
data::ResultTable DebtStatus::balanceRows() const {
  data::ResultTable out;
  out.columns = QStringList{
      QStringLiteral("ss"),         QStringLiteral("mindex"),     QStringLiteral("rcpno"),
      QStringLiteral("projcode"),   QStringLiteral("projname"),   QStringLiteral("prentno"),
      QStringLiteral("rentno"),     QStringLiteral("farmer"),     QStringLiteral("sex"),
      QStringLiteral("firstname"),  QStringLiteral("lastname"),   QStringLiteral("rentdate"),
      QStringLiteral("principle0"), QStringLiteral("c_capital"),  QStringLiteral("j_capital"),
      QStringLiteral("principle1"), QStringLiteral("principle"),  QStringLiteral("loandate"),
      QStringLiteral("balance"),    QStringLiteral("dinterest"),  QStringLiteral("finish_dat"),
      QStringLiteral("rpay"),       QStringLiteral("pv_code"),    QStringLiteral("code"),
      QStringLiteral("duedate_st"), QStringLiteral("duepay_1"),   QStringLiteral("duedate_fn"),
      QStringLiteral("dueamount"),  QStringLiteral("unpaid"),     QStringLiteral("advance"),
      QStringLiteral("paid"),       QStringLiteral("int"),        QStringLiteral("mpay"),
      QStringLiteral("speriod")};
  out.rows.reserve(m_contracts.size());
  for (const Contract& c : m_contracts) {
    // True when the first and last instalment share one date. The last date is then left null and
    // its amount zero, so that the one payment is not shown twice.
    const bool single = c.first && c.last && c.first->duedate == c.last->duedate;
    const bool l = c.hasLedger;
    // Without a ledger the receipt number, net principal and speriod are null, but the paid
    // amounts are zero. The total mpay adds the cleared capital back: 300 repaid with 100 cleared
    // and 20 interest gives 200 + 100 + 20 = 320.
    out.rows << QVariantList{
        1,
        c.mindex,
        l ? QVariant(c.rcpno) : QVariant(),
        c.projcode,
        c.projname,
        c.prentno,
        c.rentno,
        c.farmer,
        c.sex,
        c.firstname,
        c.lastname,
        maybeDate(c.rentdate),
        money(c.lentSum),
        money(c.cleared),
        money(c.reestablished),
        c.principle1,
        maybeMoney(c.lentPrincipal()),
        maybeDate(c.loandate),
        maybeMoney(c.principalBalance()),
        c.hasBalance ? money(c.dinterest) : QVariant(),
        maybeDate(c.finishDate),
        c.rpay,
        c.pvCode,
        c.code,
        c.first ? maybeDate(c.first->duedate) : QVariant(),
        c.first ? money(c.first->payrec) : QVariant(),
        c.last ? (single ? QVariant() : maybeDate(c.last->duedate)) : QVariant(),
        c.last ? money(single ? Decimal() : c.last->payrec) : QVariant(),
        money(c.unpaid()),
        money(c.advance()),
        money(l ? c.repaid : Decimal()),
        money(l ? c.interest : Decimal()),
        money(l ? c.repaid + c.cleared + c.interest : Decimal()),
        l ? QVariant(c.speriod) : QVariant()};
  }
  return out;
}

// Turns each contract into counts of 0 or 1 beside their amounts, so that adding up the rows gives
// both the number of contracts and the money. The options choose the sort, the extra columns, the
// kind of sums and the treatment of contracts with the court code.
data::ResultTable DebtStatus::countedRows(const Counting& counting) const {
  std::vector<const Contract*> order;
  order.reserve(std::size_t(m_contracts.size()));
  for (const Contract& c : m_contracts)
    order.push_back(&c);
  // Sorts pointers, so the stored order stays as it is. The borrowing type leads only when it was
  // asked for.
  std::stable_sort(order.begin(), order.end(), [&counting](const Contract* a, const Contract* b) {
    if (counting.byBorrowingType && a->typeplan != b->typeplan)
      return a->typeplan < b->typeplan;
    if (a->pvCode != b->pvCode)
      return a->pvCode < b->pvCode;
    if (a->mindex != b->mindex)
      return a->mindex < b->mindex;
    if (a->code != b->code)
      return a->code < b->code;
    return a->projcode < b->projcode;
  });

  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("mid"),    QStringLiteral("farmer"),  QStringLiteral("name"),
                            QStringLiteral("rentno"), QStringLiteral("mindex"),  QStringLiteral("pv_code")};
  // These conditions are repeated in the same order when a row is filled; changing one side alone
  // would shift the cells that follow.
  if (counting.byBorrowingType)
    out.columns << QStringLiteral("typeplan");
  if (counting.monthColumns)
    out.columns << QStringLiteral("rentdate");
  out.columns << QStringLiteral("projcode") << QStringLiteral("projname") << QStringLiteral("code")
              << QStringLiteral("ud1") << QStringLiteral("principle");
  if (counting.monthColumns)
    out.columns << QStringLiteral("dinterest");
  // The first two figures were added by hand above so that dinterest can stand directly after
  // principle; the rest follow from the third on.
  out.columns << Figures.mid(2);

  out.rows.reserve(qsizetype(order.size()));
  const Decimal zero;
  for (const Contract* c : order) {
    // Cancelled contracts are dropped only with the plain sums; otherwise they are counted like
    // the others.
    if (counting.plainSums && c->cancelled)
      continue;
    const std::optional<Decimal> balance = c->principalBalance();
    const Decimal arrears = counting.plainSums ? c->plainUnpaid() : c->unpaid();
    const Decimal paid = !c->hasLedger ? zero : counting.plainSums ? c->pcapital : c->repaid;
    // The net principal is the default. With plain sums it is replaced by the lent amount alone,
    // without clearing or re-establishing, to match the paid amount, which is then not net either.
    std::optional<Decimal> principle = c->lentPrincipal();
    if (counting.plainSums)
      principle = c->hasLedger ? std::optional<Decimal>(c->lentSum) : std::nullopt;
    const bool court = c->code == CourtCode;
    // The balance exceeds the arrears, so part of it has not fallen due: a balance of 1000 with
    // 300 in arrears leaves 700 for balance1. An unknown balance gives a count of 0 and an amount
    // of zero.
    const bool notYetDue = balance && *balance > arrears;
    QVariantList row{1, c->farmer, c->name, c->rentno, c->mindex, c->pvCode};
    if (counting.byBorrowingType)
      row << c->typeplan;
    if (counting.monthColumns)
      row << maybeDate(c->rentdate);
    row << c->projcode << c->projname << c->code;
    // Under this rule a court contract has zeros in the first five pairs and shows its balance
    // only in the sixth. It thus adds nothing to ud1, and its arrears appear nowhere in the row.
    if (court && counting.court == CourtRule::Apart) {
      row << 0 << money(zero);
      if (counting.monthColumns)
        row << money(zero);
      for (int i = 0; i < 4; ++i)
        row << 0 << money(zero);
      row << (above(balance, zero) ? 1 : 0) << maybeMoney(balance);
      out.rows << row;
      continue;
    }
    // Starting values for a contract without the court code: arrears count in the fourth pair and
    // the sixth stays empty. The court rules below override them.
    int ud4 = arrears > zero ? 1 : 0, ud6 = 0;
    QVariant unpaid = money(arrears), balance2 = money(zero);
    // Here the sixth pair is a part of the fourth. A balance of 1000 with 300 in arrears puts 1
    // and 300 in both; with a balance of zero or unknown, both become 0 even if arrears exist.
    // borrowingTypeExport depends on this when it subtracts one from the other.
    if (court && counting.court == CourtRule::Summary) {
      const bool counts = above(balance, zero) && arrears > zero;
      ud4 = ud6 = counts ? 1 : 0;
      unpaid = balance2 = money(counts ? arrears : zero);
    } else if (court && counting.court == CourtRule::Check) {
      // Under this rule the sixth pair carries the whole balance, while the arrears stay in the
      // fourth, so the two amounts overlap and must not be added together.
      ud6 = above(balance, zero) ? 1 : 0;
      balance2 = maybeMoney(balance);
    }
    // The contract itself always counts as 1 here, even when its principal is unknown and the cell
    // beside it is null.
    row << 1 << maybeMoney(principle);
    if (counting.monthColumns)
      row << (c->hasBalance ? money(c->dinterest) : QVariant());
    row << (paid > zero ? 1 : 0) << money(paid) << (above(balance, zero) ? 1 : 0) << maybeMoney(balance) << ud4
        << unpaid << (notYetDue ? 1 : 0) << money(notYetDue ? *balance - arrears : zero) << ud6 << balance2;
    out.rows << row;
  }
  return out;
}

// Uses the plain sums throughout and leaves out cancelled contracts, so that the calculated
// arrears can be held against the credit written in the last ledger row. The principle column is
// therefore the lent amount without clearing, unlike the column of that name in balanceRows.
data::ResultTable DebtStatus::checkRows() const {
  std::vector<const Contract*> order;
  for (const Contract& c : m_contracts)
    if (!c.cancelled)
      order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const Contract* a, const Contract* b) {
    if (a->pvCode != b->pvCode)
      return a->pvCode < b->pvCode;
    if (a->mindex != b->mindex)
      return a->mindex < b->mindex;
    if (a->projcode != b->projcode)
      return a->projcode < b->projcode;
    return a->rentno < b->rentno;
  });
  data::ResultTable out;
  out.columns = QStringList{
      QStringLiteral("ss"),         QStringLiteral("mindex"),    QStringLiteral("projcode"),
      QStringLiteral("projname"),   QStringLiteral("prentno"),   QStringLiteral("rentno"),
      QStringLiteral("farmer"),     QStringLiteral("sex"),       QStringLiteral("firstname"),
      QStringLiteral("lastname"),   QStringLiteral("rentdate"),  QStringLiteral("principle0"),
      QStringLiteral("principle"),  QStringLiteral("loandate"),  QStringLiteral("balance"),
      QStringLiteral("dinterest"),  QStringLiteral("finish_dat"), QStringLiteral("rpay"),
      QStringLiteral("pv_code"),    QStringLiteral("code"),      QStringLiteral("duedate_st"),
      QStringLiteral("duepay_1"),   QStringLiteral("duedate_fn"), QStringLiteral("dueamount"),
      QStringLiteral("tpayrec"),    QStringLiteral("unpaid"),    QStringLiteral("credit"),
      QStringLiteral("advance1"),   QStringLiteral("advance"),   QStringLiteral("paid"),
      QStringLiteral("int"),        QStringLiteral("mpay"),      QStringLiteral("dcapital"),
      QStringLiteral("bcapital"),   QStringLiteral("speriod")};
  const Decimal zero;
  for (const Contract* c : order) {
    const bool l = c->hasLedger;
    const bool single = c->first && c->last && c->first->duedate == c->last->duedate;
    // The sign of the last credit splits it into two columns: 250 gives credit 250 and advance1 0,
    // while -250 gives credit 0 and advance1 250. Both are null without a ledger, which keeps such
    // contracts out of the comparisons.
    out.rows << QVariantList{1,
                             c->mindex,
                             c->projcode,
                             c->projname,
                             c->prentno,
                             c->rentno,
                             c->farmer,
                             c->sex,
                             c->firstname,
                             c->lastname,
                             maybeDate(c->rentdate),
                             c->principle1,
                             l ? money(c->lentSum) : QVariant(),
                             maybeDate(c->loandate),
                             maybeMoney(c->principalBalance()),
                             c->hasBalance ? money(c->dinterest) : QVariant(),
                             maybeDate(c->finishDate),
                             c->rpay,
                             c->pvCode,
                             c->code,
                             c->first ? maybeDate(c->first->duedate) : QVariant(),
                             c->first ? money(c->first->payrec) : QVariant(),
                             c->last ? (single ? QVariant() : maybeDate(c->last->duedate)) : QVariant(),
                             c->last ? money(single ? zero : c->last->payrec) : QVariant(),
                             maybeMoney(c->tpayrec),
                             money(c->plainUnpaid()),
                             l ? money(c->lastCredit >= zero ? c->lastCredit : zero) : QVariant(),
                             l ? money(c->lastCredit < zero ? -c->lastCredit : zero) : QVariant(),
                             money(c->plainAdvance()),
                             money(l ? c->pcapital : zero),
                             money(l ? c->interest : zero),
                             money(l ? c->pcapital + c->interest : zero),
                             l ? money(c->lastDcapital) : QVariant(),
                             l ? money(c->lastBcapital) : QVariant(),
                             l ? QVariant(c->speriod) : QVariant()};
  }
  return out;
}

// The year after the stop date, in four digits, followed by the trimmed code: a stop date in 2024
// and code "10" give "202510". An invalid date counts as year 0 and gives "0001" before the code.
QString pmindex(const QDate& stop, const QString& officeCode) {
  const int year = (stop.isValid() ? stop.year() : 0) + 1;
  return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + officeCode.trimmed();
}

namespace {

// Groups the counted rows by the key columns, in key order: the summary's
// leading columns of the group's last row, then the twelve sums.
data::ResultTable groupedSummary(data::Database& db, const data::ResultTable& counted, const QDate& stop,
                                 const QStringList& keyColumns, bool withTypeplan) {
  // Positions are looked up once and used for all rows; they hold only for this table.
  const QList<int> at = figureColumns(counted);
  QList<int> keys;
  for (const QString& k : keyColumns)
    keys << counted.column(k);
  struct Group {
    int last = -1;
    FigureSums sums;
  };
  // The map orders the groups by their key texts, column by column, whatever the order of the
  // counted rows. As text, "10" comes before "9".
  std::map<QStringList, Group> groups;
  for (int i = 0; i < counted.rows.size(); ++i) {
    QStringList key;
    for (int k : keys)
      key << counted.rows[i].value(k).toString();
    Group& g = groups[key];
    // Overwritten by each row, so the group ends with its last row. Columns outside the key, such
    // as the project or, when grouping by type alone, the province, describe that row and not the
    // whole group.
    g.last = i;
    g.sums.add(counted, i, at);
  }
  const QHash<QString, Province> names = provinces(db);
  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("pmindex"), QStringLiteral("pv_code"), QStringLiteral("pv_name"),
                            QStringLiteral("zone")};
  if (withTypeplan)
    out.columns << QStringLiteral("typeplan");
  out.columns << QStringLiteral("projcode") << QStringLiteral("projname") << QStringLiteral("code") << Figures;
  for (const auto& [key, g] : groups) {
    const QString pv = counted.value(g.last, QStringLiteral("pv_code")).toString();
    // A code without a province row still gets its line, with null for name and zone.
    const auto p = names.constFind(pv);
    QVariantList row{pmindex(stop, pv), pv, p != names.cend() ? p->name : QVariant(),
                     p != names.cend() ? p->zone : QVariant()};
    if (withTypeplan)
      row << counted.value(g.last, QStringLiteral("typeplan"));
    row << counted.value(g.last, QStringLiteral("projcode")) << counted.value(g.last, QStringLiteral("projname"))
        << counted.value(g.last, QStringLiteral("code"));
    g.sums.append(row);
    out.rows << row;
  }
  return out;
}

} // namespace

data::ResultTable officeSummary(data::Database& db, const data::ResultTable& counted, const QDate& stop) {
  return groupedSummary(db, counted, stop, {QStringLiteral("pv_code")}, false);
}

// The counted rows must have been made with byBorrowingType, since only then do they have the
// typeplan column that forms the key.
data::ResultTable borrowingTypeSummary(data::Database& db, const data::ResultTable& counted, const QDate& stop) {
  return groupedSummary(db, counted, stop, {QStringLiteral("typeplan")}, true);
}

// Groups by type and then province, and rearranges the figures. The stop date is left invalid
// because pmindex, the only column using it, is not exported.
data::ResultTable borrowingTypeExport(data::Database& db, const data::ResultTable& counted) {
  const data::ResultTable grouped =
      groupedSummary(db, counted, {}, {QStringLiteral("typeplan"), QStringLiteral("pv_code")}, true);
  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("pv_name"),  QStringLiteral("typeplan"), QStringLiteral("type"),
                            QStringLiteral("ud1"),      QStringLiteral("principle"), QStringLiteral("ud2"),
                            QStringLiteral("paid"),     QStringLiteral("ud3"),      QStringLiteral("credit"),
                            QStringLiteral("ud5"),      QStringLiteral("balance1"), QStringLiteral("ud4"),
                            QStringLiteral("balance3"), QStringLiteral("ud6"),      QStringLiteral("balance2")};
  for (int i = 0; i < grouped.rows.size(); ++i) {
    auto v = [&](const char* c) { return grouped.value(i, QString::fromLatin1(c)); };
    auto amount = [&](const char* c) { return data::asDecimal(v(c)); };
    const QString typeplan = v("typeplan").toString();
    // The credit is calculated as principle less paid, not taken from the balance column. ud4 less
    // ud6 and unpaid less balance2 separate out the court part: arrears of 500 with 200 of them at
    // court give 300. This needs rows counted with CourtRule::Summary, where the sixth pair lies
    // within the fourth. A typeplan other than "01", even an empty one, gets the second label.
    out.rows << QVariantList{v("pv_name"),
                             typeplan,
                             typeplan == QLatin1String("01") ? QStringLiteral("รายบุคคล") : QStringLiteral("สถาบันเกษตรกร"),
                             v("ud1"),
                             v("principle"),
                             v("ud2"),
                             v("paid"),
                             v("ud3"),
                             money(amount("principle") - amount("paid")),
                             v("ud5"),
                             v("balance1"),
                             v("ud4").toLongLong() - v("ud6").toLongLong(),
                             money(amount("unpaid") - amount("balance2")),
                             v("ud6"),
                             v("balance2")};
  }
  return out;
}

// Adds up a table that has the twelve figure columns and returns them as mud1 to mud6 and six
// named amounts. An empty table gives zeros, so the keys are always present.
QVariantMap summaryTotals(const data::ResultTable& summary) {
  FigureSums sums;
  const QList<int> at = figureColumns(summary);
  for (int i = 0; i < summary.rows.size(); ++i)
    sums.add(summary, i, at);
  QVariantMap totals;
  // In the order of the amounts in Figures; the index ties each name to its sum.
  const char* amounts[] = {"mprinciple", "mpaid", "mbalance", "munpaid", "mbalance1", "mbalance2"};
  for (int i = 0; i < 6; ++i) {
    totals.insert(QStringLiteral("mud%1").arg(i + 1), sums.counts[i]);
    totals.insert(QString::fromLatin1(amounts[i]), money(sums.amounts[i]));
  }
  return totals;
}

// Keeps the rows where a less minus differs from b plus plus, compared exactly and without
// tolerance. With principle 1000, paid 400 and balance 650, the row stays because 600 is not 650.
// Empty names for minus or plus leave that side a single column.
data::ResultTable differing(const data::ResultTable& table, const QString& a, const QString& minus, const QString& b,
                            const QString& plus) {
  data::ResultTable out;
  out.columns = table.columns;
  auto side = [&table](int row, const QString& first, const QString& second, int sign) -> std::optional<Decimal> {
    std::optional<Decimal> v = maybeDecimal(table.value(row, first));
    if (!v || second.isEmpty())
      return v;
    // A null second amount makes the whole side unknown rather than counting as zero, and the row
    // is then not reported.
    const std::optional<Decimal> w = maybeDecimal(table.value(row, second));
    if (!w)
      return std::nullopt;
    return sign < 0 ? *v - *w : *v + *w;
  };
  for (int i = 0; i < table.rows.size(); ++i) {
    const std::optional<Decimal> left = side(i, a, minus, -1), right = side(i, b, plus, 1);
    if (left && right && *left != *right)
      out.rows << table.rows[i];
  }
  return out;
}

// The first two lists compare calculated arrears and advances with the last ledger credit, the
// other two test the counted rows. Court contracts cannot appear in the latter, as their compared
// columns are all zero under CourtRule::Apart. The fourth list catches balances below the arrears:
// balance 200 with 300 unpaid has balance1 0, and 200 is not 300, whereas 1000 equals 300 + 700.
QList<CheckList> outstandingDebtChecks(const DebtStatus& status) {
  const data::ResultTable checks = status.checkRows();
  const data::ResultTable counted = status.countedRows({CourtRule::Apart, false, false, true});
  return {{QStringLiteral("หนี้ค้างสศกunpaid#credit"),
           differing(checks, QStringLiteral("unpaid"), {}, QStringLiteral("credit"), {})},
          {QStringLiteral("หนี้ค้างสศกadvance#advance1"),
           differing(checks, QStringLiteral("advance"), {}, QStringLiteral("advance1"), {})},
          {QStringLiteral("หนี้ค้างสศก(principle-paid#balance)"),
           differing(counted, QStringLiteral("principle"), QStringLiteral("paid"), QStringLiteral("balance"), {})},
          {QStringLiteral("หนี้ค้างสศกbalance#unpaid+balance1"),
           differing(counted, QStringLiteral("balance"), {}, QStringLiteral("unpaid"), QStringLiteral("balance1"))}};
}

// Rows with a null, zero or negative amount in the column are left out; the others keep their
// order and all their columns.
data::ResultTable aboveZero(const data::ResultTable& table, const QString& column) {
  data::ResultTable out;
  out.columns = table.columns;
  const int c = table.column(column);
  for (const QVariantList& r : table.rows)
    if (above(maybeDecimal(r.value(c)), Decimal()))
      out.rows << r;
  return out;
}

// The counted rows must have been made with monthColumns, as rentdate and dinterest exist only
// then.
data::ResultTable monthFileRows(const data::ResultTable& counted) {
  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("farmer"),    QStringLiteral("projcode"), QStringLiteral("projname"),
                            QStringLiteral("rentno"),    QStringLiteral("rentdate"), QStringLiteral("principle"),
                            QStringLiteral("unpaid"),    QStringLiteral("dinterest"), QStringLiteral("balance1")};
  QList<int> at;
  for (const QString& c : out.columns)
    at << counted.column(c);
  // Filters on balance, which is not itself written to the file. Court contracts counted with
  // CourtRule::Apart have a zero there and so drop out. The positions found above remain valid
  // because the filter does not change the columns.
  const data::ResultTable kept = aboveZero(counted, QStringLiteral("balance"));
  for (const QVariantList& r : kept.rows) {
    QVariantList row;
    for (int i : at)
      row << r.value(i);
    out.rows << row;
  }
  return out;
}

// The trimmed code becomes part of a file name, so it must first match the office code pattern. If
// it does not, there is no path and the caller has nothing to write to. An accepted code "10"
// gives "ssk10.dbf" under the root.
std::optional<QString> monthFilePath(const QString& root, const QString& gcode) {
  const QString code = gcode.trimmed();
  if (!common::isSafeName(code, common::officeCodePattern()))
    return std::nullopt;
  return QDir(root).filePath(QStringLiteral("ssk") + code + QStringLiteral(".dbf"));
}

// The fields have the names and the order of the columns from monthFileRows; a change to one list
// needs the same change in the other. Amounts are stored with two decimals.
void writeMonthFile(const QString& path, const data::ResultTable& rows) {
  data::TableSchema schema{QStringLiteral("ssk"),
                           {data::text(QStringLiteral("farmer"), 13), data::text(QStringLiteral("projcode"), 5),
                            data::text(QStringLiteral("projname"), 100), data::text(QStringLiteral("rentno"), 12),
                            data::date(QStringLiteral("rentdate")), data::number(QStringLiteral("principle"), 16, 2),
                            data::number(QStringLiteral("unpaid"), 16, 2),
                            data::number(QStringLiteral("dinterest"), 16, 2),
                            data::number(QStringLiteral("balance1"), 16, 2)},
                           {}};
  platform::tablefile::write(path, schema, rows);
}

} // namespace plans
