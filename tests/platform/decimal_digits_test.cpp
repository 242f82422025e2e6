// The one reader of decimal digits and its variants: exact integers of files
// and arguments, digit-only numbers of tags, the scripts' leading integers.
#include "platform/decimal_digits.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each case gives strict_int the whole text: a value means it is accepted, nullopt means it is
// refused. The limit is the bound of the sign's own side. "-2147483648" passes, "2147483648"
// fails, and "-002147483648" shows that leading zeros do not count against the bound. The form
// -2147483647 - 1 is used because the literal 2147483648 does not fit in int before it is negated.
TEST(DecimalDigits, StrictIntIsExactlyASignAndDigitsWithin32Bits) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  const Case cases[] = {{"12", 12},
                        {"+12", 12},
                        {"-7", -7},
                        {"007", 7},
                        {"0x1A", std::nullopt},
                        {" 12", std::nullopt},
                        {"12 ", std::nullopt},
                        {"", std::nullopt},
                        {"-", std::nullopt},
                        {"+-1", std::nullopt},
                        {"١٢", std::nullopt},  // Arabic-Indic digits are no digits here
                        {"2147483647", 2147483647},
                        {"-2147483648", -2147483647 - 1},
                        {"-002147483648", -2147483647 - 1},
                        {"2147483648", std::nullopt},
                        {"-2147483649", std::nullopt},
                        {"-9999999999", std::nullopt},
                        {"99999999999999999999999", std::nullopt}};
  // Streaming the text after the check makes a failure name the case that broke.
  for (const Case& c : cases) EXPECT_EQ(platform::strict_int(QString::fromUtf8(c.text)), c.value) << c.text;
}

// max_digits counts every character, leading zeros included. "000000001" has 9 and passes at 9;
// "0000000001" has 10 and fails. No sign or blank is accepted, and a limit above 18 still stops at
// 18 digits, which keeps the value inside qint64.
TEST(DecimalDigits, StrictDigitsTakeDigitsOnlyUpToTheirLength) {
  struct Case {
    const char* text;
    int max_digits;
    std::optional<qint64> value;
  };
  const Case cases[] = {{"29", 9, 29},
                        {"000000001", 9, 1},
                        {"0000000001", 9, std::nullopt},  // one digit too many, even as a leading zero
                        {"+1", 9, std::nullopt},
                        {"-1", 9, std::nullopt},
                        {" 1", 9, std::nullopt},
                        {"1a", 9, std::nullopt},
                        {"", 9, std::nullopt},
                        {"999999999999999999", 18, 999999999999999999},
                        {"1000000000000000000", 30, std::nullopt}};  // never more than 18
  // The case text is streamed after each check so that a failure names its input.
  for (const Case& c : cases)
    EXPECT_EQ(platform::strict_digits(QString::fromUtf8(c.text), c.max_digits), c.value) << c.text;
}

// leading_signed_int skips leading spaces, takes one optional sign and then digits, and stops at
// the first other character. A tab is not skipped ("\t5" gives 0), and neither is a blank after
// the sign ("- 5" gives 0). Text without digits gives 0. Values past the range clamp: twenty nines
// give 2147483647 and "-99999999999" gives -2147483648.
TEST(DecimalDigits, LeadingSignedIntReadsWhatBeginsTheText) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"1000", 1000},
                        {"  -25px", -25},
                        {" 7 drzwi", 7},
                        {"+77", 77},
                        {"5-", 5},
                        {"1598 cm3", 1598},
                        {"12.5", 12},
                        {"abc", 0},
                        {"", 0},
                        {"- 5", 0},
                        {"\t5", 0},
                        {"99999999999999999999", 2147483647},
                        {"-2147483648", -2147483647 - 1},
                        {"-99999999999", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(platform::leading_signed_int(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(DecimalDigits, ReadDigitsStopsAtTheFirstOtherCharacterAndHoldsAtTheLimit) {
  // Starting at -1 shows that each call really writes the count.
  qsizetype count = -1;
  // The value comes back as the result and the number of digits consumed comes through the
  // pointer: "1234-56" gives 1234 and 4.
  EXPECT_EQ(platform::read_digits(u"1234-56", 1000000, &count), 1234u);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(platform::read_digits(u"x12", 100, &count), 0u);
  EXPECT_EQ(count, 0);
  // Past the limit the value holds at the limit but counting goes on: twelve digits give
  // 2147483647 with a count of 12.
  EXPECT_EQ(platform::read_digits(u"123456789012", 2147483647, &count), 2147483647u);
  EXPECT_EQ(count, 12);
  // The count pointer may be left out. "9" with a limit of 5 shows that the limit caps even a
  // single digit.
  EXPECT_EQ(platform::read_digits(u"9", 5), 5u);
}

}  // namespace
