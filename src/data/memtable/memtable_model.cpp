/*
 * Presents a MemTable to Qt views by turning each observer notice into the matching
 * QAbstractItemModel begin/end call and answering data, header and flag queries from the table. It
 * registers as an observer when built and unregisters when destroyed. If the table dies first,
 * table_destroyed drops the pointer and every query returns empty. While the table resets, the
 * model reports zero rows and columns, so views never read a half-replaced layout.
 */
#include "data/memtable/memtable_model.h"

#include <QDateTime>
#include <cmath>

#include "data/date_serial.h"
#include "data/text_routines.h"

using memtable::Cell;
using memtable::Column;
using memtable::ColumnType;

MemTableModel::MemTableModel(MemTable* table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
  if (table_) table_->add_observer(this);
}

MemTableModel::~MemTableModel() {
  if (table_) table_->remove_observer(this);
}

int MemTableModel::rowCount(const QModelIndex& parent) const {
  // resetting_ covers the stretch between the table's two reset notices, when its rows and columns
  // may no longer match what views last saw.
  if (parent.isValid() || !table_ || resetting_) return 0;
  return table_->row_count();
}

int MemTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid() || !table_ || resetting_) return 0;
  return table_->column_count();
}

QString MemTableModel::display_text(const Column& column, const Cell& cell) {
  if (!cell) return {};
  const QVariant v = memtable::to_variant(cell);
  switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo:
      return v.toString();
    case ColumnType::Integer:
      return QString::number(v.toLongLong());
    // Booleans are drawn through CheckStateRole and blobs are not shown, so both give empty text.
    case ColumnType::Boolean:
    case ColumnType::Blob:
      return {};
    case ColumnType::Float:
      return polish_number_text(v.toDouble());
    case ColumnType::DateTime: {
      const double serial = v.toDouble();
      const QDateTime dt = datetime_from_serial(serial);
      // A serial outside what a date-time can hold shows as blank.
      if (!dt.isValid()) return {};
      // The program's own short form, as an agent writes a date in Polish:
      // day first, the time to the minute when there is one.
      if (serial == std::floor(serial)) return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
      return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
  }
  return {};
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const {
  // The counts are 0 during a reset, so this also blanks every index then.
  if (!table_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Column& col = table_->columns()[static_cast<size_t>(index.column())];
  const Cell& cell = table_->cell(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return display_text(col, cell);
    case Qt::EditRole:
    case kRawValueRole:
      // An editor gets the stored value, so a date-time arrives as its day serial.
      return memtable::to_variant(cell);
    case Qt::CheckStateRole: {
      if (col.type != ColumnType::Boolean) return {};
      // set_cell takes any value: a cell of another alternative reads as
      // unchecked rather than throwing out of a paint.
      const bool* checked = cell ? std::get_if<bool>(&*cell) : nullptr;
      return (checked && *checked) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
      if (col.type == ColumnType::Integer || col.type == ColumnType::Float)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!editable_ || !table_ || !index.isValid() || index.column() >= columnCount()) return false;
  if (role == Qt::CheckStateRole) {
    const Column& col = table_->columns()[static_cast<size_t>(index.column())];
    if (col.type != ColumnType::Boolean) return false;
    // The check box's Qt::CheckState number becomes a bool, which cell_for keeps as it is in a
    // Boolean column.
    return table_->set_value(index.row(), index.column(), value.toInt() == Qt::Checked);
  }
  if (role != Qt::EditRole) return false;
  // set_value converts by column type, so unreadable editor text becomes null, and a closed table
  // refuses the write.
  return table_->set_value(index.row(), index.column(), value);
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || !table_) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    return table_->columns()[static_cast<size_t>(section)].name;
  }
  // Vertical headers number rows from 1.
  return section + 1;
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || !table_ || index.column() >= columnCount()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) {
    const Column& col = table_->columns()[static_cast<size_t>(index.column())];
    f |= col.type == ColumnType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
  }
  return f;
}

void MemTableModel::table_about_to_reset() {
  // The flag is set after beginResetModel and cleared before endResetModel, so real counts are
  // seen on either side of the reset.
  beginResetModel();
  resetting_ = true;
}

void MemTableModel::table_reset() {
  resetting_ = false;
  endResetModel();
}

// Each table notice maps one to one onto Qt's begin/end calls.
void MemTableModel::rows_about_to_insert(int first, int last) { beginInsertRows({}, first, last); }
void MemTableModel::rows_inserted() { endInsertRows(); }
void MemTableModel::rows_about_to_remove(int first, int last) { beginRemoveRows({}, first, last); }
void MemTableModel::rows_removed() { endRemoveRows(); }

void MemTableModel::value_changed(int row, int column) {
  const QModelIndex i = index(row, column);
  emit dataChanged(i, i);
}

void MemTableModel::table_destroyed() {
  // Dropping the pointer inside a reset leaves views with no rows or columns, and the destructor
  // then skips remove_observer.
  beginResetModel();
  table_ = nullptr;
  endResetModel();
}
