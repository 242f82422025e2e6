/*
 * Turns the element text that DecodeValueW produces into values of the quote record. The vehicle
 * kind comes from the kind words, or from the two-digit code when no word matches, and only
 * passenger cars, lorries and buses get a quote kind code; fuel codes become fuel names.
 * write_certificate_into_quote needs a ready record, starts a fresh quote with zeruj_tt and then
 * writes the holder and vehicle columns over it.
 */
#include "scanning/certificate_mapping.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>

#include "data/memtable/memtable.h"
#include "data/text_routines.h"
#include "platform/decimal_digits.h"
#include "quote/power_conversion.h"
#include "quote/quote_record.h"
#include "quote/zeruj_tt.h"
#include "scanning/xml_fields.h"

namespace scanning {

namespace {

struct KindRow {
  const char16_t* searched;
  const char16_t* kind;
};

// Every row is tried in order and a later hit replaces an earlier one, so
// "samochód ciężarowy specjalny" ends as a special vehicle.
constexpr std::array<KindRow, 16> kKindWords{{
    {u"osobowy", u"osobowy"},
    {u"motorower", u"motorower"},
    {u"motocykl", u"motocykl"},
    {u"autobus", u"autobus"},
    {u"ciężarowy", u"ciężarowy"},
    {u"trolejbus", u"trolejbus"},
    {u"rolniczy", u"ciągnik rolniczy"},
    {u"lekka", u"przyczepa lekka"},
    {u"specjalny", u"samochód specjalny"},
    {u"ciągnik samochodowy", u"ciągnik samochodowy"},
    {u"naczepa ciężarowa", u"naczepa ciężarowa"},
    {u"naczepa specjalna", u"naczepa specjalna"},
    {u"przyczepa ciężarowa", u"przyczepa ciężarowa"},
    {u"przyczepa specjalna", u"przyczepa specjalna"},
    {u"przyczepa ciężarowa rolnicza", u"przyczepa ciężarowa rolnicza"},
    {u"inny", u"samochodowy inny"},
}};

// The kinds of the codes "01" to "16".
constexpr std::array<const char16_t*, 16> kKindOfCode{
    u"motorower",
    u"motocykl",
    u"osobowy",
    u"autobus",
    u"trolejbus",
    u"ciężarowy",
    u"samochód specjalny",
    u"ciągnik samochodowy",
    u"ciągnik rolniczy",
    u"przyczepa lekka",
    u"naczepa ciężarowa",
    u"naczepa specjalna",
    u"przyczepa ciężarowa",
    u"przyczepa specjalna",
    u"przyczepa ciężarowa rolnicza",
    u"samochodowy inny",
};

QString kind_of_code(const QString& code) {
  for (std::size_t i = 0; i < kKindOfCode.size(); ++i)
    if (code == QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0'))) return QString::fromUtf16(kKindOfCode[i]);
  return QString();
}

// Used for P.1 and P.2, so both are stored as whole numbers.
qint64 rounded(double value) { return static_cast<qint64>(quote::round_half_even(static_cast<long double>(value))); }

}  // namespace

QString map_vehicle_kind(const QString& its_code, const QString& fields) {
  // Certificates print the kind in capitals, Polish letters included.
  const QString words = xml_field_value(QStringLiteral("Rodzaj_pojazdu"), fields).toLower();
  QString kind;
  for (const KindRow& row : kKindWords)
    if (words.contains(QString::fromUtf16(row.searched))) kind = QString::fromUtf16(row.kind);
  // The code is used only when no kind word matched, even if it names a different kind than the
  // words.
  if (kind.isEmpty()) kind = kind_of_code(its_code);
  return kind;
}

std::optional<qint64> quote_kind_code(const QString& kind) {
  // Any other kind gives nullopt, for example "samochód specjalny", and the caller then leaves
  // rodzaj_poj null, as zeruj_tt left it.
  if (kind == u"osobowy") return 1;
  if (kind == u"ciężarowy") return 3;
  if (kind == u"autobus") return 20;
  return std::nullopt;
}

QString fuel_from_certificate(const QString& p3) {
  // Order matters: any P.3 that starts with "D" is diesel, so "D/EE" never reaches the electric
  // checks; the LPG test is case-sensitive.
  if (p3.startsWith(u'D')) return QStringLiteral("diesel");
  if (p3.contains(QStringLiteral("LPG"))) return QStringLiteral("benzyna/gaz");
  // Several fuels are written as codes joined by "/" ("P/EE").
  static const QRegularExpression separators(QStringLiteral("[/ ,]+"));
  const QStringList codes = p3.split(separators, Qt::SkipEmptyParts);
  if (codes.contains(QStringLiteral("EE"))) {
    // "EE" alone means electric and "P/EE" means petrol-electric; any other mix with EE, and an
    // empty P.3, fall through to petrol.
    if (codes.size() == 1) return QStringLiteral("elektryczny");
    if (codes.contains(QStringLiteral("P"))) return QStringLiteral("benzyna/elektryczny");
  }
  return QStringLiteral("benzyna");
}

bool write_certificate_into_quote(const QString& fields, MemTable& tt, const QDate& today) {
  // Nothing is reset or written when the record is not ready.
  if (!quote::quote_ready(tt)) return false;
  const auto F = [&fields](const char* name) { return xml_field_value(QString::fromUtf8(name), fields); };
  const int row = quote::kQuoteRow;

  // The guard is taken before zeruj_tt, so clearing the record and every write below happen under
  // it.
  MemTable::ResetGuard one_reset(tt);
  quote::zeruj_tt(tt, today);

  const QString imie = text_before_char(F("Posiadacz_Imie"), u' ');
  tt.set_value(row, u"imie", imie);
  // With no first name (the older layout, or a company), nazwisko gets the whole holder name, or
  // the surname when that is empty too.
  if (imie.isEmpty()) {
    const QString holder = F("Posiadacz_Dowodu");
    tt.set_value(row, u"nazwisko", holder.isEmpty() ? F("Posiadacz_Nazwisko") : holder);
  } else {
    tt.set_value(row, u"nazwisko", F("Posiadacz_Nazwisko"));
  }
  tt.set_value(row, u"kod", F("Posiadacz_Kod"));
  tt.set_value(row, u"miasto", F("Posiadacz_Miasto"));
  tt.set_value(row, u"pesel", F("Posiadacz_Pesel"));
  if (const auto code = quote_kind_code(map_vehicle_kind(F("Rodzaj_pojazdu_kod_ITS"), fields)))
    tt.set_value(row, u"rodzaj_poj", *code);
  tt.set_value(row, u"nr_rej", remove_spaces(F("A")));
  tt.set_value(row, u"marka", F("D1"));
  tt.set_value(row, u"model", F("D5"));
  tt.set_value(row, u"vin", F("E"));
  // A year that does not parse keeps the current year that zeruj_tt wrote; a first-registration
  // date that does not parse, or is not positive, leaves data1_rej null.
  if (const auto year = platform::strict_int(F("Rok_produkcji"))) tt.set_value(row, u"rok_prod", qint64(*year));
  const double first_registration = date_from_iso_text(F("B"));
  if (first_registration > 0) tt.set_value(row, u"data1_rej", first_registration);
  tt.set_value(row, u"paliwo", fuel_from_certificate(F("P.3")));
  // Written even when P.1 is empty, with the rounded result of parse_amount for it.
  tt.set_value(row, u"pojemnosc", rounded(parse_amount(F("P.1"))));
  if (const auto seats = platform::strict_int(F("S.1"))) tt.set_value(row, u"liczba_miejsc", qint64(*seats));
  // The kW value is rounded first, so mockm is derived from the whole number stored in mockw; for
  // example, 55.6 kW becomes 56, and the horsepower is computed from 56.
  const qint64 kw = rounded(parse_amount(F("P.2")));
  tt.set_value(row, u"mockw", double(kw));
  tt.set_value(row, u"mockm", quote::km_from_kw(double(kw)));
  return true;
}

}  // namespace scanning
