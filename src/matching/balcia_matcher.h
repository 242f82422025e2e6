#pragma once
#include <QString>

#include "matching/matching_engine.h"

// The matcher of the portal that asks for make and model only. Each list is
// searched by a few text passes, first fit wins; there is no going back:
// when nothing fits, matching stops.
namespace matching {

// The make: exact text first (with the portal's own spelling of two makes),
// then the make key anywhere in the text. 0 when no make with a value fits.
int pick_balcia_make(const aa_rec& slot, const QString& marka);

// The model, by five passes in order; `make_text` is the chosen make's text.
// 0 when no model with a value fits.
int pick_balcia_model(const aa_rec& slot, const QString& model, const QString& make_text);

class BalciaMatcher : public Matcher {
 public:
  StepEnd run(MatchContext& ctx) const override;
  static const BalciaMatcher& instance();
};

}  // namespace matching
