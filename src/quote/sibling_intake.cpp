/*
 * Turns a pipe-separated text message from another program into quote-record values and loads them
 * as a fresh quote. WMCopyData checks that the quote is ready. intake_from_copy_data accepts only
 * the expected tag and decodes the bytes as UTF-16LE. intake_values maps the fields to columns
 * with per-field parsing, and apply_intake replaces the quote's row. Empty texts and unparsed
 * dates or whole numbers are left out; the kind, capacity, powers and start date are always
 * written.
 */
#include "quote/sibling_intake.h"

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "data/store/value_rules.h"
#include "data/text_routines.h"
#include "platform/copydata_frame.h"
#include "platform/decimal_digits.h"
#include "quote/fuel_names.h"
#include "quote/power_conversion.h"
#include "quote/quote_record.h"
#include "quote/vehicle_kinds.h"

namespace quote {

namespace {

// A date field: "yyyy-mm-dd" read by position; taken only when it counts as a set date.
std::optional<double> valid_date(const QString& text) {
  const double serial = date_from_iso_text(text);
  if (store::date_is_set(serial)) return serial;
  return std::nullopt;
}

void add_text(ColumnValues& out, const char* column, const QString& text) {
  if (!text.isEmpty()) out.append({QString::fromLatin1(column), text});
}

void add_value(ColumnValues& out, const char* column, const QVariant& value) {
  out.append({QString::fromLatin1(column), value});
}

void add_date(ColumnValues& out, const char* column, const QString& text) {
  if (const std::optional<double> d = valid_date(text)) add_value(out, column, *d);
}

void add_whole_integer(ColumnValues& out, const char* column, const QString& text) {
  if (const std::optional<int> v = whole_integer(text)) add_value(out, column, QVariant::fromValue<qint64>(*v));
}

// Field n, counted from 1 as the sender numbers them.
const QString& field(const QStringList& fields, int n) { return fields[n - 1]; }

}  // namespace

QStringList split_fields(const QString& text) {
  QStringList fields;
  fields.reserve(kIntakeFieldCount);
  QString rest = text;
  // Exactly kIntakeFieldCount tokens are taken, so field() can index from 1 to that count without
  // a size check; any text past the last field is dropped.
  for (int i = 0; i < kIntakeFieldCount; ++i) fields << take_token(rest, u'|');
  return fields;
}

std::optional<int> whole_integer(const QString& text) { return platform::strict_int(trim_left_spaces(text)); }

int vehicle_type_code(const QString& text) {
  const QString lower = text.toLower();
  // Keywords come first: "osobow" gives code 1 and "ciężarow" gives code 3. Otherwise the text's
  // first six lowercase characters are searched for in each kind name. Code 1 is the fallback, and
  // empty text also ends at 1, since every name contains the empty string.
  if (lower.contains(QStringLiteral("osobow"))) return 1;
  if (lower.contains(QStringLiteral("ciężarow"))) return 3;
  const QString head = lower.left(6);
  for (int code = 1; code <= kVehicleKindCount; ++code) {
    if (vehicle_type_name(code).toLower().contains(head)) return code;
  }
  return 1;
}

MakeModel split_make_model(const QString& text) {
  MakeModel out;
  QString rest = text;
  // The first word is the make and the rest is the model, so "ALFA ROMEO 159" gives make "ALFA
  // ROMEO" and model "159".
  out.marka = take_token(rest, u' ');
  const QString first = ascii_upper(out.marka);
  // Two-word makes: the first word alone names no make.
  if (first == QLatin1String("ALFA") || first == QLatin1String("ASTON"))
    out.marka += u' ' + take_token(rest, u' ');
  out.model = rest;
  return out;
}

Power parse_power(const QString& text) {
  const double digits = leading_int(text);
  // A text containing "km" is read as KM, and kW is derived from it; any other text is read as kW.
  // For example, 105 with "KM" gives 77 kW, and 77 alone gives 105 KM.
  if (ascii_lower(text).contains(QLatin1String("km"))) return {kw_from_km(digits), digits};
  return {digits, km_from_kw(digits)};
}

QString paliwo_z_opisu(const QString& text) {
  const QString u = ascii_upper(text);
  const QStringList names = fuel_names();  // benzyna, benzyna/gaz, benzyna/elektryczny, diesel, elektryczny
  const bool benz = u.contains(QLatin1String("BENZ"));
  const bool ele = u.contains(QLatin1String("ELE"));
  // Mixed fuels are tested before plain petrol, and "PB" alone also means petrol. An unrecognised
  // text is kept as given.
  if (benz && u.contains(QLatin1String("GAZ"))) return names[1];
  if (benz && ele) return names[2];
  if (benz || u.contains(QLatin1String("PB"))) return names[0];
  if (u.contains(QLatin1String("DIE")) || u.contains(QLatin1String("OLEJ"))) return names[3];
  if (ele) return names[4];
  return text;
}

ColumnValues intake_values(const QString& text, const QDate& today) {
  const QStringList f = split_fields(text);
  ColumnValues out;
  add_text(out, "nazwisko", trim_spaces(field(f, 1) + u' ' + field(f, 3)));
  add_text(out, "imie", trim_spaces(field(f, 2)));
  add_text(out, "kod", field(f, 5));
  add_text(out, "miasto", field(f, 6));
  add_text(out, "pesel", field(f, 7));
  add_date(out, "data_pj", field(f, 10));
  add_text(out, "nr_rej", remove_spaces(field(f, 11)));
  add_value(out, "rodzaj_poj", QVariant::fromValue<qint64>(vehicle_type_code(field(f, 12))));
  const MakeModel make = split_make_model(field(f, 13));
  add_text(out, "marka", make.marka);
  add_text(out, "model", make.model);
  add_value(out, "pojemnosc", QVariant::fromValue<qint64>(leading_int(field(f, 15))));
  add_whole_integer(out, "rok_prod", field(f, 16));
  add_whole_integer(out, "przebieg2", field(f, 17));
  add_text(out, "vin", field(f, 18));
  add_date(out, "data1_rej", field(f, 19));
  add_date(out, "data_badan", field(f, 20));
  const Power power = parse_power(field(f, 21));
  add_value(out, "mockw", power.kw);
  add_value(out, "mockm", power.km);
  // The policy starts today at the earliest, unless the sender names the
  // end of the previous policy: then the day after it, past or not.
  const double today_serial = to_serial(today);
  // With a past field 25, the start is today, and with a future one, it is that date. A valid
  // field 29 overrides both with the day after it, even when that day is past.
  double start = qMax(valid_date(field(f, 25)).value_or(today_serial), today_serial);
  if (const std::optional<double> previous_end = valid_date(field(f, 29))) start = *previous_end + 1;
  add_value(out, "data_od", start);
  add_text(out, "paliwo", paliwo_z_opisu(field(f, 26)));
  add_whole_integer(out, "drzwi", field(f, 27));
  add_whole_integer(out, "liczba_miejsc", field(f, 28));
  return out;
}

std::optional<ColumnValues> intake_from_copy_data(quint64 dw_data, const QByteArray& data, const QDate& today) {
  // Any other tag is not an intake message and gives nullopt.
  if (dw_data != kIntakeTag) return std::nullopt;
  return intake_values(platform::utf16le_text(data), today);
}

bool apply_intake(MemTable& tt, const ColumnValues& values) {
  if (!quote_ready(tt)) return false;
  // The clear, the new row and every value are written while the guard is held, so they count as
  // one reset of `tt`.
  MemTable::ResetGuard one_reset(tt);
  tt.clear_rows();
  const int row = tt.append_row();
  for (const auto& [column, value] : values) tt.set_value(row, column, value);
  return true;
}

bool WMCopyData(MemTable& tt, quint64 dw_data, const QByteArray& data, const QDate& today) {
  // A message that arrives before the quote is built is ignored before any parsing.
  if (!quote_ready(tt)) return false;
  const std::optional<ColumnValues> values = intake_from_copy_data(dw_data, data, today);
  return values && apply_intake(tt, *values);
}

}  // namespace quote
