#pragma once
#include <QString>

#include "matching/catalogue_params.h"
#include "matching/matching_engine.h"

// The matcher of the two portals with four dependent select lists: make,
// model, version, body. Compensa and InterRisk differ only in the parameter
// keys that name the lists.
namespace matching {

// A body text "doors - capacity - power", split at the first two "-".
struct BodyParts {
  QString doors;
  QString capacity;
  QString power;
};
BodyParts split_body(const QString& text);

// The body that fits the quote: first with the doors, capacity and power,
// then without the doors. 0 when none fits.
int pick_body(const aa_rec& slot, const VehicleQuote& quote);

class CompensaMatcher : public Matcher {
 public:
  explicit CompensaMatcher(SelectorKeys keys) : keys_(std::move(keys)) {}
  StepEnd run(MatchContext& ctx) const override;

  static const CompensaMatcher& compensa();
  static const CompensaMatcher& interrisk();

 private:
  SelectorKeys keys_;
};

}  // namespace matching
