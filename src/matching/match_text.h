#pragma once
#include <QString>
#include <QtGlobal>

#include "data/text_routines.h"

// How the matchers compare portal texts with the quote, and the small number
// rules they share. Case changes are the text routines' ascii_upper (called U
// in the matcher rules) and ascii_lower, which touch the ASCII letters only.
namespace matching {

// Substring and prefix tests, case-sensitive; an empty needle is found nowhere.
bool has(const QString& haystack, const QString& needle);
bool pre(const QString& haystack, const QString& needle);

// The first four UTF-8 bytes of the ASCII upper-case make, back as text. A
// character cut by the four-byte limit becomes exactly one U+FFFD.
QString make_key(const QString& marka);

// Halves go to the even neighbour (77.5 -> 78, 76.5 -> 76). Values beyond the
// 64-bit range are clamped; NaN gives 0.
qint64 round_half_even(double value);

// Litres with one decimal and a point: 1598 -> "1.6", 1450 -> "1.4".
QString pojemnosc_w_litrach(qint64 capacity_cm3);

// The first character 0-9 of the text as a one-character text; "" when none.
QString pierwsza_cyfra(const QString& text);

// Power test: |n - round(mockw)| < 3, difference taken in 64 bits.
bool power_fits(qint64 n, double mockw);
// Capacity tests: exact, or |n - pojemnosc| < tolerance.
bool capacity_equals(qint64 n, qint64 pojemnosc);
bool capacity_within(qint64 n, qint64 pojemnosc, qint64 tolerance);

}  // namespace matching
