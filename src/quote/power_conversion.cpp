/*
 * Converts engine power between kW and KM in long double with round-half-to-even, and writes the
 * counterpart column into the quote record after one power column is edited.
 */
#include "quote/power_conversion.h"

#include <cmath>

#include "data/memtable/memtable.h"
#include "quote/quote_record.h"

namespace quote {

long double round_half_even(long double x) {
  if (!std::isfinite(x)) return x;
  const long double down = std::floor(x);
  const long double diff = x - down;
  if (diff < 0.5L) return down;
  if (diff > 0.5L) return down + 1;
  // An exact half keeps an even floor: 2.5 gives 2, and 3.5 gives 4.
  return std::fmod(down, 2.0L) == 0 ? down : down + 1;
}

double km_from_kw(double kw) { return static_cast<double>(round_half_even(static_cast<long double>(kw) * kKmPerKw)); }

double kw_from_km(double km) { return static_cast<double>(round_half_even(static_cast<long double>(km) / kKmPerKw)); }

bool convert_power(MemTable& tt, PowerColumn changed) {
  if (!quote_ready(tt)) return false;
  if (changed == PowerColumn::Kw)
    return tt.set_value(kQuoteRow, u"mockm", km_from_kw(tt.number(kQuoteRow, u"mockw")));
  return tt.set_value(kQuoteRow, u"mockw", kw_from_km(tt.number(kQuoteRow, u"mockm")));
}

}  // namespace quote
