#pragma once
#include <QDate>

#include "data/bind_to_kb.h"

#include "data/memtable/memtable_fwd.h"
namespace store {
class Store;
}

namespace quote {

// Builds the quote record `tt` when the main window is first shown: its
// columns are those of a saved quote (one query on the quote store), then it
// gets one fresh record (zeruj_tt). On a store failure `notify` tells the
// agent, `tt` stays as it was and false is returned.
bool create_tt(store::Store* db_dane, MemTable& tt, const Notifier& notify,
               const QDate& today = QDate::currentDate());

}  // namespace quote
