#include "data/bind_to_kb.h"

#include "data/memtable/memtable.h"
#include "data/store/store.h"
#include "data/orm_cells.h"

namespace quote {

namespace {

struct Mapping {
  int result_column;
  int table_column;
  memtable::ColumnType type;
  store::FieldKind kind;
};

}  // namespace

void load_query_result(const store::QueryResult& result, MemTable& t, QStringView memo_name) {
  // Build aside and swap in at the end, so that a failure can never leave
  // the grids with half a table.
  MemTable fresh;
  std::vector<memtable::Column> columns;
  for (const store::QueryColumn& qc : result.columns) {
    const auto type = orm_column_type(qc.name, qc.kind, qc.known, memo_name);
    if (!type) continue;
    columns.push_back({qc.name, *type, *type == memtable::ColumnType::Text ? memtable::kTextSize : 0});
  }
  fresh.set_columns(std::move(columns));
  fresh.open();

  // Each result column is converted by the type of the table column of the
  // same name, so a column left out above cannot shift the others.
  std::vector<Mapping> mappings;
  for (int i = 0; i < result.columns.size(); ++i) {
    const store::QueryColumn& qc = result.columns[i];
    const int target = fresh.column_index(qc.name);
    if (target < 0) continue;
    const memtable::Column& col = fresh.columns()[static_cast<size_t>(target)];
    // A duplicate name keeps the first column's values.
    bool taken = false;
    for (const Mapping& m : mappings) taken = taken || m.table_column == target;
    if (taken) continue;
    mappings.push_back({i, target, col.type, qc.known ? qc.kind : store::FieldKind::Text});
  }
  for (const QVector<QVariant>& row : result.rows) {
    const int r = fresh.append_row();
    for (const Mapping& m : mappings) {
      if (m.result_column >= row.size()) continue;
      memtable::Cell cell = orm_cell(row[m.result_column], m.type, m.kind);
      if (cell) fresh.set_cell(r, m.table_column, std::move(cell));
    }
  }
  t.take_contents_of(fresh);
}

bool bind_to_kb(const QList<const store::RecordType*>& tables, MemTable& t, const QString& sql,
                const QVariantList& params, store::Store* db, const Notifier& notify) {
  std::optional<store::QueryResult> result;
  if (db) result = db->execute_list(tables, sql, params);
  if (!result) {
    if (notify) notify(QString::fromUtf8(kDbErrorText));
    return false;
  }

  load_query_result(*result, t, u"opis");
  return true;
}

}  // namespace quote
