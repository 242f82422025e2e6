/*
 * Parses ASCII decimal numbers from outside text without wrapping: read_digits accumulates a run
 * of digits, clamping at a caller's limit, and each public reader picks that limit, checks how
 * much of the text the run covered and combines magnitude and sign.
 */
#include "platform/decimal_digits.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// The magnitude of the lowest int: a negative value may reach it.
constexpr quint64 kIntMagnitude = static_cast<quint64>(std::numeric_limits<int>::max()) + 1;

// A sign at `at`, if any: true for "-"; `at` moves past it.
bool take_sign(QStringView text, qsizetype& at) {
  if (at >= text.size() || (text[at] != u'-' && text[at] != u'+')) return false;
  return text[at++] == u'-';
}

int signed_int(quint64 magnitude, bool negative) {
  // A negative magnitude of 2147483648 or more yields INT_MIN; a smaller one fits in int before it
  // is negated. Positive values above INT_MAX are held at INT_MAX.
  if (negative) return magnitude >= kIntMagnitude ? std::numeric_limits<int>::min() : -static_cast<int>(magnitude);
  return static_cast<int>(std::min<quint64>(magnitude, std::numeric_limits<int>::max()));
}

}  // namespace

quint64 read_digits(QStringView text, quint64 limit, qsizetype* count) {
  quint64 value = 0;
  qsizetype i = 0;
  for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
    const quint64 digit = text[i].unicode() - u'0';
    // This test keeps value * 10 + digit within limit without computing it: with limit 100,
    // reading 1234 gives 1, 12, then 100, which then stays 100.
    const bool fits = digit <= limit && value <= (limit - digit) / 10;
    value = fits ? value * 10 + digit : limit;
  }
  if (count) *count = i;
  return value;
}

std::optional<int> strict_int(QStringView text) {
  qsizetype at = 0;
  const bool negative = take_sign(text, at);
  qsizetype count = 0;
  // One above the lowest int's magnitude, so that a value out of range shows.
  const quint64 magnitude = read_digits(text.mid(at), kIntMagnitude + 1, &count);
  // A lone sign, no digits, or anything after the digits is rejected.
  if (count == 0 || at + count != text.size()) return std::nullopt;
  const quint64 largest = negative ? kIntMagnitude : static_cast<quint64>(std::numeric_limits<int>::max());
  // Positive 2147483648 fails here while -2147483648 passes and becomes INT_MIN.
  if (magnitude > largest) return std::nullopt;
  return signed_int(magnitude, negative);
}

std::optional<qint64> strict_digits(QStringView text, int max_digits) {
  // Up to 18 digits always fit in qint64, so the limit below is never reached; a max_digits of 0
  // or less refuses every text.
  if (text.isEmpty() || text.size() > std::clamp(max_digits, 0, 18)) return std::nullopt;
  qsizetype count = 0;
  const quint64 value = read_digits(text, std::numeric_limits<qint64>::max(), &count);
  if (count != text.size()) return std::nullopt;
  return static_cast<qint64>(value);
}

int leading_signed_int(QStringView text) {
  qsizetype at = 0;
  while (at < text.size() && text[at] == u' ') ++at;
  const bool negative = take_sign(text, at);
  // The limit makes long runs saturate so signed_int pins them to INT_MIN or INT_MAX; with no
  // digits the value is 0, and "  -12x" reads -12.
  return signed_int(read_digits(text.mid(at), kIntMagnitude), negative);
}

}  // namespace platform
