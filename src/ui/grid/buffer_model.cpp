/*
 * Puts a table buffer into a grid, and a sorting proxy over it. BufferModel shows the buffer's
 * rows in the buffer's own order, with a delete mark as column 0 and the fields after it, and
 * writes edits straight back to the buffer. StoredOrder leaves the buffer as it is and gives each
 * row a rank, which lessThan compares. The ranks go by row number, so they are worked out anew
 * whenever the model is reset or gains or loses rows, and before the proxy sorts.
 */
#include "ui/grid/buffer_model.h"

#include "common/thai_calendar.h"
#include "data/record.h"
#include "data/table.h"
#include "ui/grid/cell_text.h"

#include <QSqlQuery>

#include <limits>

namespace ui {

namespace {

QString shown(const data::Field& field, const QVariant& v) {
  switch (field.type) {
  case data::FieldType::Decimal:
    return v.value<common::Decimal>().formatted(field.decimals, common::Round::Exact);
  case data::FieldType::Date:
    return common::typedDate(v.toDate());
  case data::FieldType::DateTime:
    return dateTimeText(v.toDateTime());
  case data::FieldType::Logical:
    // A logical field shows as a check box, through CheckStateRole, and has no text.
    return {};
  default:
    return v.toString();
  }
}

} // namespace

BufferModel::BufferModel(data::TableBuffer& buffer, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), m_buffer(buffer), m_columns(std::move(columns)) {
  // Each field's place in the schema is looked up once here, since data() needs it for every cell.
  // A negative place marks a column whose field the schema lacks: it stays blank and cannot be
  // edited.
  for (const GridColumn& c : std::as_const(m_columns))
    m_fieldAt << m_buffer.schema().indexOf(c.field);
}

void BufferModel::setReadOnly(bool readOnly) {
  // A reset costs the grid its current row and the measuring of its columns.
  if (readOnly == m_readOnly)
    return;
  m_readOnly = readOnly;
  refresh();
}

// Call it after the buffer has changed, not before: StoredOrder ranks the rows as soon as the
// reset is announced.
void BufferModel::refresh() {
  beginResetModel();
  endResetModel();
}

// One more than the place in m_columns, as grid column 0 is the delete mark.
int BufferModel::columnOf(const QString& field) const {
  for (int i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
      return i + 1;
  return -1;
}

int BufferModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_buffer.size(); }
int BufferModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()) + 1; }

QVariant BufferModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  const int row = index.row();
  if (index.column() == 0)
    return role == Qt::CheckStateRole ? QVariant(m_buffer.isDeleted(row) ? Qt::Checked : Qt::Unchecked) : QVariant();
  const GridColumn& col = m_columns[index.column() - 1];
  const int at = m_fieldAt[index.column() - 1];
  if (at < 0)
    return {};
  const data::Field* field = &m_buffer.schema().fields[at];
  // A grid asks for many roles of every cell it paints or measures: the
  // value is looked up only for those that show it.
  switch (role) {
  case Qt::DisplayRole:
    return shown(*field, m_buffer.row(row).value(at));
  case Qt::EditRole: {
    // The typed value, by which lists sort; the grid's editor shows a date as cells do.
    const QVariant& v = m_buffer.row(row).value(at);
    return field->type == data::FieldType::Decimal ? QVariant(v.value<common::Decimal>().toString()) : v;
  }
  case Qt::CheckStateRole:
    return field->type == data::FieldType::Logical
               ? QVariant(m_buffer.row(row).value(at).toBool() ? Qt::Checked : Qt::Unchecked)
               : QVariant();
  case Qt::TextAlignmentRole:
    return field->type == data::FieldType::Decimal || field->type == data::FieldType::Integer
               ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
               : QVariant();
  case Qt::BackgroundRole:
    if (m_colour)
      if (const auto c = m_colour(row, col.field))
        return *c;
    return {};
  default:
    return {};
  }
}

bool BufferModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // flags() also turns away columns whose field the schema lacks, so the field looked up below is
  // there.
  if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
    return false;
  const int row = index.row();
  if (index.column() == 0) {
    if (role != Qt::CheckStateRole)
      return false;
    if (value.toInt() == Qt::Checked) {
      // Asked before the marking, because deleting a new row takes it out of the buffer, and views
      // must be told before and after a row goes. A stored row is only marked and keeps its place.
      const bool fresh = m_buffer.isNew(row);
      if (fresh)
        beginRemoveRows({}, row, row);
      m_buffer.markDeleted(row);
      if (fresh)
        endRemoveRows();
    } else {
      m_buffer.unmarkDeleted(row);
    }
    // A removed last row leaves nothing to report: with row 4 of 5 gone the size is 4, and 4 < 4
    // fails.
    if (row < m_buffer.size())
      emit dataChanged(index, index);
    return true;
  }
  const GridColumn& col = m_columns[index.column() - 1];
  const data::Field* field = m_buffer.schema().field(col.field);
  QVariant v = value;
  // A tick arrives as a check state and is stored as a bool. A decimal loses its grouping commas
  // before it is read: 1,250.50 becomes 1250.50.
  if (role == Qt::CheckStateRole)
    v = value.toInt() == Qt::Checked;
  else if (field->type == data::FieldType::Decimal)
    v = QVariant::fromValue(data::asDecimal(QString(value.toString()).remove(QLatin1Char(','))));
  else if (field->type == data::FieldType::Date || field->type == data::FieldType::DateTime) {
    // A text that is no date is not taken; the cell keeps its value.
    const auto typed = typedDateValue(*field, value);
    if (!typed)
      return false;
    v = *typed;
  }
  try {
    m_buffer.setValue(row, col.field, v);
  } catch (const std::exception&) {
    // A value the field cannot hold is not taken; the cell keeps its value.
    return false;
  }
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags BufferModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!index.isValid() || m_readOnly)
    return f;
  if (index.column() == 0)
    return f | Qt::ItemIsUserCheckable;
  const GridColumn& col = m_columns[index.column() - 1];
  if (col.readOnly || m_fieldAt[index.column() - 1] < 0)
    return f;
  const data::Field* field = &m_buffer.schema().fields[m_fieldAt[index.column() - 1]];
  // A logical cell is ticked in place and never opens an editor.
  return f | (field->type == data::FieldType::Logical ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant BufferModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  return section == 0 ? QVariant(QStringLiteral("ลบ")) : QVariant(m_columns[section - 1].caption);
}

StoredOrder::StoredOrder(BufferModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_buffer(source->buffer()) {
  setSourceModel(source);
  // The buffer holds its new rows by the time the model tells of them.
  connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &StoredOrder::rank);
  // This proxy has been reset by then (it took the signal first).
  connect(source, &QAbstractItemModel::modelReset, this, [this] {
    // Column 0 stands for sorted by rank, -1 for the buffer's own order. The reset proxy maps its
    // rows afresh by the new ranks, so a sort is needed only when the order changes from one kind
    // to the other.
    if (sortColumn() != (m_rank.isEmpty() ? -1 : 0))
      sortAsRanked();
  });
  for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(source, changed, this, [this] {
      // Ranks first, then the old mapping is dropped, then the sort: the comparisons of the sort
      // must already see the new row numbers.
      rank();
      invalidate();
      sortAsRanked();
    });
}

void StoredOrder::orderBy(const QStringList& fields) {
  m_fields = fields;
  rank();
  invalidate();
  sortAsRanked();
}

void StoredOrder::sortAsRanked() {
  // Rows already in the order keep the buffer's: sorting ten thousand rows
  // that need no sorting takes a tenth of a large list's opening.
  sort(m_rank.isEmpty() ? -1 : 0, Qt::AscendingOrder);
}

void StoredOrder::rank() {
  m_rank.clear();
  if (m_fields.isEmpty())
    return;
  // Turns the list of rows in order into a rank for each row: an order of 2, 0, 1 gives row 2 rank
  // 0, row 0 rank 1 and row 1 rank 2. An order that equals the buffer's leaves m_rank empty, which
  // stands for "no sorting needed".
  const QList<int> order = m_buffer.inStoredOrder(m_fields);
  bool inOrder = order.size() == m_buffer.size();
  for (int k = 0; inOrder && k < order.size(); ++k)
    inOrder = order[k] == k;
  if (inOrder)
    return;
  // Rows that the stored order does not name keep the highest value and so come last.
  m_rank.resize(m_buffer.size(), std::numeric_limits<int>::max());
  for (int k = 0; k < order.size(); ++k)
    m_rank[order[k]] = k;
}

int StoredOrder::rankOf(int row) const { return row < m_rank.size() ? m_rank[row] : std::numeric_limits<int>::max(); }

bool StoredOrder::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const int l = rankOf(left.row()), r = rankOf(right.row());
  if (l != r)
    return l < r;
  // Rows of equal rank, such as several unnamed ones, keep the buffer's order among themselves.
  return left.row() < right.row();
}

QVariant StoredOrder::data(const QModelIndex& index, int role) const {
  if (index.isValid() && !m_fields.isEmpty()) {
    const int row = mapToSource(index).row();
    if (row >= 0 && row < m_buffer.size() && !m_buffer.isRead(row)) {
      QList<int> around;
      // Gathers the rows around the wanted one as the view orders them, since neighbours on screen
      // may lie far apart in the buffer. The window starts half its length before the row, or at
      // 0: were WindowRows 100, row 500 would bring in rows 450 to 549.
      for (int r = std::max(0, index.row() - data::WindowRows / 2); r < rowCount() && around.size() < data::WindowRows; ++r)
        around << mapToSource(this->index(r, 0)).row();
      m_buffer.readAhead(around);
    }
  }
  return QSortFilterProxyModel::data(index, role);
}

int StoredOrder::firstBeginning(const QString& field, const QString& text) const {
  // Leads from a stored row number to the row's place in the buffer. New rows are left out, as the
  // query finds stored rows only.
  QHash<qint64, int> at;
  for (int i = 0; i < m_buffer.size(); ++i)
    if (!m_buffer.isNew(i))
      at.insert(m_buffer.rowno(i), i);
  // Compares the beginning itself instead of using LIKE, so a % or _ in the text matches only
  // itself.
  QSqlQuery q = m_buffer.database().exec(QStringLiteral("SELECT _rowno FROM %1 WHERE substr(%2, 1, length(?)) = ?")
                                             .arg(m_buffer.schema().name, data::quoted(field)),
                                         {text, text});
  // The query returns rows in no set order, so the best rank is sought over all of them; with no
  // ranks all tie and the lowest row wins. The result is a row of the buffer, not of this proxy,
  // or -1 when none matches.
  int first = -1;
  while (q.next()) {
    const int row = at.value(q.value(0).toLongLong(), -1);
    if (row >= 0 && (first < 0 || rankOf(row) < rankOf(first) || (rankOf(row) == rankOf(first) && row < first)))
      first = row;
  }
  return first;
}

} // namespace ui
