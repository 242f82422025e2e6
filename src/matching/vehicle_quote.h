#pragma once
#include <QString>
#include <QtGlobal>
#include <utility>

#include "data/memtable/memtable_fwd.h"

// The quote fields the matchers read. They are read afresh on every matcher
// call, because the agent may edit the quote while a run is going.
namespace matching {

struct VehicleQuote {
  QString marka;
  QString model;
  qint64 pojemnosc = 0;  // cm3
  double mockw = 0;      // kW
  qint64 drzwi = 0;
  qint64 rok_prod = 0;
  QString paliwo;
  qint64 liczba_miejsc = 0;
  bool zzagranicy = false;
  bool kier_prawa = false;
};

class QuoteSource {
 public:
  virtual ~QuoteSource() = default;
  virtual VehicleQuote vehicle() const = 0;
};

// The quote record `tt`; a quote that is not ready reads as empty (nulls as 0 or "").
class TtQuoteSource : public QuoteSource {
 public:
  explicit TtQuoteSource(const MemTable& tt) : tt_(tt) {}
  VehicleQuote vehicle() const override;

 private:
  const MemTable& tt_;
};

// A fixed quote, for tests and tools.
class FixedQuoteSource : public QuoteSource {
 public:
  explicit FixedQuoteSource(VehicleQuote quote = {}) : quote(std::move(quote)) {}
  VehicleQuote vehicle() const override { return quote; }
  VehicleQuote quote;
};

}  // namespace matching
