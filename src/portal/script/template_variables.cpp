#include "portal/script/template_variables.h"

#include <optional>

#include "data/date_serial.h"
#include "portal/script/quote_view.h"
#include "portal/run/run_slot.h"
#include "portal/script/template_variables_dates.h"

namespace {

const QString kConcordiaAge = QStringLiteral("A15_WiekUyztkownika.%1.Nazwa");  // the portal's own spelling

// The number a written date reads as: decimal digits only, leading blanks
// allowed; nothing else counts as a number.
std::optional<qint64> written_number(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (i == text.size() || text.size() - i > 18) return std::nullopt;
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i].unicode() - u'0');
  }
  return value;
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

}  // namespace

QString TemplateVariables::z_bazy(const QString& s, int id, const aa_rec& slot) const {
  const QuoteView q(sources_.tt);
  const date_format::Separators sep = sources_.separators;
  const QString& insurer = slot.ozn;
  auto in_format = [&](const char* column, const QString& format) -> QString {
    const QString name = QLatin1String(column);
    return q.date_set(name) ? date_format::format_serial(q.date(name), format, sep) : s;
  };
  auto now = [&] {
    const QDateTime local = sources_.now ? sources_.now() : QDateTime::currentDateTime();
    // Wall-clock arithmetic: adding minutes never jumps a daylight-saving hour.
    return QDateTime(local.date(), local.time(), Qt::UTC);
  };
  auto birth_date = [&] { return template_dates::birth_date_from_pesel(q.text(u"pesel")); };

  if (s == u"%login") return sources_.portal_login ? sources_.portal_login(id).user : QString();
  if (s == u"%password") return sources_.portal_login ? sources_.portal_login(id).password : QString();
  if (s == u"%data_od") return in_format("data_od", slot.format_daty);
  if (s.startsWith(u"%data_godz_od")) {
    const QString format = s.mid(14);
    if (format.isEmpty() || !q.date_set(u"data_od")) return s;
    const QDateTime current = now();
    const double start = q.date(u"data_od");
    if (from_serial(start) == current.date())
      return date_format::format_date(current.addSecs(1200), format, sep);
    return date_format::format_serial(start, format, sep);
  }
  if (s == u"%kod5cyfr") return template_dates::postal_code_digits(q.text(u"kod"));
  if (s == u"%miasto_spacja") {
    const QString city = q.text(u"miasto");
    const qsizetype space = city.indexOf(u' ');
    return space < 0 ? city : city.left(space);
  }
  if (s == u"%przebieg") return QString::number(q.integer(u"przebieg2"));
  if (s == u"%rok_prod") return QString::number(q.integer(u"rok_prod"));
  if (s == u"%data1_rej") return in_format("data1_rej", slot.format_daty);
  if (s.startsWith(u"%data1_rej")) {
    const QString format = s.mid(11, 20);
    if (format.isEmpty() || !q.date_set(u"data1_rej")) return s;
    const double first_registration = q.date(u"data1_rej");
    if (!format.startsWith(u'0')) return date_format::format_serial(first_registration, format, sep);
    // "0mm" gives the month counted from 0, as some portals number their lists.
    const std::optional<qint64> n =
        written_number(date_format::format_serial(first_registration, format.mid(1), sep));
    return n ? QString::number(*n - 1) : s;
  }
  if (s == u"%26lat") {
    const QDate born = birth_date();
    if (!born.isValid()) return s;
    const bool young = template_dates::full_years(born, now().date()) < 26;
    if (insurer == u"Balcia") return young ? QStringLiteral("2") : QStringLiteral("1");
    return young ? QStringLiteral("TAK") : QStringLiteral("NIE");
  }
  if (s == u"%wiek") {
    if (insurer != u"Concordia") return s;
    int entry = 4;
    const QDate born = birth_date();
    if (born.isValid()) {
      const int age = template_dates::full_years(born, now().date());
      if (age <= 24) entry = 1;
      else if (age <= 28) entry = 2;
      else if (age <= 31) entry = 3;
      else if (age >= 70) entry = 5;
    }
    return kConcordiaAge.arg(entry);
  }
  if (s == u"%prawo_jazdy_lata") {
    if (!q.date_set(u"data_pj")) return QStringLiteral("999");
    return QString::number(template_dates::full_years(from_serial(q.date(u"data_pj")), now().date()));
  }
  if (s == u"%data_badan") return in_format("data_badan", slot.format_daty);
  if (s == u"%data_pj") return in_format("data_pj", slot.format_daty);
  if (s == u"%rok_prawa_jazdy") return in_format("data_pj", QStringLiteral("yyyy"));
  if (s == u"%rok_mc_prawa_jazdy") return in_format("data_pj", QStringLiteral("yyyy-mm"));
  if (s == u"%miesiac_prawa_jazdy0") {
    if (!q.date_set(u"data_pj")) return s;
    return QString::number(from_serial(q.date(u"data_pj")).month() - 1);
  }
  if (s == u"%rodzaj_poj") {
    if (q.integer(u"rodzaj_poj") <= 0 || !sources_.vehicle_kind_value) return s;
    return sources_.vehicle_kind_value(id);
  }
  if (s == u"%pojemnosc") return range_value(slot.pojemnosc, q.integer(u"pojemnosc")).value_or(s);
  if (s == u"%drzwi") return range_value(slot.drzwi, q.integer(u"drzwi")).value_or(s);
  if (s == u"%zzagranicy") {
    const bool imported = q.boolean(u"zzagranicy");
    if (insurer == u"Compensa") {
      if (!imported) return QStringLiteral("1");
      return q.boolean(u"kier_prawa") ? QStringLiteral("4") : QStringLiteral("3");
    }
    if (insurer == u"Concordia")
      return imported ? QStringLiteral("A15_MiejsceZakupu.3.Nazwa") : QStringLiteral("A15_MiejsceZakupu.1.Nazwa");
    return s;
  }
  if (s == u"%kier_prawa") {
    if (insurer != u"Balcia") return s;
    return q.boolean(u"kier_prawa") ? QStringLiteral("1") : QStringLiteral("0");
  }
  if (s == u"%lata_oc") return QStringLiteral("6");
  if (s == u"%szkody_oc") return QStringLiteral("0");
  if (s == u"%szkody_oc1") return QStringLiteral("0");
  if (s.startsWith(u'%') && s.size() > 1) {
    if (const std::optional<QString> text = q.column_text(s.mid(1, 100))) return *text;
  }
  return s;
}
