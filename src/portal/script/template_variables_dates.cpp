/*
 * Reads a birth date from a PESEL number, counts full years between two dates and keeps a postal
 * code's digits, for the template variables.
 */
#include "portal/script/template_variables_dates.h"

#include "data/text_routines.h"
#include "platform/decimal_digits.h"

namespace template_dates {

namespace {

// The two digits at `at`; -1 when they are not both digits.
int two_digits(const QString& text, int at) {
  return static_cast<int>(platform::strict_digits(QStringView(text).mid(at, 2), 2).value_or(-1));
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
  // Codes outside 1..12 are read as the 2000s with 20 subtracted, so code 25 gives May. A code
  // like 45 gives month 25, which QDate rejects, so the result is an invalid date.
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
  // Example: from 15 May 2000 to 14 May 2024 gives 24 - 1 = 23.
  if (today.month() < from.month() || (today.month() == from.month() && today.day() < from.day())) --years;
  return years;
}

QString postal_code_digits(const QString& text) { return digit_characters(text); }

}  // namespace template_dates
