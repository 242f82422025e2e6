#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal whose make, model and version pickers are custom
// drop-downs: a container marked field="vehicle.make" (".model",
// ".version") with items of class "option", each its label and its key in
// "data-value". The choice goes into the selects named by the insurer's
// parameters. The script runs on from the first model choice; the version
// and the description follow when the versions arrive.
namespace matching {

namespace allianz {
inline constexpr char kField[] = "field";
inline constexpr char kMakes[] = "vehicle.make";
inline constexpr char kModels[] = "vehicle.model";
inline constexpr char kVersions[] = "vehicle.version";
}  // namespace allianz

// The fuel to set: the portal's code of the quote's fuel, "BG" without one.
QString allianz_fuel(const QString& paliwo);

// A version text "a - b - doors - capacity - power - seats": its fields 3
// to 6, each trimmed.
struct AllianzVersion {
  QString doors;
  QString capacity;
  QString power;
  QString seats;
};
AllianzVersion allianz_version(const QString& text);

// The version to take: the first that fits power, capacity, doors and
// seats; else power, capacity and doors; else power and capacity. 0 when
// none does.
int pick_allianz_version(const aa_rec& slot, const VehicleQuote& quote);

class AllianzMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const AllianzMatcher& instance();
};

}  // namespace matching
