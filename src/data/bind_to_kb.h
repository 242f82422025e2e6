#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

#include "data/memtable/memtable_fwd.h"
namespace store {
class Store;
struct RecordType;
struct QueryResult;
}  // namespace store

namespace quote {

// Where a store failure is told to the agent (the main window's toast); the
// logic calls it with the message text and stays free of widgets.
using Notifier = std::function<void(const QString& text)>;

inline constexpr const char* kDbErrorText = "Wystąpił błąd połączenia z bazą danych!";

// Fills `t` from one list query on `db`: the result's columns become the
// table's layout (types from `tables` by name, see orm_column_type) and its
// rows the table's rows; views see one reset. Every value of `sql` is a "?"
// placeholder bound to `params`.
//
// When the store is missing or the query fails, `notify` gets the connection
// error text and `t` stays exactly as it was, open or closed. A query without
// rows still gives the columns and an open, empty table. Returns true when
// `t` was replaced.
bool bind_to_kb(const QList<const store::RecordType*>& tables, MemTable& t, const QString& sql,
                const QVariantList& params, store::Store* db, const Notifier& notify);

// The table part of bind_to_kb, for a result that came from elsewhere (a
// server's JSON table): `t` is replaced by the result's columns and rows,
// with `memo_name` as the untyped column that becomes a memo (see
// orm_column_type). Views see one reset.
void load_query_result(const store::QueryResult& result, MemTable& t, QStringView memo_name = u"opis");

// The same without parameters, for queries that hold no values.
inline bool bind_to_kb(const QList<const store::RecordType*>& tables, MemTable& t, const QString& sql,
                       store::Store* db, const Notifier& notify) {
  return bind_to_kb(tables, t, sql, {}, db, notify);
}

}  // namespace quote
