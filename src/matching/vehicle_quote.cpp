#include "matching/vehicle_quote.h"

#include "data/memtable/memtable.h"
#include "quote/quote_record.h"

namespace matching {

VehicleQuote TtQuoteSource::vehicle() const {
  VehicleQuote q;
  if (!quote::quote_ready(tt_)) return q;
  const int row = quote::kQuoteRow;
  q.marka = tt_.text(row, u"marka");
  q.model = tt_.text(row, u"model");
  q.pojemnosc = tt_.integer(row, u"pojemnosc");
  q.mockw = tt_.number(row, u"mockw");
  q.drzwi = tt_.integer(row, u"drzwi");
  q.rok_prod = tt_.integer(row, u"rok_prod");
  q.paliwo = tt_.text(row, u"paliwo");
  q.liczba_miejsc = tt_.integer(row, u"liczba_miejsc");
  q.zzagranicy = tt_.boolean(row, u"zzagranicy");
  q.kier_prawa = tt_.boolean(row, u"kier_prawa");
  return q;
}

}  // namespace matching
