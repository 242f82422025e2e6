/*
 * Splits a separator-joined text into option text and value pairs, up to a capacity, and fills the
 * slot's model list from it, numbering each entry by position if asked.
 */
#include "portal/run/list_reader.h"

#include "data/text_routines.h"

namespace portal {

std::vector<ListEntry> read_list(QString value, QChar separator, int capacity) {
  std::vector<ListEntry> entries;
  if (capacity < 1) return entries;
  // take_token always shortens a non-empty text, so the loop ends.
  while (!value.isEmpty()) {
    ListEntry entry;
    entry.n = take_token(value, separator);
    entry.v = take_token(value, separator);
    entries.push_back(std::move(entry));
    // The capacity is checked after each entry is added. With capacity 2, "a|1|b|2|c|3" gives a
    // and b, and c is dropped.
    if (static_cast<int>(entries.size()) >= capacity) break;
  }
  return entries;
}

int read_list_into(OneBased<mdl_rec, kMdlCapacity>& list, const QString& value, QChar separator,
                   bool number_entries) {
  const int count = read_list_into(list, value, separator);
  if (number_entries) {
    for (int i = 1; i <= count; ++i) list[i].idx = i;
  }
  return count;
}

}  // namespace portal
