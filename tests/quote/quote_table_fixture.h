#pragma once
#include "data/memtable/memtable.h"
#include "data/orm_cells.h"
#include "data/store/record_types.h"

namespace test_support {

// An open quote record with the columns the program gives it (those of a
// saved quote, as a query of the quote store yields them) and one empty row.
inline MemTable quote_table() {
  std::vector<memtable::Column> columns{{QStringLiteral("ID"), memtable::ColumnType::Integer, 0}};
  for (const store::FieldDef& f : store::Dane().fields) {
    const auto type = quote::orm_column_type(f.name, f.kind, true);
    if (type) columns.push_back({f.name, *type, *type == memtable::ColumnType::Text ? memtable::kTextSize : 0});
  }
  MemTable tt;
  tt.set_columns(std::move(columns));
  tt.open();
  tt.append_row();
  return tt;
}

}  // namespace test_support
