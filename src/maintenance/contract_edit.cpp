/*
 * Holds one contract and its dependent rows in table buffers, so that edits stay in memory until
 * confirm writes them through one saveBuffers call. A successful load comes first: it fixes
 * m_rowno and, through the contract's mindex, picks the child rows. childBuffers decides by
 * EditKind which children are checked for changes, stamped and saved. The refusal checks read the
 * stored row again rather than trust the buffer. A cancel that goes through works on freshly
 * loaded buffers and then reloads or clears the edit, so pending changes are lost.
 */
#include "maintenance/contract_edit.h"

#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "maintenance/maintenance_rules.h"

namespace maintenance {

namespace {

const QString KeyWhere = QStringLiteral("mindex = ?");

// The fields Confirm stamps into a child row; another user's stamp never
// raises the change question.
const QStringList StampFields{QStringLiteral("rid_it"), QStringLiteral("mdate"), QStringLiteral("pv_code"),
                              QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("date_e"),
                              QStringLiteral("cuserid")};

} // namespace

// mindex, rid and trnf_flag are not in the list, so confirm alters neither the contract's key and
// number nor its cancelled mark. trnf_date is, and cancelRefusal later takes the month open for
// cancelling from it.
QStringList writtenFields(EditKind kind) {
  QStringList fields;
  for (const char* f : {"mdate", "pv_code", "projcode", "projname", "sex", "firstname", "lastname", "address", "no",
                        "moo", "tbone", "aphur", "jwat", "postal", "rentno", "rentdate", "lmoo", "ltbone", "lamphur",
                        "ltype", "titleno", "group", "plang", "rai", "ngan", "wa", "loandate", "principle", "rate",
                        "code", "type", "plan", "farmer", "rate_c", "finish_flag", "trnf_date", "typeplan",
                        "remarks"})
    fields << QString::fromLatin1(f);
  if (kind == EditKind::Court)
    for (const char* f : {"stu", "bcharge", "ref_id", "bcapital", "bcapital1", "binterest", "binterest1", "pstu"})
      fields << QString::fromLatin1(f);
  return fields;
}

ContractEdit::ContractEdit(data::Database& db, common::Session& session, EditKind kind)
    : m_db(db), m_session(session), m_kind(kind), m_contract(db, QStringLiteral("loan_rec")),
      m_due(db, QStringLiteral("loan_due")), m_dus(db, QStringLiteral("loan_dus")),
      m_duc(db, QStringLiteral("loan_duc")), m_iss(db, QStringLiteral("loan_iss")),
      m_set(db, QStringLiteral("loan_set")), m_cnd(db, QStringLiteral("loan_cnd")),
      m_cnn(db, QStringLiteral("loan_cnn")) {}

bool ContractEdit::load(qint64 rowno) {
  m_rowno = rowno;
  m_contract.load(QStringLiteral("_rowno = ?"), {rowno});
  if (!loaded()) {
    // Also empties the child lists and resets m_rowno, so no rows of the contract loaded before
    // remain.
    clear();
    return false;
  }
  loadChildren();
  return true;
}

void ContractEdit::loadChildren() {
  // An empty key names no contract: the lists stay empty.
  const QString k = loaded() ? key() : QString();
  // With KeyWhere an empty key would match child rows whose own mindex is empty.
  const QString where = k.isEmpty() ? data::TableBuffer::NoRows : KeyWhere;
  const QVariantList params = k.isEmpty() ? QVariantList{} : QVariantList{k};
  for (data::TableBuffer* b : {&m_due, &m_dus, &m_duc, &m_iss, &m_set, &m_cnd, &m_cnn})
    b->load(where, params);
}

void ContractEdit::clear() {
  m_rowno = 0;
  m_contract.load(data::TableBuffer::NoRows);
  loadChildren();
}

// With nothing loaded this gives an empty loan_rec record, so key() and recordNumber() return
// empty texts instead of reading row 0 of an empty buffer.
const data::Record& ContractEdit::contract() const {
  static const data::Record none(data::tableSchema(QStringLiteral("loan_rec")));
  return loaded() ? m_contract.row(0) : none;
}

QString ContractEdit::key() const { return contract().text(QStringLiteral("mindex")); }
QString ContractEdit::recordNumber() const { return contract().text(QStringLiteral("rid")); }

// Court leaves out m_iss, ordinary leaves out m_cnn, and neither includes m_cnd. A change in a
// buffer outside the list is neither reported by hasPendingChanges nor stored by confirm.
QList<data::TableBuffer*> ContractEdit::childBuffers() {
  if (m_kind == EditKind::Court)
    return {&m_dus, &m_due, &m_duc, &m_set, &m_cnn};
  return {&m_dus, &m_due, &m_duc, &m_iss, &m_set};
}

bool ContractEdit::hasPendingChanges() const {
  auto* self = const_cast<ContractEdit*>(this);
  if (m_contract.hasChanges())
    return true;
  for (data::TableBuffer* b : self->childBuffers())
    if (b->hasChanges())
      return true;
  return false;
}

void ContractEdit::discard() {
  if (m_rowno != 0)
    load(m_rowno);
}

std::optional<Refusal> ContractEdit::editRefusal() const {
  const QString paidOff = QStringLiteral("เลขที่สัญญานี้  ชำระหนี้หมดแล้ว แก้ไขไม่ได้ กรุณาตรวจสอบ");
  if (!loaded())
    return Refusal{paidOff, {}};
  // When condition rows exist and the contract is also paid off, this message wins because it is
  // tested first.
  if (m_kind == EditKind::Ordinary &&
      data::Table(m_db, QStringLiteral("loan_cnd")).count(KeyWhere, {key()}) > 0 && !key().isEmpty())
    return Refusal{QStringLiteral("เลขที่สัญญานี้  มีการปรับโครงสร้างหนี้ แก้ไขหน้านี้ไม่ได้ กรุณาตรวจสอบ"), {}};
  const auto stored = data::Table(m_db, QStringLiteral("loan_rec")).byRowno(m_rowno);
  if (!stored || stored->logical(QStringLiteral("finish_flag")))
    return Refusal{paidOff, {}};
  return std::nullopt;
}

void ContractEdit::confirm(const data::Record& header, const QDateTime& now, const data::ConflictResolver& resolve) {
  if (!loaded())
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("ไม่มีสัญญาที่จะบันทึก"));
  data::Record row = m_contract.row(0);
  for (const QString& f : writtenFields(m_kind))
    row.setValue(f, header.value(f));
  row.setValue(QStringLiteral("date_e"), now);
  row.setValue(QStringLiteral("cuserid"), m_session.stampUserId());
  m_contract.setRecord(0, row);

  const QString rid = row.text(QStringLiteral("rid"));
  const QDateTime stampDay(now.date(), QTime(0, 0));
  for (data::TableBuffer* b : childBuffers()) {
    const bool balance = b == &m_set;
    // The condition twins get no stamps but stay in the save list, so the deletions set by
    // markConditionTwinsDeleted are still stored.
    if (b == &m_cnn)
      continue;
    for (int i = 0; i < b->size(); ++i) {
      // The load selected by mindex alone; a row with another rid keeps its own row key and
      // stamps.
      if (b->isDeleted(i) || b->row(i).text(QStringLiteral("rid")) != rid)
        continue;
      // With rid "6900012" and item 7 the row key becomes "690001207". Opening-balance rows keep
      // the rid_it they have.
      if (!balance)
        b->setValue(i, QStringLiteral("rid_it"), rowKey(rid, b->row(i).integer(QStringLiteral("item"))));
      for (const char* f : {"mdate", "pv_code", "projcode", "projname"})
        b->setValue(i, QString::fromLatin1(f), row.value(QString::fromLatin1(f)));
      b->setValue(i, QStringLiteral("date_e"), balance ? stampDay : now);
      b->setValue(i, QStringLiteral("cuserid"), m_session.stampUserId());
    }
  }

  const qint64 rowno = m_rowno;
  data::Database& db = m_db;
  // The check returns true, which stops the save, when the row number is no longer found in
  // loan_rec.
  data::LockedCheck stillStored{QStringLiteral("loan_rec"), rid,
                                [&db, rowno] { return !data::Table(db, QStringLiteral("loan_rec")).byRowno(rowno); },
                                QStringLiteral("สัญญานี้ถูกลบโดยผู้ใช้อื่นแล้ว"), QStringLiteral("txtRentno")};
  // date_e and cuserid pass unasked in every table. The other StampFields pass only in child
  // tables, because in loan_rec they come from the screen's boxes and a conflict there matters.
  // Without a resolver the answer is true.
  const data::ConflictResolver ask = [&resolve](const data::ConflictQuestion& q) {
    const bool stamp = q.field == QLatin1String("date_e") || q.field == QLatin1String("cuserid");
    if (stamp || (q.table != QLatin1String("loan_rec") && StampFields.contains(q.field)))
      return true;
    return resolve ? resolve(q) : true;
  };
  QList<data::TableBuffer*> buffers{&m_contract};
  buffers << childBuffers();
  data::saveBuffers(m_db, buffers, ask, {}, {stillStored});
}

std::optional<Refusal> ContractEdit::cancelGuard(const QDate& today, bool deleting) const {
  // contract() is the empty record here, and cancelRefusal always refuses an empty key, so the
  // optional dereferenced below holds a message.
  if (!loaded())
    return Refusal{*cancelRefusal(m_db, contract(), today, deleting), {}};
  // The guards read the stored row: another user may have cancelled it meanwhile.
  const auto stored = data::Table(m_db, QStringLiteral("loan_rec")).byRowno(m_rowno);
  if (!stored)
    return Refusal{QStringLiteral("บันทึกข้อมูลไม่สำเร็จ สัญญานี้ถูกลบโดยผู้ใช้อื่นแล้ว"), {}};
  // Deleting skips this test, so a contract already cancelled can still be deleted if
  // cancelRefusal allows it.
  if (!deleting && stored->logical(QStringLiteral("trnf_flag")))
    return Refusal{QStringLiteral("เลขสัญญานี้ ยกเลิกแล้ว"), {}};
  if (const auto refusal = cancelRefusal(m_db, *stored, today, deleting))
    return Refusal{*refusal, {}};
  return std::nullopt;
}

std::optional<Refusal> ContractEdit::cancel(const QDate& today, bool deleting) {
  if (const auto refusal = cancelGuard(today, deleting))
    return refusal;
  const auto stored = data::Table(m_db, QStringLiteral("loan_rec")).byRowno(m_rowno);

  const QString k = stored->text(QStringLiteral("mindex"));
  data::TableBuffer contracts(m_db, QStringLiteral("loan_rec"));
  contracts.load(KeyWhere, {k});
  // Cancelling marks each loan_rec row with this key; deleting marks only the row that was loaded.
  for (int i = 0; i < contracts.size(); ++i) {
    if (deleting) {
      if (contracts.row(i).rowno() == m_rowno)
        contracts.markDeleted(i);
      continue;
    }
    contracts.setValue(i, QStringLiteral("trnf_flag"), true);
    contracts.setValue(i, QStringLiteral("trnf_date"), today);
  }
  QList<data::TableBuffer*> buffers{&contracts};
  // The save list keeps raw pointers. Each buffer has its own allocation, so its address holds
  // while the vector grows, and the vector must live until saveBuffers returns.
  std::vector<std::unique_ptr<data::TableBuffer>> children;
  for (const char* t : {"loan_iss", "loan_due", "loan_dus", "loan_duc", "loan_set"}) {
    children.push_back(std::make_unique<data::TableBuffer>(m_db, QString::fromLatin1(t)));
    data::TableBuffer& b = *children.back();
    b.load(KeyWhere, {k});
    for (int i = 0; i < b.size(); ++i)
      b.markDeleted(i);
    buffers << &b;
  }
  data::Database& db = m_db;
  // A receipt stored meanwhile stops the cancellation inside its transaction.
  data::LockedCheck unpaid{QStringLiteral("loan_rcp"), k,
                           [&db, k] { return data::Table(db, QStringLiteral("loan_rcp")).count(KeyWhere, {k}) > 0; },
                           paidRefusal(deleting), {}};
  data::saveBuffers(m_db, buffers, [](const data::ConflictQuestion&) { return false; }, {}, {unpaid});
  // A deleted row cannot be read again, so the edit is emptied; after a cancellation the reload
  // shows the new mark and the emptied child lists.
  if (deleting)
    clear();
  else
    load(m_rowno);
  return std::nullopt;
}

// Going from the last row down keeps the indexes still to visit valid even if marking shortens a
// list. Nothing is stored until confirm runs.
void ContractEdit::markScheduleDeleted() {
  for (data::TableBuffer* b : {&m_due, &m_dus, &m_duc})
    for (int i = b->size() - 1; i >= 0; --i)
      b->markDeleted(i);
}

void ContractEdit::markConditionTwinsDeleted() {
  for (int i = m_cnn.size() - 1; i >= 0; --i)
    m_cnn.markDeleted(i);
}

} // namespace maintenance
