#include "quote/quote_record.h"

#include "data/memtable/memtable.h"

namespace quote {

bool quote_ready(const MemTable& tt) { return tt.is_open() && tt.row_count() == 1; }

std::optional<qint64> quote_kind(const MemTable& tt) {
  if (!quote_ready(tt) || tt.is_null(kQuoteRow, u"rodzaj_poj")) return std::nullopt;
  return tt.integer(kQuoteRow, u"rodzaj_poj");
}

}  // namespace quote
