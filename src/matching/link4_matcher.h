#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal whose makes, models and versions are lists of
// radio inputs: each item is read as its label and the CSS path of its
// input, and chosen by clicking that path. Only the fuel is a select, named
// by the insurer's parameters. It never goes back: when no model or no
// version fits, the script goes on without a vehicle description.
namespace matching {

namespace link4 {
inline constexpr char kMakesClass[] = "brands-list dynamic-list-children";
inline constexpr char kModelPanel[] = "modelPanel";
inline constexpr char kVariantPanel[] = "variantPanel";
}  // namespace link4

// A version row's text "name;capacity;power / other;doors;": its fields,
// the power only up to its first "/".
struct Link4Version {
  QString name;
  QString capacity;
  QString power;
  QString doors;
};
Link4Version link4_version(const QString& text);

// The version to take from the list: the first that fits power, capacity and
// doors; else the first that fits power and capacity; else capacity alone.
// 0 when none does.
int pick_link4_version(const aa_rec& slot, const VehicleQuote& quote);

class Link4Matcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const Link4Matcher& instance();
};

}  // namespace matching
