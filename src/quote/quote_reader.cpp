/*
 * Reads the single quote row behind a guard. Each accessor first calls ready(), which needs a
 * non-null table that is open and holds exactly one row; when that fails, it returns the empty
 * default. Dates are day serials kept only when finite, and kind() tells a null kind apart from 0.
 */
#include "quote/quote_reader.h"

#include <cmath>

#include "data/memtable/memtable.h"
#include "data/store/value_rules.h"
#include "quote/quote_record.h"

namespace quote {

bool QuoteReader::ready() const { return tt_ && quote_ready(*tt_); }

QString QuoteReader::text(QStringView column) const { return ready() ? tt_->text(kQuoteRow, column) : QString(); }

qint64 QuoteReader::integer(QStringView column) const { return ready() ? tt_->integer(kQuoteRow, column) : 0; }

double QuoteReader::number(QStringView column) const { return ready() ? tt_->number(kQuoteRow, column) : 0.0; }

bool QuoteReader::boolean(QStringView column) const { return ready() && tt_->boolean(kQuoteRow, column); }

double QuoteReader::date(QStringView column) const {
  if (!ready()) return 0.0;
  const double serial = tt_->number(kQuoteRow, column);
  // A NaN or infinite serial reads as 0, the same value a failed guard gives.
  return std::isfinite(serial) ? serial : 0.0;
}

bool QuoteReader::date_set(QStringView column) const { return store::date_is_set(date(column)); }

std::optional<qint64> QuoteReader::kind() const {
  // Null is tested before the read, so an unset kind stays nullopt and is not turned into a
  // number.
  if (!ready() || tt_->is_null(kQuoteRow, u"rodzaj_poj")) return std::nullopt;
  return tt_->integer(kQuoteRow, u"rodzaj_poj");
}

const memtable::Column* QuoteReader::column(QStringView name) const { return ready() ? tt_->column(name) : nullptr; }

bool QuoteReader::is_null(QStringView column) const { return !ready() || tt_->is_null(kQuoteRow, column); }

}  // namespace quote
