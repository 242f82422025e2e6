/*
 * Builds a VehicleQuote by reading each field of the quote record by name through a QuoteReader,
 * as text, whole number, real number or flag, on every call.
 */
#include "matching/vehicle_quote.h"

#include "quote/quote_reader.h"

namespace matching {

VehicleQuote TtQuoteSource::vehicle() const {
  const quote::QuoteReader tt(tt_);
  VehicleQuote q;
  q.marka = tt.text(u"marka");
  q.model = tt.text(u"model");
  q.pojemnosc = tt.integer(u"pojemnosc");
  q.mockw = tt.number(u"mockw");
  q.drzwi = tt.integer(u"drzwi");
  q.rok_prod = tt.integer(u"rok_prod");
  q.paliwo = tt.text(u"paliwo");
  q.liczba_miejsc = tt.integer(u"liczba_miejsc");
  q.zzagranicy = tt.boolean(u"zzagranicy");
  q.kier_prawa = tt.boolean(u"kier_prawa");
  return q;
}

}  // namespace matching
