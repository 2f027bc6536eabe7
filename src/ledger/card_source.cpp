#include "ledger/card_source.h"

#include "data/database.h"
#include "data/record.h"
#include "data/table.h"

#include <QSqlError>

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

void run(QSqlQuery& q, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i)
    q.bindValue(i, data::toSql(params.at(i)));
  if (!q.exec())
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("อ่านข้อมูลสัญญาไม่สำเร็จ"),
                          q.lastError().text() + QStringLiteral(" [") + q.lastQuery() + QLatin1Char(']'));
}

// Reads the columns of one row in order.
class Cursor {
public:
  explicit Cursor(const QSqlQuery& q) : m_q(q) {}
  QString text() { return m_q.value(m_i++).toString().trimmed(); }
  common::Decimal number() { return data::asDecimal(m_q.value(m_i++)); }
  QDate date() { return data::asDate(m_q.value(m_i++)); }
  qint64 whole() { return m_q.value(m_i++).toLongLong(); }
  SourceKey key() {
    SourceKey k;
    k.projcode = text();
    k.projname = text();
    k.rentno = text();
    return k;
  }

private:
  const QSqlQuery& m_q;
  int m_i = 0;
};

} // namespace

CardSource::CardSource(data::Database& db) : m_db(db) {}

QSqlQuery& CardSource::prepared(int which) {
  std::optional<QSqlQuery>& q = m_queries[which];
  if (!q) {
    q.emplace(m_db.sql());
    q->setForwardOnly(true);
    if (!q->prepare(statementText(m_db.engine(), which)))
      throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("อ่านข้อมูลสัญญาไม่สำเร็จ"),
                            q->lastError().text());
  }
  return *q;
}

std::optional<ContractRow> CardSource::contract(const QString& mindex) {
  QSqlQuery& q = prepared(ContractStmt);
  run(q, {mindex.trimmed()});
  if (!q.next()) {
    q.finish();
    return std::nullopt;
  }
  Cursor c(q);
  ContractRow r;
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
  q.finish();
  return r;
}

ContractSources CardSource::read(const ContractRow& contract, const RunDates& dates, const CardProfile& profile) {
  ContractSources s;
  s.contract = contract;
  const QString& key = contract.mindex;

  QSqlQuery& iss = prepared(IssStmt);
  run(iss, {key});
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

  QSqlQuery& cnn = prepared(CnnStmt);
  run(cnn, {key});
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

  QSqlQuery& rcp = prepared(RcpStmt);
  run(rcp, {key, dates.asOf});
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

  QSqlQuery& duc = prepared(DucStmt);
  run(duc, {key, dates.monthEnd});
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

  QSqlQuery& set = prepared(SetStmt);
  run(set, {key});
  while (set.next()) {
    Cursor c(set);
    OpeningBalanceRow r;
    r.key = c.key();
    r.capital = c.number();
    r.interest = c.number();
    r.charge = c.number();
    s.openingBalances << r;
  }

  QSqlQuery& marker = prepared(DateStmt);
  run(marker, {key, profile.markerTps});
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
  for (std::optional<QSqlQuery>& q : m_queries)
    if (q)
      q->finish();
  return s;
}

} // namespace ledger
