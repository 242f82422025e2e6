#pragma once
#include <QDate>

#include "data/memtable/memtable_fwd.h"

namespace quote {

// Starts a fresh quote: the record is replaced by a new one with
// `zzagranicy` and `kier_prawa` false, `drzwi` 4, `rok_prod` the year of
// `today`, every other column null. Views see one reset. False, and nothing
// done, when `tt` is not open.
bool zeruj_tt(MemTable& tt, const QDate& today = QDate::currentDate());

}  // namespace quote
