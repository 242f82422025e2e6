#pragma once
#include "data/memtable/memtable_fwd.h"

// The quote record `tt`: an in-memory table that holds exactly one row, the
// policyholder and vehicle of the quote being worked on. Code writes its
// columns by name on that row and reads them through QuoteReader
// (quote_reader.h), which keeps the reading rules.
namespace quote {

inline constexpr int kQuoteRow = 0;

// Open with exactly one row: every handler that touches the quote checks this
// first, since the table may not be built yet or already closed.
bool quote_ready(const MemTable& tt);

}  // namespace quote
