#pragma once
#include <QDate>
#include <QString>

// The date rules behind the template variables.
namespace template_dates {

// The date of birth a PESEL number encodes (characters 1-2 year in the
// century, 3-4 month code, 5-6 day): month codes 1..12 are 1900-1999, codes
// 21..32 are 2000-2099. An invalid date when the number has 5 characters or
// fewer, its first six are not digits, or they form no calendar date.
QDate birth_date_from_pesel(const QString& pesel);

// Full calendar years from `from` to `today`: the years between them, less
// one when this year's anniversary of `from` is still to come (a birthday on
// 29 February comes on 1 March in other years). Negative for a future date.
int full_years(const QDate& from, const QDate& today);

// The characters 0-9 of a text, in their order.
QString postal_code_digits(const QString& text);

}  // namespace template_dates
