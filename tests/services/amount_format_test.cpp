/*
 * Checks two invoice display helpers through parameter tables. format_amount_sections renders an
 * amount with two decimals and a comma, groups the whole part by no-break spaces, puts a negative
 * amount in parentheses, and shows a single space for any amount that rounds to zero. invoice_zoom
 * turns a scale factor into a zoom percentage based on 85. It rounds halves to even, gives 85 for
 * a factor of 0 and caps at kInvoiceMaxZoom.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>

#include "services/amount_format.h"
#include "services/invoice_page.h"

namespace {
struct AmountCase {
  double amount;
  const char16_t* shown;
};

// gtest finds this PrintTo by argument lookup, so a failing case is named by its amount to three
// decimals instead of a byte dump.
void PrintTo(const AmountCase& c, std::ostream* os) { *os << std::fixed << std::setprecision(3) << c.amount; }

class AmountFormat : public ::testing::TestWithParam<AmountCase> {};
}  // namespace

TEST_P(AmountFormat, PolishGroupsParenthesesAndBlankZero) {
  EXPECT_EQ(services::format_amount_sections(GetParam().amount), QString::fromUtf16(GetParam().shown));
}

// The group separator is the no-break space U+00A0. The whole part runs
// through every length from 1 to 9 digits: a separator stands only between
// groups of three, so 3, 6 and 9 digits begin with a digit, also inside the
// parentheses of a negative amount.
INSTANTIATE_TEST_SUITE_P(InvoiceList, AmountFormat,
                         ::testing::Values(AmountCase{1234.5, u"1\u00A0234,50"}, AmountCase{-10, u"(10,00)"},
                                           AmountCase{0, u" "}, AmountCase{0.004, u" "}, AmountCase{-0.004, u" "},
                                           AmountCase{0.5, u"0,50"}, AmountCase{-1234567.891, u"(1\u00A0234\u00A0567,89)"},
                                           AmountCase{999.999, u"1\u00A0000,00"}, AmountCase{1, u"1,00"},
                                           AmountCase{-1.5, u"(1,50)"}, AmountCase{12.34, u"12,34"},
                                           AmountCase{123, u"123,00"}, AmountCase{-123.45, u"(123,45)"},
                                           AmountCase{999.99, u"999,99"}, AmountCase{12345.67, u"12\u00A0345,67"},
                                           AmountCase{123456, u"123\u00A0456,00"},
                                           AmountCase{-123456.78, u"(123\u00A0456,78)"},
                                           AmountCase{12345678.9, u"12\u00A0345\u00A0678,90"},
                                           AmountCase{123456789.01, u"123\u00A0456\u00A0789,01"},
                                           AmountCase{-123456789, u"(123\u00A0456\u00A0789,00)"}));

namespace {
struct ZoomCase {
  double factor;
  int zoom;
};

class InvoiceZoom : public ::testing::TestWithParam<ZoomCase> {};
}  // namespace

// The zoom is 85 times the factor, rounded half to even. 1.25 gives 106.25, so 106. 0.5 gives
// 42.5, so 42. 1.5 gives 127.5, so 128.
TEST_P(InvoiceZoom, RoundsHalvesToEven) { EXPECT_EQ(services::invoice_zoom(GetParam().factor), GetParam().zoom); }

INSTANTIATE_TEST_SUITE_P(InvoiceView, InvoiceZoom,
                         ::testing::Values(ZoomCase{1.0, 85}, ZoomCase{1.25, 106}, ZoomCase{0.5, 42}, ZoomCase{1.5, 128},
                                           ZoomCase{0.0, 85}, ZoomCase{1e9, services::kInvoiceMaxZoom}));
