/*
 * Walks the capacity-range options in list order, reads the two bounds of each text, and returns
 * the first index whose closed range holds the capacity.
 */
#include "matching/capacity_range.h"

#include "data/text_routines.h"

namespace matching {

int pick_capacity_range(const aa_rec& slot, qint64 pojemnosc) {
  for (int i = 1; i <= slot.ile_poj; ++i) {
    QString rest = slot.poj[i].n;
    const int low = leading_int(trim_spaces(take_token(rest, u'-')));
    const int high = leading_int(trim_spaces(text_before_char(rest, u'-')));
    if (low <= pojemnosc && pojemnosc <= high) return i;
  }
  return 0;
}

}  // namespace matching
