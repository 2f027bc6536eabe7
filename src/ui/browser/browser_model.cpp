/*
 * Presents BrowserRows to Qt's views and turns what the user types back into stored values. The
 * view's requests reach the rows by position, and each model column is shifted by firstColumn() to
 * find its BrowserColumn and schema field. Corrections and marks go into the pending rows, not to
 * the table, and the views are told of each. The screen steers this through callbacks for
 * editability, colours, refusals and marks.
 */
#include "ui/browser/browser_model.h"

#include "common/thai_calendar.h"
#include "data/result.h"
#include "ui/grid/cell_text.h"

namespace ui::browser {

// The longDates choice covers the day part of both dates and date-times; the time always follows
// in one form.
QString shownValue(const data::Field& field, const QVariant& v, bool longDates) {
  const auto day = [longDates](const QDate& d) { return longDates ? common::datethai(d) : common::typedDate(d); };
  switch (field.type) {
  case data::FieldType::Decimal:
    return v.value<common::Decimal>().formatted(field.decimals, common::Round::Exact);
  case data::FieldType::Date:
    return day(v.toDate());
  case data::FieldType::DateTime: {
    const QDateTime t = v.toDateTime();
    // A date-time with no valid value shows nothing rather than a day with an empty time.
    return t.isValid() ? day(t.date()) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"))
                       : QString();
  }
  case data::FieldType::Logical:
    return v.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
  default:
    return v.toString();
  }
}

BrowserModel::BrowserModel(BrowserRows& rows, QList<BrowserColumn> columns, bool markColumn, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows), m_columns(std::move(columns)), m_mark(markColumn) {
  // Resolved once here, so that data() needs no search by name for each cell. The list runs
  // parallel to m_columns and does not count the mark column.
  for (const BrowserColumn& c : m_columns)
    m_fieldAt << rows.schema().indexOf(c.field);
}

void BrowserModel::reset() {
  beginResetModel();
  endResetModel();
}

const BrowserColumn* BrowserModel::column(int modelColumn) const {
  // With a mark column, model column 0 becomes -1 and gives null, and model column 1 gives
  // m_columns[0]. The other methods take null to mean the mark column.
  const int c = modelColumn - firstColumn();
  return c >= 0 && c < m_columns.size() ? &m_columns[c] : nullptr;
}

int BrowserModel::columnOf(const QString& field) const {
  for (int i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
      return i + firstColumn();
  return -1;
}

// The table is flat: a valid parent is a cell, and cells have no children.
int BrowserModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

int BrowserModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_columns.size()) + firstColumn();
}

QVariant BrowserModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_rows.size())
    return {};
  const BrowserColumn* col = column(index.column());
  // The mark box always reads unchecked, because checking it takes the row out of the grid.
  if (!col)
    return role == Qt::CheckStateRole ? QVariant(Qt::Unchecked) : QVariant();
  // A view asks every cell for many roles; only these need the row.
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole && role != Qt::BackgroundRole)
    return {};
  const int f = m_fieldAt[index.column() - firstColumn()];
  if (f < 0)
    return {};
  const data::Field& field = m_rows.schema().fields[f];
  // Answered from the schema before row() is called, as row() may have to query the database.
  if (role == Qt::TextAlignmentRole)
    return field.type == data::FieldType::Decimal || field.type == data::FieldType::Integer
               ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
               : QVariant();
  const data::Record& r = m_rows.row(index.row());
  const QVariant& v = r.value(f);
  switch (role) {
  case Qt::DisplayRole:
    // Blanks a zero only for display; the editor still receives it through EditRole.
    if (col->zeroBlank && field.type == data::FieldType::Decimal && v.value<common::Decimal>().isZero())
      return QString();
    return shownValue(field, v, m_longDates);
  case Qt::EditRole:
    switch (field.type) {
    case data::FieldType::Decimal:
      // The editor gets plain text without the separators shown in the cell, and dates in the
      // typed form whatever m_longDates says.
      return v.value<common::Decimal>().toString();
    case data::FieldType::Date:
      return common::typedDate(v.toDate());
    case data::FieldType::DateTime:
      return dateTimeText(v.toDateTime());
    default:
      return v;
    }
  default: // Qt::BackgroundRole
    if (m_colour)
      if (const auto c = m_colour(r, col->field))
        return *c;
    return {};
  }
}

bool BrowserModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
    return false;
  const int row = index.row();
  const BrowserColumn* col = column(index.column());
  if (!col) {
    // Only checking counts. There is no way back through the grid, since the marked row has left
    // it.
    if (role != Qt::CheckStateRole || value.toInt() != Qt::Checked)
      return false;
    // Runs while the position still refers to this row; after mark() the same number means the row
    // below.
    if (marking)
      marking(row);
    beginRemoveRows({}, row, row);
    m_rows.mark(row);
    endRemoveRows();
    return true;
  }
  const data::Field* field = m_rows.schema().field(col->field);
  QVariant v = value;
  if (field->type == data::FieldType::Decimal) {
    // Separators are stripped before parsing, so "1,234.50" is taken as 1234.50.
    v = QString(value.toString()).remove(QLatin1Char(','));
    const auto typed = common::Decimal::parse(v.toString());
    // The limit holds for both signs: with a limit of 100.00, -100.01 is refused too. Text that
    // does not parse passes this test and is left to setValue() to refuse.
    if (col->most && typed && typed->abs() > *col->most) {
      if (refused)
        refused(QStringLiteral("จำนวนเงินในช่อง %1 ต้องไม่เกิน %2").arg(col->header, col->most->formatted(2, common::Round::Exact)));
      return false;
    }
  }
  else if (field->type == data::FieldType::Date || field->type == data::FieldType::DateTime) {
    const auto typed = typedDateValue(*field, value);
    if (!typed) {
      if (refused)
        refused(col->header);
      return false;
    }
    v = *typed;
  }
  try {
    m_rows.setValue(row, col->field, v);
  } catch (const data::DataError& e) {
    // A value the field cannot hold is not taken; the cell keeps its value.
    if (refused)
      refused(e.message());
    return false;
  }
  // The whole row is announced, because the colour callback sees the full record and one
  // correction may recolour other cells.
  emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
  return true;
}

Qt::ItemFlags BrowserModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!index.isValid())
    return f;
  const BrowserColumn* col = column(index.column());
  // The mark column has no declaration, so the callback is asked with an empty BrowserColumn and
  // must cope with one that has no field. Without a callback nothing can be edited or marked.
  if (!col)
    return m_editable && m_editable(BrowserColumn{}) ? f | Qt::ItemIsUserCheckable : f;
  if (!m_editable || !m_editable(*col))
    return f;
  return f | Qt::ItemIsEditable;
}

QVariant BrowserModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, orientation, role);
  const BrowserColumn* col = column(section);
  return col ? QVariant(col->header) : QVariant(QStringLiteral("ลบ"));
}

bool BrowserModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !m_rows.complete(); }

void BrowserModel::fetchMore(const QModelIndex& parent) {
  if (parent.isValid() || m_rows.complete())
    return;
  const int before = m_rows.storedCount();
  m_rows.more();
  const int added = m_rows.storedCount() - before;
  if (added <= 0)
    return;
  // The rows read come before the appended rows, which move down.
  beginInsertRows({}, before, before + added - 1);
  endInsertRows();
}

} // namespace ui::browser
