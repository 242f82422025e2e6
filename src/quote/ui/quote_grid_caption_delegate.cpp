/*
 * Lays out and measures the captions of the quote grid. initStyleOption makes headings bold and
 * lets the other captions wrap. Every measure starts from it, so sizeHint, text_rect and
 * text_is_cut use the font and wrap setting the cell is painted with. Heights wrap in the width
 * cell_text_rect leaves in the view's current caption column, and helpEvent shows a cut caption as
 * a tooltip.
 */
#include "quote/ui/quote_grid_caption_delegate.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTreeView>
#include <algorithm>

#include "quote/quote_grid_rows.h"
#include "quote/ui/quote_grid_cells.h"

namespace {

bool is_heading(const QModelIndex& index) {
  const int row = index.row();
  // Rows outside the row table count as captions, not headings.
  return row >= 0 && row < quote::kQuoteGridRowCount && quote::kQuoteGridRows[static_cast<size_t>(row)].is_category();
}

constexpr int kWrapFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

}  // namespace

QuoteGridCaptionDelegate::QuoteGridCaptionDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

void QuoteGridCaptionDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (is_heading(index))
    option->font.setBold(true);
  else
    option->features |= QStyleOptionViewItem::WrapText;
  // Measured again because a heading's font was just made bold, and the measuring below reads
  // these metrics.
  option->fontMetrics = QFontMetrics(option->font);
}

QRect QuoteGridCaptionDelegate::wrapped_text(const QStyleOptionViewItem& option, int width) const {
  // The tall bound lets every wrapped line count in the height, and a width of at least 1 keeps
  // the room from being empty.
  return option.fontMetrics.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), kWrapFlags, option.text);
}

QSize QuoteGridCaptionDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  initStyleOption(&cell, index);
  const int line = quote::grid_row_height(cell.font);
  if (is_heading(index) || !view_) return QSize(QStyledItemDelegate::sizeHint(option, index).width(), line);
  // The caption wraps in the column as wide as it is now.
  cell.rect = QRect(0, 0, view_->header()->sectionSize(index.column()), line);
  const QRect lines = wrapped_text(cell, quote::cell_text_rect(cell).width());
  // The row keeps the line's extra room over one text line: with a font height of 16 a line is 22,
  // and two wrapped lines of 32 give 32 + 22 - 16 = 38.
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
               std::max(line, lines.height() + line - cell.fontMetrics.height()));
}

QRect QuoteGridCaptionDelegate::text_rect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  initStyleOption(&cell, index);
  return quote::cell_text_rect(cell);
}

bool QuoteGridCaptionDelegate::text_is_cut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  initStyleOption(&cell, index);
  if (cell.text.isEmpty()) return false;
  const QRect room = quote::cell_text_rect(cell);
  // Headings do not wrap, so only their single line's width can overflow.
  if (is_heading(index)) return cell.fontMetrics.horizontalAdvance(cell.text) > room.width();
  const QRect lines = wrapped_text(cell, room.width());
  return lines.width() > room.width() || lines.height() > room.height();
}

bool QuoteGridCaptionDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
  if (!event || event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  return quote::show_whole_text_tip(event, view, index.data(Qt::DisplayRole).toString(), text_is_cut(option, index));
}
