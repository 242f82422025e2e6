#pragma once
// A quote record `tt` with the columns of a saved quote, for the template
// variable tests.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/record_types.h"

namespace test_support {

inline memtable::ColumnType column_type_of(store::FieldKind kind) {
  using K = store::FieldKind;
  using C = memtable::ColumnType;
  switch (kind) {
    case K::Id:
    case K::Integer:
    case K::ModTime:
      return C::Integer;
    case K::Boolean:
      return C::Boolean;
    case K::Float:
      return C::Float;
    case K::DateTime:
      return C::DateTime;
    case K::Document:
      return C::Memo;
    case K::Blob:
      return C::Blob;
    case K::Text:
      return C::Text;
  }
  return C::Text;
}

// One empty row with every column of a saved quote.
inline void make_quote(MemTable& tt) {
  std::vector<memtable::Column> columns{{"ID", memtable::ColumnType::Integer, 0}};
  for (const store::FieldDef& f : store::Dane().fields) {
    const memtable::ColumnType type = column_type_of(f.kind);
    columns.push_back({f.name, type, type == memtable::ColumnType::Text ? memtable::kTextSize : 0});
  }
  tt.set_columns(columns);
  tt.open();
  tt.append_row();
}

inline void set_date(MemTable& tt, const char* column, const QDate& date) {
  tt.set_value(0, QString::fromLatin1(column), to_serial(date));
}

// A PESEL number (with made-up last digits) for a date of birth.
inline QString pesel_for(const QDate& born) {
  const int code = born.month() + (born.year() >= 2000 ? 20 : 0);
  return QStringLiteral("%1%2%3%4")
      .arg(born.year() % 100, 2, 10, QChar(u'0'))
      .arg(code, 2, 10, QChar(u'0'))
      .arg(born.day(), 2, 10, QChar(u'0'))
      .arg(QStringLiteral("12345"));
}

}  // namespace test_support
