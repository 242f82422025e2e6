/*
 * Orders the insurer grid's rows by a three-part key read straight from the MemTable behind the
 * source model. The proxy's lessThan builds the key for each of two rows, and insurer_shown_before
 * compares them. Every data change in the source invalidates the proxy so that it re-sorts.
 */
#include "portal/insurers/insurer_grid_sort.h"

#include "data/memtable/memtable.h"
#include "data/memtable/memtable_model.h"

namespace portal {

InsurerSortKey insurer_sort_key(const MemTable& ttu, int row) {
  return {ttu.boolean(row, u"tak"), ttu.number(row, u"oc"), ttu.text(row, u"nazwa")};
}

bool insurer_shown_before(const InsurerSortKey& a, const InsurerSortKey& b) {
  // Ticked rows first: when only `a` is ticked it goes above.
  if (a.tak != b.tak) return a.tak;
  if (a.oc != b.oc) return a.oc < b.oc;
  const int folded = QString::compare(a.nazwa, b.nazwa, Qt::CaseInsensitive);
  if (folded != 0) return folded < 0;
  // Names equal apart from case, such as "AXA" and "axa", fall to a code-point comparison, so
  // "AXA" comes first.
  return QString::compare(a.nazwa, b.nazwa, Qt::CaseSensitive) < 0;
}

InsurerSortProxy::InsurerSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
  setDynamicSortFilter(true);
}

void InsurerSortProxy::setSourceModel(QAbstractItemModel* source) {
  // Drops the previous source's connection, so an old model no longer triggers re-sorts.
  disconnect(resort_);
  QSortFilterProxyModel::setSourceModel(source);
  // Any changed value may move its row, whichever column it is in.
  if (source) resort_ = connect(source, &QAbstractItemModel::dataChanged, this, [this] { invalidate(); });
  // Sorting starts here on column 0; lessThan ignores the column anyway.
  sort(0, Qt::AscendingOrder);
}

bool InsurerSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  auto* model = qobject_cast<MemTableModel*>(sourceModel());
  // Without a MemTableModel and its table, rows keep their source order.
  if (!model || !model->table()) return left.row() < right.row();
  const MemTable& ttu = *model->table();
  return insurer_shown_before(insurer_sort_key(ttu, left.row()), insurer_sort_key(ttu, right.row()));
}

}  // namespace portal
