/*
 * Reads single fields of the quote record's one row, with neutral values until quote_ready reports
 * the record built. Each accessor checks ready() before reading row quote::kQuoteRow of tt_;
 * column_text also picks a text form by the column's declared type.
 */
#include "portal/script/quote_view.h"

#include <QLocale>
#include <cmath>

#include "data/memtable/memtable.h"
#include "portal/script/date_format.h"
#include "quote/quote_record.h"

bool QuoteView::ready() const { return tt_ && quote::quote_ready(*tt_); }

QString QuoteView::text(QStringView column) const {
  return ready() ? tt_->text(quote::kQuoteRow, column) : QString();
}

qint64 QuoteView::integer(QStringView column) const {
  return ready() ? tt_->integer(quote::kQuoteRow, column) : 0;
}

bool QuoteView::boolean(QStringView column) const {
  return ready() && tt_->boolean(quote::kQuoteRow, column);
}

double QuoteView::date(QStringView column) const {
  if (!ready()) return 0.0;
  const double serial = tt_->number(quote::kQuoteRow, column);
  // A NaN or infinite serial reads as 0, so date_set treats it as unset.
  return std::isfinite(serial) ? serial : 0.0;
}

std::optional<QString> QuoteView::column_text(QStringView column) const {
  if (!ready()) return std::nullopt;
  const memtable::Column* def = tt_->column(column);
  if (!def) return std::nullopt;
  // Null is checked before the type, so a null column of any type reads as empty text.
  if (tt_->is_null(quote::kQuoteRow, column)) return QString();
  switch (def->type) {
    case memtable::ColumnType::Text:
    case memtable::ColumnType::Memo:
      return tt_->text(quote::kQuoteRow, column);
    case memtable::ColumnType::Integer:
      return QString::number(tt_->integer(quote::kQuoteRow, column));
    case memtable::ColumnType::Boolean:
      return tt_->boolean(quote::kQuoteRow, column) ? QStringLiteral("True") : QStringLiteral("False");
    case memtable::ColumnType::Float: {
      // Polish settings: decimal comma, no grouping.
      QString number = QString::number(tt_->number(quote::kQuoteRow, column), 'f', QLocale::FloatingPointShortest);
      // 1234.5 becomes "1234,5": shortest digits, no exponent, no grouping.
      return number.replace(u'.', u',');
    }
    case memtable::ColumnType::DateTime: {
      const double serial = tt_->number(quote::kQuoteRow, column);
      // 45000.5 has a fraction and gets the time; 45000.0 prints only the date.
      const bool has_time = std::fabs(serial - std::trunc(serial)) > 1e-9;
      return date_format::format_serial(serial, has_time ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                        : QStringLiteral("dd/mm/yyyy"));
    }
    case memtable::ColumnType::Blob:
      return QString();
  }
  return QString();
}
