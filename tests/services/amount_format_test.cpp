#include <gtest/gtest.h>

#include "services/amount_format.h"
#include "services/invoice_page.h"

namespace {
struct AmountCase {
  double amount;
  const char16_t* shown;
};

class AmountFormat : public ::testing::TestWithParam<AmountCase> {};
}  // namespace

TEST_P(AmountFormat, PolishGroupsParenthesesAndBlankZero) {
  EXPECT_EQ(services::format_amount_sections(GetParam().amount), QString::fromUtf16(GetParam().shown));
}

// The group separator is the no-break space U+00A0.
INSTANTIATE_TEST_SUITE_P(InvoiceList, AmountFormat,
                         ::testing::Values(AmountCase{1234.5, u"1\u00A0234,50"}, AmountCase{-10, u"(10,00)"},
                                           AmountCase{0, u" "}, AmountCase{0.004, u" "}, AmountCase{-0.004, u" "},
                                           AmountCase{0.5, u"0,50"}, AmountCase{-1234567.891, u"(1\u00A0234\u00A0567,89)"},
                                           AmountCase{999.999, u"1\u00A0000,00"}));

namespace {
struct ZoomCase {
  double factor;
  int zoom;
};

class InvoiceZoom : public ::testing::TestWithParam<ZoomCase> {};
}  // namespace

TEST_P(InvoiceZoom, RoundsHalvesToEven) { EXPECT_EQ(services::invoice_zoom(GetParam().factor), GetParam().zoom); }

INSTANTIATE_TEST_SUITE_P(InvoiceView, InvoiceZoom,
                         ::testing::Values(ZoomCase{1.0, 85}, ZoomCase{1.25, 106}, ZoomCase{0.5, 42}, ZoomCase{1.5, 128},
                                           ZoomCase{0.0, 85}, ZoomCase{1e9, services::kInvoiceMaxZoom}));
