#include "data/date_serial.h"

#include <cmath>

namespace {

const QDate kSerialEpoch(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;
// 0001-01-01 and 9999-12-31 as serials: the range any sane date falls in.
constexpr double kFirstSerial = -693593.0;
constexpr double kLastSerial = 2958466.0;  // exclusive: the day after 9999-12-31

bool serial_in_range(double serial) {
  return std::isfinite(serial) && serial > kFirstSerial - 1.0 && serial < kLastSerial;
}

}  // namespace

double to_serial(const QDate& date) {
  if (!date.isValid()) return 0.0;
  return static_cast<double>(kSerialEpoch.daysTo(date));
}

double to_serial(const QDateTime& date_time) {
  if (!date_time.isValid()) return 0.0;
  const double days = to_serial(date_time.date());
  const double fraction = date_time.time().msecsSinceStartOfDay() / kMsecsPerDay;
  // Negative serials keep the time as a positive fraction away from zero.
  return days < 0 ? days - fraction : days + fraction;
}

QDate from_serial(double serial) {
  if (!serial_in_range(serial)) return {};
  return kSerialEpoch.addDays(static_cast<qint64>(std::trunc(serial)));
}

QDateTime datetime_from_serial(double serial) {
  if (!serial_in_range(serial)) return {};
  const double whole_days = std::trunc(serial);
  qint64 msecs = std::llround(std::fabs(serial - whole_days) * kMsecsPerDay);
  QDate date = kSerialEpoch.addDays(static_cast<qint64>(whole_days));
  if (msecs >= static_cast<qint64>(kMsecsPerDay)) {  // rounded up to the next midnight
    msecs = 0;
    date = date.addDays(1);
  }
  if (!date.isValid()) return {};
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}
