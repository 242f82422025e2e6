#pragma once
#include <QString>

#include "portal/slots/run_slot.h"

// Reads the runner lines of an insurer's parameter text into its slot:
// "format_daty[...]", "pojemnosc<k>[a-b]=value" and "drzwi<k>[a-b]=value".
// Lines starting with ";" are comments; other lines belong to the matchers.
// An index outside the table (1..20 capacities, 1..5 doors) or one that is
// no number is ignored.
void parse_params(aa_rec& slot);

// One range line after its keyword, "<k>[a-b]=value", for a table of `size`
// entries. The index and bounds are read as the runner reads integers
// (platform::leading_signed_int); the value loses its surrounding blanks. The parameter text
// and the script's own "pojemnosc"/"drzwi" lines share this reading.
struct RangeLine {
  int index = 0;  // 1..size; 0 when the index is outside the table or no number
  zakres_rec entry;
};
RangeLine read_range_line(QString rest, int size);

// Reads the line and stores its entry; an index outside the table writes nothing.
template <int N>
RangeLine read_range_into(const QString& rest, OneBased<zakres_rec, N>& table) {
  const RangeLine line = read_range_line(rest, N);
  if (line.index != 0) table[line.index] = line.entry;
  return line;
}
