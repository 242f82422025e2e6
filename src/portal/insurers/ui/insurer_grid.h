#pragma once
#include <QPersistentModelIndex>
#include <QRect>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <functional>

#include "data/memtable/memtable_fwd.h"

class MemTableModel;
namespace store {
class Store;
}

namespace portal {

class InsurerSortProxy;

// The premium as the grid shows it: two decimals, thousands grouped, a
// leading minus ("1 234,56" with a no-break space); nothing for a null value.
QString premium_text(const QVariant& oc);

// Geometry of one row of the insurer grid, shared by painting and clicking.
inline constexpr int kInsurerRowHeight = 74;
inline constexpr int kCheckBandWidth = 30;
inline constexpr int kLogoBandWidth = 100;
inline constexpr int kSpeedSliderWidth = 70;

// The speed slider inside the logo cell `cell`.
QRect speed_slider_rect(const QRect& cell);
// The logo's place inside the logo cell.
QRect logo_rect(const QRect& cell);
// The speed a point at `x` of the slider picks: larger values at the left
// end, 0..10 in steps of 1.
int speed_at(int x, const QRect& slider);

// The fonts of the result band, from the grid's own font: the premium bold
// and 2 points larger, the vehicle description 2 points smaller. A font sized
// in pixels changes by what 2 points are at the screen's `dpi`.
QFont premium_font(const QFont& grid_font, double dpi);
QFont vehicle_font(const QFont& grid_font, double dpi);
// The premium's place at the top of the result cell, and the vehicle
// description's below it.
inline constexpr int kPremiumHeight = 34;

// Paints the three bands of a row: the tick, the logo with the speed slider
// under it, and the premium (bold) over the vehicle description. The focused
// row is painted like every other row. A row grows with a long vehicle
// description, so that all of it shows.
class InsurerGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit InsurerGridDelegate(QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  void paint_tick(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_logo(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_result(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// The insurer grid beside the quote grid: one row per insurer of `ttu`, in
// the fixed order, without headers or grid lines. A click anywhere in a row
// ticks or unticks the insurer (and stores it at once), except on the speed
// slider, which sets the speed factor.
class InsurerGrid : public QTableView {
  Q_OBJECT
 public:
  // `ttu` must outlive the grid (or tell it by being destroyed first).
  explicit InsurerGrid(MemTable* ttu, QWidget* parent = nullptr);

  // The catalogue that a tick is written to; may answer nullptr.
  std::function<store::Store*()> catalogue;

  MemTableModel* table_model() const { return model_; }
  InsurerSortProxy* sort_proxy() const { return proxy_; }
  InsurerGridDelegate* grid_delegate() const { return delegate_; }

  // The table row shown at view row `view_row`, -1 when none.
  int table_row_at(int view_row) const;
  // Focuses the first row shown (after loading).
  void focus_first_row();

  // The click on a shown row: flips its tick and writes it to the catalogue.
  void toggle_view_row(int view_row);

 signals:
  // A row's tick was flipped.
  void ticks_changed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void apply_columns();
  bool set_speed_from(const QPoint& pos);

  MemTable* ttu_;
  MemTableModel* model_;
  InsurerSortProxy* proxy_;
  InsurerGridDelegate* delegate_;
  QPersistentModelIndex dragging_;  // logo cell whose slider is being dragged
};

}  // namespace portal
