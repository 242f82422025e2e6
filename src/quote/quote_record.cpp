/*
 * Defines readiness: the table is open and holds exactly one row.
 */
#include "quote/quote_record.h"

#include "data/memtable/memtable.h"

namespace quote {

bool quote_ready(const MemTable& tt) { return tt.is_open() && tt.row_count() == 1; }

}  // namespace quote
