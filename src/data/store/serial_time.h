#pragma once
#include <QDateTime>
#include <QString>

// Date-times are kept in memory the way the rest of the program reckons them:
// a day serial (days since 1899-12-30, the fraction is the time of day). In a
// store they are ISO-8601 text "yyyy-MM-ddThh:mm:ss"; the zero serial means
// "no date" and is stored as the empty text. These conversions are private to
// the store layer.
namespace store::serial_time {

// Wall-clock date and time of a serial (second resolution), marked as UTC so
// that no zone or daylight-saving rule shifts it.
QDateTime to_datetime(double serial);
double from_datetime(const QDateTime& dt);

// "" for 0, else "yyyy-MM-ddThh:mm:ss" rounded to the second. A serial whose
// date falls outside the years 1..9999 cannot be written as ISO text and also
// gives "".
QString to_iso_text(double serial);

// Reads "yyyy-MM-dd", optionally followed by "T" or a blank and "hh:mm",
// "hh:mm:ss" or "hh:mm:ss.zzz", optionally ending with "Z". Anything else,
// the empty text included, gives 0.
double from_iso_text(QStringView text);

// The same for UTF-8 bytes, as the database hands them to a collation.
double from_iso_utf8(const char* data, int size, bool* ok = nullptr);

}  // namespace store::serial_time
