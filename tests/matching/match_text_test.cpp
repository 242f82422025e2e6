// The text and number rules the matchers compare with.
#include <gtest/gtest.h>
#include <QString>
#include <clocale>
#include <utility>

#include "matching/fuel_code.h"
#include "matching/match_text.h"
#include "matching/matching_steps.h"

using namespace matching;

namespace {

struct TextCase {
  const char* in;
  const char* out;
};

// has() is a case-sensitive "contains" and pre() a "starts with". An empty needle is never found,
// not even in an empty text, so a blank key can never match a row.
TEST(MatchText, EmptyNeedleIsFoundNowhere) {
  EXPECT_FALSE(has("abc", ""));
  EXPECT_FALSE(pre("abc", ""));
  EXPECT_FALSE(has("", ""));
  EXPECT_TRUE(has("abc", "bc"));
  EXPECT_FALSE(has("abc", "BC"));
  EXPECT_TRUE(pre("abc", "ab"));
  EXPECT_FALSE(pre("abc", "bc"));
}

// make_key cuts after four UTF-8 bytes, not four letters. "Škoda" gives "ŠKO" because Š takes two
// bytes, and "ŚŚŚ" gives "ŚŚ". When byte four falls inside a two-byte letter, as in "ABCŚ" or
// "AŚŚ", the expected key ends in the escaped bytes shown. A letter that would start at byte five
// is dropped whole, as in "ABCDŚ".
class MakeKey : public ::testing::TestWithParam<TextCase> {};
TEST_P(MakeKey, FirstFourUtf8BytesOfTheUpperCaseMake) {
  EXPECT_EQ(make_key(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}
INSTANTIATE_TEST_SUITE_P(MatchText, MakeKey,
                         ::testing::Values(TextCase{"Volkswagen", "VOLK"}, TextCase{"Kia", "KIA"},
                                           TextCase{"Škoda", "ŠKO"}, TextCase{"ABCŚ", "ABC\xEF\xBF\xBD"},
                                           TextCase{"ABCDŚ", "ABCD"}, TextCase{"", ""},
                                           TextCase{"ŚŚŚ", "ŚŚ"}, TextCase{"AŚŚ", "AŚ\xEF\xBF\xBD"}));

// The make filter keeps a make only when its text starts with the key: one
// that merely holds the key further on is blanked, its value kept.
TEST(MatchText, MakeFilterKeepsTheMakesThatStartWithTheKey) {
  // The make list is 1-based: ile_mar is raised before each write, so the five makes land at
  // indices 1 to 5 and index 0 is never used.
  aa_rec slot;
  const std::pair<const char*, bool> makes[] = {{"Volkswagen (VW)", true},
                                                {"VW VOLKSWAGEN", false},
                                                {"AUTO-VOLKSWAGEN", false},
                                                {"VOLKSWAGEN", true},
                                                {"AUDI", false}};
  for (const auto& [text, kept] : makes) {
    ++slot.ile_mar;
    slot.mar[slot.ile_mar].n = QString::fromUtf8(text);
    // Distinct values "v1" to "v5" let the check below prove that blanking clears only the text
    // and leaves each value in place.
    slot.mar[slot.ile_mar].v = QStringLiteral("v%1").arg(slot.ile_mar);
  }
  // The key here is "VOLK". "Volkswagen (VW)" and "VOLKSWAGEN" start with it. "VW VOLKSWAGEN" and
  // "AUTO-VOLKSWAGEN" only hold it further on.
  apply_make_filter(slot, make_key("Volkswagen"));
  for (int i = 1; i <= slot.ile_mar; ++i) {
    // makes is 0-based while the slot is 1-based, hence i - 1.
    EXPECT_EQ(slot.mar[i].n.isEmpty(), !makes[i - 1].second) << makes[i - 1].first;
    EXPECT_EQ(slot.mar[i].v, QStringLiteral("v%1").arg(i));
  }
}

struct LitresCase {
  qint64 cm3;
  const char* litres;
};
class Litres : public ::testing::TestWithParam<LitresCase> {};
TEST_P(Litres, HalvesGoToEvenAndThePointStaysUnderACommaLocale) {
  // A process locale with a decimal comma must not leak into the text.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // Both tried locales use a decimal comma. If neither is installed, the test runs under the
  // unchanged locale and still checks the rounding.
  if (!std::setlocale(LC_ALL, "pl_PL.UTF-8")) std::setlocale(LC_ALL, "de_DE.UTF-8");
  const QString got = pojemnosc_w_litrach(GetParam().cm3);
  // The locale is restored straight after the one call under test, so no other code in the process
  // runs with the comma locale.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(got, QString::fromLatin1(GetParam().litres));
}
// Worked numbers: 1550 cm3 is 1.55 litres and its half goes to the even 1.6. 1650 gives 1.65,
// rounded to 1.6, and 1450 gives 1.4. 999 becomes "1.0". Both 0 and -10 give "0.0".
INSTANTIATE_TEST_SUITE_P(MatchText, Litres,
                         ::testing::Values(LitresCase{1598, "1.6"}, LitresCase{1550, "1.6"}, LitresCase{1650, "1.6"},
                                           LitresCase{1450, "1.4"}, LitresCase{2450, "2.4"}, LitresCase{999, "1.0"},
                                           LitresCase{0, "0.0"}, LitresCase{-10, "0.0"}));

// The first digit anywhere in the text is taken, not only a leading one: "X5" gives "5". A text
// with no digit, or an empty one, gives an empty string.
TEST(MatchText, FirstDigit) {
  EXPECT_EQ(pierwsza_cyfra("320D"), "3");
  EXPECT_EQ(pierwsza_cyfra("X5"), "5");
  EXPECT_EQ(pierwsza_cyfra("ABC"), "");
  EXPECT_EQ(pierwsza_cyfra(""), "");
}

struct PowerCase {
  double mockw;
  qint64 n;
  bool fits;
};
class Power : public ::testing::TestWithParam<PowerCase> {};
TEST_P(Power, DifferenceBelowThreeAfterRoundingHalfToEven) {
  EXPECT_EQ(power_fits(GetParam().n, GetParam().mockw), GetParam().fits);
}
// The power is rounded half to even and must differ from n by less than 3. 77.5 rounds to 78, so
// 80 (off by 2) fits and 81 (off by 3) does not. 77.2 rounds to 77, so 75 fits and 74 does not. A
// huge power like 1e300 against 0 never fits.
INSTANTIATE_TEST_SUITE_P(MatchText, Power,
                         ::testing::Values(PowerCase{77.5, 80, true}, PowerCase{77.5, 81, false},
                                           PowerCase{76.5, 79, false},  // 76.5 rounds to 76, not 77
                                           PowerCase{76.4, 77, true}, PowerCase{77.2, 77105, false},
                                           PowerCase{77.2, 75, true}, PowerCase{77.2, 74, false},
                                           PowerCase{2.0, 0, true}, PowerCase{1e300, 0, false}));

// Ties go to the even neighbour for both signs, and NaN gives 0. capacity_within is strict: 1595
// is 3 away from 1598 and fits within 5, while 1593 is exactly 5 away and does not.
TEST(MatchText, RoundingAndCapacity) {
  EXPECT_EQ(round_half_even(0.5), 0);
  EXPECT_EQ(round_half_even(1.5), 2);
  EXPECT_EQ(round_half_even(2.5), 2);
  EXPECT_EQ(round_half_even(-2.5), -2);
  EXPECT_EQ(round_half_even(std::nan("")), 0);
  EXPECT_TRUE(capacity_equals(1598, 1598));
  EXPECT_FALSE(capacity_equals(15983, 1598));  // "1598 cm3": the unit's digit counts
  EXPECT_TRUE(capacity_within(1595, 1598, 5));
  EXPECT_FALSE(capacity_within(1593, 1598, 5));
}

struct FuelCase {
  const char* fuel;
  const char* insurer;
  const char* code;
};
class FuelCodes : public ::testing::TestWithParam<FuelCase> {};
TEST_P(FuelCodes, PortalCodeOrTheNameUnchanged) {
  EXPECT_EQ(fuel_code(QString::fromUtf8(GetParam().fuel), QString::fromUtf8(GetParam().insurer)),
            QString::fromUtf8(GetParam().code));
}
// Each insurer has its own fuel codes, which may be a word, a number or a lookup key. Where no
// code applies, the fuel name comes back unchanged, as in the AXA, Allianz and Compensa rows.
INSTANTIATE_TEST_SUITE_P(
    MatchText, FuelCodes,
    ::testing::Values(FuelCase{"Diesel", "Warta", "Olej napędowy"}, FuelCase{"benzyna/gaz", "Warta", "benzyna/gaz"},
                      FuelCase{"LPG", "AXA", "LPG"}, FuelCase{"benzyna", "warta", "benzyna"},
                      FuelCase{"benzyna/elektryczny", "Allianz", "benzyna/elektryczny"},
                      FuelCase{"BENZYNA", "TUW", "eurotax.txttabel.00100001"},
                      FuelCase{"elektryczny", "Wiener", "10"}, FuelCase{"benzyna/gaz", "ErgoHestia/MTU", "Gaz"},
                      FuelCase{"diesel", "Link4", "2"}, FuelCase{"Diesel", "Compensa", "Diesel"}));

}  // namespace
