// The catalogue lists pages send back: "text|value|..." of any length.
// Input: one byte for the separator and capacity, then the list text.
#include "fuzz_input.h"
#include "portal/run/list_reader.h"
#include "portal/slots/run_slot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const QChar separator = (data[0] & 1) ? QChar(u'@') : QChar(u'|');
  const int capacity = static_cast<int>(data[0] >> 1) - 8;  // also below 1
  const QString value = fuzz::text_of(data + 1, size - 1);

  const std::vector<portal::ListEntry> entries = portal::read_list(value, separator, capacity);
  if (static_cast<int>(entries.size()) > std::max(capacity, 0)) fuzz::broken("more entries than the capacity");

  static aa_rec slot;
  const int mar = portal::read_list_into(slot.mar, value, separator);
  const int mdl = portal::read_list_into(slot.mdl, value, separator, true);
  const int rok = portal::read_list_into(slot.rok, value, separator);
  if (mar > portal::kMarCapacity || mdl > portal::kMdlCapacity || rok > portal::kRokCapacity)
    fuzz::broken("a slot list overflowed");
  for (int i = 1; i <= mdl; ++i)
    if (slot.mdl[i].idx != i) fuzz::broken("model entries numbered out of order");
  return 0;
}
