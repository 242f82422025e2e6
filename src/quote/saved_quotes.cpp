/*
 * Builds save names, copies the quote record into Dane store records, and drives the save, open
 * and delete actions over the saved list `td`. A save adds a record and then reloads the list. An
 * open reads one record by id into a temporary table before it replaces the quote. A delete
 * removes the store record before the list row. The agent learns of failures only through the
 * optional notifier.
 */
#include "quote/saved_quotes.h"

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/record_types.h"
#include "data/store/store.h"
#include "data/text_routines.h"
#include "quote/quote_record.h"

namespace quote {

namespace {

// A list index is usable only on an open table, within 0 to row_count - 1.
bool list_row_ready(const MemTable& td, int row) { return td.is_open() && row >= 0 && row < td.row_count(); }

void tell(const Notifier& notify, const char* text) {
  if (notify) notify(QString::fromUtf8(text));
}

}  // namespace

QString default_save_name(const MemTable& tt) {
  return trim_spaces(tt.text(kQuoteRow, u"nazwisko") + u' ' + tt.text(kQuoteRow, u"imie")) + QStringLiteral("; ") +
         tt.text(kQuoteRow, u"nr_rej");
}

store::Record quote_to_dane(const MemTable& tt) {
  store::Record rec(store::Dane());
  for (int c = 0; c < tt.column_count(); ++c) {
    const QString& name = tt.columns()[static_cast<size_t>(c)].name;
    // The store gives the id and stamps the modification time itself.
    if (equal_ignoring_ascii_case(name, u"ID") || equal_ignoring_ascii_case(name, u"Time")) continue;
    if (tt.is_null(kQuoteRow, c)) continue;
    rec.set(name, tt.value(kQuoteRow, c));  // a column the record lacks is refused and skipped
  }
  return rec;
}

qint64 save_quote(store::Store* db, const MemTable& tt, const QString& nazwa, const QDateTime& now) {
  if (!db || !quote_ready(tt)) return 0;
  store::Record rec = quote_to_dane(tt);
  rec.set_date(u"data_wpr", to_serial(now));
  rec.set_text(u"nazwa", nazwa);
  const qint64 id = db->add(rec);
  // A non-positive id from the store becomes 0, the one failure value that callers test.
  return id > 0 ? id : 0;
}

bool zaladuj_dane(store::Store* db, MemTable& td, const Notifier& notify) {
  return bind_to_kb({&store::Dane()}, td, QString::fromLatin1(kSavedListQuery), db, notify);
}

bool btn_saveClick(store::Store* db, const MemTable& tt, MemTable& td, const QString& nazwa,
                   const Notifier& notify, const QDateTime& now) {
  if (!quote_ready(tt)) return false;
  if (save_quote(db, tt, nazwa, now) == 0) {
    tell(notify, kDbErrorText);
    return false;
  }
  // The reload's result is not checked, so true is returned once the save succeeded, even if the
  // list could not be reloaded.
  zaladuj_dane(db, td, notify);
  tell(notify, kSavedText);
  return true;
}

bool btn_openClick(store::Store* db, const MemTable& td, int row, MemTable& tt, const Notifier& notify) {
  if (!list_row_ready(td, row) || !quote_ready(tt)) return false;
  const qint64 id = td.integer(row, u"id");
  // The record is read into a separate table first, so a failed or empty query leaves `tt`
  // untouched.
  MemTable saved;
  if (!bind_to_kb({&store::Dane()}, saved, QStringLiteral("select * from dane where id=?"),
                  {QVariant::fromValue(id)}, db, notify))
    return false;
  // Deleted meanwhile (another copy of the program on the same file): the
  // quote record must keep its one record.
  if (saved.row_count() != 1) {
    tell(notify, kSavedQuoteMissingText);
    return false;
  }
  tt.take_contents_of(saved);
  return true;
}

bool btn_delClick(store::Store* db, MemTable& td, int row, const Notifier& notify) {
  if (!list_row_ready(td, row)) return false;
  const qint64 id = td.integer(row, u"id");
  if (!db || !db->delete_record(store::Dane(), id)) {
    tell(notify, kDbErrorText);
    return false;
  }
  // The row leaves `td` only after the store delete succeeded, so the list never drops a quote
  // that is still stored.
  td.remove_row(row);
  return true;
}

}  // namespace quote
