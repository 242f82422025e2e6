#pragma once
#include <QAbstractTableModel>

#include "data/memtable/memtable.h"

// A Qt item model over a MemTable, for the program's grids: one model row
// per table row, one model column per table column. It follows every change
// of the table, whoever makes it; a batch (MemTable::ResetGuard) reaches the
// views as one reset.
//
// Roles: DisplayRole gives a text for showing (floats in Polish notation,
// dates as "dd.MM.yyyy" with the time as "hh:mm" when there is one,
// Booleans nothing); EditRole and kRawValueRole give the stored value
// (invalid for null, date-times as day serials); Booleans also answer
// CheckStateRole.
class MemTableModel : public QAbstractTableModel, private memtable::Observer {
  Q_OBJECT
 public:
  static constexpr int kRawValueRole = Qt::UserRole + 1;

  explicit MemTableModel(MemTable* table, QObject* parent = nullptr);
  ~MemTableModel() override;

  MemTable* table() const { return table_; }
  // Editable models write through setData; read-only by default.
  void set_editable(bool editable) { editable_ = editable; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text a value of a column shows in a grid.
  static QString display_text(const memtable::Column& column, const memtable::Cell& cell);

 private:
  void table_about_to_reset() override;
  void table_reset() override;
  void rows_about_to_insert(int first, int last) override;
  void rows_inserted() override;
  void rows_about_to_remove(int first, int last) override;
  void rows_removed() override;
  void value_changed(int row, int column) override;
  void table_destroyed() override;

  MemTable* table_;
  bool editable_ = false;
  bool resetting_ = false;
};
