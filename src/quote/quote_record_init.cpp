#include "quote/quote_record_init.h"

#include "data/memtable/memtable.h"
#include "data/store/record_types.h"
#include "quote/zeruj_tt.h"

namespace quote {

bool create_tt(store::Store* db_dane, MemTable& tt, const Notifier& notify, const QDate& today) {
  if (!bind_to_kb({&store::Dane()}, tt, QStringLiteral("select * from dane limit 1"), db_dane, notify))
    return false;
  // A saved quote the query may have brought is dropped: the agent starts
  // from an empty one.
  return zeruj_tt(tt, today);
}

}  // namespace quote
