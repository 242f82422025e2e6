#pragma once
#include <QString>

// Reading the texts of a script line the way the catalogue's scripts expect.

// An integer from the leading characters: blanks, an optional sign, decimal
// digits; reading stops at the first other character. No number reads as 0.
// Values beyond the int range stay at its limit.
int script_int(const QString& text);

// Case-sensitive search of `needle` in `haystack`; an empty needle is
// contained nowhere (an empty wait text never ends by itself).
bool script_contains(const QString& haystack, const QString& needle);

// True when `line` begins with `keyword`, exactly and case-sensitively;
// what follows the keyword is not looked at.
bool begins_with_keyword(const QString& line, const QString& keyword);
