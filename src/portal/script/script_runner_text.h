#pragma once
#include <QString>
#include <QStringView>

// Reading the texts of a script line the way the catalogue's scripts expect.

// Case-sensitive search of `needle` in `haystack`; an empty needle is
// contained nowhere (an empty wait text never ends by itself).
bool script_contains(const QString& haystack, const QString& needle);

// True when `line` begins with `keyword`, exactly and case-sensitively;
// what follows the keyword is not looked at.
bool begins_with_keyword(const QString& line, QStringView keyword);
