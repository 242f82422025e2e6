#pragma once
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

#include "data/memtable/memtable_fwd.h"

// A read-only look at the quote record `tt` for the template variables. Every
// read is safe on a quote that is not built yet or has no row: texts read
// empty, numbers 0, dates unset.
class QuoteView {
 public:
  explicit QuoteView(const MemTable* tt) : tt_(tt) {}

  bool ready() const;
  QString text(QStringView column) const;
  qint64 integer(QStringView column) const;
  bool boolean(QStringView column) const;
  // The day serial of a date column; 0 when null.
  double date(QStringView column) const;
  // A date counts as set above 100 days.
  bool date_set(QStringView column) const { return date(column) > 100.0; }

  // The text of any column as the agent would read it: integers in decimal,
  // floats with a decimal comma, Booleans "True"/"False", dates "dd.mm.yyyy"
  // (with " hh:nn:ss" when they carry a time), null as empty text. Column
  // names compare without ASCII case. nullopt when the quote has no such
  // column (or is not ready).
  std::optional<QString> column_text(QStringView column) const;

 private:
  const MemTable* tt_;
};
