#pragma once
#include <QDateTime>
#include <QString>

#include "data/bind_to_kb.h"
#include "data/memtable/memtable_fwd.h"
#include "data/store/record.h"

namespace store {
class Store;
}

// Saved quotes: copies of the quote record kept under a name in the quote
// store (table Dane), listed newest first in `td` (columns id, nazwa,
// data_wpr), opened back into the quote record and deleted. A saved quote
// is an independent copy: every save adds a new record.
namespace quote {

inline constexpr const char* kSavedText = "Dane zostały zapisane.";
inline constexpr const char* kSavedQuoteMissingText = "Nie znaleziono zapisanego rekordu danych!";

// The list query: newest first, and of two saved in the same second the
// later one first.
inline constexpr const char* kSavedListQuery =
    "select id, nazwa, data_wpr from dane order by data_wpr desc, id desc";

// "<nazwisko imie>; <nr_rej>", the name part without outer blanks: "Kowalski
// Jan; WA12345", "Kowalski; WA12345", or "; " for an empty quote.
QString default_save_name(const MemTable& tt);

// A new Dane record with every non-null column of the quote record except
// its id and modification time (the store sets those). Columns left null
// keep the record's defaults: empty text, 0, no date.
store::Record quote_to_dane(const MemTable& tt);

// Adds the quote under `nazwa` (as typed, empty allowed) saved at `now`.
// The new id, 0 when the store did not take it.
qint64 save_quote(store::Store* db, const MemTable& tt, const QString& nazwa, const QDateTime& now);

// Loads the saved list into `td` (bind_to_kb: a failure is told and leaves
// `td` as it was).
bool zaladuj_dane(store::Store* db, MemTable& td, const Notifier& notify);

// Save with the name the agent gave: on success the list is reloaded and
// the agent told so; a store that did not take the record gets the
// connection error instead. False when nothing was saved.
bool btn_saveClick(store::Store* db, const MemTable& tt, MemTable& td, const QString& nazwa,
                   const Notifier& notify, const QDateTime& now = QDateTime::currentDateTime());

// Opens list row `row` of `td` into the quote record: the record is replaced
// (one reset, id, name and saving time included) only when the store gives
// exactly that one record; otherwise the agent is told and the quote stays.
// False when the quote was not replaced or there was nothing to open.
bool btn_openClick(store::Store* db, const MemTable& td, int row, MemTable& tt, const Notifier& notify);

// Deletes the saved quote of list row `row` at once, without a question;
// the row leaves the list only when the store delete succeeded. The quote
// record is never touched.
bool btn_delClick(store::Store* db, MemTable& td, int row, const Notifier& notify);

}  // namespace quote
