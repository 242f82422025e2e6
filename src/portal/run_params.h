#pragma once
#include "portal/run_slot.h"

// Reads the runner lines of an insurer's parameter text into its slot:
// "format_daty[...]", "pojemnosc<k>[a-b]=value" and "drzwi<k>[a-b]=value".
// Lines starting with ";" are comments; other lines belong to the matchers.
// An index outside the table (1..20 capacities, 1..5 doors) or one that is
// no number is ignored.
void parse_params(aa_rec& slot);
