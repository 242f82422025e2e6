#pragma once
#include <QAbstractTableModel>

#include "data/memtable/memtable.h"
#include "quote/quote_grid_rows.h"

// The quote record turned on its side for the vertical grid: one model row
// per grid row (kQuoteGridRows), column 0 the caption, column 1 the value of
// the record's one row. It follows every change of the record.
class QuoteGridModel : public QAbstractTableModel, private memtable::Observer {
  Q_OBJECT
 public:
  static constexpr int kCaptionColumn = 0;
  static constexpr int kValueColumn = 1;

  explicit QuoteGridModel(MemTable* tt, QObject* parent = nullptr);
  ~QuoteGridModel() override;

  MemTable* table() const { return tt_; }
  const quote::QuoteGridRow& grid_row(int row) const { return quote::kQuoteGridRows[static_cast<size_t>(row)]; }
  // A row the agent can edit now: a field row while the record is ready.
  bool is_editable_row(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // EditRole on a value cell writes into the record (converted to the
  // column's type); an invalid variant writes null.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text a value cell shows when no editor is open on it.
  QString display_text(int row) const;

 private:
  void table_about_to_reset() override;
  void table_reset() override;
  void rows_about_to_insert(int, int) override;
  void rows_inserted() override;
  void rows_about_to_remove(int, int) override;
  void rows_removed() override;
  void value_changed(int row, int column) override;
  void table_destroyed() override;

  MemTable* tt_;
  int resets_open_ = 0;
};
