#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal that mixes select lists named by the insurer's
// parameters (make, model, capacity, power, body) with fields of fixed ids
// (production year, steering side, fuel, doors) and ends with a group of
// version radios, one of which is clicked.
namespace matching {

namespace axa {
inline constexpr char kProductionYear[] = "#productionYear";
inline constexpr char kSteering[] = "#steering";
inline constexpr char kFuel[] = "#carInfoFuel";
inline constexpr char kDoors[] = "#doorsCount";
inline constexpr char kVersionRadios[] = "version";  // the radios' name
}  // namespace axa

// The power test of this portal: the unrounded power, |value - mockw| < 3.
bool axa_power_fits(qint64 value, double mockw);

// The body of the slot's `nad` list: "lif", "kb" or "hb" for 5 doors, "sed"
// for 4, in page order; else the first non-empty value; 0 when none.
int pick_axa_body(const aa_rec& slot, qint64 drzwi);

// The door count of the slot's `nad` list (read again for the doors): the
// value "5", "4", "2" or "3" equal to the quote's doors, else the first
// non-empty value; 0 when none.
int pick_axa_doors(const aa_rec& slot, qint64 drzwi);

// The first version radio (id in the text, value in the value) that has an
// id; a radio without one reads "null". 0 when none.
int pick_axa_radio(const aa_rec& slot);

// What the vehicle description shows of a radio id: from its 17th
// character, at most 100 characters.
QString axa_version_text(const QString& radio_id);

class AxaMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const AxaMatcher& instance();
};

}  // namespace matching
