/*
 * Parses an optionally signed decimal integer digit by digit, refusing any other character and any
 * value outside int's range.
 */
#include "platform/strict_int.h"

#include <limits>

namespace platform {

std::optional<int> strict_int(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  qsizetype i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  // A bare "+" or "-" has no digits and is refused.
  if (i >= text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    // Only ASCII digits count; other Unicode digits are refused.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
    // The bound is max + 1 so that "-2147483648" can build 2147483648 and still pass before it is
    // negated. Stopping at once also keeps long digit runs from overflowing the long long.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
    return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace platform
