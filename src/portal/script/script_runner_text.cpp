#include "portal/script/script_runner_text.h"

#include <algorithm>
#include <limits>

int script_int(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  long long value = 0;
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<int>(-value);  // -2147483648 fits
  return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

bool script_contains(const QString& haystack, const QString& needle) {
  return !needle.isEmpty() && haystack.contains(needle, Qt::CaseSensitive);
}

bool begins_with_keyword(const QString& line, const QString& keyword) {
  return line.startsWith(keyword, Qt::CaseSensitive);
}
