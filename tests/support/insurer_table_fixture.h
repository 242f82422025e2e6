#pragma once
#include <QString>
#include <initializer_list>

#include "data/memtable/memtable.h"

namespace test_support {

// The insurer table as the insurer grid shows it, one row an insurer in the
// order given, ids from 1, no premium yet; `ticked` says which rows are ticked.
inline MemTable insurer_table(std::initializer_list<const char*> names, std::initializer_list<bool> ticked = {}) {
  MemTable ttu;
  ttu.set_columns({{"id", memtable::ColumnType::Integer, 0},
                   memtable::text_column("nazwa"),
                   {"tak", memtable::ColumnType::Boolean, 0},
                   {"logo", memtable::ColumnType::Blob, 0},
                   {"oc", memtable::ColumnType::Float, 0},
                   memtable::text_column("pojazd"),
                   {"wait2", memtable::ColumnType::Integer, 0}});
  ttu.open();
  auto tick = ticked.begin();
  for (const char* name : names) {
    const int r = ttu.append_row();
    ttu.set_value(r, u"id", r + 1);
    ttu.set_value(r, u"nazwa", QString::fromLatin1(name));
    ttu.set_value(r, u"tak", tick != ticked.end() && *tick);
    ttu.set_value(r, u"oc", 0.0);
    if (tick != ticked.end()) ++tick;
  }
  return ttu;
}

}  // namespace test_support
