/*
 * Splits a separated text into name/value pairs and copies them into fixed-capacity one-based
 * lists, numbering the entries when asked.
 */
#include "portal/list_reader.h"

#include "app/text_routines.h"

namespace portal {

std::vector<ListEntry> read_list(QString value, QChar separator, int capacity) {
  std::vector<ListEntry> entries;
  // Stops at the end of the text or after `capacity` pairs, so later pairs are dropped; a capacity
  // below 1 gives no entries.
  if (capacity < 1) return entries;
  // take_token always shortens a non-empty text, so the loop ends.
  while (!value.isEmpty()) {
    ListEntry entry;
    entry.n = take_token(value, separator);
    entry.v = take_token(value, separator);
    entries.push_back(std::move(entry));
    if (static_cast<int>(entries.size()) >= capacity) break;
  }
  return entries;
}

namespace {

template <int N>
int read_weighted(OneBased<mdl_rec, N>& list, const QString& value, QChar separator, bool number_entries) {
  const std::vector<ListEntry> entries = read_list(value, separator, N);
  // Fills from index 1 upward; the returned count is the last index written, and entries above it
  // keep their old contents.
  int i = 0;
  for (const ListEntry& entry : entries) {
    ++i;
    list[i].n = entry.n;
    list[i].v = entry.v;
    if (number_entries) list[i].idx = i;
  }
  return i;
}

}  // namespace

int read_list_into(OneBased<mdl_rec, kMarCapacity>& list, const QString& value, QChar separator) {
  return read_weighted(list, value, separator, false);
}

int read_list_into(OneBased<mdl_rec, kMdlCapacity>& list, const QString& value, QChar separator,
                   bool number_entries) {
  return read_weighted(list, value, separator, number_entries);
}

}  // namespace portal
