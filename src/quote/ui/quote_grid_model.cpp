/*
 * Shows the quote row (kQuoteRow) of a MemTable as a two-column table, one row for each
 * kQuoteGridRows entry: a caption and a value. Category rows fill only the caption column. The
 * value column formats the stored value by editor kind for DisplayRole, passes the raw value for
 * EditRole, and setData writes back only for editable rows. The model registers as the table's
 * observer when built and unregisters in its destructor. It turns the table's notifications into
 * resets and single-cell changes, and table_destroyed drops the pointer.
 */
#include "quote/ui/quote_grid_model.h"

#include <QBrush>
#include <QPalette>
#include <QGuiApplication>

#include "data/date_serial.h"
#include "data/text_routines.h"
#include "quote/quote_record.h"
#include "quote/vehicle_kinds.h"

using quote::EditorKind;
using quote::kQuoteRow;

// A null table is allowed: the model then registers nowhere and shows nothing editable.
QuoteGridModel::QuoteGridModel(MemTable* tt, QObject* parent) : QAbstractTableModel(parent), tt_(tt) {
  if (tt_) tt_->add_observer(this);
}

QuoteGridModel::~QuoteGridModel() {
  if (tt_) tt_->remove_observer(this);
}

int QuoteGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : quote::kQuoteGridRowCount;
}

int QuoteGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

bool QuoteGridModel::is_editable_row(int row) const {
  if (row < 0 || row >= quote::kQuoteGridRowCount) return false;
  const quote::QuoteGridRow& r = grid_row(row);
  // Editable only when the table exists, the quote is ready, the row is not a category and the
  // table has its column.
  return !r.is_category() && tt_ && quote::quote_ready(*tt_) && tt_->has_column(r.column_name());
}

QString QuoteGridModel::display_text(int row) const {
  if (!tt_ || !quote::quote_ready(*tt_) || row < 0 || row >= quote::kQuoteGridRowCount) return {};
  const quote::QuoteGridRow& r = grid_row(row);
  const QString column = r.column_name();
  // Null values and category rows show as empty text.
  if (r.is_category() || tt_->is_null(kQuoteRow, column)) return {};
  switch (r.editor) {
    case EditorKind::Date: {
      const QDate d = from_serial(tt_->number(kQuoteRow, column));
      return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    }
    case EditorKind::VehicleKind:
      return quote::vehicle_type_name(tt_->integer(kQuoteRow, column));
    case EditorKind::YesNo:
      return tt_->boolean(kQuoteRow, column) ? QStringLiteral("TAK") : QStringLiteral("NIE");
    case EditorKind::Calc:
      // The same formatting as DecimalEdit::format, so the painted cell and the open editor spell
      // a number alike.
      return polish_number_text(tt_->number(kQuoteRow, column));
    case EditorKind::Spin:
      // Plain digits, with no group separators, matching NullableSpinBox's text.
      return QString::number(tt_->integer(kQuoteRow, column));
    default:
      return tt_->text(kQuoteRow, column);
  }
}

QVariant QuoteGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= quote::kQuoteGridRowCount) return {};
  const quote::QuoteGridRow& r = grid_row(index.row());
  if (r.is_category()) {
    if (index.column() != kCaptionColumn) return {};
    switch (role) {
      case Qt::DisplayRole:
        return r.caption_text();
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignCenter);
      case Qt::BackgroundRole:
        // Category rows are shaded slightly darker than the palette's button colour.
        return QBrush(QGuiApplication::palette().color(QPalette::Button).darker(105));
      default:
        return {};
    }
  }
  if (index.column() == kCaptionColumn) {
    if (role == Qt::DisplayRole) return r.caption_text();
    if (role == Qt::BackgroundRole) return QBrush(QGuiApplication::palette().color(QPalette::Window));
    return {};
  }
  switch (role) {
    case Qt::DisplayRole:
      return display_text(index.row());
    case Qt::EditRole:
      // Raw table value, which setEditorData converts per editor kind.
      if (!tt_ || !quote::quote_ready(*tt_)) return {};
      return tt_->value(kQuoteRow, r.column_name());
    default:
      return {};
  }
}

bool QuoteGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the value column of an editable row can be written. The table's set_value result is
  // returned.
  if (role != Qt::EditRole || index.column() != kValueColumn || !is_editable_row(index.row())) return false;
  return tt_->set_value(kQuoteRow, grid_row(index.row()).column_name(), value);
}

Qt::ItemFlags QuoteGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Category rows are enabled but cannot be selected or edited.
  if (grid_row(index.row()).is_category()) return Qt::ItemIsEnabled;
  if (index.column() == kCaptionColumn) return Qt::ItemIsEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (is_editable_row(index.row())) f |= Qt::ItemIsEditable;
  return f;
}

// Any change of the record's shape (a new record, new columns) reaches the
// grid as one reset; single values as one changed cell.
void QuoteGridModel::table_about_to_reset() {
  // Nested notifications open only one reset. For example, two about-to calls raise the count to
  // 2, and only the second matching table_reset ends the reset.
  if (resets_open_++ == 0) beginResetModel();
}

void QuoteGridModel::table_reset() {
  // A reset notice with no open reset is ignored, so endResetModel is never called unmatched.
  if (resets_open_ > 0 && --resets_open_ == 0) endResetModel();
}

// Row insertions and removals change the record's shape, so each is handled as a reset.
void QuoteGridModel::rows_about_to_insert(int, int) { table_about_to_reset(); }
void QuoteGridModel::rows_inserted() { table_reset(); }
void QuoteGridModel::rows_about_to_remove(int, int) { table_about_to_reset(); }
void QuoteGridModel::rows_removed() { table_reset(); }

void QuoteGridModel::value_changed(int row, int column) {
  // Changes to other table rows and out-of-range columns are ignored.
  if (row != kQuoteRow || !tt_ || column < 0 || column >= tt_->column_count()) return;
  const int grid_row_index = quote::quote_grid_row_of_column(tt_->columns()[static_cast<size_t>(column)].name);
  // A negative index means no grid row shows that column.
  if (grid_row_index < 0) return;
  const QModelIndex i = index(grid_row_index, kValueColumn);
  // Only the value cell changes; captions are fixed.
  emit dataChanged(i, i);
}

void QuoteGridModel::table_destroyed() {
  // Wrapped in a reset so that views drop their indexes. After this every cell is empty and
  // nothing is editable, and the destructor no longer calls the destroyed table.
  beginResetModel();
  tt_ = nullptr;
  endResetModel();
}
