#pragma once
#include <QStyledItemDelegate>

class QTreeView;

// The captions of the quote grid: a caption wider than its column wraps onto
// more lines and its row grows to show it whole; one that still does not fit
// (a word wider than the column) shows whole as its tooltip. The two
// headings are drawn bold.
class QuoteGridCaptionDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // `view` is the grid whose caption column the captions wrap in.
  explicit QuoteGridCaptionDelegate(QTreeView* view);

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  // The room the cell of `option` has for its text, laid out as it paints it.
  QRect text_rect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
  // Whether the caption cell of `option` shows its caption cut.
  bool text_is_cut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  // The caption's lines as they wrap in a text room `width` pixels wide.
  QRect wrapped_text(const QStyleOptionViewItem& option, int width) const;

  QTreeView* view_;
};
