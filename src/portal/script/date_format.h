#pragma once
#include <QDateTime>
#include <QString>

// Dates and times written for portal fields in the formats the insurer
// scripts use. Letters, in either case:
//   yyyy (or yyy+) four-digit year, yy (or y) two-digit year,
//   mm / m month with / without a leading zero, mmm / mmmm the month's
//   short / full Polish name, dd / d day, ddd / dddd the weekday's short /
//   full Polish name, hh / h hour (0-23), nn / n minute, ss / s second.
// "m" or "mm" after an hour letter (other characters between them do not
// count) means minutes, so "hh:mm" is hours and minutes. "/" is the date
// separator and ":" the time separator; text in single or double quotes is
// copied without its quotes; every other character is copied.
//
// This is deliberately not QDateTime::toString: Qt reads "mm" as minutes and
// "MM" as the month, the opposite of what the scripts were written for.
namespace date_format {

struct Separators {
  QChar date = u'.';  // what "/" writes
  QChar time = u':';  // what ":" writes
};

// `when` is read by its own wall-clock fields (no time-zone conversion).
QString format_date(const QDateTime& when, const QString& format, Separators separators = {});
// The same for a day serial (days since 1899-12-30, the fraction the time).
QString format_serial(double serial, const QString& format, Separators separators = {});

}  // namespace date_format
