#pragma once
#include <QString>
#include <utility>
#include <vector>

namespace matching_test {

// A portal list as (text, value) pairs, in page order.
using Entries = std::vector<std::pair<const char*, const char*>>;

// Writes the pairs into a slot's 1-based list and gives their count.
template <typename List>
int fill(List& list, const Entries& entries) {
  int count = 0;
  for (const auto& [text, value] : entries) {
    ++count;
    list[count].n = QString::fromUtf8(text);
    list[count].v = QString::fromUtf8(value);
  }
  return count;
}

}  // namespace matching_test
