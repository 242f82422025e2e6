#pragma once
#include <QStyledItemDelegate>

#include "quote/power_conversion.h"
#include "quote/quote_grid_rows.h"

// Editors of the quote grid's value cells, one kind per row (see
// kQuoteGridRows). A row that posts at once writes every change of its
// editor into the record; the others write when the cell is left. Enter
// and Tab both move to the next row.
class QuoteGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit QuoteGridDelegate(QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // An editor whose record was replaced: it is closed without writing.
  static void mark_stale(QWidget* editor);

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 signals:
  // The agent changed one of the two powers in its editor (already written).
  void power_edited(quote::PowerColumn changed);

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void post_now(QWidget* editor) const;
};
