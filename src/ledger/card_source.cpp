#include "ledger/card_source.h"

#include "data/bulk.h"
#include "data/database.h"
#include "data/table.h"

namespace ledger {

namespace {

enum Statement { ContractStmt, IssStmt, CnnStmt, RcpStmt, DucStmt, SetStmt, DateStmt };

// Column lists; a leading '#' marks a number, read exactly as text on SQLite.
const char* const Columns[] = {
    "mindex projcode projname rentno code stu rentdate loandate #principle #bcapital #binterest #bcharge #rate #rate_c",
    "projcode projname rentno item loandate #principle #paid #rate_n",
    "projcode projname rentno cmdno cmddate date startdate enddate types #amount #mcapital #minterest #mcharge #rate_s "
    "#rate #rate_n #rate_nc #rate_c tps tps_",
    "projcode projname rentno date rcpno #pay #int #charge #pother #rate #rate_n #rate_nc",
    "projcode projname rentno stu rcpno duedate #dueamount #payrec #rate_s #rate_n #rate_nc tps",
    "projcode projname rentno #capital #interest #charge",
    "projcode projname rentno rcpno tps #rate #rate_n #rate_nc",
};
const char* const Tables[] = {"loan_rec", "loan_iss", "loan_cnn", "loan_rcp", "loan_duc", "loan_set", "loan_date"};
const char* const Conditions[] = {
    "mindex = ?", "mindex = ?", "mindex = ?", "mindex = ? AND \"date\" <= ?", "mindex = ? AND duedate <= ?",
    "mindex = ?", "mindex = ? AND tps = ?",
};

QString statementText(data::Engine engine, int which) {
  QStringList cols;
  for (const QString& c : QString::fromLatin1(Columns[which]).split(QLatin1Char(' '))) {
    if (c.startsWith(QLatin1Char('#'))) {
      const QString name = data::quoted(c.mid(1));
      cols << (engine == data::Engine::Sqlite ? QStringLiteral("CAST(%1 AS TEXT)").arg(name) : name);
    } else {
      cols << data::quoted(c);
    }
  }
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY _rowno")
      .arg(cols.join(QStringLiteral(", ")), QString::fromLatin1(Tables[which]), QString::fromLatin1(Conditions[which]));
}

// Reads the columns of one row in order.
class Cursor {
public:
  explicit Cursor(const data::FastQuery& q) : m_q(q) {}
  QString text() { return m_q.text(m_i++).trimmed(); }
  common::Decimal number() { return m_q.decimal(m_i++); }
  QDate date() { return m_q.date(m_i++); }
  qint64 whole() { return m_q.integer(m_i++); }
  SourceKey key() {
    SourceKey k;
    k.projcode = text();
    k.projname = text();
    k.rentno = text();
    return k;
  }

private:
  const data::FastQuery& m_q;
  int m_i = 0;
};

} // namespace

CardSource::CardSource(data::Database& db) : m_db(db) {}

CardSource::~CardSource() = default;

data::FastQuery& CardSource::prepared(int which) {
  std::unique_ptr<data::FastQuery>& q = m_queries[which];
  if (!q)
    q = std::make_unique<data::FastQuery>(m_db, statementText(m_db.engine(), which));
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
  duc.bind(1, dates.monthEnd);
  marker.bind(1, profile.markerTps);
  data::FastQuery::execAll({&rec, &iss, &cnn, &rcp, &duc, &set, &marker});

  if (!rec.next())
    return std::nullopt;
  ContractSources s;
  {
    Cursor c(rec);
    ContractRow& r = s.contract;
    r.mindex = c.text();
    r.key = c.key();
    r.code = c.text();
    r.stu = c.whole();
    r.rentdate = c.date();
    r.loandate = c.date();
    r.principle = c.number();
    r.bcapital = c.number();
    r.binterest = c.number();
    r.bcharge = c.number();
    r.rate = c.number();
    r.rate_c = c.number();
  }
  rec.finish();

  while (iss.next()) {
    Cursor c(iss);
    DisbursementRow r;
    r.key = c.key();
    r.item = c.whole();
    r.loandate = c.date();
    r.principle = c.number();
    r.paid = c.number();
    r.rate_n = c.number();
    s.disbursements << r;
  }

  while (cnn.next()) {
    Cursor c(cnn);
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
    s.conditions << r;
  }

  while (rcp.next()) {
    Cursor c(rcp);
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
    s.documents << r;
  }

  while (duc.next()) {
    Cursor c(duc);
    ScheduleRow r;
    r.key = c.key();
    r.stu = c.text();
    r.rcpno = c.text();
    r.duedate = c.date();
    r.dueamount = c.number();
    r.payrec = c.number();
    r.rate_s = c.number();
    r.rate_n = c.number();
    r.rate_nc = c.number();
    r.tps = c.whole();
    s.schedule << r;
  }

  while (set.next()) {
    Cursor c(set);
    OpeningBalanceRow r;
    r.key = c.key();
    r.capital = c.number();
    r.interest = c.number();
    r.charge = c.number();
    s.openingBalances << r;
  }

  while (marker.next()) {
    Cursor c(marker);
    MarkerRow r;
    r.key = c.key();
    r.rcpno = c.text();
    r.tps = c.whole();
    r.rate = c.number();
    r.rate_n = c.number();
    r.rate_nc = c.number();
    s.markers << r;
  }
  return s;
}

} // namespace ledger
