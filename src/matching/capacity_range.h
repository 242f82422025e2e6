#pragma once
#include <QtGlobal>

#include "portal/slots/run_slot.h"

// Capacity ranges offered as option texts "low - high" (the portals with a
// capacity-range list instead of exact capacities).
namespace matching {

// The first capacity range of the slot's `poj` list that holds the capacity,
// bounds included; 0 when none does. The low bound is read from the text
// before the first "-", the high one from the text after it up to the next
// "-", each trimmed of blanks and read by its leading digits: a text without
// "-" ("do 900", "powyżej 2000") holds only 0.
int pick_capacity_range(const aa_rec& slot, qint64 pojemnosc);

}  // namespace matching
