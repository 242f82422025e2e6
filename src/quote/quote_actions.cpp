/*
 * Clears the quote by resetting the record through zeruj_tt with the given day.
 */
#include "quote/quote_actions.h"

#include "data/memtable/memtable.h"
#include "quote/zeruj_tt.h"

namespace quote {

bool btn_clsClick(MemTable& tt, const QDate& today) { return zeruj_tt(tt, today); }

}  // namespace quote
