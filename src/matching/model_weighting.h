#pragma once
#include <QString>

#include "portal/slots/run_slot.h"

// The model weighting: every model of a portal's list gets a weight from how
// well its text carries the quote's model (lower is better, 100 = never
// tried), and the list is then sorted by weight with `sortuj_mdl`.
namespace matching {

inline constexpr int kNotACandidate = 100;

struct WeightingInput {
  QString model;         // the quote's `model`, as typed
  qint64 pojemnosc = 0;  // the quote's capacity in cm3
  QString make_text;     // the text of the chosen make on the portal
  bool series_digit = false;  // the BMW series-digit test (only some portals)
};

// The weight of one option text.
int model_weight(const WeightingInput& input, const QString& option_text);

// Weighs models 1..count of the list and sorts them.
void weigh_models(OneBased<mdl_rec, 512>& models, int count, const WeightingInput& input);

// Sorts models lo..hi by weight, ascending, moving whole entries. This exact
// quicksort (Hoare partition, a copy of the middle entry as pivot) decides
// the order of models of equal weight, so it must not be replaced by another
// sort. An empty range (hi < lo) is left alone.
void sortuj_mdl(OneBased<mdl_rec, 512>& models, int lo, int hi);

}  // namespace matching
