#pragma once
#include <QString>

#include "matching/catalogue_params.h"
#include "matching/matching_engine.h"

// The steps that several matchers share without change.
namespace matching {

// Step 0: read the catalogue selectors of `keys`, then request the makes
// (kind "mar", answer step 1).
void read_params_and_request_makes(MatchContext& ctx, const SelectorKeys& keys, const QString& delay = QString());

// Blanks every make whose ASCII upper-case text does not start with `key`
// (its value stays). Running it again changes nothing.
void apply_make_filter(aa_rec& slot, const QString& key);

// The make gate of the matchers that pick the make by its key: on the step
// at which the makes arrive (`makes_step`, mostly 1) the filter, then blank
// makes from `i_mar` on are passed over. False when no make is left; the
// matcher has then stopped.
bool make_gate(MatchContext& ctx, int makes_step = 1);

// Going back: the matcher continues at `step` within the same call.
StepEnd go_back(aa_rec& slot, int step);

// The cursors that a new make starts again: all but the make's.
void reset_cursors_after_make(aa_rec& slot);

// The weighted model step: the list is weighed and sorted when entered with
// `i_mdl` = 1; then the next model below weight 100 from `i_mdl` on. Returns
// its index and moves `i_mdl` past it, or 0 when the models ran out (the
// cursor is then past the list).
int next_weighted_model(aa_rec& slot, const VehicleQuote& quote, bool series_digit);

// The first entry from `cursor` on whose value is not empty; `cursor` moves
// past it. 0 when none (the cursor is then past the list).
template <typename List>
int next_with_value(const List& list, int count, int& cursor) {
  while (cursor <= count && list[cursor].v.isEmpty()) ++cursor;
  if (cursor > count) return 0;
  return cursor++;
}

// The choice in passes: the first entry 1..count that `fits(i, 1)`, else the
// first that `fits(i, 2)`, and so on up to `passes`. 0 when none does.
template <typename Fits>
int first_in_passes(int count, int passes, Fits fits) {
  for (int pass = 1; pass <= passes; ++pass) {
    for (int i = 1; i <= count; ++i) {
      if (fits(i, pass)) return i;
    }
  }
  return 0;
}

}  // namespace matching
