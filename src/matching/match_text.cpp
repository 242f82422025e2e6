#include "matching/match_text.h"

#include <cmath>
#include <limits>

#include "platform/decimal_digits.h"

namespace matching {

namespace {

// Length of the UTF-8 sequence a lead byte announces; 0 for a continuation byte.
int utf8_sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

qint64 abs_difference(qint64 a, qint64 b) {
  // Both operands come from saturated readers, far from the 64-bit edges.
  const qint64 d = a - b;
  return d < 0 ? -d : d;
}

}  // namespace

bool has(const QString& haystack, const QString& needle) {
  return !needle.isEmpty() && haystack.contains(needle, Qt::CaseSensitive);
}

bool pre(const QString& haystack, const QString& needle) {
  return !needle.isEmpty() && haystack.startsWith(needle, Qt::CaseSensitive);
}

QString make_key(const QString& marka) {
  const QByteArray bytes = ascii_upper(marka).toUtf8();
  if (bytes.size() <= 4) return QString::fromUtf8(bytes);
  const QByteArray head = bytes.left(4);
  // Keep the whole characters of the first four bytes; a character that runs
  // past them is cut and stands as a single replacement character.
  int complete = 0;
  int i = 0;
  bool cut = false;
  while (i < head.size()) {
    const int length = utf8_sequence_length(static_cast<unsigned char>(head[i]));
    if (length == 0) {  // a stray continuation byte: the decoder would replace it
      ++i;
      complete = i;
      continue;
    }
    if (i + length > head.size()) {
      cut = true;
      break;
    }
    i += length;
    complete = i;
  }
  QString key = QString::fromUtf8(head.left(complete));
  if (cut) key += QChar(0xFFFD);
  return key;
}

qint64 round_half_even(double value) {
  if (std::isnan(value)) return 0;
  // The default floating-point rounding mode sends halves to the even neighbour.
  const double r = std::nearbyint(value);
  constexpr double kMax = 9.0e18;
  if (r >= kMax) return static_cast<qint64>(kMax);
  if (r <= -kMax) return static_cast<qint64>(-kMax);
  return static_cast<qint64>(r);
}

QString pojemnosc_w_litrach(qint64 capacity_cm3) {
  const double tenths = static_cast<double>(round_half_even(static_cast<double>(capacity_cm3) / 100.0));
  if (tenths == 0) return QStringLiteral("0.0");  // no "-0.0" for small negative capacities
  // QString::number always writes the C locale's point.
  return QString::number(tenths / 10.0, 'f', 1);
}

QString pierwsza_cyfra(const QString& text) {
  for (QChar c : text) {
    if (platform::is_ascii_digit(c)) return QString(c);
  }
  return QString();
}

bool power_fits(qint64 n, double mockw) { return abs_difference(n, round_half_even(mockw)) < 3; }

bool capacity_equals(qint64 n, qint64 pojemnosc) { return n == pojemnosc; }

bool capacity_within(qint64 n, qint64 pojemnosc, qint64 tolerance) {
  return abs_difference(n, pojemnosc) < tolerance;
}

}  // namespace matching
