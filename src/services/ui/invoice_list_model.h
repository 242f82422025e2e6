#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "data/memtable/memtable.h"

class MemTableModel;

namespace services {

// The five columns the invoice list shows of the invoice table, whatever else
// the table holds: number, issue date, due date, amount and paid flag.
class InvoiceListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  struct ColumnSpec {
    QString name;     // the list's own name of the column
    QString caption;
    QString field;    // the table column shown
    int width;        // designed width in pixels
    bool amount;      // shown with format_amount_sections, right-aligned
  };
  static const std::vector<ColumnSpec>& columns();

  explicit InvoiceListModel(MemTable* table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The text a cell shows.
  QString text(int row, int column) const;

 private:
  MemTable* table_;
  MemTableModel* source_;
};

}  // namespace services
