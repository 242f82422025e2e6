#pragma once
// The quote record `tt` for tests, with the columns the program gives it.
#include <QDate>
#include <QString>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/orm_cells.h"
#include "data/store/record_types.h"
#include "quote/zeruj_tt.h"

namespace test_support {

// An open quote record with the columns of a saved quote as a query of the
// quote store yields them (the way the program builds `tt`) and one empty row.
inline MemTable empty_quote_record() {
  std::vector<memtable::Column> columns{{QStringLiteral("ID"), memtable::ColumnType::Integer, 0}};
  for (const store::FieldDef& f : store::Dane().fields) {
    const auto type = quote::orm_column_type(f.name, f.kind, true);
    if (type) columns.push_back({f.name, *type, *type == memtable::ColumnType::Text ? memtable::kTextSize : 0});
  }
  MemTable tt;
  tt.set_columns(std::move(columns));
  tt.open();
  tt.append_row();
  return tt;
}

// The same record as a new quote starts it: cleared and given its defaults
// for `today`.
inline MemTable fresh_quote_record(const QDate& today = QDate(2031, 7, 15)) {
  MemTable tt = empty_quote_record();
  quote::zeruj_tt(tt, today);
  return tt;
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
