#pragma once
#include <QDate>

#include "data/memtable/memtable_fwd.h"

class QuoteGrid;

namespace quote {

// "Wyczyść dane": starts a fresh quote at once, without a question. The
// grid's open editor is dropped with the old values. False when the quote
// record is not built.
bool btn_clsClick(MemTable& tt, const QDate& today = QDate::currentDate());

}  // namespace quote
