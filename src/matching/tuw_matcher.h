#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal that takes the make and model as typed names in
// two text inputs of its vehicle form, and every other catalogue list as a
// select found by its element id (ids from the insurer's parameters): make,
// model, doors, fuel, capacity, power, version. Capacity and power are
// matched one option at a time, going back on failure.
namespace matching {

namespace tuw {
// The two typed inputs, at fixed places of the portal's vehicle form.
inline constexpr char kMakeInput[] =
    ".pojazd > div:nth-child(2) > div:nth-child(2) > div:nth-child(16) > div:nth-child(2) > div:nth-child(2) > "
    "input:nth-child(2)";
inline constexpr char kModelInput[] =
    ".pojazd > div:nth-child(2) > div:nth-child(2) > div:nth-child(18) > div:nth-child(2) > div:nth-child(2) > "
    "input:nth-child(2)";
}  // namespace tuw

// The door value: the first entry whose text begins with the quote's doors;
// failing that (or with no doors in the quote) the first whose text begins
// with a number above 0; else "".
QString tuw_door_value(const aa_rec& slot, qint64 drzwi);

// The fuel value: the portal's code of the quote's fuel; without a fuel the
// first entry's value; "" for an empty list.
QString tuw_fuel_value(const aa_rec& slot, const QString& paliwo);

// The next capacity (power) option from `i_poj` (`i_nad`) on whose value
// lies within 3 of the quote's capacity (rounded power); the cursor moves
// past it. 0 when none is left (the cursor is then past the list).
int next_tuw_capacity(aa_rec& slot, qint64 pojemnosc);
int next_tuw_power(aa_rec& slot, double mockw);

class TuwMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const TuwMatcher& instance();
};

}  // namespace matching
