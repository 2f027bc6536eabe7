/*
 * Turns loan tables and ledger rows into result tables for contract, receipt, disbursement and
 * debtor reports. The database reports pick rows by a typed prefix or an exact number, reduce
 * schedules and receipts to one entry per contract in a hash, then walk the contracts and look
 * those entries up. The ledger reports work on records the caller already holds, which readLedger
 * can supply from a table file, and join them to loan_rec by mindex where member details are
 * wanted. Cells are positional, so the order in which a function appends them must match its
 * column list. The functions share constants and helpers but no changing state, so they can be
 * called in any order.
 */
#include "reports/loan_detail_reports.h"

#include "common/decimal.h"
#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"

#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace reports {

using common::Decimal;

namespace {

// The typed text is bound twice, once for its length and once for the comparison, so wildcard
// characters in it match literally, which LIKE would not do. Blank text gives length 0 and
// compares empty with empty, so it does not narrow the selection by content.
const QString BeginsWith = QStringLiteral("substr(%1, 1, length(?)) = ?");

QVariant money(const Decimal& d) { return QVariant::fromValue(d); }
// Built from units with two decimals, so that a fixed zero cell has the same scale as the money
// cells beside it.
QVariant zero() { return money(Decimal::fromUnits(0, 2)); }

// The unmarked rows of a table whose field begins with the typed text.
QList<data::Record> rowsOf(data::Database& db, const QString& table, const QString& field, const QString& typed) {
  // Only the typed text is trimmed, not the stored field, so a stored value with leading blanks
  // does not match.
  const QString t = typed.trimmed();
  return data::Table(db, table).select(BeginsWith.arg(data::quoted(field)), {t, t});
}

// A ledger field that an outside table file may lack reads as empty.
QVariant field(const data::Record& r, const QString& name) {
  // The schema is asked first, so value() is called only for a field the record really has. Ledger
  // reads that must tolerate a missing column have to go through this function or the three
  // readers below it.
  return r.schema().field(name) ? r.value(name) : QVariant();
}
// Trimmed here so that keys taken from a ledger compare equal to the trimmed keys taken from the
// database tables.
QString text(const data::Record& r, const QString& name) { return field(r, name).toString().trimmed(); }
Decimal amount(const data::Record& r, const QString& name) { return data::asDecimal(field(r, name)); }
QDate day(const data::Record& r, const QString& name) { return data::asDate(field(r, name)); }

data::ResultTable tableOf(const QStringList& columns) {
  data::ResultTable t;
  t.columns = columns;
  return t;
}

// The Buddhist-Era fiscal year of a date, as the reports write it.
int buddhistFiscalYear(const QDate& date) {
  // The year changes on 1 October: 30 September 2023 gives 2023 + 543 = 2566, and 1 October 2023
  // gives 2023 + 544 = 2567. An invalid date gives 0, which callers then use as a year of its own.
  return date.isValid() ? date.year() + (date.month() >= 10 ? 544 : 543) : 0;
}

// First and last instalment of each group of schedule rows: the earliest
// due date (among the rows `firstCounts` accepts) and the latest; on equal
// dates the row stored first.
struct Instalments {
  QDate firstDate, lastDate;
  Decimal firstPay, lastPay;
  // Two flags are needed because the filter applies to the first instalment only: a group whose
  // rows are all refused by it still has a last one.
  bool hasFirst = false, hasLast = false;
};
using FirstCounts = bool (*)(const data::Record&);
// One pass over the schedule, grouped by the trimmed value of the field named by `key`, so lookups
// must use a trimmed key too. Without `firstCounts` a row of any amount can be the first
// instalment.
QHash<QString, Instalments> instalmentsBy(const QList<data::Record>& schedule, const QString& key,
                                          FirstCounts firstCounts = nullptr) {
  QHash<QString, Instalments> out;
  for (const data::Record& r : schedule) {
    Instalments& i = out[r.text(key).trimmed()];
    const QDate due = r.date(QStringLiteral("duedate"));
    const Decimal pay = r.decimal(QStringLiteral("payrec"));
    // The strict comparison here and in the test for the last date is what keeps the row stored
    // first on equal dates; with <= or >= a later row would replace it.
    if ((!firstCounts || firstCounts(r)) && (!i.hasFirst || due < i.firstDate)) {
      i.firstDate = due;
      i.firstPay = pay;
      i.hasFirst = true;
    }
    if (!i.hasLast || due > i.lastDate) {
      i.lastDate = due;
      i.lastPay = pay;
      i.hasLast = true;
    }
  }
  return out;
}

// Gives four cells whatever is found, in the order first date, first payment, last date, last
// payment, so the columns after them stay aligned. A missing instalment gives empty cells rather
// than a zero amount.
QVariantList instalmentCells(const QHash<QString, Instalments>& instalments, const QString& key) {
  const auto found = instalments.constFind(key);
  const Instalments* i = found == instalments.cend() ? nullptr : &*found;
  if (!i)
    return {QVariant(), QVariant(), QVariant(), QVariant()};
  return {i->hasFirst ? QVariant(i->firstDate) : QVariant(), i->hasFirst ? money(i->firstPay) : QVariant(),
          i->hasLast ? QVariant(i->lastDate) : QVariant(), i->hasLast ? money(i->lastPay) : QVariant()};
}

struct Paid {
  Decimal pay, interest, charge;
  const data::Record* last = nullptr; // the receipt stored last
};

// Sums by trimmed rentno. The `last` pointers refer to elements of the list passed in, so the
// caller must keep that list alive and unchanged for as long as it follows them.
QHash<QString, Paid> receiptsByContract(const QList<data::Record>& receipts) {
  QHash<QString, Paid> out;
  for (const data::Record& r : receipts) {
    Paid& p = out[r.text(QStringLiteral("rentno")).trimmed()];
    p.pay += r.decimal(QStringLiteral("pay"));
    p.interest += r.decimal(QStringLiteral("int"));
    p.charge += r.decimal(QStringLiteral("charge"));
    // Overwritten on each receipt, so it ends at the last one in list order, which need not be the
    // one with the latest date.
    p.last = &r;
  }
  return out;
}

// Reads the fields without the check that field() makes, so the names must exist in the record's
// schema.
QVariantList cellsOf(const data::Record& r, const QStringList& names) {
  QVariantList cells;
  for (const QString& n : names)
    cells << r.value(n);
  return cells;
}

// Sorts by the given columns in turn, the first that differs deciding, and keeps the present order
// of rows equal in all of them. Values are compared as text, so "10" comes before "9"; that suits
// codes of equal length but not amounts. The keys must be columns of the table.
void sortRows(data::ResultTable& t, const QStringList& keys) {
  QList<int> at;
  for (const QString& k : keys)
    at << t.column(k);
  std::stable_sort(t.rows.begin(), t.rows.end(), [&at](const QVariantList& a, const QVariantList& b) {
    for (int c : at) {
      const QString x = a[c].toString(), y = b[c].toString();
      if (x != y)
        return x < y;
    }
    return false;
  });
}

// Serves both as the headings and as the loan_rec fields to read, so a name added here must exist
// in that table. Its size also sets how many empty cells monthLedgerCard writes for an unknown
// contract.
const QStringList MemberColumns{QStringLiteral("farmer"),  QStringLiteral("sex"),      QStringLiteral("firstname"),
                                QStringLiteral("lastname"), QStringLiteral("address"), QStringLiteral("lmoo"),
                                QStringLiteral("ltbone"),  QStringLiteral("lamphur"),  QStringLiteral("rentdate"),
                                QStringLiteral("loandate")};

// The optional rate_n goes last, so the positions of the other columns are the same with and
// without it.
QStringList cardLedgerColumns(bool withRateN) {
  QStringList c{QStringLiteral("projcode"),  QStringLiteral("projname"),  QStringLiteral("rentno"),
                QStringLiteral("date"),      QStringLiteral("paydate"),   QStringLiteral("payrec"),
                QStringLiteral("rcpno"),     QStringLiteral("principle"), QStringLiteral("payment"),
                QStringLiteral("payintr"),   QStringLiteral("paycharge"), QStringLiteral("intrpaid"),
                QStringLiteral("chrgpaid"),  QStringLiteral("unpaid"),    QStringLiteral("credit"),
                QStringLiteral("dcapital"),  QStringLiteral("dinterest"), QStringLiteral("dcharge"),
                QStringLiteral("pcapital"),  QStringLiteral("pinterest"), QStringLiteral("pcharge"),
                QStringLiteral("bcapital"),  QStringLiteral("binterest"), QStringLiteral("bcharge"),
                QStringLiteral("p_pay"),     QStringLiteral("p_intr"),    QStringLiteral("p_charge"),
                QStringLiteral("rate")};
  if (withRateN)
    c << QStringLiteral("rate_n");
  return c;
}

// The ledger rows of one key (exactly) or of every key, ordered by date
// with stored order kept within a date.
QList<const data::Record*> ledgerRowsOf(const QList<data::Record>& ledger, const QString& mindex) {
  const QString key = mindex.trimmed();
  // Holds pointers into the caller's ledger instead of copies, so the ledger must outlive the
  // result and must not be changed meanwhile.
  QList<const data::Record*> rows;
  for (const data::Record& r : ledger)
    if (key.isEmpty() || text(r, QStringLiteral("mindex")) == key)
      rows << &r;
  std::stable_sort(rows.begin(), rows.end(), [](const data::Record* a, const data::Record* b) {
    return day(*a, QStringLiteral("date")) < day(*b, QStringLiteral("date"));
  });
  return rows;
}

// On a repeated mindex the row stored first wins, because later ones are not inserted. Keys are
// trimmed to match those read from the ledger through text().
QHash<QString, data::Record> contractsByKey(data::Database& db) {
  QHash<QString, data::Record> out;
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rec")).select())
    if (const QString k = r.text(QStringLiteral("mindex")).trimmed(); !out.contains(k))
      out.insert(k, r);
  return out;
}

} // namespace

// One row per projcode. The map assignment replaces earlier entries, so the names come from the
// contract read last for that code, and the map's key order leaves the rows sorted by projcode
// without a separate sort.
data::ResultTable projectPicks(data::Database& db) {
  data::ResultTable t = tableOf({QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("jwat"),
                                 QStringLiteral("plan")});
  QMap<QString, QVariantList> projects;
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rec")).select())
    projects[r.text(QStringLiteral("projcode"))] = cellsOf(r, t.columns);
  for (const QVariantList& row : projects)
    t.rows << row;
  return t;
}

// Matches projname by its beginning, so a partly typed name lists the contracts of several
// projects together, ordered by rentno as text.
data::ResultTable contractPicks(data::Database& db, const QString& projname) {
  data::ResultTable t = tableOf({QStringLiteral("rentno"), QStringLiteral("projname"), QStringLiteral("plan"),
                                 QStringLiteral("mdate"), QStringLiteral("pv_code"), QStringLiteral("prentno")});
  for (const data::Record& r : rowsOf(db, QStringLiteral("loan_rec"), QStringLiteral("projname"), projname))
    t.rows << cellsOf(r, t.columns);
  sortRows(t, {QStringLiteral("rentno")});
  return t;
}

// Finds the lowest prentno that begins with the office code followed by the typed text. With
// office "10" and typed "5" the prefix is "105", and of "1057" and "1050" the second is returned.
// Blank input is refused first, since the office code alone would otherwise match and return an
// arbitrary contract of that office.
std::optional<data::Record> contractByNumber(data::Database& db, const QString& office, const QString& typed) {
  if (typed.trimmed().isEmpty())
    return std::nullopt;
  const QString prefix = office.trimmed() + typed.trimmed();
  QList<data::Record> found = rowsOf(db, QStringLiteral("loan_rec"), QStringLiteral("prentno"), prefix);
  std::stable_sort(found.begin(), found.end(), [](const data::Record& a, const data::Record& b) {
    return a.text(QStringLiteral("prentno")) < b.text(QStringLiteral("prentno"));
  });
  if (found.isEmpty())
    return std::nullopt;
  return found.first();
}

// Merges schedule, disbursements and receipts of one contract into a single dated list. Rows of
// different origin are told apart by mid: 1 an instalment due, 2 the same instalment as carried in
// the accounts, 3 a disbursement, 4 a receipt. The number must match exactly after trimming; a
// blank one gives both tables with their columns and no rows.
InterestFreeCard interestFreeCard(data::Database& db, const QString& prentno) {
  const QString number = prentno.trimmed();
  const QString exact = QStringLiteral("prentno = ?");
  InterestFreeCard card;
  const QStringList contractColumns{QStringLiteral("prentno"),  QStringLiteral("farmer"),   QStringLiteral("sex"),
                                    QStringLiteral("firstname"), QStringLiteral("lastname"), QStringLiteral("address"),
                                    QStringLiteral("lmoo"),     QStringLiteral("ltbone"),   QStringLiteral("lamphur"),
                                    QStringLiteral("rentno"),   QStringLiteral("rentdate"), QStringLiteral("principle"),
                                    QStringLiteral("rate"),     QStringLiteral("rate_c"),   QStringLiteral("remarks"),
                                    QStringLiteral("loandate")};
  card.contract = tableOf(contractColumns);
  card.rows = tableOf({QStringLiteral("rec"), QStringLiteral("mid"), QStringLiteral("prentno"), QStringLiteral("rcpno"),
                       QStringLiteral("mdate"), QStringLiteral("ldate"), QStringLiteral("principle"),
                       QStringLiteral("pay"), QStringLiteral("int"), QStringLiteral("charge"), QStringLiteral("mpay"),
                       QStringLiteral("mcharge"), QStringLiteral("mmint"), QStringLiteral("mmcharge"),
                       QStringLiteral("camount")});
  if (number.isEmpty())
    return card;
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rec")).select(exact, {number}))
    card.contract.rows << cellsOf(r, contractColumns);

  // Filled by position in the braces below, so a change in the order of these fields must be made
  // in each of those places as well.
  struct Event {
    QDate date;
    int mid;
    QString rcpno;
    Decimal principle, pay, interest, charge, camount;
  };
  QList<Event> events;
  const Decimal none = Decimal::fromUnits(0, 2);
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_due")).select(exact, {number})) {
    const QDate due = r.date(QStringLiteral("duedate"));
    // Instalments enter camount with the sign turned, so a payrec of 5000 shows as -5000. The
    // other kinds of event leave camount at zero.
    const Decimal due_pay = -r.decimal(QStringLiteral("payrec"));
    events << Event{due, 1, QStringLiteral("งวดชำระ"), none, none, none, none, due_pay};
    // Carried in the accounts at the fiscal-year end of the calendar year
    // before, whatever the fiscal year of the due date.
    const QDate carried = due.isValid() ? QDate(due.year() - 1, 9, 30) : QDate();
    // A second event with the same amount: due dates of 15 March 2024 and 1 November 2024 both
    // give 30 September 2023. As camount now appears twice per instalment, a total over the card
    // has to choose one mid.
    events << Event{carried, 2, QStringLiteral("งวดตามบัญชี"), none, none, none, none, due_pay};
  }
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_iss")).select(exact, {number}))
    events << Event{r.date(QStringLiteral("loandate")), 3, QStringLiteral(" จ่ายเงิน"),
                    r.decimal(QStringLiteral("principle")), none, none, none, none};
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rcp")).select(exact, {number}))
    events << Event{r.date(QStringLiteral("date")), 4, r.text(QStringLiteral("rcpno")), none,
                    r.decimal(QStringLiteral("pay")), r.decimal(QStringLiteral("int")),
                    r.decimal(QStringLiteral("charge")), none};
  // Events of one day are ordered by mid, so an instalment due comes before money paid out, and
  // that before receipts. Those equal in both keep the order in which they were added.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.date != b.date ? a.date < b.date : a.mid < b.mid;
  });
  // Carries the date of the row above into ldate. The first row has none above it and takes its
  // own date, so the span between the two dates is zero there.
  QDate previous;
  for (int i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    // Only receipts fill the combined columns: mpay is principal plus interest, and the charge
    // stays apart in mcharge. A receipt of 800 principal, 200 interest and 50 charge gives mpay
    // 1000 and mcharge 50.
    const bool document = e.mid == 4;
    card.rows.rows << QVariantList{i + 1,
                                   QString::number(e.mid),
                                   number,
                                   e.rcpno,
                                   e.date,
                                   i == 0 ? e.date : previous,
                                   money(e.principle),
                                   money(e.pay),
                                   money(e.interest),
                                   money(e.charge),
                                   money(document ? e.pay + e.interest : none),
                                   money(document ? e.charge : none),
                                   zero(),
                                   zero(),
                                   money(e.camount)};
    previous = e.date;
  }
  return card;
}

// The office is matched in the query and the period in the loop. Both end days are included, and a
// receipt without a valid date is left out whatever the period.
data::ResultTable periodReceipts(data::Database& db, const QString& office, const QDate& from, const QDate& to) {
  const data::TableSchema& schema = data::tableSchema(QStringLiteral("loan_rcp"));
  data::ResultTable t = tableOf(schema.fieldNames());
  for (const data::Record& r : rowsOf(db, QStringLiteral("loan_rcp"), QStringLiteral("pv_code"), office)) {
    const QDate d = r.date(QStringLiteral("date"));
    if (d.isValid() && d >= from && d <= to)
      t.rows << cellsOf(r, t.columns);
  }
  sortRows(t, {QStringLiteral("rcpno")});
  return t;
}

// The same office and project filter is applied to the schedule, receipts and contracts, which are
// then joined by rentno. A blank project code is a prefix of any text, so it takes in all projects
// of the office.
data::ResultTable projectLoans(data::Database& db, const QString& office, const QString& projcode) {
  auto ofProject = [&](const QString& table) {
    QList<data::Record> rows;
    const QString code = projcode.trimmed();
    for (const data::Record& r : rowsOf(db, table, QStringLiteral("pv_code"), office))
      if (r.text(QStringLiteral("projcode")).startsWith(code))
        rows << r;
    return rows;
  };
  const QList<data::Record> schedule = ofProject(QStringLiteral("loan_due"));
  const QList<data::Record> receipts = ofProject(QStringLiteral("loan_rcp"));
  const QHash<QString, Instalments> instalments = instalmentsBy(schedule, QStringLiteral("rentno"));
  const QHash<QString, Paid> paid = receiptsByContract(receipts);
  const QStringList own{QStringLiteral("prentno"),  QStringLiteral("rentno"),   QStringLiteral("farmer"),
                        QStringLiteral("sex"),      QStringLiteral("firstname"), QStringLiteral("lastname"),
                        QStringLiteral("rentdate"), QStringLiteral("principle"), QStringLiteral("loandate")};
  data::ResultTable t = tableOf(own + QStringList{QStringLiteral("sdate"), QStringLiteral("spayrec"),
                                                  QStringLiteral("ldate"), QStringLiteral("lpayrec"),
                                                  QStringLiteral("pay"), QStringLiteral("int"), QStringLiteral("mpay")});
  for (const data::Record& r : ofProject(QStringLiteral("loan_rec"))) {
    const QString number = r.text(QStringLiteral("rentno")).trimmed();
    QVariantList cells = cellsOf(r, own) + instalmentCells(instalments, number);
    // value() returns an empty Paid when no receipt exists, so such a contract still gets a row,
    // without payments.
    const Paid p = paid.value(number);
    cells << money(p.pay) << money(p.interest) << money(p.pay + p.interest);
    t.rows << cells;
  }
  sortRows(t, {QStringLiteral("rentno")});
  return t;
}

// Makes three tables in one pass: the full rows by rentno, a short form by loan date, and totals
// with a count per Buddhist-Era fiscal year. A disbursement without a valid date is counted under
// year 0, which the map's order puts first.
Disbursements disbursementsByYear(data::Database& db, const QString& office) {
  Disbursements out;
  const QList<data::Record> rows = rowsOf(db, QStringLiteral("loan_iss"), QStringLiteral("pv_code"), office);
  out.rows = tableOf(data::tableSchema(QStringLiteral("loan_iss")).fieldNames());
  out.dated = tableOf({QStringLiteral("prentno"), QStringLiteral("loandate"), QStringLiteral("principle"),
                       QStringLiteral("paid"), QStringLiteral("myear")});
  struct Year {
    Decimal principle, paid;
    int count = 0;
  };
  QMap<int, Year> years;
  for (const data::Record& r : rows) {
    out.rows.rows << cellsOf(r, out.rows.columns);
    const int year = buddhistFiscalYear(r.date(QStringLiteral("loandate")));
    out.dated.rows << QVariantList{r.value(QStringLiteral("prentno")), r.value(QStringLiteral("loandate")),
                                   r.value(QStringLiteral("principle")), r.value(QStringLiteral("paid")), year};
    Year& y = years[year];
    y.principle += r.decimal(QStringLiteral("principle"));
    y.paid += r.decimal(QStringLiteral("paid"));
    ++y.count;
  }
  sortRows(out.rows, {QStringLiteral("rentno")});
  // Compares column 1, loandate, as a date; sortRows would compare its text. The index depends on
  // the column order given above.
  std::stable_sort(out.dated.rows.begin(), out.dated.rows.end(),
                   [](const QVariantList& a, const QVariantList& b) { return a[1].toDate() < b[1].toDate(); });
  out.years = tableOf({QStringLiteral("myear"), QStringLiteral("principle"), QStringLiteral("paid"), QStringLiteral("mc")});
  for (auto it = years.cbegin(); it != years.cend(); ++it)
    out.years.rows << QVariantList{it.key(), money(it->principle), money(it->paid), it->count};
  return out;
}

// Totals receipts per calendar month and attaches the fiscal period from gl_fisca. With `asOf`
// only receipts whose byear equals that of the given date count; without it the same month of
// different years is added into one row.
MonthReceipts receiptsByMonth(data::Database& db, const QString& office, std::optional<QDate> asOf) {
  MonthReceipts out;
  out.receipts = tableOf(data::tableSchema(QStringLiteral("loan_rcp")).fieldNames());
  struct Month {
    Decimal pay, interest, charge;
    QDate latest;
  };
  QMap<int, Month> months;
  for (const data::Record& r : rowsOf(db, QStringLiteral("loan_rcp"), QStringLiteral("pv_code"), office)) {
    const QDate d = r.date(QStringLiteral("date"));
    if (asOf && common::byear(d) != common::byear(*asOf))
      continue;
    out.receipts.rows << cellsOf(r, out.receipts.columns);
    // Key 0 collects receipts without a valid date, so their amounts stay in the totals instead of
    // being dropped.
    Month& m = months[d.isValid() ? d.month() : 0];
    m.pay += r.decimal(QStringLiteral("pay"));
    m.interest += r.decimal(QStringLiteral("int"));
    m.charge += r.decimal(QStringLiteral("charge"));
    if (d.isValid() && (!m.latest.isValid() || d > m.latest))
      m.latest = d;
  }
  sortRows(out.receipts, {QStringLiteral("rentno")});
  // Maps fiscal_pm to fiscal_p; on a repeated month the row read first is kept.
  QHash<QString, QVariant> periods;
  for (const data::Record& r : data::Table(db, QStringLiteral("gl_fisca")).select())
    if (!periods.contains(r.text(QStringLiteral("fiscal_pm"))))
      periods.insert(r.text(QStringLiteral("fiscal_pm")), r.value(QStringLiteral("fiscal_p")));
  out.months = tableOf({QStringLiteral("pay"), QStringLiteral("int"), QStringLiteral("charge"), QStringLiteral("mm"),
                        QStringLiteral("tmonth"), QStringLiteral("fiscal_p")});
  for (auto it = months.cbegin(); it != months.cend(); ++it) {
    // Padded to two digits because this text is also the key into `periods`: month 4 looks up
    // "04". Month 0 becomes an empty text.
    const QString mm = it.key() ? QStringLiteral("%1").arg(it.key(), 2, 10, QLatin1Char('0')) : QString();
    out.months.rows << QVariantList{money(it->pay), money(it->interest), money(it->charge), mm,
                                    it->latest.isValid() ? QVariant(it->latest) : QVariant(), periods.value(mm)};
  }
  // Months without a fiscal period come last.
  std::stable_sort(out.months.rows.begin(), out.months.rows.end(), [](const QVariantList& a, const QVariantList& b) {
    // When just one side lacks a period, the row that has one goes first. This must be decided
    // before the numbers are compared, since an empty cell would convert to 0 and come ahead of
    // period 1.
    if (a[5].isNull() != b[5].isNull())
      return b[5].isNull();
    return a[5].toLongLong() < b[5].toLongLong();
  });
  return out;
}

// `totals` has one row per contract with receipts, whether repaid or not; `kept` has only
// contracts whose first instalment date has passed and whose principal is not yet covered.
OutstandingLoans outstandingLoans(data::Database& db, const QString& office, const QDate& today) {
  OutstandingLoans out;
  // Kept in a named list because the `last` pointers in `paid` refer to its elements and are
  // followed below.
  const QList<data::Record> receipts = rowsOf(db, QStringLiteral("loan_rcp"), QStringLiteral("pv_code"), office);
  const QHash<QString, Paid> paid = receiptsByContract(receipts);
  out.totals = tableOf({QStringLiteral("mid"), QStringLiteral("projcode"), QStringLiteral("prentno"),
                        QStringLiteral("rentno"), QStringLiteral("mdate"), QStringLiteral("pay"), QStringLiteral("int"),
                        QStringLiteral("charge"), QStringLiteral("mpay")});
  // A QHash has no defined order, so the sort after this loop is what gives the rows theirs.
  for (auto it = paid.cbegin(); it != paid.cend(); ++it) {
    const data::Record& last = *it->last;
    out.totals.rows << QVariantList{QStringLiteral("4"), last.value(QStringLiteral("projcode")),
                                    last.value(QStringLiteral("prentno")), last.value(QStringLiteral("rentno")),
                                    last.value(QStringLiteral("date")), money(it->pay), money(it->interest),
                                    money(it->charge), money(it->pay + it->interest)};
  }
  sortRows(out.totals, {QStringLiteral("prentno")});

  const QHash<QString, Instalments> instalments =
      instalmentsBy(rowsOf(db, QStringLiteral("loan_due"), QStringLiteral("pv_code"), office), QStringLiteral("rentno"));
  const QStringList own{QStringLiteral("prentno"), QStringLiteral("projcode"),  QStringLiteral("rentno"),
                        QStringLiteral("rentdate"), QStringLiteral("principle"), QStringLiteral("loandate")};
  out.kept = tableOf(own + QStringList{QStringLiteral("sdate"), QStringLiteral("spayrec"), QStringLiteral("ldate"),
                                       QStringLiteral("lpayrec"), QStringLiteral("pay"), QStringLiteral("int"),
                                       QStringLiteral("mpay")});
  for (const data::Record& r : rowsOf(db, QStringLiteral("loan_rec"), QStringLiteral("pv_code"), office)) {
    const QString number = r.text(QStringLiteral("rentno")).trimmed();
    const auto i = instalments.constFind(number);
    const Paid p = paid.value(number);
    // Left out are contracts without a schedule, those first due today or later, and those whose
    // receipts reach the principal. With a principal of 100000 and a first instalment due
    // yesterday, 99999.99 paid keeps the contract and 100000 drops it. Interest paid does not
    // count towards this.
    if (i == instalments.cend() || !i->hasFirst || !(i->firstDate < today) ||
        !(p.pay < r.decimal(QStringLiteral("principle"))))
      continue;
    out.kept.rows << cellsOf(r, own) + instalmentCells(instalments, number) +
                         QVariantList{money(p.pay), money(p.interest), money(p.pay + p.interest)};
  }
  sortRows(out.kept, {QStringLiteral("projcode"), QStringLiteral("prentno")});
  return out;
}

// A file that does not exist is treated as an empty ledger and not passed to read(). A file that
// exists but cannot be read is left to read() to deal with.
platform::tablefile::Contents readLedger(const QString& path) {
  if (!QFileInfo::exists(path))
    return {};
  return platform::tablefile::read(path);
}

// Lists the ledger rows of one contract by date, with the member's details repeated on each. The
// contract's own remarks go under the heading "remark", because "remarks" is taken by the ledger's
// field.
data::ResultTable monthLedgerCard(data::Database& db, const QList<data::Record>& ledger, const QString& mindex,
                                  bool withRateN) {
  const QStringList ledgerColumns = cardLedgerColumns(withRateN) << QStringLiteral("remarks");
  data::ResultTable t = tableOf(MemberColumns + QStringList{QStringLiteral("remark")} + ledgerColumns);
  // Needed because ledgerRowsOf takes a blank key to mean all contracts, which would put the whole
  // ledger on one card.
  if (mindex.trimmed().isEmpty())
    return t;
  const QHash<QString, data::Record> contracts = contractsByKey(db);
  for (const data::Record* r : ledgerRowsOf(ledger, mindex)) {
    QVariantList cells;
    const auto c = contracts.constFind(text(*r, QStringLiteral("mindex")));
    // A key unknown to loan_rec still gets its ledger row. The <= in the loop below writes one
    // empty cell more than MemberColumns has, the extra one standing for the remark.
    if (c != contracts.cend())
      cells << cellsOf(*c, MemberColumns) << c->value(QStringLiteral("remarks"));
    else
      for (int i = 0; i <= MemberColumns.size(); ++i)
        cells << QVariant();
    for (const QString& name : ledgerColumns)
      cells << field(*r, name);
    t.rows << cells;
  }
  return t;
}

// One row per contract still owing principal, for one key or, when `mindex` is blank, for all. The
// principle, pcapital and pinterest cells are sums over the contract's rows; the other ledger
// cells come from its latest row.
data::ResultTable cumulativeDebtors(data::Database& db, const QList<data::Record>& ledger, const QString& mindex) {
  const QStringList ledgerColumns = cardLedgerColumns(false);
  data::ResultTable t = tableOf(MemberColumns + ledgerColumns + QStringList{QStringLiteral("remarks"), QStringLiteral("mindex")});
  const QHash<QString, data::Record> contracts = contractsByKey(db);
  struct Debtor {
    const data::Record* latest = nullptr;
    Decimal principle, pcapital, pinterest;
  };
  QMap<QString, Debtor> debtors;
  for (const data::Record* r : ledgerRowsOf(ledger, mindex)) {
    Debtor& d = debtors[text(*r, QStringLiteral("mindex"))];
    // Correct only because ledgerRowsOf returns the rows by date: the last assignment is the
    // latest row, and on equal dates the one stored later.
    d.latest = r;
    d.principle += amount(*r, QStringLiteral("principle"));
    d.pcapital += amount(*r, QStringLiteral("pcapital"));
    d.pinterest += amount(*r, QStringLiteral("pinterest"));
  }
  for (auto it = debtors.cbegin(); it != debtors.cend(); ++it) {
    const data::Record& latest = *it->latest;
    // The latest balance decides, not the sums: a contract whose last row shows dcapital of 0 or
    // less is left out even if earlier rows showed a debt.
    if (!(amount(latest, QStringLiteral("dcapital")) > Decimal()))
      continue;
    QVariantList cells;
    const auto c = contracts.constFind(it.key());
    for (const QString& name : MemberColumns)
      cells << (c != contracts.cend() ? c->value(name) : QVariant());
    // Walks the heading list so that the sums land in their own columns. Two rows with pcapital
    // 1000 and 500 give 1500 there, while dcapital is read from the latest row alone.
    for (const QString& name : ledgerColumns) {
      if (name == QLatin1String("principle"))
        cells << money(it->principle);
      else if (name == QLatin1String("pcapital"))
        cells << money(it->pcapital);
      else if (name == QLatin1String("pinterest"))
        cells << money(it->pinterest);
      else
        cells << field(latest, name);
    }
    cells << (c != contracts.cend() ? c->value(QStringLiteral("remarks")) : QVariant()) << it.key();
    t.rows << cells;
  }
  return t;
}

// NotRepaid joins the schedule by mindex, shows that key and drops repaid contracts; the other
// kind joins it by rentno and lists all contracts. The ledger totals are joined by mindex in both.
// The filter passed to instalmentsBy skips rows without a positive payrec for the first
// instalment, but not for the last.
data::ResultTable remainingLoans(data::Database& db, const QList<data::Record>& ledger, RemainingLoans kind) {
  const bool byKey = kind == RemainingLoans::NotRepaid;
  const QString scheduleKey = byKey ? QStringLiteral("mindex") : QStringLiteral("rentno");
  const QHash<QString, Instalments> instalments =
      instalmentsBy(data::Table(db, QStringLiteral("loan_dus")).select(), scheduleKey,
                    [](const data::Record& r) { return r.decimal(QStringLiteral("payrec")) > Decimal(); });
  struct Totals {
    Decimal cadit, pay, interest;
  };
  QHash<QString, Totals> totals;
  for (const data::Record& r : ledger) {
    Totals& t = totals[text(r, QStringLiteral("mindex"))];
    // Only rows with mid "7" add their payrec to cadit, whereas pcapital and pinterest are summed
    // over rows of any mid.
    if (text(r, QStringLiteral("mid")) == QLatin1String("7"))
      t.cadit += amount(r, QStringLiteral("payrec"));
    t.pay += amount(r, QStringLiteral("pcapital"));
    t.interest += amount(r, QStringLiteral("pinterest"));
  }
  const QStringList own{QStringLiteral("projcode"),  QStringLiteral("projname"), QStringLiteral("prentno"),
                        QStringLiteral("rentno"),    QStringLiteral("farmer"),   QStringLiteral("sex"),
                        QStringLiteral("firstname"), QStringLiteral("lastname"), QStringLiteral("rentdate"),
                        QStringLiteral("principle"), QStringLiteral("loandate")};
  QStringList columns{QStringLiteral("ss")};
  if (byKey)
    columns << QStringLiteral("mindex");
  data::ResultTable out = tableOf(columns + own +
                                  QStringList{QStringLiteral("duedate_st"), QStringLiteral("duepay_1"),
                                              QStringLiteral("duedate_fn"), QStringLiteral("dueamount"),
                                              QStringLiteral("cadit"), QStringLiteral("paid"), QStringLiteral("int"),
                                              QStringLiteral("mpay")});
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rec")).select()) {
    const QString key = r.text(QStringLiteral("mindex")).trimmed();
    const QString scheduleOf = r.text(scheduleKey).trimmed();
    const Totals t = totals.value(key);
    // Keeps a contract only while its principal exceeds the principal paid in the ledger. One
    // without ledger rows has nothing paid, so it stays if its principal is above 0.
    if (byKey && !(r.decimal(QStringLiteral("principle")) > t.pay))
      continue;
    // The ss column holds 1 on all rows. The mindex cell that may follow depends on the same
    // `byKey` test as its heading, and the two must stay in step.
    QVariantList cells{1};
    if (byKey)
      cells << key;
    cells << cellsOf(r, own)
          << instalmentCells(instalments, scheduleOf);
    cells << money(t.cadit) << money(t.pay) << money(t.interest) << money(t.pay + t.interest);
    out.rows << cells;
  }
  sortRows(out, {QStringLiteral("projcode"), QStringLiteral("rentno")});
  return out;
}

// Gives the ledger row by row, then summed per contract and fiscal year, then those groups whose
// last row has mid "8". The descriptive cells of a group come from its last row and the amounts
// from its sums.
YearTotals ledgerYearTotals(const QList<data::Record>& ledger, const QString& office, bool withPint) {
  YearTotals out;
  QStringList columns{QStringLiteral("mid"),   QStringLiteral("mindex"), QStringLiteral("prentno"),
                      QStringLiteral("rentno"), QStringLiteral("myear"), QStringLiteral("mdate"),
                      QStringLiteral("cadit"), QStringLiteral("pay"),    QStringLiteral("int")};
  // Copied before the optional column is added, because that column is headed pint_0 in the rows
  // and pint_o in the groups. Its position is the same in both.
  QStringList groupColumns = columns;
  if (withPint) {
    columns << QStringLiteral("pint_0");
    groupColumns << QStringLiteral("pint_o");
  }
  columns << QStringLiteral("charge") << QStringLiteral("mpay");
  groupColumns << QStringLiteral("charge") << QStringLiteral("mpay");
  out.rows = tableOf(columns);
  out.groups = tableOf(groupColumns);
  out.closed = tableOf(groupColumns);

  QList<const data::Record*> rows;
  for (const data::Record& r : ledger)
    rows << &r;
  // Sorted by contract only, so rows of one contract keep their stored order. That order decides
  // which row is a group's last; dates play no part.
  std::stable_sort(rows.begin(), rows.end(), [](const data::Record* a, const data::Record* b) {
    return text(*a, QStringLiteral("mindex")) < text(*b, QStringLiteral("mindex"));
  });
  struct Group {
    QVariantList last;
    Decimal cadit, pay, interest, pint, charge, mpay;
  };
  QList<Group> groups;
  QHash<QString, int> groupAt;
  const QString prefix = office.trimmed();
  for (const data::Record* r : rows) {
    const QString mid = text(*r, QStringLiteral("mid"));
    const QDate date = day(*r, QStringLiteral("date"));
    const QString year = QString::number(buddhistFiscalYear(date));
    const Decimal cadit = mid == QLatin1String("7") ? amount(*r, QStringLiteral("payrec")) : Decimal();
    const Decimal pay = amount(*r, QStringLiteral("pcapital")), interest = amount(*r, QStringLiteral("pinterest"));
    const Decimal charge = amount(*r, QStringLiteral("pcharge"));
    // Taken only from rows with mid "9" that carry a payment: pint_0 of 300 counts when pay +
    // interest is 50 and is ignored when it is 0.
    const Decimal pint =
        mid == QLatin1String("9") && pay + interest > Decimal() ? amount(*r, QStringLiteral("pint_0")) : Decimal();
    const QString key = text(*r, QStringLiteral("mindex"));
    QVariantList cells{mid,   key,          prefix + text(*r, QStringLiteral("rentno")), text(*r, QStringLiteral("rentno")),
                       year,  date,         money(cadit),                                money(pay),
                       money(interest)};
    if (withPint)
      cells << money(pint);
    cells << money(charge) << money(pay + interest);
    out.rows.rows << cells;
    // The line break keeps contract key and year apart, so that the two texts cannot run together
    // into the same group key.
    const QString thisGroup = key + QLatin1Char('\n') + year;
    if (!groupAt.contains(thisGroup)) {
      // The hash stores an index, not a pointer, because appending to `groups` may move its
      // elements. For the same reason the reference below is taken only after the append.
      groupAt.insert(thisGroup, int(groups.size()));
      groups << Group{};
    }
    Group& g = groups[groupAt.value(thisGroup)];
    g.last = cells;
    g.cadit += cadit;
    g.pay += pay;
    g.interest += interest;
    g.pint += pint;
    g.charge += charge;
    g.mpay += pay + interest;
  }
  for (const Group& g : groups) {
    // The first six cells, mid to mdate, are descriptive; the amounts after them are replaced by
    // the sums. Inserting a column among those six means changing this count.
    QVariantList cells = g.last.mid(0, 6);
    cells << money(g.cadit) << money(g.pay) << money(g.interest);
    if (withPint)
      cells << money(g.pint);
    cells << money(g.charge) << money(g.mpay);
    out.groups.rows << cells;
    if (cells[0].toString() == QLatin1String("8"))
      out.closed.rows << cells;
  }
  return out;
}

// One row per contract, in mindex order. Latest here means stored last, since each row replaces
// the one before it under its key; cumulativeDebtors goes by date instead.
data::ResultTable latestLedgerRows(const QList<data::Record>& ledger) {
  if (ledger.isEmpty())
    return {};
  // The columns come from the first row, so an empty ledger returns a table without any, and the
  // other rows must have the same fields because cellsOf reads them unchecked.
  data::ResultTable t = tableOf(ledger.first().schema().fieldNames());
  QMap<QString, const data::Record*> latest;
  for (const data::Record& r : ledger)
    latest[text(r, QStringLiteral("mindex"))] = &r;
  for (const data::Record* r : latest)
    t.rows << cellsOf(*r, t.columns);
  return t;
}

} // namespace reports
