/*
 * Scores a portal's model options against the quote's model text. Every word of the model found in
 * the option lowers the score by 1. The first rule that matches then adds a base: 0, 10, 15, 15,
 * 20 or 30. An option that matches no rule gets kNotACandidate. weigh_models scores the whole list
 * and sorts it with sortuj_mdl.
 */
#include "matching/model_weighting.h"

#include <utility>

#include "data/text_routines.h"
#include "matching/match_text.h"

namespace matching {

int model_weight(const WeightingInput& input, const QString& option_text) {
  const QString m = ascii_upper(input.model);
  QString rest = m;
  const QString w1 = take_token(rest, u' ');
  const QString litres = pojemnosc_w_litrach(input.pojemnosc);
  const QString make = ascii_lower(input.make_text);
  // `c` holds the model's first letter, but only for a make containing "merce". `d` holds the
  // model's first digit, but only for a make containing "bmw" when the series test is on.
  const QString c = (!m.isEmpty() && has(make, QStringLiteral("merce"))) ? m.left(1) : QString();
  const QString d = (input.series_digit && has(make, QStringLiteral("bmw"))) ? pierwsza_cyfra(m) : QString();

  const QString o = ascii_upper(option_text);
  // Example: for model "A4 Avant" and option "A4 Allroad", only "A4" is found, so s = -1. The
  // first word "A4" then matches, giving -1 + 15 = 14.
  int s = 0;
  QString words = m;
  while (!words.isEmpty()) {
    // A word that occurs twice in the model counts twice; an empty one never counts.
    if (has(o, take_token(words, u' '))) --s;
  }

  // Full model text together with the capacity in litres is the best case, so only the word bonus
  // remains.
  if (has(o, m) && has(option_text, litres)) return s;
  if (has(o, m)) return s + 10;
  if (has(o, w1)) return s + 15;
  if (!d.isEmpty() && has(option_text, QStringLiteral(" ") + d)) return s + 15;
  if (has(remove_spaces(o), remove_spaces(m))) return s + 20;
  if (!c.isEmpty() && pre(o, c)) return s + 30;
  return kNotACandidate;
}

void weigh_models(OneBased<mdl_rec, 512>& models, int count, const WeightingInput& input) {
  for (int i = 1; i <= count; ++i) models[i].waga = model_weight(input, models[i].n);
  sortuj_mdl(models, 1, count);
}

void sortuj_mdl(OneBased<mdl_rec, 512>& models, int lo, int hi) {
  if (hi < lo) return;
  int i = lo;
  int j = hi;
  const int pivot = models[(lo + hi) / 2].waga;  // a copy: the entry itself moves during the pass
  do {
    while (models[i].waga < pivot) ++i;
    while (models[j].waga > pivot) --j;
    if (i <= j) {
      std::swap(models[i], models[j]);
      ++i;
      --j;
    }
  } while (!(j < i));
  // The two ranges split at j and i may leave middle entries equal to the pivot, and those are not
  // sorted again.
  if (lo < j) sortuj_mdl(models, lo, j);
  if (i < hi) sortuj_mdl(models, i, hi);
}

}  // namespace matching
