/*
 * Packs and reads the modification stamps by shifting each wall-clock field into its bit range and
 * masking it back out. wall_clock uses is_packed to tell packed stamps from Unix seconds and reads
 * each form its own way.
 */
#include "data/store/mod_time.h"

namespace store::mod_time {

namespace {

constexpr int kSecondShift = 0;
constexpr int kMinuteShift = 6;
constexpr int kHourShift = 12;
constexpr int kDayShift = 17;
constexpr int kMonthShift = 22;
constexpr int kYearShift = 26;
constexpr qint64 kPackedFromYear = 1000;

// Keeps the low `bits` bits after the shift: for the month, a shift of 22 and 4 bits gives (stamp
// >> 22) & 15.
int field(qint64 stamp, int shift, int bits) { return static_cast<int>((stamp >> shift) & ((qint64{1} << bits) - 1)); }

}  // namespace

qint64 pack(const QDateTime& wall_clock) {
  if (!wall_clock.isValid()) return 0;
  const QDate d = wall_clock.date();
  const QTime t = wall_clock.time();
  if (d.year() < kPackedFromYear || d.year() > 9999) return 0;
  // Month and day are stored minus one so that they fit in 4 and 5 bits (0..11 and 0..30).
  return (qint64{d.year()} << kYearShift) | (qint64{d.month() - 1} << kMonthShift) |
         (qint64{d.day() - 1} << kDayShift) | (qint64{t.hour()} << kHourShift) | (qint64{t.minute()} << kMinuteShift) |
         (qint64{t.second()} << kSecondShift);
}

QDateTime unpack(qint64 stamp) {
  if (stamp <= 0) return {};
  const qint64 year = stamp >> kYearShift;
  // The year takes every bit above 26 unmasked, so an oversized stamp gives a year past 9999 and
  // is refused.
  if (year < 1 || year > 9999) return {};
  const QDate date(static_cast<int>(year), field(stamp, kMonthShift, 4) + 1, field(stamp, kDayShift, 5) + 1);
  const int hour = field(stamp, kHourShift, 5);
  const int minute = field(stamp, kMinuteShift, 6);
  const int second = field(stamp, kSecondShift, 6);
  if (!date.isValid() || hour > 23 || minute > 59 || second > 59) return {};
  return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
}

bool is_packed(qint64 stamp) { return stamp >= (kPackedFromYear << kYearShift); }

QDateTime wall_clock(qint64 stamp) {
  if (stamp == 0) return {};
  if (is_packed(stamp)) return unpack(stamp);
  // Unix seconds are turned into this machine's local wall clock.
  const QDateTime local = QDateTime::fromSecsSinceEpoch(stamp).toLocalTime();
  if (!local.isValid()) return {};
  // Keep the wall-clock reading, dropping the zone.
  return QDateTime(local.date(), local.time(), Qt::UTC);
}

}  // namespace store::mod_time
