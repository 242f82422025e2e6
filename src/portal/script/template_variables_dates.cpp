#include "portal/script/template_variables_dates.h"

namespace template_dates {

namespace {

int two_digits(const QString& text, int at) {
  const QChar a = text[at];
  const QChar b = text[at + 1];
  if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
  return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

}  // namespace

QDate birth_date_from_pesel(const QString& pesel) {
  if (pesel.size() <= 5) return {};
  const int yy = two_digits(pesel, 0);
  const int code = two_digits(pesel, 2);
  const int day = two_digits(pesel, 4);
  if (yy < 0 || code < 0 || day < 0) return {};
  int year = 0;
  int month = 0;
  if (code >= 1 && code <= 12) {
    year = 1900 + yy;
    month = code;
  } else {
    year = 2000 + yy;
    month = code - 20;
  }
  const QDate date(year, month, day);
  return date.isValid() ? date : QDate();
}

int full_years(const QDate& from, const QDate& today) {
  if (!from.isValid() || !today.isValid()) return 0;
  int years = today.year() - from.year();
  if (today.month() < from.month() || (today.month() == from.month() && today.day() < from.day())) --years;
  return years;
}

QString postal_code_digits(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  return digits;
}

}  // namespace template_dates
