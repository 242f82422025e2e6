#pragma once
#include <QChar>
#include <QString>
#include <vector>

#include "portal/slots/run_slot.h"

// The catalogue lists that portal pages send back: "text|value|text|value|..."
// (the Allianz model list uses "@" instead of "|", because its texts may hold
// a "|"). Entries are split with take_token, so the first text keeps its
// leading blanks and every token keeps its trailing blanks; only what remains
// after each split is trimmed.
namespace portal {

// Fixed capacities of the slot's lists; a longer list is cut, the rest ignored.
inline constexpr int kMarCapacity = 256;
inline constexpr int kMdlCapacity = 512;
inline constexpr int kWerCapacity = 512;
inline constexpr int kRokCapacity = 150;
inline constexpr int kSmallListCapacity = 64;  // nad, drz, pal, poj

struct ListEntry {
  QString n;  // option text
  QString v;  // option value; empty when the text ends in the middle of an entry
};

// The entries of `value`, at most `capacity` of them (none for a capacity
// below 1). A value ending in the middle of an entry leaves its `v` empty.
std::vector<ListEntry> read_list(QString value, QChar separator, int capacity);

// Reads `value` into a slot list: entries 1..count get their `n` and `v`,
// other fields and the entries after the count keep what they had. Returns
// the count.
template <typename Entry, int N>
int read_list_into(OneBased<Entry, N>& list, const QString& value, QChar separator) {
  const std::vector<ListEntry> entries = read_list(value, separator, N);
  int i = 0;
  for (const ListEntry& entry : entries) {
    ++i;
    list[i].n = entry.n;
    list[i].v = entry.v;
  }
  return i;
}
// The same for models; `number_entries` also sets each entry's `idx` to its
// position 1, 2, ... (the Allianz model list leaves `idx` alone).
int read_list_into(OneBased<mdl_rec, kMdlCapacity>& list, const QString& value, QChar separator,
                   bool number_entries);

}  // namespace portal
