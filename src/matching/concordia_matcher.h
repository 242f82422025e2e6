#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal with five plain select lists whose selectors
// come from the insurer's parameters: make, model, capacity, number of seats,
// version. Production year and fuel play no part.
namespace matching {

// The power a version text carries: the digits between the last "," before
// the first "kW" (or the start of the text) and that "kW"; 0 without "kW".
int concordia_version_power(const QString& text);

// The seats entry of the slot's `drz` list: the first whose text starts with
// the quote's seat count, else the first with a non-empty text; 0 when the
// list is empty. A seat count of 0 is no count, so the fallback applies.
int pick_concordia_seats(const aa_rec& slot, qint64 liczba_miejsc);

// The version of the slot's `wer` list: the first that carries the quote's
// doors as "N d" and a fitting power, else the first with a fitting power;
// 0 when none. A door count of 0 is no count: only the power is looked at.
int pick_concordia_version(const aa_rec& slot, const VehicleQuote& quote);

class ConcordiaMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const ConcordiaMatcher& instance();
};

}  // namespace matching
