/*
 * Converts between day serials and the ISO text kept in the file. The parser is hand-written and
 * reads UTF-8 bytes directly, so a collation can compare stored text without first building
 * strings. Writing rounds to whole seconds. Reading accepts minutes, seconds and milliseconds, and
 * any malformed input yields 0 with ok left false.
 */
#include "data/store/serial_time.h"

#include "data/date_serial.h"

#include <cmath>

namespace store::serial_time {
namespace {

constexpr qint64 kSecondsPerDay = 86400;

// Reads exactly `count` ASCII digits at `pos`; false if any is missing.
bool read_digits(const char* data, int size, int& pos, int count, int& value) {
  if (pos + count > size) return false;
  int v = 0;
  for (int i = 0; i < count; ++i) {
    const char c = data[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += count;
  value = v;
  return true;
}

bool expect(const char* data, int size, int& pos, char c) {
  if (pos >= size || data[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

QDateTime to_datetime(double serial) {
  // NaN and infinity give an invalid QDateTime.
  if (!std::isfinite(serial)) return {};
  // The day serial's own rules live in one place; the store keeps whole
  // seconds and marks the value as UTC so that no zone rule shifts it.
  QDateTime dt = datetime_from_serial(std::round(serial * kSecondsPerDay) / kSecondsPerDay);
  if (!dt.isValid()) return {};
  dt.setTimeSpec(Qt::UTC);
  return dt;
}

double from_datetime(const QDateTime& dt) { return to_serial(dt); }

QString to_iso_text(double serial) {
  // NaN and infinity also give the empty text.
  if (serial == 0 || !std::isfinite(serial)) return QString();
  // Beyond these bounds the day count no longer fits a date we can write.
  if (std::fabs(serial) > 4.0e6) return QString();
  const QDateTime dt = to_datetime(serial);
  const QDate d = dt.date();
  const QTime t = dt.time();
  if (!d.isValid() || d.year() < 1 || d.year() > 9999) return QString();
  return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", d.year(), d.month(), d.day(),
                           t.hour(), t.minute(), t.second());
}

double from_iso_utf8(const char* data, int size, bool* ok) {
  if (ok) *ok = false;
  int pos = 0;
  int year = 0, month = 0, day = 0;
  if (!read_digits(data, size, pos, 4, year) || !expect(data, size, pos, '-') ||
      !read_digits(data, size, pos, 2, month) || !expect(data, size, pos, '-') ||
      !read_digits(data, size, pos, 2, day))
    return 0;
  const QDate date(year, month, day);
  if (!date.isValid()) return 0;
  int msecs = 0;
  // The time part is optional; a date alone means midnight.
  if (pos < size && (data[pos] == 'T' || data[pos] == ' ')) {
    ++pos;
    int hour = 0, minute = 0, second = 0, millis = 0;
    if (!read_digits(data, size, pos, 2, hour) || !expect(data, size, pos, ':') ||
        !read_digits(data, size, pos, 2, minute))
      return 0;
    if (pos < size && data[pos] == ':') {
      ++pos;
      if (!read_digits(data, size, pos, 2, second)) return 0;
      if (pos < size && data[pos] == '.') {
        ++pos;
        if (!read_digits(data, size, pos, 3, millis)) return 0;
      }
    }
    // Milliseconds are read as exactly three digits, so they cannot go past 999 and need no check
    // here.
    if (hour > 23 || minute > 59 || second > 59) return 0;
    // For 10:20:30.500 this gives ((10*60+20)*60+30)*1000+500 = 37230500.
    msecs = ((hour * 60 + minute) * 60 + second) * 1000 + millis;
  }
  if (pos < size && data[pos] == 'Z') ++pos;
  // Any trailing text, a zone offset included, rejects the whole value.
  if (pos != size) return 0;
  if (ok) *ok = true;
  return to_serial(QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs)));
}

double from_iso_text(QStringView text) {
  // The ok flag is not passed on, so callers cannot tell a malformed text from the zero serial.
  const QByteArray utf8 = text.toUtf8();
  return from_iso_utf8(utf8.constData(), static_cast<int>(utf8.size()));
}

}  // namespace store::serial_time
