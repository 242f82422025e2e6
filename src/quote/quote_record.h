#pragma once
#include <QtGlobal>
#include <optional>

#include "data/memtable/memtable_fwd.h"

// The quote record `tt`: an in-memory table that holds exactly one row, the
// policyholder and vehicle of the quote being worked on. Code reads and
// writes its columns by name on that row.
//
// Reading rules: a null Boolean reads as false, a null number as 0, a null
// text as empty; a date counts as set only above 100 (days since 1899-12-30).
namespace quote {

inline constexpr int kQuoteRow = 0;

// Open with exactly one row: every handler that touches the quote checks this
// first, since the table may not be built yet or already closed.
bool quote_ready(const MemTable& tt);

// `rodzaj_poj` of the quote; nullopt when null or the quote is not ready.
std::optional<qint64> quote_kind(const MemTable& tt);

}  // namespace quote
