// Date formats of the scripts: letters in either case, "m" after an hour as
// minutes, the fixed separators, quoted text and names.
#include <gtest/gtest.h>

#include "data/date_serial.h"
#include "portal/script/date_format.h"

namespace {

struct FormatCase {
  const char* format;
  const char* expected;
};

class DateFormatTable : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DateFormatTable, Writes) {
  const QDateTime when(QDate(2026, 1, 5), QTime(7, 4, 9));  // a Monday
  EXPECT_EQ(date_format::format_date(when, QString::fromUtf8(GetParam().format)), QString::fromUtf8(GetParam().expected))
      << GetParam().format;
}

// Letters work in either case. "m" right after an hour, even after a space, means minutes;
// otherwise it means the month, and "n" means minutes. "/" is written as the fixed date separator
// ".". Three "y" write four digits. Quoted text is copied, other letters pass through, and month
// and day names are written in Polish.
INSTANTIATE_TEST_SUITE_P(
    Letters, DateFormatTable,
    ::testing::Values(FormatCase{"yyyy-mm-dd", "2026-01-05"}, FormatCase{"dd.MM.yyyy", "05.01.2026"},
                      FormatCase{"DD.MM.YYYY", "05.01.2026"}, FormatCase{"d.m.yy", "5.1.26"},
                      FormatCase{"y", "26"}, FormatCase{"yyy", "2026"}, FormatCase{"hh:mm", "07:04"},
                      FormatCase{"hh:nn", "07:04"}, FormatCase{"h:n:s", "7:4:9"}, FormatCase{"hh:nn:ss", "07:04:09"},
                      FormatCase{"hh mm", "07 04"}, FormatCase{"mm hh mm", "01 07 04"},
                      FormatCase{"dd/mm/yyyy", "05.01.2026"}, FormatCase{"yyyy-mm", "2026-01"},
                      FormatCase{"mmm", "sty"}, FormatCase{"mmmm", "styczeń"}, FormatCase{"ddd", "pon."},
                      FormatCase{"dddd", "poniedziałek"}, FormatCase{"'dd' dd", "dd 05"},
                      FormatCase{"\"godz.\" hh", "godz. 07"}, FormatCase{"dd-x-q", "05-x-q"},
                      FormatCase{"", ""}));

// format_serial turns a day serial back into a date and time without losing minutes. A date on its
// own gives midnight.
TEST(DateFormat, SerialsKeepTheirTimeExactly) {
  const double serial = to_serial(QDateTime(QDate(2026, 3, 10), QTime(12, 20, 0)));
  EXPECT_EQ(date_format::format_serial(serial, "dd.mm.yyyy hh:nn:ss"), "10.03.2026 12:20:00");
  EXPECT_EQ(date_format::format_serial(to_serial(QDate(2015, 1, 20)), "hh:nn"), "00:00");
}

TEST(DateFormat, OtherSeparatorsCanBeChosen) {
  const QDateTime when(QDate(2026, 1, 5), QTime(7, 4, 9));
  // The third argument replaces the date separator and the time separator, in that order.
  EXPECT_EQ(date_format::format_date(when, "dd/mm/yyyy hh:nn", {u'-', u'.'}), "05-01-2026 07.04");
}

TEST(DateFormat, NoDateWritesNothing) {
  // An invalid date, or a serial beyond the date range, writes an empty string whatever the
  // format.
  EXPECT_EQ(date_format::format_date(QDateTime(), "mmmm dddd yyyy"), "");
  EXPECT_EQ(date_format::format_serial(1e12, "yyyy"), "");
}

}  // namespace
