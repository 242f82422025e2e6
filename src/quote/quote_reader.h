#pragma once
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

#include "data/memtable/memtable_fwd.h"

namespace memtable {
struct Column;
}

namespace quote {

// The one way to read the quote record `tt` (quote_record.h), with its reading
// rules: a null text reads as empty, a null number as 0, a null Boolean as
// false, and a date counts as set only above 100 days (after 1899-12-30).
// Every read is safe on a quote that is not built yet, has no row or is
// closed: texts read empty, numbers 0, dates unset, no column exists.
class QuoteReader {
 public:
  explicit QuoteReader(const MemTable* tt) : tt_(tt) {}
  explicit QuoteReader(const MemTable& tt) : tt_(&tt) {}

  bool ready() const;
  QString text(QStringView column) const;
  qint64 integer(QStringView column) const;
  double number(QStringView column) const;
  bool boolean(QStringView column) const;
  // The day serial of a date column; 0 when null or not a finite number.
  double date(QStringView column) const;
  bool date_set(QStringView column) const;
  // The vehicle kind `rodzaj_poj`; nullopt when it is null.
  std::optional<qint64> kind() const;

  // The column's definition (names compare without ASCII case); null when
  // the quote has no such column or is not ready.
  const memtable::Column* column(QStringView name) const;
  bool is_null(QStringView column) const;

 private:
  const MemTable* tt_;
};

}  // namespace quote
