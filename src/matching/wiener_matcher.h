#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal with six plain select lists whose selectors come
// from the insurer's parameters, filled in a fixed order: make, production
// year, fuel, capacity range, model, version. Its model weighting reads the
// capacity and power out of the model texts ("GOLF (1598 ccm, 77KW)").
namespace matching {

// The weight of a model text for the quote and the chosen make's text (lower
// is better, 100 = never tried).
int wiener_model_weight(const VehicleQuote& quote, const QString& make_text, const QString& option_text);

// The year entry whose text equals the quote's year exactly; 0 when none.
int pick_wiener_year(const aa_rec& slot, qint64 rok_prod);

// The value to set in the fuel list: the portal's code of the quote's fuel,
// the fuel's own text when it has none, the first fuel entry's value for an
// empty fuel; empty when the fuel list is empty too.
QString wiener_fuel_value(const aa_rec& slot, const QString& paliwo);

class WienerMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const WienerMatcher& instance();
};

}  // namespace matching
