#pragma once
#include <QString>

#include "matching/matching_steps.h"

// Portals whose capacity and power lists carry the number in the option
// value ("1598", "77"): the matchers read the value's leading digits.
namespace matching {

// The digits the value starts with, as a number; 0 when its first character
// is not a digit (a blank either). Digits further on do not count, unlike
// digits_to_int. Saturates as the text routines do.
int value_leading_number(const QString& value);

// From `cursor` on, the first entry with a non-empty value whose leading
// number passes `fits`; `cursor` moves past it. 0 when none is left (the
// cursor is then past the list).
template <typename List, typename Fits>
int next_value_number_fit(const List& list, int count, int& cursor, Fits fits) {
  while (const int i = next_with_value(list, count, cursor)) {
    if (fits(value_leading_number(list[i].v))) return i;
  }
  return 0;
}

}  // namespace matching
