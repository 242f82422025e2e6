#include "portal/script/template_variables.h"

#include <QLocale>
#include <array>
#include <cmath>
#include <optional>

#include "data/date_serial.h"
#include "data/memtable/memtable.h"
#include "platform/decimal_digits.h"
#include "portal/slots/run_slot.h"
#include "portal/script/template_variables_dates.h"
#include "quote/quote_reader.h"

namespace {

const QString kConcordiaAge = QStringLiteral("A15_WiekUyztkownika.%1.Nazwa");  // the portal's own spelling

// One script argument being looked up: the argument, the quote and the slot.
// A rule answers nullopt when its condition is not met; the argument then
// comes back as it was written.
struct Lookup {
  const QString& s;
  int id;
  const aa_rec& slot;
  const TemplateVariables::Sources& sources;
  quote::QuoteReader q;

  const QString& insurer() const { return slot.ozn; }

  QDateTime now() const {
    const QDateTime local = sources.now ? sources.now() : QDateTime::currentDateTime();
    // Wall-clock arithmetic: adding minutes never jumps a daylight-saving hour.
    return QDateTime(local.date(), local.time(), Qt::UTC);
  }

  QDate birth_date() const { return template_dates::birth_date_from_pesel(q.text(u"pesel")); }

  // A quote date in `format`, when it is set.
  std::optional<QString> date_in(QStringView column, const QString& format) const {
    if (!q.date_set(column)) return std::nullopt;
    return date_format::format_serial(q.date(column), format, sources.separators);
  }
  std::optional<QString> date_in_slot_format(QStringView column) const { return date_in(column, slot.format_daty); }
};

using Rule = std::optional<QString> (*)(const Lookup&);

enum class Naming {
  Exact,   // the argument is the name
  Prefix,  // the argument begins with the name; the rest carries a format
};

struct NamedVariable {
  QStringView name;
  Naming naming;
  Rule value;

  bool names(const QString& argument) const {
    return naming == Naming::Exact ? argument == name : argument.startsWith(name);
  }
};

// The text of any quote column as the agent reads it: integers in decimal,
// floats with a decimal comma, Booleans "True"/"False", dates "dd.mm.yyyy"
// (with " hh:nn:ss" when they carry a time), null as empty text. Column names
// compare without ASCII case. nullopt when the quote has no such column.
std::optional<QString> column_text(const quote::QuoteReader& q, QStringView name) {
  const memtable::Column* column = q.column(name);
  if (!column) return std::nullopt;
  if (q.is_null(name)) return QString();
  switch (column->type) {
    case memtable::ColumnType::Text:
    case memtable::ColumnType::Memo:
      return q.text(name);
    case memtable::ColumnType::Integer:
      return QString::number(q.integer(name));
    case memtable::ColumnType::Boolean:
      return q.boolean(name) ? QStringLiteral("True") : QStringLiteral("False");
    case memtable::ColumnType::Float: {
      // Polish settings: decimal comma, no grouping.
      QString number = QString::number(q.number(name), 'f', QLocale::FloatingPointShortest);
      return number.replace(u'.', u',');
    }
    case memtable::ColumnType::DateTime: {
      const double serial = q.number(name);
      const bool has_time = std::fabs(serial - std::trunc(serial)) > 1e-9;
      return date_format::format_serial(serial, has_time ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                         : QStringLiteral("dd/mm/yyyy"));
    }
    case memtable::ColumnType::Blob:
      return QString();
  }
  return QString();
}

// The number a written date reads as: decimal digits only, leading blanks
// allowed; nothing else counts as a number.
std::optional<qint64> written_number(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return platform::strict_digits(QStringView(text).mid(i), 18);
}

// The portal value of a quote value from a range table: the quote value
// itself when entry 1 is empty, else the value of the first non-empty entry
// whose bounds hold it; nullopt when none does.
template <int N>
std::optional<QString> range_value(const OneBased<zakres_rec, N>& table, qint64 value) {
  if (table[1].i2 < 1) return QString::number(value);
  for (int k = 1; k <= N; ++k) {
    const zakres_rec& entry = table[k];
    if (entry.i2 < 1) continue;  // an empty entry holds nothing
    if (entry.i1 <= value && value <= entry.i2) return entry.v;
  }
  return std::nullopt;
}

// --- the rules, in table order

std::optional<QString> login(const Lookup& l) {
  return l.sources.portal_login ? l.sources.portal_login(l.id).user : QString();
}

std::optional<QString> password(const Lookup& l) {
  return l.sources.portal_login ? l.sources.portal_login(l.id).password : QString();
}

std::optional<QString> data_od(const Lookup& l) { return l.date_in_slot_format(u"data_od"); }

// "%data_godz_od" + one separator character + a format: a start today is
// written as now plus 20 minutes, a later start as its own day.
std::optional<QString> data_godz_od(const Lookup& l) {
  const QString format = l.s.mid(14);
  if (format.isEmpty() || !l.q.date_set(u"data_od")) return std::nullopt;
  const QDateTime current = l.now();
  const double start = l.q.date(u"data_od");
  if (from_serial(start) == current.date())
    return date_format::format_date(current.addSecs(1200), format, l.sources.separators);
  return date_format::format_serial(start, format, l.sources.separators);
}

std::optional<QString> kod5cyfr(const Lookup& l) { return template_dates::postal_code_digits(l.q.text(u"kod")); }

std::optional<QString> miasto_spacja(const Lookup& l) {
  const QString city = l.q.text(u"miasto");
  const qsizetype space = city.indexOf(u' ');
  return space < 0 ? city : city.left(space);
}

std::optional<QString> przebieg(const Lookup& l) { return QString::number(l.q.integer(u"przebieg2")); }
std::optional<QString> rok_prod(const Lookup& l) { return QString::number(l.q.integer(u"rok_prod")); }
std::optional<QString> data1_rej(const Lookup& l) { return l.date_in_slot_format(u"data1_rej"); }

// "%data1_rej" + one separator character + a format of at most 20 characters.
std::optional<QString> data1_rej_in_format(const Lookup& l) {
  const QString format = l.s.mid(11, 20);
  if (format.isEmpty() || !l.q.date_set(u"data1_rej")) return std::nullopt;
  const double first_registration = l.q.date(u"data1_rej");
  if (!format.startsWith(u'0')) return date_format::format_serial(first_registration, format, l.sources.separators);
  // "0mm" gives the month counted from 0, as some portals number their lists.
  const std::optional<qint64> n =
      written_number(date_format::format_serial(first_registration, format.mid(1), l.sources.separators));
  if (!n) return std::nullopt;
  return QString::number(*n - 1);
}

std::optional<QString> lat26(const Lookup& l) {
  const QDate born = l.birth_date();
  if (!born.isValid()) return std::nullopt;
  const bool young = template_dates::full_years(born, l.now().date()) < 26;
  if (l.insurer() == u"Balcia") return young ? QStringLiteral("2") : QStringLiteral("1");
  return young ? QStringLiteral("TAK") : QStringLiteral("NIE");
}

std::optional<QString> wiek(const Lookup& l) {
  if (l.insurer() != u"Concordia") return std::nullopt;
  int entry = 4;
  const QDate born = l.birth_date();
  if (born.isValid()) {
    const int age = template_dates::full_years(born, l.now().date());
    if (age <= 24) entry = 1;
    else if (age <= 28) entry = 2;
    else if (age <= 31) entry = 3;
    else if (age >= 70) entry = 5;
  }
  return kConcordiaAge.arg(entry);
}

std::optional<QString> prawo_jazdy_lata(const Lookup& l) {
  if (!l.q.date_set(u"data_pj")) return QStringLiteral("999");
  return QString::number(template_dates::full_years(from_serial(l.q.date(u"data_pj")), l.now().date()));
}

std::optional<QString> data_badan(const Lookup& l) { return l.date_in_slot_format(u"data_badan"); }
std::optional<QString> data_pj(const Lookup& l) { return l.date_in_slot_format(u"data_pj"); }
std::optional<QString> rok_prawa_jazdy(const Lookup& l) { return l.date_in(u"data_pj", QStringLiteral("yyyy")); }
std::optional<QString> rok_mc_prawa_jazdy(const Lookup& l) { return l.date_in(u"data_pj", QStringLiteral("yyyy-mm")); }

std::optional<QString> miesiac_prawa_jazdy0(const Lookup& l) {
  if (!l.q.date_set(u"data_pj")) return std::nullopt;
  return QString::number(from_serial(l.q.date(u"data_pj")).month() - 1);
}

std::optional<QString> rodzaj_poj(const Lookup& l) {
  if (l.q.integer(u"rodzaj_poj") <= 0 || !l.sources.vehicle_kind_value) return std::nullopt;
  return l.sources.vehicle_kind_value(l.id);
}

std::optional<QString> pojemnosc(const Lookup& l) { return range_value(l.slot.pojemnosc, l.q.integer(u"pojemnosc")); }
std::optional<QString> drzwi(const Lookup& l) { return range_value(l.slot.drzwi, l.q.integer(u"drzwi")); }

std::optional<QString> zzagranicy(const Lookup& l) {
  const bool imported = l.q.boolean(u"zzagranicy");
  if (l.insurer() == u"Compensa") {
    if (!imported) return QStringLiteral("1");
    return l.q.boolean(u"kier_prawa") ? QStringLiteral("4") : QStringLiteral("3");
  }
  if (l.insurer() == u"Concordia")
    return imported ? QStringLiteral("A15_MiejsceZakupu.3.Nazwa") : QStringLiteral("A15_MiejsceZakupu.1.Nazwa");
  return std::nullopt;
}

std::optional<QString> kier_prawa(const Lookup& l) {
  if (l.insurer() != u"Balcia") return std::nullopt;
  return l.q.boolean(u"kier_prawa") ? QStringLiteral("1") : QStringLiteral("0");
}

// The loss history is not asked of the agent: the portals get a clean history
// even though the quote has columns of these names.
std::optional<QString> lata_oc(const Lookup&) { return QStringLiteral("6"); }
std::optional<QString> szkody_oc(const Lookup&) { return QStringLiteral("0"); }

// The variables in the order they are tested: the first whose name fits the
// argument decides. "%data1_rej" itself is tested before its form with a format.
constexpr std::array<NamedVariable, 26> kVariables = {{
    {u"%login", Naming::Exact, login},
    {u"%password", Naming::Exact, password},
    {u"%data_od", Naming::Exact, data_od},
    {u"%data_godz_od", Naming::Prefix, data_godz_od},
    {u"%kod5cyfr", Naming::Exact, kod5cyfr},
    {u"%miasto_spacja", Naming::Exact, miasto_spacja},
    {u"%przebieg", Naming::Exact, przebieg},
    {u"%rok_prod", Naming::Exact, rok_prod},
    {u"%data1_rej", Naming::Exact, data1_rej},
    {u"%data1_rej", Naming::Prefix, data1_rej_in_format},
    {u"%26lat", Naming::Exact, lat26},
    {u"%wiek", Naming::Exact, wiek},
    {u"%prawo_jazdy_lata", Naming::Exact, prawo_jazdy_lata},
    {u"%data_badan", Naming::Exact, data_badan},
    {u"%data_pj", Naming::Exact, data_pj},
    {u"%rok_prawa_jazdy", Naming::Exact, rok_prawa_jazdy},
    {u"%rok_mc_prawa_jazdy", Naming::Exact, rok_mc_prawa_jazdy},
    {u"%miesiac_prawa_jazdy0", Naming::Exact, miesiac_prawa_jazdy0},
    {u"%rodzaj_poj", Naming::Exact, rodzaj_poj},
    {u"%pojemnosc", Naming::Exact, pojemnosc},
    {u"%drzwi", Naming::Exact, drzwi},
    {u"%zzagranicy", Naming::Exact, zzagranicy},
    {u"%kier_prawa", Naming::Exact, kier_prawa},
    {u"%lata_oc", Naming::Exact, lata_oc},
    {u"%szkody_oc", Naming::Exact, szkody_oc},
    {u"%szkody_oc1", Naming::Exact, szkody_oc},
}};

}  // namespace

QString TemplateVariables::z_bazy(const QString& s, int id, const aa_rec& slot) const {
  const Lookup lookup{s, id, slot, sources_, quote::QuoteReader(sources_.tt)};
  for (const NamedVariable& variable : kVariables) {
    if (variable.names(s)) return variable.value(lookup).value_or(s);
  }
  // Any other "%name" is the text of the quote's column of that name.
  if (s.startsWith(u'%') && s.size() > 1) {
    if (const std::optional<QString> text = column_text(lookup.q, QStringView(s).mid(1, 100))) return *text;
  }
  return s;
}
