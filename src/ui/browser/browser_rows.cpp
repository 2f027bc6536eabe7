/*
 * Keeps the grid's rows as a list of ids, with stored rows first under their _rowno and appended
 * rows behind them under negative numbers. readIds() extends the list page by page, while the
 * records themselves are fetched by cache() when row() first needs them. A change first adopts the
 * row into the buffer m_pending, and from then on row() answers from there. m_pendingAt links ids
 * to buffer positions and has to be rebuilt by reindex() whenever new rows come or go.
 */
#include "ui/browser/browser_rows.h"

#include "data/table.h"

#include <QSqlQuery>

namespace ui::browser {

namespace {

// Whether the PostgreSQL database's own text order is already code-point
// order (created as the installation notes ask, or on C.UTF-8, whose
// collation is code-point order), so that the browser's orders need no
// COLLATE "C" and the table's indexes serve them.
bool ordersTextByCodePoint(data::Database& db) {
  // Any doubt ends in false, which only adds an explicit COLLATE "C": the order is still right,
  // though indexes may not serve it.
  QSqlQuery q = db.exec(QStringLiteral("SELECT datcollate FROM pg_database WHERE datname = current_database()"));
  if (!q.next())
    return false;
  const QString collate = q.value(0).toString();
  const bool codePoint = collate == QLatin1String("C") || collate == QLatin1String("POSIX") ||
                         collate.compare(QLatin1String("C.UTF-8"), Qt::CaseInsensitive) == 0 ||
                         collate.compare(QLatin1String("C.utf8"), Qt::CaseInsensitive) == 0;
  if (!codePoint)
    return false;
  // An ICU default collation keeps the name of the C locale beside it.
  QSqlQuery provider = db.exec(QStringLiteral("SELECT current_setting('server_version_num')::int >= 150000"));
  // The provider column exists from PostgreSQL 15 on, so the version is asked first; naming the
  // column on an older server would fail.
  if (!provider.next() || !provider.value(0).toBool())
    return true;
  QSqlQuery libc = db.exec(QStringLiteral("SELECT datlocprovider FROM pg_database WHERE datname = current_database()"));
  return libc.next() && libc.value(0).toString() == QLatin1String("c");
}

} // namespace

BrowserRows::BrowserRows(data::Database& db, const data::TableSchema& schema)
    : m_db(&db), m_schema(&schema), m_gone(schema), m_pending(std::make_unique<data::TableBuffer>(db, schema)) {}

QString BrowserRows::orderBy() const {
  QStringList fields;
  // The tag is first taken as a field name, then replaced by the fields of an index with that tag,
  // if there is one.
  if (!m_tag.isEmpty()) {
    fields = QStringList{m_tag};
    for (const data::Index& index : m_schema->indexes)
      if (index.tag.compare(m_tag, Qt::CaseInsensitive) == 0)
        fields = index.fields;
  }
  QStringList terms;
  for (const QString& f : fields) {
    const data::Field* field = m_schema->field(f);
    QString term = data::quoted(field ? field->name : f);
    if (field && (field->type == data::FieldType::Text || field->type == data::FieldType::Memo))
      term += collate();
    terms << term;
  }
  // Breaks ties, so that pages read by separate queries neither repeat nor skip rows with equal
  // keys.
  terms << QStringLiteral("_rowno");
  return terms.join(QStringLiteral(", "));
}

QString BrowserRows::filterWhere() const {
  return m_filter && !m_filter->where.isEmpty() ? QStringLiteral(" AND (%1)").arg(m_filter->where) : QString();
}

QVariantList BrowserRows::filterParams() const { return m_filter ? m_filter->params : QVariantList(); }

void BrowserRows::readIds(int offset, int limit) {
  QString sql = QStringLiteral("SELECT _rowno FROM %1 WHERE _deleted = 0%2 ORDER BY %3")
                    .arg(m_schema->storageName(), filterWhere(), orderBy());
  QVariantList params = filterParams();
  if (limit > 0) {
    sql += QStringLiteral(" LIMIT ? OFFSET ?");
    params << limit << offset;
  }
  QSqlQuery q = m_db->exec(sql, params);
  // Appended rows stand after the stored ones.
  const QList<qint64> fresh = m_ids.mid(m_stored);
  m_ids.resize(m_stored);
  int read = 0;
  while (q.next()) {
    const qint64 id = q.value(0).toLongLong();
    ++read;
    // The database still returns rows whose mark is not yet saved, so they are left out here.
    if (const auto at = m_pendingAt.constFind(id); at != m_pendingAt.constEnd() && m_pending->isDeleted(*at))
      continue;
    m_ids << id;
  }
  m_stored = int(m_ids.size());
  // A short page means the end. When the last page is exactly full, the list stays incomplete
  // until a further read returns nothing.
  m_complete = limit <= 0 || read < limit;
  m_ids << fresh;
  // Counts rows returned, not ids kept: if 100 come back and 2 are marked, m_stored grows by 98
  // but the next page must start 100 further on.
  m_readOffset = offset + read;
}

void BrowserRows::requery() {
  m_ids.clear();
  m_stored = 0;
  m_read.clear();
  readIds(0, PageRows);
  // Pending rows survive a requery. New ones are listed only behind the last stored row, so they
  // wait until that has been read.
  if (m_complete)
    appendNewRows();
  // The first page is read at once, so what the screen shows is what it read.
  cache(0);
}

void BrowserRows::appendNewRows() {
  // Drops the negative ids listed earlier, so calling this again does not list a new row twice.
  m_ids.resize(m_stored);
  int n = 0;
  for (int i = 0; i < m_pending->size(); ++i)
    if (m_pending->isNew(i))
      m_ids << -(++n);
}

void BrowserRows::more() {
  if (m_complete)
    return;
  readIds(m_readOffset, PageRows * 10);
  if (m_complete)
    appendNewRows();
}

void BrowserRows::readAll() {
  if (m_complete)
    return;
  readIds(m_readOffset, 0);
  appendNewRows();
}

void BrowserRows::cache(int from) const {
  // Only stored positions are offered, so negative ids never reach the query; rows already read or
  // pending are skipped.
  const data::RowWindow window = data::readWindow(*m_db, *m_schema, from, m_stored, [this](int i) -> std::optional<qint64> {
    if (m_read.contains(m_ids[i]) || m_pendingAt.contains(m_ids[i]))
      return std::nullopt;
    return m_ids[i];
  });
  // Inserting may move records already held, so a reference from row() must not be kept across a
  // call that reads others.
  m_read.insert(window.rows);
}

const data::Record& BrowserRows::row(int i) const {
  const qint64 id = m_ids[i];
  if (const auto at = m_pendingAt.constFind(id); at != m_pendingAt.constEnd())
    return m_pending->row(*at);
  auto found = m_read.constFind(id);
  if (found == m_read.constEnd()) {
    cache(i);
    found = m_read.constFind(id);
  }
  // A row another user removed for good since the ids were read shows empty.
  return found != m_read.constEnd() ? *found : m_gone;
}

bool BrowserRows::isPending(int i) const {
  const auto at = m_pendingAt.constFind(m_ids[i]);
  // A row adopted for a value that was then refused sits in the buffer unchanged, so being there
  // is not enough.
  return at != m_pendingAt.constEnd() && m_pending->isChanged(*at);
}

int BrowserRows::adopt(int i) {
  const qint64 id = m_ids[i];
  if (const auto at = m_pendingAt.constFind(id); at != m_pendingAt.constEnd())
    return *at;
  const data::Record asRead = row(i);
  const int at = m_pending->adopt(asRead);
  m_pendingAt.insert(id, at);
  return at;
}

void BrowserRows::setValue(int i, const QString& field, const QVariant& value) {
  const int at = adopt(i);
  // The value is tried on a copy first, so a throw leaves the buffer's row as it was.
  data::Record changed = m_pending->row(at);
  changed.setValue(field, value); // throws before anything changes
  m_pending->setValue(at, field, value);
}

void BrowserRows::mark(int i) {
  const int at = adopt(i);
  const bool fresh = m_pending->isNew(at);
  m_pending->markDeleted(at);
  m_ids.removeAt(i);
  if (fresh) {
    reindex();
    appendNewRows();
  } else {
    // The row leaves the list at once. Its m_pendingAt entry stays, which is how readIds() knows
    // to skip it later.
    --m_stored;
  }
}

int BrowserRows::append(const data::Record& record) {
  m_pending->append(record);
  reindex();
  if (m_complete)
    appendNewRows();
  else
    readAll();
  return int(m_ids.size()) - 1;
}

int BrowserRows::appendAll(const QList<data::Record>& records) {
  for (const data::Record& r : records)
    m_pending->append(r);
  reindex();
  if (m_complete)
    appendNewRows();
  else
    readAll();
  // With 5 stored rows all read and 1 appended before, 3 more make 9 ids and the first stands at
  // 6. An empty list gives size(), one past the last row.
  return int(m_ids.size()) - int(records.size());
}

void BrowserRows::reindex() {
  m_pendingAt.clear();
  int n = 0;
  // Buffer rows stored 40, new, stored 17, new get the keys 40, -1, 17, -2. appendNewRows()
  // numbers new rows the same way, and the two must stay in step.
  for (int i = 0; i < m_pending->size(); ++i)
    m_pendingAt.insert(m_pending->isNew(i) ? -(++n) : m_pending->row(i).rowno(), i);
}

std::optional<int> BrowserRows::findFirst(const Condition& condition) {
  const QString sql = QStringLiteral("SELECT _rowno FROM %1 WHERE _deleted = 0%2 AND (%3) ORDER BY %4 LIMIT 1")
                          .arg(m_schema->storageName(), filterWhere(), condition.where, orderBy());
  // The parameters follow the text, filter first and condition second.
  QSqlQuery q = m_db->exec(sql, filterParams() + condition.params);
  if (!q.next())
    return std::nullopt;
  const qint64 id = q.value(0).toLongLong();
  for (;;) {
    // The match may lie beyond the rows read so far, so pages are read until its id turns up or
    // the list is complete.
    const int at = int(m_ids.indexOf(id));
    if (at >= 0)
      return at;
    if (m_complete)
      return std::nullopt; // marked on this screen
    more();
  }
}

std::optional<int> BrowserRows::findAtOrAfter(const QString& field, const QString& text) {
  return findFirst({data::quoted(field) + collate() + QStringLiteral(" >= ?"), {text}});
}

QString BrowserRows::collate() const {
  // SQLite already compares code points; PostgreSQL sorts text by its
  // locale unless told otherwise, and then its indexes do not serve the order.
  if (m_db->engine() != data::Engine::Postgres)
    return {};
  // Asked once, at the first need, and then kept for the life of this object.
  if (!m_codePointOrder)
    m_codePointOrder = ordersTextByCodePoint(*m_db);
  return *m_codePointOrder ? QString() : QStringLiteral(" COLLATE \"C\"");
}

QList<int> BrowserRows::pendingGone() const {
  QList<qint64> stored;
  for (int i = 0; i < m_pending->size(); ++i)
    if (!m_pending->isNew(i) && m_pending->isChanged(i))
      stored << m_pending->row(i).rowno();
  const QHash<qint64, data::Record> now = data::Table(*m_db, *m_schema).byRownos(stored);
  QList<int> gone;
  for (int i = 0; i < m_pending->size(); ++i) {
    if (m_pending->isNew(i) || !m_pending->isChanged(i))
      continue;
    const auto it = now.constFind(m_pending->row(i).rowno());
    // Gone means either no longer stored or marked. The result holds buffer positions, not grid
    // positions.
    if (it == now.constEnd() || it->isMarked())
      gone << i;
  }
  return gone;
}

void BrowserRows::save(const data::ConflictResolver& resolve, const QList<data::LockedCheck>& checks) {
  data::saveBuffers(*m_db, {m_pending.get()}, resolve, {}, checks);
  // Not reached when saveBuffers() throws, which is what keeps the rows pending.
  discard();
}

void BrowserRows::discard() {
  m_pending = std::make_unique<data::TableBuffer>(*m_db, *m_schema);
  m_pendingAt.clear();
  m_read.clear();
  // Appended rows leave the list even after a save; they come back as stored rows at the next
  // requery().
  m_ids.resize(m_stored);
}

} // namespace ui::browser
