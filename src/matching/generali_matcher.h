#pragma once
#include <QString>

#include "matching/capacity_range.h"
#include "matching/matching_engine.h"

// The matcher of the two portals (Generali, Proama) with seven dependent
// select lists: make, production year, fuel, capacity range, doors, model,
// version. Each list's selector comes from the insurer's parameters.
namespace matching {

// The value to set in the fuel list: the portal's own code of the quote's
// fuel when the list offers it, else the last entry whose text carries the
// fuel, else the first entry. Empty only for an empty list.
QString generali_fuel_code(const aa_rec& slot, const QString& paliwo);

// A door option's range: its first character as the lowest count (0 when not
// a digit), its third as the highest (99 when missing or not a digit):
// "2/3" is 2 to 3, "5" is 5 to 99.
struct DoorRange {
  int low = 0;
  int high = 99;
};
DoorRange door_range(const QString& trimmed_text);

// The next door option from `i_drz` on that fits the quote's doors (every
// non-blank option fits 0 doors); `i_drz` moves past it. 0 when none is
// left (the cursor is then past the list).
int next_door_option(aa_rec& slot, qint64 drzwi);

// Whether a version text "name (5D, 1598, 77KW)" fits the quote: the doors
// (when the text has them), the exact capacity and the power.
bool generali_version_fits(const QString& text, const VehicleQuote& quote);

class GeneraliMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const GeneraliMatcher& instance();
};

}  // namespace matching
