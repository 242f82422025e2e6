/*
 * Checks a quote before a run: which fields each ticked insurer requires, and whether the quote
 * record has them. `required_fields` splits an insurer's list and `field_missing` judges one field
 * on the quote row by its column type. `missing_data_report` combines them over the insurer table.
 * `quote_refusal` checks the start date and a passenger car's doors and mileage, and
 * `clear_results` empties the previous results.
 */
#include "portal/run/run_checks.h"

#include <cmath>

#include "data/memtable/memtable.h"
#include "data/text_routines.h"
#include "quote/quote_grid_rows.h"
#include "quote/quote_reader.h"
#include "quote/quote_record.h"

namespace portal {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A required date below 100 days is the "no date" value (or garbage).
constexpr double kFirstRealDate = 100;

}  // namespace

QStringList required_fields(const QString& wymagane) {
  QStringList names;
  QString rest = wymagane;
  // The loop relies on `take_token` shortening `rest` each pass; " a | |b" gives "a" and "b".
  while (!rest.isEmpty()) {
    // A blank next to "|" in the catalogue must not let a required field
    // go unchecked.
    const QString name = trim_spaces(take_token(rest, u'|'));
    if (!name.isEmpty()) names << name;
  }
  return names;
}

bool field_missing(const MemTable& tt, const QString& name) {
  const memtable::Column* column = tt.column(name);
  // No such column, or no quote row in the table, counts as present.
  if (!column || tt.row_count() <= quote::kQuoteRow) return false;
  const int row = quote::kQuoteRow;
  switch (column->type) {
    case memtable::ColumnType::Text:
      return tt.text(row, name).isEmpty();
    case memtable::ColumnType::Integer:
      return tt.integer(row, name) == 0;
    case memtable::ColumnType::Float:
      return tt.number(row, name) == 0;
    case memtable::ColumnType::DateTime:
      return tt.number(row, name) < kFirstRealDate;
    case memtable::ColumnType::Memo:
    case memtable::ColumnType::Boolean:
    case memtable::ColumnType::Blob:
      return false;
  }
  return false;
}

bool takes_part(const MemTable& ttu, int row) {
  // Both the tick and a positive id are needed.
  return ttu.boolean(row, u"tak") && ttu.integer(row, u"id") > 0;
}

int participant_count(const MemTable& ttu) {
  int count = 0;
  for (int r = 0; r < ttu.row_count(); ++r)
    if (takes_part(ttu, r)) ++count;
  return count;
}

QString missing_data_report(const MemTable& ttu, const MemTable& tt) {
  QString report;
  for (int r = 0; r < ttu.row_count(); ++r) {
    // Only the tick is checked here, not the id.
    if (!ttu.boolean(r, u"tak")) continue;
    const QString wymagane = ttu.text(r, u"wymagane");
    if (wymagane.isEmpty()) continue;
    const QString nazwa = ttu.text(r, u"nazwa");
    for (const QString& name : required_fields(wymagane)) {
      if (!field_missing(tt, name)) continue;
      report += QStringLiteral(" - ") + quote::field_caption(name) + QStringLiteral(" [") + nazwa +
                QStringLiteral("]") + kCrLf;
    }
  }
  // Each line was followed by CR LF; only the last one is removed.
  if (report.endsWith(kCrLf)) report.chop(kCrLf.size());
  return report;
}

QString missing_data_message(const QString& report) {
  return QString::fromUtf8(kMissingDataHeader) + kCrLf + report;
}

std::optional<QString> quote_refusal(const MemTable& tt, double today) {
  const quote::QuoteReader quote(tt);
  // Only the day counts: a start at any hour of today passes; no date is before it.
  if (std::floor(quote.date(u"data_od")) < std::floor(today)) return QString::fromUtf8(kPastStartDateText);
  const std::optional<qint64> kind = quote.kind();
  // With no kind, or any other kind, doors and mileage are not checked.
  if (kind && *kind == kPassengerCar) {
    if (quote.integer(u"drzwi") < 1) return QString::fromUtf8(kNoDoorsText);
    if (quote.integer(u"przebieg2") < 1) return QString::fromUtf8(kNoMileageText);
  }
  return std::nullopt;
}

void clear_results(MemTable& ttu) {
  MemTable::ResetGuard quiet(ttu);
  for (int r = 0; r < ttu.row_count(); ++r) {
    ttu.set_value(r, u"oc", 0.0);
    ttu.set_value(r, u"pojazd", QString());
  }
}

}  // namespace portal
