/*
 * Empties the quote record and appends one row with the default values for a new quote.
 */
#include "quote/zeruj_tt.h"

#include "data/memtable/memtable.h"
#include "quote/quote_record.h"

namespace quote {

bool zeruj_tt(MemTable& tt, const QDate& today) {
  if (!tt.is_open()) return false;
  // The guard is held until return, so the clear, the append and the four writes reach observers
  // together.
  MemTable::ResetGuard one_reset(tt);
  tt.clear_rows();
  const int row = tt.append_row();
  tt.set_value(row, u"zzagranicy", false);
  tt.set_value(row, u"kier_prawa", false);
  tt.set_value(row, u"drzwi", qint64(4));
  tt.set_value(row, u"rok_prod", qint64(today.year()));
  return true;
}

}  // namespace quote
