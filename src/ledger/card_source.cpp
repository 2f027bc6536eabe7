/*
 * Fetches everything a card run needs of one contract by running seven prepared statements
 * together, then decoding their rows into a ContractSources. Parallel arrays hold each statement's
 * columns, table and condition; the SQL text and the number scales are both derived from them. A
 * short-lived Cursor walks each row from left to right, so the reading order in read() must match
 * the column lists. Statements, last texts and row counts survive from one contract to the next,
 * so two reads must not overlap on one object.
 */
#include "ledger/card_source.h"

#include "data/bulk.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"

#include <array>
#include <vector>

namespace ledger {

namespace {

// The values index Columns, Tables, Conditions and the three member arrays of CardSource, so their
// order must agree everywhere. A further statement also means raising the literal 7 in scalesOf()
// and in the header.
enum Statement { ContractStmt, IssStmt, CnnStmt, RcpStmt, DucStmt, SetStmt, DateStmt };

// Column lists; a leading '#' marks a number.
const char* const Columns[] = {
    "mindex projcode projname rentno code stu pstu rentdate loandate #principle #bcapital #binterest #bcharge #rate #rate_c",
    "projcode projname rentno item loandate #principle #paid #rate_n",
    "projcode projname rentno cmdno cmddate date startdate enddate types #amount #mcapital #minterest #mcharge #rate_s "
    "#rate #rate_n #rate_nc #rate_c tps tps_",
    "projcode projname rentno date rcpno #pay #int #charge #pother #rate #rate_n #rate_nc",
    "projcode projname rentno stu rcpno duedate #dueamount #payrec #rate_s #rate_n #rate_nc tps",
    "projcode projname rentno #capital #interest #charge",
    "projcode projname rentno rcpno tps #rate #rate_n #rate_nc",
};
const char* const Tables[] = {"loan_rec", "loan_iss", "loan_cnn", "loan_rcp", "loan_duc", "loan_set", "loan_date"};
// The first parameter is the contract key in every condition; read() binds a second one for just
// the three statements that have it.
const char* const Conditions[] = {
    "mindex = ?", "mindex = ?", "mindex = ?", "mindex = ? AND \"date\" <= ?", "mindex = ? AND duedate <= ?",
    "mindex = ?", "mindex = ? AND tps = ?",
};

// Joins the three array entries into one SELECT, dropping the '#' marks, so "#pay" selects pay.
// Sorting by _rowno gives rows in stored order, which later steps rely on when the last row for a
// date wins.
QString statementText(int which) {
  QStringList cols;
  for (const QString& c : QString::fromLatin1(Columns[which]).split(QLatin1Char(' ')))
    cols << data::quoted(c.startsWith(QLatin1Char('#')) ? c.mid(1) : c);
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY _rowno")
      .arg(cols.join(QStringLiteral(", ")), QString::fromLatin1(Tables[which]), QString::fromLatin1(Conditions[which]));
}

// The decimals of each column of a statement (-1 for a column that is no number).
const std::vector<int>& scalesOf(int which) {
  // Built once, at the first call, for all seven statements. There is one entry per column, marked
  // or not, so a column's position in the list is also its index here. Every '#' name has to be a
  // field of its table's schema, because the lookup result is dereferenced directly.
  static const auto all = [] {
    std::array<std::vector<int>, 7> out;
    for (int w = 0; w < 7; ++w) {
      const data::TableSchema& t = data::tableSchema(QString::fromLatin1(Tables[w]));
      for (const QString& c : QString::fromLatin1(Columns[w]).split(QLatin1Char(' ')))
        out[size_t(w)].push_back(c.startsWith(QLatin1Char('#')) ? t.field(c.mid(1))->decimals : -1);
    }
    return out;
  }();
  return all[size_t(which)];
}

// Reads the columns of one row in order. A text equal to the one the same
// column held on the previous row is not decoded again: most of a
// contract's rows repeat its project, number and labels.
class Cursor {
public:
  Cursor(const data::FastQuery& q, int which, std::vector<CardSource::LastText>& last)
      : m_q(q), m_scales(scalesOf(which)), m_last(last) {
    // A Cursor is made for each row, but the cache belongs to the CardSource. This makes one slot
    // per column the first time and changes nothing afterwards.
    m_last.resize(m_scales.size());
  }
  QString text() {
    const int i = m_i++;
    // The position has already moved on, so a null still uses up its column. It yields an empty
    // string and leaves the cached text in place for later rows.
    const QByteArrayView stored = m_q.bytes(i);
    if (stored.isNull())
      return {};
    CardSource::LastText& last = m_last[size_t(i)];
    // Without the filled flag, an untouched slot would look the same as a stored empty text. The
    // comparison uses the raw bytes, before trimming.
    if (last.filled && stored == QByteArrayView(last.bytes))
      return last.text;
    // The view does not own its bytes, so the cache keeps a copy to compare with the next row.
    last.bytes = stored.toByteArray();
    last.text = QString::fromUtf8(stored).trimmed();
    last.filled = true;
    return last.text;
  }
  // Suits only columns marked '#'; for the others the scale handed over is -1.
  common::Decimal number() {
    const int i = m_i++;
    return m_q.decimal(i, m_scales[size_t(i)]);
  }
  QDate date() { return m_q.date(m_i++); }
  qint64 whole() { return m_q.integer(m_i++); }
  // Takes three columns in sequence, so projcode, projname and rentno must stay adjacent and in
  // this order in each list.
  SourceKey key() {
    SourceKey k;
    k.projcode = text();
    k.projname = text();
    k.rentno = text();
    return k;
  }

private:
  const data::FastQuery& m_q;
  const std::vector<int>& m_scales;
  std::vector<CardSource::LastText>& m_last;
  int m_i = 0;
};

} // namespace

CardSource::CardSource(data::Database& db) : m_db(db) {}

CardSource::~CardSource() = default;

// Builds a statement on first use and keeps it until the CardSource is destroyed, so the returned
// reference stays valid between reads.
data::FastQuery& CardSource::prepared(int which) {
  std::unique_ptr<data::FastQuery>& q = m_queries[which];
  if (!q)
    q = std::make_unique<data::FastQuery>(m_db, statementText(which));
  return *q;
}

std::optional<ContractSources> CardSource::read(const QString& mindex, const RunDates& dates,
                                                const CardProfile& profile) {
  const QString key = mindex.trimmed();
  data::FastQuery& rec = prepared(ContractStmt);
  data::FastQuery& iss = prepared(IssStmt);
  data::FastQuery& cnn = prepared(CnnStmt);
  data::FastQuery& rcp = prepared(RcpStmt);
  data::FastQuery& duc = prepared(DucStmt);
  data::FastQuery& set = prepared(SetStmt);
  data::FastQuery& marker = prepared(DateStmt);
  for (data::FastQuery* q : {&rec, &iss, &cnn, &rcp, &duc, &set, &marker})
    q->bind(0, key);
  rcp.bind(1, dates.asOf);
  // Schedule rows reach further than receipts: with an as-of date of 10 February 2024, an
  // instalment due on the 20th is read, but a receipt dated the 20th is not.
  duc.bind(1, dates.monthEnd);
  marker.bind(1, profile.markerTps);
  data::FastQuery::execAll({&rec, &iss, &cnn, &rcp, &duc, &set, &marker});

  // One row is taken; if several shared the key, the lowest _rowno would win.
  if (!rec.next())
    return std::nullopt;
  // While the contract's statement stays open, SQLite keeps the one read
  // lock it took for all seven statements instead of taking and releasing
  // one (and checking its page cache against the file) per statement; it
  // is closed however the reading ends.
  struct Finish {
    data::FastQuery& q;
    ~Finish() { q.finish(); }
  } finishContract{rec};
  ContractSources s;
  // Contracts run one after another are alike: room for as many rows as the
  // previous one had spares the lists growing row by row.
  s.disbursements.reserve(m_lastRows[IssStmt]);
  s.conditions.reserve(m_lastRows[CnnStmt]);
  s.documents.reserve(m_lastRows[RcpStmt]);
  s.schedule.reserve(m_lastRows[DucStmt]);
  {
    // Each call below consumes the next column. Leaving one out or swapping two would shift or mix
    // up the values without any compile error.
    Cursor c(rec, ContractStmt, m_lastTexts[ContractStmt]);
    ContractRow& r = s.contract;
    r.mindex = c.text();
    r.key = c.key();
    r.code = c.text();
    r.stu = c.whole();
    r.pstu = c.text();
    r.rentdate = c.date();
    r.loandate = c.date();
    r.principle = c.number();
    r.bcapital = c.number();
    r.binterest = c.number();
    r.bcharge = c.number();
    r.rate = c.number();
    r.rate_c = c.number();
  }

  while (iss.next()) {
    Cursor c(iss, IssStmt, m_lastTexts[IssStmt]);
    DisbursementRow r;
    r.key = c.key();
    // Column 3, after the three key columns 0 to 2; loandate is then 4 and principle 5.
    r.item = c.whole();
    r.loandate = c.date();
    r.principle = c.number();
    r.paid = c.number();
    r.rate_n = c.number();
    s.disbursements << std::move(r);
  }

  while (cnn.next()) {
    Cursor c(cnn, CnnStmt, m_lastTexts[CnnStmt]);
    ConditionRow r;
    r.key = c.key();
    r.cmdno = c.text();
    r.cmddate = c.date();
    r.date = c.date();
    r.startdate = c.date();
    r.enddate = c.date();
    r.types = c.text();
    r.amount = c.number();
    r.mcapital = c.number();
    r.minterest = c.number();
    r.mcharge = c.number();
    r.rate_s = c.number();
    r.rate = c.number();
    r.rate_n = c.number();
    r.rate_nc = c.number();
    r.rate_c = c.number();
    r.tps = c.whole();
    r.tps_ = c.whole();
    s.conditions << std::move(r);
  }

  while (rcp.next()) {
    Cursor c(rcp, RcpStmt, m_lastTexts[RcpStmt]);
    DocumentRow r;
    r.key = c.key();
    r.date = c.date();
    r.rcpno = c.text();
    r.pay = c.number();
    r.intr = c.number();
    r.charge = c.number();
    r.pother = c.number();
    r.rate = c.number();
    r.rate_n = c.number();
    r.rate_nc = c.number();
    s.documents << std::move(r);
  }

  while (duc.next()) {
    Cursor c(duc, DucStmt, m_lastTexts[DucStmt]);
    ScheduleRow r;
    r.key = c.key();
    // Read as text here, although the contract's own stu is read as an integer.
    r.stu = c.text();
    r.rcpno = c.text();
    r.duedate = c.date();
    r.dueamount = c.number();
    r.payrec = c.number();
    r.rate_s = c.number();
    r.rate_n = c.number();
    r.rate_nc = c.number();
    r.tps = c.whole();
    s.schedule << std::move(r);
  }

  while (set.next()) {
    Cursor c(set, SetStmt, m_lastTexts[SetStmt]);
    OpeningBalanceRow r;
    r.key = c.key();
    r.capital = c.number();
    r.interest = c.number();
    r.charge = c.number();
    s.openingBalances << std::move(r);
  }

  while (marker.next()) {
    Cursor c(marker, DateStmt, m_lastTexts[DateStmt]);
    MarkerRow r;
    r.key = c.key();
    r.rcpno = c.text();
    r.tps = c.whole();
    r.rate = c.number();
    r.rate_n = c.number();
    r.rate_nc = c.number();
    s.markers << std::move(r);
  }
  // These counts serve only as capacity hints, so a poor one costs memory or regrowth, never rows.
  // A missing contract leaves the earlier counts unchanged.
  m_lastRows[IssStmt] = s.disbursements.size();
  m_lastRows[CnnStmt] = s.conditions.size();
  m_lastRows[RcpStmt] = s.documents.size();
  m_lastRows[DucStmt] = s.schedule.size();
  // The courtOpenings list is still empty here, as none of the seven statements reads loan_set0.
  return s;
}

} // namespace ledger
