#pragma once
#include <QStyledItemDelegate>

#include "quote/power_conversion.h"
#include "quote/quote_grid_rows.h"

// The control pack's text for typed input that makes no value.
inline constexpr const char* kInvalidInputText = "Wprowadzona wartość nie jest poprawna";

// Editors of the quote grid's value cells, one kind per row (see
// kQuoteGridRows). A row that posts at once writes every change of its
// editor into the record; the others write when the cell is left. Enter
// and Tab both move to the next row.
//
// Typed text that makes no value (a date that does not exist, a number cut
// short) is never dropped: the editor stays open on it and the grid says so
// (invalid_value); Escape abandons the change. Text editors take at most the
// column's characters.
//
// A value cell is one line high and shows as much of its value as fits; a
// value it cuts shows whole as the cell's tooltip.
class QuoteGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit QuoteGridDelegate(QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // An editor whose record was replaced: it is closed without writing.
  static void mark_stale(QWidget* editor);
  // The room the cell of `option` has for its text, laid out as it paints it.
  QRect text_rect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  // Whether the editor's text makes a value that can be stored (empty text
  // is the empty value); true for an editor of no grid row.
  static bool holds_valid_value(const QWidget* editor);

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // Whether the value cell of `option` shows its text cut.
  bool text_is_cut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  // The width a value cell of `view` needs to show a whole VIN of the widest
  // characters a VIN may hold, in the cell and in its editor.
  static int whole_vin_width(const QWidget* view);

 signals:
  // The agent changed one of the two powers in its editor (already written).
  void power_edited(quote::PowerColumn changed);
  // The agent tried to leave an editor whose text makes no value; it stays open.
  void invalid_value(QWidget* editor);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void post_now(QWidget* editor) const;
  // False (and invalid_value told) when `editor` must stay open on its text.
  bool may_leave(QWidget* editor);
};
