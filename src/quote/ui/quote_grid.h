#pragma once
#include <QTreeView>

#include "data/memtable/memtable_fwd.h"
#include "quote/power_conversion.h"

class QuoteGridModel;
class QuoteGridDelegate;
class QuoteGridCaptionDelegate;

// The vertical grid in which the agent edits the quote record: one row per
// field, the caption at the left, the value at the right, with the two
// headings "Ubezpieczający" and "Pojazd". An editor stays open on the
// focused value; Enter and Tab go to the next field row, skipping headings
// and hidden rows. The caption column is half the grid's width, wider for
// its longest caption, but never so wide that a whole VIN cannot be read in
// its value column; a caption left without room wraps, and a cell that still
// cuts its text shows it whole as a tooltip.
//
// Editing one of the two powers writes the other (kW × 1.359621617 = KM,
// rounded half to even); nothing else converts powers.
//
// An editor whose typed text makes no value is not left by Enter, Tab, the
// arrows or a click on another row: it stays open on the text and the grid
// tells the agent (invalid_value); Escape abandons the change.
class QuoteGrid : public QTreeView {
  Q_OBJECT
 public:
  // `tt` must outlive the grid (or tell it by being destroyed first).
  explicit QuoteGrid(MemTable* tt, QWidget* parent = nullptr);
  ~QuoteGrid() override;

  QuoteGridModel* grid_model() const { return model_; }

  // Writes the open editor's value into the record. Actions started from
  // buttons that take no focus (save, run) call this first, and go on only
  // when it returns true: false when the editor's text makes no value (the
  // agent has been told).
  bool commit_editor();
  // Sets the caption column's width (the page's width split does); the
  // column keeps the room its captions and a whole VIN need (see above).
  void set_header_width(int width);
  // The room the cell at `grid_row`, `column` has for its text, as the cell's
  // delegate lays it out.
  QRect cell_text_rect(int grid_row, int column) const;
  // Moves the focus to the value of `grid_row` (an index of kQuoteGridRows).
  void focus_row(int grid_row);
  // The grid row of the focused value, -1 when none.
  int current_row() const;
  // True while one power conversion writes the other power.
  bool moc_edit() const { return moc_edit_; }

  // Handlers of the two power editors, public so that tests can drive them.
  void v_mockwEditPropertiesEditValueChanged();
  void v_mockmEditPropertiesEditValueChanged();

 signals:
  // Typed text that makes no value kept its editor open; `message` says so.
  void invalid_value(const QString& message);

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void mousePressEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void resizeEvent(QResizeEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void changeEvent(QEvent* event) override;

 private:
  void power_edited(quote::PowerColumn changed);
  int next_editable_row(int from, int step) const;
  int caption_width(int wanted) const;
  // The value column's room for a whole VIN, measured once per font and style.
  int whole_vin_width() const;
  void apply_row_layout();
  void restore_current();
  // The open editor may be left: its text makes a value (else the agent is told).
  bool current_editor_may_be_left();

  QuoteGridModel* model_;
  QuoteGridDelegate* delegate_;
  QuoteGridCaptionDelegate* caption_delegate_;
  bool moc_edit_ = false;
  int remembered_row_ = -1;
  mutable int whole_vin_width_ = -1;  // -1: to be measured
};
