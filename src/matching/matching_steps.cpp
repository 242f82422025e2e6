/*
 * Holds the matcher steps that several matchers share, all working on one slot's make and model
 * lists. The make gate filters the makes once, on the step where they arrive, and then passes over
 * blanked ones. Cursors start again for each new make. Models come out in weight order, one per
 * call, with `i_mdl` moving past each model handed out.
 */
#include "matching/matching_steps.h"

#include "matching/match_text.h"
#include "matching/model_weighting.h"

namespace matching {

void read_params_and_request_makes(MatchContext& ctx, const SelectorKeys& keys, const QString& delay) {
  read_catalogue_selectors(ctx.slot, keys);
  ctx.request(read_options(ctx.slot.f_mar, QStringLiteral("mar"), 1, delay));
}

void apply_make_filter(aa_rec& slot, const QString& key) {
  for (int i = 1; i <= slot.ile_mar; ++i) {
    // Only the name is cleared. The make's value stays, and the gate then passes over the entry
    // because its name is blank.
    if (!pre(ascii_upper(slot.mar[i].n), key)) slot.mar[i].n.clear();
  }
}

bool make_gate(MatchContext& ctx, int makes_step) {
  aa_rec& slot = ctx.slot;
  if (slot.match_step == makes_step) apply_make_filter(slot, make_key(ctx.quote.marka));
  while (slot.i_mar <= slot.ile_mar && slot.mar[slot.i_mar].n.isEmpty()) ++slot.i_mar;
  if (slot.i_mar > slot.ile_mar) {
    ctx.stop("no make left");
    return false;
  }
  return true;
}

StepEnd go_back(aa_rec& slot, int step) {
  slot.match_step = step;
  return StepEnd::GoBack;
}

void reset_cursors_after_make(aa_rec& slot) {
  slot.i_mdl = slot.i_wer = slot.i_nad = slot.i_pal = slot.i_drz = slot.i_poj = slot.i_rok = 1;
}

int next_weighted_model(aa_rec& slot, const VehicleQuote& quote, bool series_digit) {
  // The list is weighed and sorted only when the cursor is at 1, so later calls step through that
  // same order.
  if (slot.i_mdl == 1) {
    WeightingInput input;
    input.model = quote.model;
    input.pojemnosc = quote.pojemnosc;
    input.make_text = slot.mar[slot.i_mar].n;
    input.series_digit = series_digit;
    weigh_models(slot.mdl, slot.ile_mdl, input);
  }
  while (slot.i_mdl <= slot.ile_mdl && slot.mdl[slot.i_mdl].waga >= kNotACandidate) ++slot.i_mdl;
  if (slot.i_mdl > slot.ile_mdl) return 0;
  // The cursor is moved after the index is read, so the caller's `slot.i_mdl - 1` names the chosen
  // model (the TUW matcher's finish text relies on this).
  return slot.i_mdl++;
}

}  // namespace matching
