/*
 * Formats a date and time by a pattern of letters taken in any case: Y for the year, M for the
 * month, D for the day, H for the hour, N (or M right after H) for the minute and S for the
 * second. The run length picks the form, and three or more M or D give Polish names. Quoted text
 * is copied, "/" and ":" become the given separators, and other characters pass through.
 */
#include "portal/script/date_format.h"

#include <array>

#include "data/date_serial.h"

namespace date_format {

namespace {

const std::array<const char*, 12> kShortMonths = {"sty", "lut", "mar", "kwi", "maj", "cze",
                                                  "lip", "sie", "wrz", "paź", "lis", "gru"};
const std::array<const char*, 12> kLongMonths = {"styczeń", "luty",     "marzec",   "kwiecień",
                                                 "maj",     "czerwiec", "lipiec",   "sierpień",
                                                 "wrzesień", "październik", "listopad", "grudzień"};
// Qt's day of week: 1 = Monday .. 7 = Sunday.
const std::array<const char*, 7> kShortDays = {"pon.", "wt.", "śr.", "czw.", "pt.", "sob.", "niedz."};
const std::array<const char*, 7> kLongDays = {"poniedziałek", "wtorek", "środa", "czwartek",
                                              "piątek",       "sobota", "niedziela"};

// Zero-padded to `width`: (5, 2) gives "05".
QString number(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QChar(u'0')); }

QChar upper_ascii(QChar c) {
  const char16_t u = c.unicode();
  // Only ASCII a–z is raised, so a Polish letter stays a literal.
  return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

}  // namespace

QString format_date(const QDateTime& when, const QString& format, Separators separators) {
  const QDate date = when.date();
  if (!date.isValid()) return QString();
  // An invalid date gives empty text; an invalid time reads as midnight.
  const QTime time = when.time().isValid() ? when.time() : QTime(0, 0);
  QString out;
  QChar last_letter;
  qsizetype i = 0;
  while (i < format.size()) {
    const QChar c = format[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype close = format.indexOf(c, i + 1);
      // A quote with no closing mate copies the rest of the format.
      const qsizetype end = close < 0 ? format.size() : close;
      out += format.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (c == u'/') {
      out += separators.date;
      ++i;
      continue;
    }
    if (c == u':') {
      out += separators.time;
      ++i;
      continue;
    }
    QChar token = upper_ascii(c);
    const bool letter = token >= u'A' && token <= u'Z';
    if (!letter) {
      out += c;
      ++i;
      continue;
    }
    // `last_letter` survives separators, so in "hh:mm" the M's give minutes, while in "dd/mm" they
    // give the month.
    if (token == u'M' && last_letter == u'H') token = u'N';
    last_letter = token;
    qsizetype count = 1;
    while (i + count < format.size() && upper_ascii(format[i + count]) == upper_ascii(c)) ++count;
    switch (token.unicode()) {
      case u'Y':
        // One or two Y give two digits (2024 gives "24"); three or more give four.
        out += count <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
        break;
      case u'M':
        if (count == 1) out += QString::number(date.month());
        else if (count == 2) out += number(date.month(), 2);
        else if (count == 3) out += QString::fromUtf8(kShortMonths[date.month() - 1]);
        else out += QString::fromUtf8(kLongMonths[date.month() - 1]);
        break;
      case u'D':
        if (count == 1) out += QString::number(date.day());
        else if (count == 2) out += number(date.day(), 2);
        else if (count == 3) out += QString::fromUtf8(kShortDays[date.dayOfWeek() - 1]);
        else out += QString::fromUtf8(kLongDays[date.dayOfWeek() - 1]);
        break;
      case u'H':
        out += count == 1 ? QString::number(time.hour()) : number(time.hour(), 2);
        break;
      case u'N':
        out += count == 1 ? QString::number(time.minute()) : number(time.minute(), 2);
        break;
      case u'S':
        out += count == 1 ? QString::number(time.second()) : number(time.second(), 2);
        break;
      default:
        // A letter that names nothing is copied as written.
        out += format.mid(i, count);
        break;
    }
    i += count;
  }
  return out;
}

QString format_serial(double serial, const QString& format, Separators separators) {
  return format_date(datetime_from_serial(serial), format, separators);
}

}  // namespace date_format
