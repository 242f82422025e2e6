// The per-step choices of the Generali/Proama and Warta matchers.
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "matching/generali_matcher.h"
#include "matching/warta_matcher.h"
#include "matching/list_fill.h"

using namespace matching;

namespace {

using matching_test::Entries;
using matching_test::fill;

struct FuelCase {
  const char* name;
  const char* paliwo;
  Entries fuels;
  const char* code;
};

class GeneraliFuel : public ::testing::TestWithParam<FuelCase> {};

// Each row gets a fresh slot whose fuel list is written from position 1 by fill, so kFuels takes
// entries 1 to 4 and the planted entry at 5 lies past the count for every row.
TEST_P(GeneraliFuel, OwnCodesThenTextsThenTheFirstEntry) {
  aa_rec slot;
  // Entries past the count are left from an earlier list and must not count.
  slot.pal[5] = {"Benzyna", "OLD"};
  // fill returns how many pairs it wrote: 4 for kFuels, 3 or 2 for the shorter lists, and 0 for
  // EmptyListGivesNothing, whose expected answer is the empty string.
  slot.ile_pal = fill(slot.pal, GetParam().fuels);
  // The texts go through fromUtf8 because they hold Polish letters, as in "Olej napędowy" and
  // "wodór".
  EXPECT_EQ(generali_fuel_code(slot, QString::fromUtf8(GetParam().paliwo)), QString::fromUtf8(GetParam().code));
}

// The list most rows share: code "P" for petrol, "D" for diesel, "PG" for petrol with gas and "10"
// for the hybrid.
const Entries kFuels = {{"Benzyna", "P"}, {"Olej napędowy", "D"}, {"Benzyna + LPG", "PG"}, {"Hybryda", "10"}};

// The rows follow the order in the test name. "benzyna/gaz" gives "PG" from kFuels but "15" where
// the list offers it. "elektryczny" has no code in its list, so the last entry holding the fuel
// wins: "e2" over "e1", whatever the case. "benzyna/etanol" gives "PG" because both "Benzyna" and
// "Benzyna + LPG" hold the first five letters and the later one wins. "wodór" and the empty fuel
// both get the first entry, "P".
INSTANTIATE_TEST_SUITE_P(
    Rows, GeneraliFuel,
    ::testing::Values(FuelCase{"PetrolByCode", "benzyna", kFuels, "P"}, FuelCase{"DieselByCode", "Diesel", kFuels, "D"},
                      FuelCase{"GasFallsToPG", "benzyna/gaz", kFuels, "PG"},
                      FuelCase{"GasKeeps15WhenOffered", "benzyna/gaz", {{"LPG", "PG"}, {"Benzyna + gaz", "15"}}, "15"},
                      // No text names the gas: only the code "PG" finds its entry.
                      FuelCase{"GasFallsToPGThatNoTextRuleFinds",
                               "benzyna/gaz",
                               {{"Benzyna", "P"}, {"LPG", "PG"}, {"Benzyna hybryda", "10"}},
                               "PG"},
                      FuelCase{"HybridByCode", "benzyna/elektryczny", kFuels, "10"},
                      FuelCase{"CodeMissingFallsToTheLastEntryWithTheFuel",
                               "elektryczny",
                               {{"Elektryczny A", "e1"}, {"ELEKTRYCZNY B", "e2"}},
                               "e2"},
                      // The tail is searched in the text as received, so its case counts.
                      FuelCase{"TailIsSearchedInTheTextAsReceived",
                               "lpg;gaz",
                               {{"LPG sekwencja", "a"}, {"LPG GAZ", "c"}, {"LPG gaz", "b"}},
                               "c"},
                      FuelCase{"FirstFiveLettersLastWins", "benzyna/etanol", kFuels, "PG"},
                      FuelCase{"NothingFitsTakesTheFirstEntry", "wodór", kFuels, "P"},
                      FuelCase{"EmptyFuelTakesTheFirstEntry", "", kFuels, "P"},
                      FuelCase{"EmptyListGivesNothing", "benzyna", {}, ""}),
    [](const ::testing::TestParamInfo<FuelCase>& info) { return std::string(info.param.name); });

// The quote's capacity in cm³, and the expected 1-based index into the range list, where 0 means
// that no range was picked.
struct RangeCase {
  const char* name;
  Entries ranges;
  qint64 pojemnosc;
  int picked;
};

class GeneraliRange : public ::testing::TestWithParam<RangeCase> {};

// The ranges go into slot.poj from position 1, so the picked value is the range's place in the
// list. 1401 and 1600 both give 3, "1401 - 1600", which shows that both bounds are inclusive.
TEST_P(GeneraliRange, BoundsIncluded) {
  aa_rec slot;
  slot.ile_poj = fill(slot.poj, GetParam().ranges);
  EXPECT_EQ(pick_capacity_range(slot, GetParam().pojemnosc), GetParam().picked);
}

// Only the two middle entries have a dash. "do 900" and "powyżej 1600" have none, so a capacity of
// 1700 fits no entry and gives 0, while 0 gives the first entry.
const Entries kRanges = {{"do 900", "1"}, {"901 - 1400", "2"}, {"1401 - 1600", "3"}, {"powyżej 1600", "4"}};

// In the last row, "1601 - 2000 cm3" has 2000 as its top bound, not a number that runs into the
// "3" of the unit. 1700 therefore falls in entry 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, GeneraliRange,
    ::testing::Values(RangeCase{"LowBound", kRanges, 1401, 3}, RangeCase{"HighBound", kRanges, 1600, 3},
                      RangeCase{"Inside", kRanges, 1000, 2}, RangeCase{"NoDashHoldsOnlyZero", kRanges, 0, 1},
                      RangeCase{"AboveEveryRange", kRanges, 1700, 0}, RangeCase{"NoList", {}, 1598, 0},
                      // Only the leading digits of the top bound count, not the unit's.
                      RangeCase{
                          "TopBoundIsItsLeadingNumber", {{"1401 - 1600 cm3", "a"}, {"1601 - 2000 cm3", "b"}}, 1700, 2}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The first character gives the low bound and the third gives the high bound. A non-digit gives 0
// for the low bound, as in "-- wybierz --" and "x/7". A missing or non-digit third character gives
// 99, as in "5" and "-- wybierz --".
TEST(GeneraliDoors, RangesFromTheFirstAndThirdCharacters) {
  const std::pair<const char*, std::pair<int, int>> rows[] = {
      {"2/3", {2, 3}}, {"4/5", {4, 5}}, {"5", {5, 99}}, {"-- wybierz --", {0, 99}}, {"x/7", {0, 7}}};
  for (const auto& [text, range] : rows) {
    const DoorRange r = door_range(QString::fromUtf8(text));
    EXPECT_EQ(r.low, range.first) << text;
    EXPECT_EQ(r.high, range.second) << text;
  }
}

TEST(GeneraliDoors, NextOptionFromTheCursorPassesBlanksAndMovesPastTheChoice) {
  aa_rec slot;
  slot.ile_drz = fill(slot.drz, {{"  ", "blank"}, {"2/3", "d3"}, {"4/5", "d5"}, {"5", "d5+"}});
  // For 5 doors: entry 1 is blank and is passed, "2/3" (2 to 3) does not hold 5, and "4/5" does.
  // The call returns 3 and sets the cursor i_drz to 4, one past the choice.
  EXPECT_EQ(next_door_option(slot, 5), 3);
  EXPECT_EQ(slot.i_drz, 4);
  // The search starts at the cursor, entry 4: "5" reads as 5 to 99, which holds 5.
  EXPECT_EQ(next_door_option(slot, 5), 4);
  // Nothing is left from entry 5 on, so the call returns 0 and the cursor stays at 5, one past the
  // list.
  EXPECT_EQ(next_door_option(slot, 5), 0);
  EXPECT_EQ(slot.i_drz, 5);
  // The cursor goes back to the start so that the zero-door call sees the whole list again.
  slot.i_drz = 1;
  EXPECT_EQ(next_door_option(slot, 0), 2);  // no door count: the first non-blank option
}

struct VersionCase {
  const char* name;
  const char* text;
  qint64 drzwi;
  bool fits;
};

class GeneraliVersion : public ::testing::TestWithParam<VersionCase> {};

// The capacity 1598 and power 76.0 are fixed for every row. "77KW" fits, 1 kW above, but "79KW", 3
// above, does not. The capacity must equal 1598 to the unit, so 1597 and 1599 both fail.
TEST_P(GeneraliVersion, DoorsCapacityPower) {
  VehicleQuote q;
  q.drzwi = GetParam().drzwi;
  q.pojemnosc = 1598;
  q.mockw = 76.0;
  EXPECT_EQ(generali_version_fits(QString::fromUtf8(GetParam().text), q), GetParam().fits);
}

// With no doors token, a 3-door quote still fits. Without a parenthesis nothing fits, and "1598
// cm3" fails because the digit of the unit joins the number.
INSTANTIATE_TEST_SUITE_P(
    Rows, GeneraliVersion,
    ::testing::Values(VersionCase{"Fits", "1.6 TDI (5D, 1598, 77KW)", 5, true},
                      VersionCase{"OtherDoors", "1.6 TDI (5D, 1598, 77KW)", 3, false},
                      // The token holds the count somewhere: neither equal to it nor starting with it.
                      VersionCase{"DoorsTokenContainsTheCount", "1.6 TDI (4/5D, 1598, 77KW)", 5, true},
                      VersionCase{"NoDoorsToken", "(1598, 77KW)", 3, true},
                      VersionCase{"LowerCaseUnitsCompareUpperCase", "1.6 (5d, 1598, 77kW)", 5, true},
                      VersionCase{"NoParenthesis", "1.6 TDI", 5, false},
                      VersionCase{"CapacityIsExact", "(5D, 1595, 77KW)", 5, false},
                      // Exact means exact: one or two cm³ either side is another engine.
                      VersionCase{"CapacityOneAbove", "(5D, 1599, 77KW)", 5, false},
                      VersionCase{"CapacityOneBelow", "(5D, 1597, 77KW)", 5, false},
                      VersionCase{"CapacityTwoAbove", "(5D, 1600, 77KW)", 5, false},
                      VersionCase{"CapacityTwoBelow", "(1596, 77KW)", 3, false},
                      VersionCase{"UnitDigitsCount", "(5D, 1598 cm3, 77KW)", 5, false},
                      VersionCase{"PowerOffByThree", "(5D, 1598, 79KW)", 5, false}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// The cursor i_mar to search from, and the expected 1-based index of the chosen make, where 0
// means none.
struct WartaMakeCase {
  const char* name;
  const char* marka;
  Entries makes;
  int from;
  int picked;
};

class WartaMake : public ::testing::TestWithParam<WartaMakeCase> {};

// The rows trace the order in the test name. "VOLKSWAGEN" at 2 equals the make and beats
// "VOLKSWAGEN (VW)" at 1, which only holds the key. From cursor 3 in a two-entry list the answer
// is 0. From cursor 2, the exact entry at 1 is passed over and the key entry at 2 is taken. An
// empty make does not match even an empty entry.
TEST_P(WartaMake, ExactThenKeyBothFromTheCursor) {
  aa_rec slot;
  slot.ile_mar = fill(slot.mar, GetParam().makes);
  slot.i_mar = GetParam().from;
  EXPECT_EQ(pick_warta_make(slot, QString::fromUtf8(GetParam().marka)), GetParam().picked);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WartaMake,
    ::testing::Values(
        WartaMakeCase{"ExactBeatsEarlierKey", "Volkswagen", {{"VOLKSWAGEN (VW)", "a"}, {"VOLKSWAGEN", "b"}}, 1, 2},
        WartaMakeCase{"KeyWhenNoExact", "Volkswagen", {{"AUDI", "a"}, {"VW VOLKSWAGEN", "b"}}, 1, 2},
        WartaMakeCase{"KeyAnywhereInTheName", "Skoda", {{"AUTO SKODA", "a"}}, 1, 1},
        WartaMakeCase{"NeverBeforeTheCursor", "Volkswagen", {{"VOLKSWAGEN (VW)", "a"}, {"VOLKSWAGEN", "b"}}, 3, 0},
        WartaMakeCase{"KeyFromTheCursor", "Volkswagen", {{"VOLKSWAGEN", "a"}, {"VOLKSWAGEN (VW)", "b"}}, 2, 2},
        WartaMakeCase{"EmptyMakeFitsNothing", "", {{"", "a"}, {"AUDI", "b"}}, 1, 0},
        WartaMakeCase{"Nothing", "Lada", {{"AUDI", "a"}}, 1, 0}),
    [](const ::testing::TestParamInfo<WartaMakeCase>& info) { return std::string(info.param.name); });

struct TypeCase {
  const char* name;
  const char* text;
  qint64 pojemnosc;
  double mockw;
  bool fits;
};

class WartaType : public ::testing::TestWithParam<TypeCase> {};

// Capacity is compared with the "j.:" token and power with the "moc:" token. 1595 against 1598, 3
// apart, fits; 1593, 5 apart, does not. Power 76.4 against 77 fits; 80.0 does not.
TEST_P(WartaType, CapacityWithinFiveAndPower) {
  VehicleQuote q;
  q.pojemnosc = GetParam().pojemnosc;
  q.mockw = GetParam().mockw;
  EXPECT_EQ(warta_type_fits(QString::fromUtf8(GetParam().text), q), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Rows, WartaType,
                         ::testing::Values(TypeCase{"Fits", "1.6 j.: 1598 moc: 77 kW", 1595, 76.4, true},
                                           TypeCase{"DifferenceFiveIsOut", "1.6 j.: 1598 moc: 77 kW", 1593, 76.4,
                                                    false},
                                           TypeCase{"PowerOut", "1.6 j.: 1598 moc: 77 kW", 1598, 80.0, false},
                                           TypeCase{"NoMarker", "1.6 TDI 1598 77 kW", 1598, 77.0, false},
                                           TypeCase{"UnitGluedOn", "1.6 j.: 1598cm3 moc: 77 kW", 1598, 77.0, false}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST(WartaType, TokensAreTheWordAfterEachMarker) {
  // Each token is the word right after its marker, with the spaces in between skipped. The word
  // ends at the next space, so "1968 ccm" yields "1968". A glued "1598cm3" would become the whole
  // token, which is why UnitGluedOn fails.
  const WartaTypeTokens t = warta_type_tokens("2.0 TDI j.:   1968 ccm moc: 110 kW");
  EXPECT_EQ(t.capacity, "1968");
  EXPECT_EQ(t.power, "110");
  // With no markers both tokens are empty, and that is why the NoMarker row does not fit.
  const WartaTypeTokens none = warta_type_tokens("2.0 TDI");
  EXPECT_EQ(none.capacity, "");
  EXPECT_EQ(none.power, "");
}

}  // namespace
