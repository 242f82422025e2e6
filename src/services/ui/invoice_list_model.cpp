/*
 * Shows an invoice MemTable as a list of five columns: columns() fixes which table column feeds
 * each list column, its caption and whether it is an amount, and text() turns one cell into the
 * shown string. A MemTableModel over the same table is used only for its change signals, and each
 * of them becomes either a reset or a change of every cell. A table that is not open shows no
 * rows.
 */
#include "services/ui/invoice_list_model.h"

#include "data/memtable/memtable_model.h"
#include "services/amount_format.h"
#include "services/invoice_table.h"

namespace services {

const std::vector<InvoiceListModel::ColumnSpec>& InvoiceListModel::columns() {
  // The order here is the list's column order; the column number that data, headerData and text
  // receive is an index into this vector.
  static const std::vector<ColumnSpec> kColumns = {
      {"k_nr", "Numer", kInvoiceNumberColumn, 100, false},
      {"k_data", "Data wyst.", kInvoiceIssuedColumn, 100, false},
      {"v_kpColumn1", "Termin płatności", kInvoiceDueColumn, 100, false},
      {"k_kwota", "Kwota", kInvoiceAmountColumn, 80, true},
      {"k_zapl", "Opłacona", kInvoicePaidColumn, 65, false},
  };
  return kColumns;
}

InvoiceListModel::InvoiceListModel(MemTable* table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), source_(new MemTableModel(table, this)) {
  // The table changes as a whole (it is loaded once); every change of the
  // source reaches the list as a reset.
  connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, &InvoiceListModel::beginResetModel);
  connect(source_, &QAbstractItemModel::modelReset, this, &InvoiceListModel::endResetModel);
  // Rows of the source are not mapped to rows here one by one, so an insertion or a removal resets
  // the whole list.
  connect(source_, &QAbstractItemModel::rowsInserted, this, [this] {
    beginResetModel();
    endResetModel();
  });
  connect(source_, &QAbstractItemModel::rowsRemoved, this, [this] {
    beginResetModel();
    endResetModel();
  });
  connect(source_, &QAbstractItemModel::dataChanged, this, [this] {
    // The source's columns are not this model's columns, so a change anywhere is reported as a
    // change of every cell.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  });
}

int InvoiceListModel::rowCount(const QModelIndex& parent) const {
  // A table that is not open shows no rows, whatever row_count reports.
  return parent.isValid() || !table_->is_open() ? 0 : table_->row_count();
}

int InvoiceListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns().size());
}

QString InvoiceListModel::text(int row, int column) const {
  if (column < 0 || column >= columnCount()) return {};
  const ColumnSpec& spec = columns()[static_cast<size_t>(column)];
  const memtable::Column* field = table_->column(spec.field);
  // A column the table lacks, or a row outside the table, shows as empty text.
  if (!field || row < 0 || row >= table_->row_count()) return {};
  const memtable::Cell& cell = table_->cell(row, table_->column_index(spec.field));
  // An empty cell shows nothing, whatever its column's type.
  if (!cell) return {};
  const bool number = field->type == memtable::ColumnType::Float || field->type == memtable::ColumnType::Integer;
  // Amount formatting applies only to a number; an amount column of any other type falls through
  // to the plain display text.
  if (spec.amount && number) return format_amount_sections(table_->number(row, spec.field));
  // A Boolean shown as text reads as the agent says it.
  if (field->type == memtable::ColumnType::Boolean) {
    return table_->boolean(row, spec.field) ? QStringLiteral("TAK") : QStringLiteral("NIE");
  }
  return MemTableModel::display_text(*field, cell);
}

QVariant InvoiceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return text(index.row(), index.column());
    case Qt::TextAlignmentRole: {
      const bool amount = columns()[static_cast<size_t>(index.column())].amount;
      // Amounts are aligned right and the other columns centred; every column is centred
      // vertically.
      return QVariant::fromValue(Qt::AlignVCenter | (amount ? Qt::AlignRight : Qt::AlignHCenter));
    }
    default:
      return {};
  }
}

QVariant InvoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return columns()[static_cast<size_t>(section)].caption;
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags InvoiceListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace services
