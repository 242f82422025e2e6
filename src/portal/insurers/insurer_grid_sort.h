#pragma once
#include <QSortFilterProxyModel>
#include <QString>

#include "data/memtable/memtable_fwd.h"

// The insurer grid's fixed order: selected insurers first, then the cheapest
// premium (0, meaning none yet, before every positive one), then the name.
namespace portal {

struct InsurerSortKey {
  bool tak = false;
  double oc = 0;  // null counts as 0
  QString nazwa;
};

// Row `row` of `ttu` as a sort key.
InsurerSortKey insurer_sort_key(const MemTable& ttu, int row);

// True when `a` is shown above `b`. Names compare without case first, so
// "axa" and "AXA" sit together, then exactly, so the order is total.
bool insurer_shown_before(const InsurerSortKey& a, const InsurerSortKey& b);

// Keeps a MemTableModel over `ttu` in that order and re-sorts after every
// change, so a newly ticked insurer or a new premium moves at once.
class InsurerSortProxy : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit InsurerSortProxy(QObject* parent = nullptr);
  void setSourceModel(QAbstractItemModel* source) override;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  QMetaObject::Connection resort_;
};

}  // namespace portal
