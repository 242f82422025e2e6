/*
 * Checks the conversion between dates or date-times and serial day numbers, where serial 0 is
 * 1899-12-30, the whole part counts days and the fraction is the time of day. Cases run both ways
 * and cover invalid input, truncation, rounding up to midnight and millisecond round trips.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/date_serial.h"

TEST(DateSerial, CalendarDatesAndSerialsMatchBothWays) {
  struct Case {
    QDate date;
    double serial;
  };
  // Each day adds one to the serial: 2019-11-12 is 43781 days after the epoch, and days before it
  // are negative.
  const Case cases[] = {
      {QDate(1899, 12, 30), 0.0},     {QDate(1899, 12, 31), 1.0},
      {QDate(1900, 1, 1), 2.0},       {QDate(2019, 11, 12), 43781.0},
      {QDate(1899, 12, 29), -1.0},    {QDate(2024, 2, 29), 45351.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_serial(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(from_serial(c.serial), c.date) << c.serial;
  }
}

TEST(DateSerial, InvalidDateIsZeroAndWholeDayIsTruncated) {
  EXPECT_EQ(to_serial(QDate()), 0.0);
  EXPECT_EQ(to_serial(QDateTime()), 0.0);
  // When only a date is wanted, the fraction .99 is dropped, not rounded up to the next day.
  EXPECT_EQ(from_serial(43781.99), QDate(2019, 11, 12));
  EXPECT_FALSE(from_serial(std::numeric_limits<double>::quiet_NaN()).isValid());
  EXPECT_FALSE(from_serial(1e12).isValid());
  EXPECT_FALSE(datetime_from_serial(-1e12).isValid());
}

TEST(DateSerial, TimeOfDayIsTheFraction) {
  const QDateTime noon(QDate(2019, 11, 12), QTime(12, 0));
  EXPECT_DOUBLE_EQ(to_serial(noon), 43781.5);
  EXPECT_EQ(datetime_from_serial(43781.5), noon);
  EXPECT_EQ(datetime_from_serial(43781.25), QDateTime(QDate(2019, 11, 12), QTime(6, 0)));
  // Before the epoch the fraction still counts forward from midnight.
  const QDateTime early(QDate(1899, 12, 29), QTime(6, 0));
  // The whole part is taken toward zero, so the day is -1 (1899-12-29), and the size of the
  // fraction, 0.25, gives 06:00.
  EXPECT_DOUBLE_EQ(to_serial(early), -1.25);
  EXPECT_EQ(datetime_from_serial(-1.25), early);
}

TEST(DateSerial, TimeRoundingUpToMidnightMovesToTheNextDay) {
  // The fraction is 1e-10 of a day short of midnight, far less than a millisecond, so it rounds up
  // to 00:00 of the next day.
  EXPECT_EQ(datetime_from_serial(43781.9999999999),
            QDateTime(QDate(2019, 11, 13), QTime(0, 0)));
  EXPECT_EQ(datetime_from_serial(-1.9999999999), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

TEST(DateSerial, MillisecondsRoundTrip) {
  const QDateTime t(QDate(2023, 5, 17), QTime(23, 59, 59, 999));
  // 23:59:59.999 is the last millisecond before midnight; the round trip must not carry it into
  // the next day.
  EXPECT_EQ(datetime_from_serial(to_serial(t)), t);
}
