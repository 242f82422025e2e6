#include "quote/ui/quote_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionViewItem>

#include "data/memtable/memtable.h"
#include "quote/quote_grid_rows.h"
#include "quote/ui/quote_grid_caption_delegate.h"
#include "quote/ui/quote_grid_cells.h"
#include "quote/ui/quote_grid_delegate.h"
#include "quote/ui/quote_grid_model.h"
#include "quote/width_split.h"

QuoteGrid::QuoteGrid(MemTable* tt, QWidget* parent)
    : QTreeView(parent),
      model_(new QuoteGridModel(tt, this)),
      delegate_(new QuoteGridDelegate(this)),
      caption_delegate_(new QuoteGridCaptionDelegate(this)) {
  setObjectName(QStringLiteral("cxDBVerticalGrid1"));
  setModel(model_);
  setItemDelegateForColumn(QuoteGridModel::kCaptionColumn, caption_delegate_);
  setItemDelegateForColumn(QuoteGridModel::kValueColumn, delegate_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // A wrapped caption makes its row taller.
  setUniformRowHeights(false);
  setAllColumnsShowFocus(false);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setTabKeyNavigation(true);
  header()->setStretchLastSection(true);
  header()->setSectionResizeMode(QuoteGridModel::kCaptionColumn, QHeaderView::Interactive);
  // The captions wrap anew in a column of another width.
  connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
    if (section == QuoteGridModel::kCaptionColumn) scheduleDelayedItemsLayout();
  });

  connect(delegate_, &QuoteGridDelegate::power_edited, this, &QuoteGrid::power_edited);
  connect(delegate_, &QuoteGridDelegate::invalid_value, this,
          [this] { emit invalid_value(QString::fromUtf8(kInvalidInputText)); });
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    remembered_row_ = current_row();
    // The open editor holds a value of the record being replaced: it must
    // not be written into the new one when the reset closes it.
    if (QWidget* editor = indexWidget(currentIndex())) QuoteGridDelegate::mark_stale(editor);
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    apply_row_layout();
    restore_current();
  });
  apply_row_layout();
}

QuoteGrid::~QuoteGrid() = default;

void QuoteGrid::apply_row_layout() {
  for (int r = 0; r < quote::kQuoteGridRowCount; ++r) {
    const quote::QuoteGridRow& row = quote::kQuoteGridRows[static_cast<size_t>(r)];
    setRowHidden(r, {}, row.hidden);
    setFirstColumnSpanned(r, {}, row.is_category());
  }
}

// After the record was replaced (fresh quote, opened quote, intake) the
// editor that was open shows stale text: it is closed by the reset and a new
// one opens on the same row with the new value.
void QuoteGrid::restore_current() {
  int row = remembered_row_;
  if (row < 0 || !model_->is_editable_row(row)) row = next_editable_row(-1, 1);
  if (row < 0) return;
  const QModelIndex index = model_->index(row, QuoteGridModel::kValueColumn);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

int QuoteGrid::current_row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void QuoteGrid::focus_row(int grid_row) {
  if (!model_->is_editable_row(grid_row)) return;
  setCurrentIndex(model_->index(grid_row, QuoteGridModel::kValueColumn));
}

bool QuoteGrid::commit_editor() {
  const QModelIndex index = currentIndex();
  if (!index.isValid()) return true;
  if (QWidget* editor = indexWidget(index)) {
    if (!current_editor_may_be_left()) return false;
    delegate_->setModelData(editor, model_, index);
  }
  return true;
}

bool QuoteGrid::current_editor_may_be_left() {
  QWidget* editor = indexWidget(currentIndex());
  if (!editor || QuoteGridDelegate::holds_valid_value(editor)) return true;
  emit invalid_value(QString::fromUtf8(kInvalidInputText));
  return false;
}

void QuoteGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex target = indexAt(event->position().toPoint());
  if (target != currentIndex() && !current_editor_may_be_left()) {
    event->accept();
    return;
  }
  QTreeView::mousePressEvent(event);
}

void QuoteGrid::set_header_width(int width) {
  header()->resizeSection(QuoteGridModel::kCaptionColumn, caption_width(qMax(0, width)));
}

void QuoteGrid::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  // The caption column follows the grid at half its width.
  header()->resizeSection(QuoteGridModel::kCaptionColumn, caption_width(viewport()->width() / 2));
}

// A new font (the desktop's, given to the window) or skin measures captions
// and values anew.
void QuoteGrid::changeEvent(QEvent* event) {
  QTreeView::changeEvent(event);
  if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange) return;
  whole_vin_width_ = -1;
  header()->resizeSection(QuoteGridModel::kCaptionColumn, caption_width(viewport()->width() / 2));
  scheduleDelayedItemsLayout();
}

// With a large desktop font half the grid may be too narrow for the longest
// captions, or leave the values too little for a whole VIN: the captions get
// what the values can spare, and wrap where that is less than their line.
int QuoteGrid::caption_width(int wanted) const {
  const QFontMetrics metrics(font());
  int widest = 0;
  for (int r = 0; r < quote::kQuoteGridRowCount; ++r) {
    const quote::QuoteGridRow& row = quote::kQuoteGridRows[static_cast<size_t>(r)];
    if (row.hidden || row.is_category()) continue;
    widest = qMax(widest, metrics.horizontalAdvance(row.caption_text()));
  }
  // A pixel more than the text measures, so that rounding never cuts it.
  const int caption_need = quote::cell_width_for_text(this, widest + 1);
  return quote::caption_column_width(viewport()->width(), wanted, caption_need, whole_vin_width());
}

int QuoteGrid::whole_vin_width() const {
  if (whole_vin_width_ < 0) whole_vin_width_ = QuoteGridDelegate::whole_vin_width(this);
  return whole_vin_width_;
}

QRect QuoteGrid::cell_text_rect(int grid_row, int column) const {
  const QModelIndex index = model_->index(grid_row, column);
  if (!index.isValid()) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  if (column == QuoteGridModel::kCaptionColumn) return caption_delegate_->text_rect(option, index);
  return delegate_->text_rect(option, index);
}

int QuoteGrid::next_editable_row(int from, int step) const {
  for (int r = from + step; r >= 0 && r < quote::kQuoteGridRowCount; r += step) {
    if (isRowHidden(r, {})) continue;
    if (model_->is_editable_row(r)) return r;
  }
  return -1;
}

QModelIndex QuoteGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (!current_editor_may_be_left()) return currentIndex();
  const int row = current_row();
  int target = -1;
  switch (action) {
    case MoveNext:
    case MoveDown:
      target = next_editable_row(row, 1);
      if (target < 0) target = row;
      break;
    case MovePrevious:
    case MoveUp:
      target = next_editable_row(row, -1);
      if (target < 0) target = row;
      break;
    case MoveHome:
    case MovePageUp:
      target = next_editable_row(-1, 1);
      break;
    case MoveEnd:
    case MovePageDown:
      target = next_editable_row(quote::kQuoteGridRowCount, -1);
      break;
    default:
      return QTreeView::moveCursor(action, modifiers);
  }
  if (target < 0) return currentIndex();
  return model_->index(target, QuoteGridModel::kValueColumn);
}

void QuoteGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // A click on a caption focuses the value of its row.
  if (current.isValid() && current.column() == QuoteGridModel::kCaptionColumn &&
      model_->is_editable_row(current.row())) {
    selectionModel()->setCurrentIndex(current.siblingAtColumn(QuoteGridModel::kValueColumn),
                                      QItemSelectionModel::ClearAndSelect);
    return;
  }
  QTreeView::currentChanged(current, previous);
}

// The written power changes the record, which refreshes the other power's
// editor; the flag keeps that refresh from converting back. The record is
// asked of the model, which hears when the record is destroyed.
void QuoteGrid::power_edited(quote::PowerColumn changed) {
  MemTable* tt = model_->table();
  if (moc_edit_ || !tt) return;
  moc_edit_ = true;
  quote::convert_power(*tt, changed);
  moc_edit_ = false;
}

void QuoteGrid::v_mockwEditPropertiesEditValueChanged() { power_edited(quote::PowerColumn::Kw); }

void QuoteGrid::v_mockmEditPropertiesEditValueChanged() { power_edited(quote::PowerColumn::Km); }

// Grid lines, as a data grid has them: under every row and between the
// caption and the value.
void QuoteGrid::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QTreeView::drawRow(painter, option, index);
  painter->save();
  painter->setPen(palette().color(QPalette::Mid));
  const QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  if (!model_->grid_row(index.row()).is_category()) {
    const int x = header()->sectionViewportPosition(QuoteGridModel::kValueColumn) - 1;
    painter->drawLine(x, r.top(), x, r.bottom());
  }
  painter->restore();
}
