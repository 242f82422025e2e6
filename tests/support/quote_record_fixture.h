#pragma once
#include <QDate>

#include "data/memtable/memtable.h"
#include "data/orm_cells.h"
#include "data/store/record_types.h"
#include "quote/zeruj_tt.h"

namespace test_support {

// The quote record `tt` as the main window builds it from the quote store
// (the columns of a saved quote), open with one fresh record.
inline MemTable fresh_quote_record(const QDate& today = QDate(2031, 7, 15)) {
  std::vector<memtable::Column> columns{{"ID", memtable::ColumnType::Integer, 0}};
  for (const store::FieldDef& f : store::Dane().fields) {
    const auto type = quote::orm_column_type(f.name, f.kind, true);
    if (!type) continue;
    columns.push_back({f.name, *type, *type == memtable::ColumnType::Text ? memtable::kTextSize : 0});
  }
  MemTable tt;
  tt.set_columns(columns);
  tt.open();
  quote::zeruj_tt(tt, today);
  return tt;
}

}  // namespace test_support
