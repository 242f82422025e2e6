#include "matching/option_value_number.h"

#include "data/text_routines.h"

namespace matching {

int value_leading_number(const QString& value) {
  // leading_int trims leading blanks first; a value that starts with one reads 0 here.
  if (value.startsWith(u' ')) return 0;
  return leading_int(value);
}

}  // namespace matching
