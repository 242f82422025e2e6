#pragma once
#include <QChar>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// The one reader of decimal digits in outside text. Digits are the ASCII
// characters 0-9 only (never other scripts' digits), and nothing here goes
// through the C library's locale-dependent parsers. The variants below differ
// only where the texts they read are written differently.
namespace platform {

inline bool is_ascii_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// The number written by the run of digits at the start of `text`. Once the
// value would pass `limit` it stays at `limit`, so that long digit runs (VINs,
// reference numbers) read as "too big" rather than wrapping. `count`, when
// given, receives the length of the run.
quint64 read_digits(QStringView text, quint64 limit, qsizetype* count = nullptr);

// A text that is exactly an optional sign and decimal digits, within 32 bits
// (files, options, arguments, certificate fields).
std::optional<int> strict_int(QStringView text);

// A text that is exactly 1 to `max_digits` decimal digits: no sign, no blank
// (numbers inside tags and written dates). `max_digits` is at most 18.
std::optional<qint64> strict_digits(QStringView text, int max_digits);

// The integer at the start of a text as the page-action scripts write it:
// blanks (U+0020), an optional sign, decimal digits; reading stops at the
// first other character, and a text that does not begin so reads as 0. Values
// beyond the int range stay at its limits.
int leading_signed_int(QStringView text);

}  // namespace platform
