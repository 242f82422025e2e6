#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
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
  // The quote's vehicle kind as insurer `id`'s portal names it
  // (`get_rodzaj_poj`); empty where the source knows no portal's names.
  virtual QString vehicle_kind_value(int id) const {
    Q_UNUSED(id);
    return QString();
  }
};

// The quote record `tt`; a quote that is not ready reads as empty (nulls as 0
// or ""). `kind_value` names the vehicle kind per insurer id.
class TtQuoteSource : public QuoteSource {
 public:
  explicit TtQuoteSource(const MemTable& tt, std::function<QString(int id)> kind_value = {})
      : tt_(tt), kind_value_(std::move(kind_value)) {}
  VehicleQuote vehicle() const override;
  QString vehicle_kind_value(int id) const override { return kind_value_ ? kind_value_(id) : QString(); }

 private:
  const MemTable& tt_;
  std::function<QString(int id)> kind_value_;
};

// A fixed quote, for tests and tools.
class FixedQuoteSource : public QuoteSource {
 public:
  explicit FixedQuoteSource(VehicleQuote quote = {}) : quote(std::move(quote)) {}
  VehicleQuote vehicle() const override { return quote; }
  QString vehicle_kind_value(int) const override { return kind_value; }
  VehicleQuote quote;
  QString kind_value;  // the same for every insurer
};

}  // namespace matching
