// The per-step choices of the Concordia, AXA and Wiener matchers.
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "matching/axa_matcher.h"
#include "matching/capacity_range.h"
#include "matching/concordia_matcher.h"
#include "matching/match_text.h"
#include "matching/option_value_number.h"
#include "matching/wiener_matcher.h"
#include "matching/list_fill.h"

using namespace matching;

namespace {

using matching_test::Entries;
using matching_test::fill;

// Turns each case's name field into the suffix gtest prints, as in
// Rows/ConcordiaPower.DigitsBetweenTheLastCommaAndTheFirstKw/NoKw. Names must therefore stay
// unique identifiers without blanks.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.name);
}

// ---------------------------------------------------------------- option values

TEST(OptionValueNumber, LeadingDigitsFromTheFirstCharacterOnly) {
  // Only a digit run starting at index 0 counts. " 1598" gives 0 because of the blank, and "-5"
  // and "+77" give 0 because a sign is no digit. "1.6" stops at the dot and gives 1, and eleven
  // nines stop at 2147483647 instead of wrapping.
  const std::pair<const char*, int> rows[] = {
      {"1598", 1598}, {"1598 cm3", 1598}, {"1598cc", 1598}, {" 1598", 0}, {"abc", 0},
      {"-5", 0},      {"+77", 0},         {"", 0},          {"1.6", 1},   {"99999999999", 2147483647}};
  // A loop has no per-row test name, so the input text is streamed after each check to name the
  // failing row.
  for (const auto& [value, number] : rows) EXPECT_EQ(value_leading_number(QString::fromUtf8(value)), number) << value;
}

TEST(OptionValueNumber, ScanPassesEmptyValuesAndMovesPastTheChoice) {
  aa_rec slot;
  // fill writes the entries from index 1 on and returns their count. Here index 1 is the
  // placeholder, 2 to 4 hold 1600, 1599 and 1597, and ile_poj is 4.
  slot.ile_poj = fill(slot.poj, {{"-- wybierz --", ""}, {"1600", "1600"}, {"1599", "1599"}, {"1597", "1597"}});
  // By WithinOneCubicCentimetre below, 1597 and 1599 are within 2 of 1598 and 1600 is not, so only
  // indices 3 and 4 can fit.
  const auto fits = [](int v) { return capacity_within(v, 1598, 2); };
  // The placeholder's empty value and 1600 are passed over. The scan returns 3 and leaves the
  // cursor i_poj one past it, at 4, so the next call resumes after the pick instead of returning
  // it again.
  EXPECT_EQ(next_value_number_fit(slot.poj, slot.ile_poj, slot.i_poj, fits), 3);
  EXPECT_EQ(slot.i_poj, 4);
  EXPECT_EQ(next_value_number_fit(slot.poj, slot.ile_poj, slot.i_poj, fits), 4);
  // With the list used up the scan returns 0, and the cursor stands at ile_poj + 1, here 5.
  EXPECT_EQ(next_value_number_fit(slot.poj, slot.ile_poj, slot.i_poj, fits), 0);
  EXPECT_EQ(slot.i_poj, 5);
}

// ---------------------------------------------------------------- Concordia

struct PowerCase {
  // text is a version description as the portal lists it; power is the number the parser must read
  // from it.
  const char* name;
  const char* text;
  int power;
};

class ConcordiaPower : public ::testing::TestWithParam<PowerCase> {};

// "1.6 TDI, 5 d, 77 kW" reads the 7 and 7 after the comma. With no comma, every digit before "kW"
// joins: 1, 6, 7, 7 give 1677. "kW" is matched with its case, so "KW" reads 0.
TEST_P(ConcordiaPower, DigitsBetweenTheLastCommaAndTheFirstKw) {
  EXPECT_EQ(concordia_version_power(QString::fromUtf8(GetParam().text)), GetParam().power);
}

// In FirstKwCounts the result 77 shows that the comma used is the last one ahead of the first
// "kW", not the last in the whole text, and that the second "kW" is ignored.
INSTANTIATE_TEST_SUITE_P(Rows, ConcordiaPower,
                         ::testing::Values(PowerCase{"AfterTheComma", "1.6 TDI, 5 d, 77 kW", 77},
                                           // The portal's weak spot: every digit before "kW" counts.
                                           PowerCase{"NoCommaReadsEveryDigit", "1.6 TDI 77 kW", 1677},
                                           PowerCase{"NoKw", "1.6 TDI, 5 d", 0},
                                           PowerCase{"UpperCaseKwIsNoKw", "1.6 TDI, 5 d, 77 KW", 0},
                                           PowerCase{"FirstKwCounts", "1.6, 77 kW, 90 kW", 77},
                                           PowerCase{"LongDigitRunsSaturate", "x, 99999999999 kW", 2147483647}),
                         case_name<PowerCase>);

struct SeatsCase {
  const char* name;
  // seats fill the drz list, liczba_miejsc is the quote's seat count, and picked is the expected
  // 1-based index, or 0 for none.
  Entries seats;
  qint64 liczba_miejsc;
  int picked;
};

class ConcordiaSeats : public ::testing::TestWithParam<SeatsCase> {};

// The seat count is matched against the leading number of each entry's text, blanks trimmed first.
// A count of 0 or less, or one no entry carries, falls back to the first entry whose text is not
// empty.
TEST_P(ConcordiaSeats, LeadingNumberThenFirstNamedEntry) {
  aa_rec slot;
  slot.ile_drz = fill(slot.drz, GetParam().seats);
  EXPECT_EQ(pick_concordia_seats(slot, GetParam().liczba_miejsc), GetParam().picked);
}

// Index 1 is a placeholder with a text but an empty value, so a fallback pick of it hands the
// matcher an empty value.
const Entries kSeats = {{"-- wybierz --", ""}, {"5 miejsc", "5"}, {"7 miejsc", "7"}};

// In OnlyTheLeadingNumberCounts "2+5" reads 2 and "15" reads 15, so only index 3 carries 5. In
// ZeroIsNoCount the nameless first entry would read as 0 seats. The pick of 2 shows that 0 is
// never looked up and that the fallback skips the nameless entry for "bez".
INSTANTIATE_TEST_SUITE_P(
    Rows, ConcordiaSeats,
    ::testing::Values(
        SeatsCase{"Exact", kSeats, 7, 3}, SeatsCase{"LeadingBlanksAreTrimmed", {{" 5 os.", "5"}}, 5, 1},
        // A count further on in the text is not the leading number.
        SeatsCase{"OnlyTheLeadingNumberCounts", {{"2+5 miejsc", "a"}, {"15 miejsc", "b"}, {"5 miejsc", "c"}}, 5, 3},
        // The placeholder is the first named entry: its empty value sends the matcher back.
        SeatsCase{"NoCountTakesTheFirstNamed", kSeats, 9, 1},
        SeatsCase{"ZeroIsNoCount", {{"", ""}, {"bez", "0"}, {"5 miejsc", "5"}}, 0, 2},
        SeatsCase{"NegativeIsNoCount", {{"", ""}, {"5 miejsc", "5"}}, -1, 2}, SeatsCase{"Empty", {}, 5, 0}),
    case_name<SeatsCase>);

// drzwi and mockw are the quote fields the version pick is given; picked is the 1-based index, or
// 0.
struct VersionCase {
  const char* name;
  Entries versions;
  qint64 drzwi;
  double mockw;
  int picked;
};

class ConcordiaVersion : public ::testing::TestWithParam<VersionCase> {};

// Pass one wants both the door count and the power. Only when no entry passes does pass two take
// the first entry whose power fits alone. With 0 doors the first power fit is taken, as
// ZeroDoorsOnlyPower shows.
TEST_P(ConcordiaVersion, DoorsAndPowerThenPowerAlone) {
  aa_rec slot;
  slot.ile_Wer = fill(slot.wer, GetParam().versions);
  VehicleQuote q;
  q.drzwi = GetParam().drzwi;
  q.mockw = GetParam().mockw;
  EXPECT_EQ(pick_concordia_version(slot, q), GetParam().picked);
}

// Both entries carry 77 kW and differ only in doors, so the index picked shows which pass chose
// it.
const Entries kVersions = {{"1.6 TDI, 3 d, 77 kW", "a"}, {"1.6 TDI, 5 d, 77 kW", "b"}};

// 76.0 is one off 77 and fits, while 74.0 is three off and fails. 74.5 fails as well; by the row's
// name it rounds half to even, down to 74. "1.6 TDI 5 d 77 kW" has no comma, so its digits join
// into 16577 and never fit.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConcordiaVersion,
    ::testing::Values(VersionCase{"PassOneBeatsAnEarlierPassTwo", kVersions, 5, 76.0, 2},
                      VersionCase{"OtherDoorsInPassTwo", kVersions, 4, 76.0, 1},
                      VersionCase{
                          "ZeroDoorsOnlyPower", {{"1.6, 5 d, 77 kW", "a"}, {"1.6, 10 d, 77 kW", "b"}}, 0, 76.0, 1},
                      VersionCase{"PowerOffByThree", kVersions, 5, 74.0, 0},
                      VersionCase{"PowerRoundsHalfToEven", kVersions, 5, 74.5, 0},
                      VersionCase{"NoCommaNeverFits", {{"1.6 TDI 5 d 77 kW", "a"}}, 5, 76.0, 0},
                      VersionCase{"Empty", {}, 5, 76.0, 0}),
    case_name<VersionCase>);

// Tolerance 2 is strict: 1597 and 1599 are one off and pass, while 1600 is two off and fails.
TEST(ConcordiaCapacity, WithinOneCubicCentimetre) {
  EXPECT_TRUE(capacity_within(value_leading_number("1599"), 1598, 2));
  EXPECT_TRUE(capacity_within(value_leading_number("1597"), 1598, 2));
  EXPECT_FALSE(capacity_within(value_leading_number("1600"), 1598, 2));
}

// ---------------------------------------------------------------- AXA

TEST(AxaPower, UnroundedWithinThree) {
  // Unlike the Concordia power, mockw is not rounded here. 74.5 and 79.9 are under 3 away from 77
  // and fit, while 74.0 and 80.0 are exactly 3 away and fail.
  const std::pair<double, bool> rows[] = {{74.5, true}, {79.9, true}, {80.0, false}, {74.0, false}, {77.0, true}};
  for (const auto& [mockw, fits] : rows) EXPECT_EQ(axa_power_fits(77, mockw), fits) << mockw;
}

struct NadCase {
  const char* name;
  // entries fill the nad list, drzwi is the quote's door count, and picked is the 1-based index,
  // or 0.
  Entries entries;
  qint64 drzwi;
  int picked;
};

class AxaBody : public ::testing::TestWithParam<NadCase> {};

// The door count selects body codes, which are compared with each entry's value, not its text.
// When no entry carries one, the first entry with a non-empty value is taken; a list of only empty
// values gives 0.
TEST_P(AxaBody, CodeByDoorsThenFirstNonEmpty) {
  aa_rec slot;
  slot.ile_nad = fill(slot.nad, GetParam().entries);
  EXPECT_EQ(pick_axa_body(slot, GetParam().drzwi), GetParam().picked);
}

// Index 1 is a placeholder with an empty value, so every fallback lands on Sedan at 2.
const Entries kBodies = {{"wybierz", ""}, {"Sedan", "sed"}, {"Kombi", "kb"}, {"Liftback", "lif"}, {"Hatchback", "hb"}};

// For five doors the earliest entry with a five-door code wins, Kombi at 3. For four doors it is
// the sedan code at 2. Three doors match no code here, so the fallback also gives Sedan. In
// CodesByValueNotText the text "hb" at 1 is ignored and the value "hb" at 2 is taken.
INSTANTIATE_TEST_SUITE_P(Rows, AxaBody,
                         ::testing::Values(NadCase{"FiveDoorsFirstOfThree", kBodies, 5, 3},
                                           NadCase{"FourDoorsSedan", kBodies, 4, 2},
                                           NadCase{"ThreeDoorsFirstNonEmpty", kBodies, 3, 2},
                                           NadCase{"CodesByValueNotText", {{"hb", "x"}, {"Hatchback", "hb"}}, 5, 2},
                                           NadCase{"OnlyEmptyValues", {{"wybierz", ""}}, 5, 0},
                                           NadCase{"Empty", {}, 5, 0}),
                         case_name<NadCase>);

class AxaDoors : public ::testing::TestWithParam<NadCase> {};

// An entry is taken when its value equals the door count. Counts that are not matched, such as 6
// or 0, take the first non-empty value.
TEST_P(AxaDoors, EqualCountThenFirstNonEmpty) {
  aa_rec slot;
  slot.ile_nad = fill(slot.nad, GetParam().entries);
  EXPECT_EQ(pick_axa_doors(slot, GetParam().drzwi), GetParam().picked);
}

const Entries kDoors = {{"", ""}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}};

// In OnlyTheFourCountsAreMatched a count of 1 is not matched. The entry valued "1" at 2 therefore
// loses to the first non-empty value, "7" at 1.
INSTANTIATE_TEST_SUITE_P(Rows, AxaDoors,
                         ::testing::Values(NadCase{"Five", kDoors, 5, 5}, NadCase{"Three", kDoors, 3, 3},
                                           NadCase{"SixTakesTheFirstNonEmpty", kDoors, 6, 2},
                                           NadCase{"ZeroTakesTheFirstNonEmpty", kDoors, 0, 2},
                                           NadCase{"OnlyTheFourCountsAreMatched", {{"x", "7"}, {"y", "1"}}, 1, 1},
                                           NadCase{"Empty", {}, 5, 0}),
                         case_name<NadCase>);

// Entry texts are radio ids, and "null" and an empty text count as no id. The pick reads no quote
// and stops at the first real id, 3, though 4 exists. A list with no id gives 0.
TEST(AxaRadio, FirstWithAnIdEvenWhenALaterOneSuitsBetter) {
  aa_rec slot;
  slot.ile_Wer = fill(slot.wer, {{"null", "1"}, {"", "2"}, {"version-radio-0-1.4", "3"}, {"version-radio-0-1.6", "4"}});
  EXPECT_EQ(pick_axa_radio(slot), 3);
  slot.ile_Wer = fill(slot.wer, {{"null", "1"}, {"", "2"}});
  EXPECT_EQ(pick_axa_radio(slot), 0);
}

// The description is the id minus its first 16 characters, the length of "version-radio-0-". An
// extra 0 leaves a dash in front, an id of exactly 16 characters gives an empty text, and the rest
// is cut at 100 characters.
TEST(AxaRadio, DescriptionIsTheIdFromItsSeventeenthCharacter) {
  EXPECT_EQ(axa_version_text("version-radio-0-1.6 TDI 105KM"), "1.6 TDI 105KM");
  EXPECT_EQ(axa_version_text("version-radio-00-1.6 TDI 105KM"), "-1.6 TDI 105KM");
  EXPECT_EQ(axa_version_text("0123456789abcdef"), "");
  EXPECT_EQ(axa_version_text(QString(16, u'p') + QString(150, u'x')), QString(100, u'x'));
}

// ---------------------------------------------------------------- Wiener

struct WeightCase {
  const char* name;
  // make, model, pojemnosc and mockw describe the quote, option is the list text being weighed,
  // and weight is the expected result.
  const char* make;
  const char* model;
  qint64 pojemnosc;
  double mockw;
  const char* option;
  int weight;
};

class WienerWeight : public ::testing::TestWithParam<WeightCase> {};

// Rows are tried in a fixed order, and the weight of the first row that holds is returned, 100
// when none does. Comparison ignores case, since "Golf" meets "GOLF".
TEST_P(WienerWeight, FirstRowThatHolds) {
  VehicleQuote q;
  q.model = QString::fromUtf8(GetParam().model);
  q.pojemnosc = GetParam().pojemnosc;
  q.mockw = GetParam().mockw;
  EXPECT_EQ(wiener_model_weight(q, QString::fromUtf8(GetParam().make), QString::fromUtf8(GetParam().option)),
            GetParam().weight);
}

// Capacity in the text holds within two either way: 1596 and 1600 give -1, while 1601 drops to the
// model row at 14. Power 79.6 fails where 76.4 holds. Power is read up to the upper-case "KW", so
// "77kW 105" is no 77. The model "GOLF " with its trailing blank misses every row before the
// first-word row at 24, and " Golf" reaches only the row compared without spaces, at 29. The
// series digit row holds only for BMW, the first-letter row only for Mercedes-Benz, and an empty
// model holds nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, WienerWeight,
    ::testing::Values(
        WeightCase{"CapacityAndPowerInTheText", "VOLKSWAGEN", "Golf", 1598, 76.4, "GOLF (1598 ccm, 77KW)", -1},
        WeightCase{"CapacityOffByThree", "VOLKSWAGEN", "Golf", 1601, 76.4, "GOLF (1598 ccm, 77KW)", 14},
        WeightCase{"CapacityOffByTwo", "VOLKSWAGEN", "Golf", 1600, 76.4, "GOLF (1598 ccm, 77KW)", -1},
        WeightCase{"CapacityTwoBelow", "VOLKSWAGEN", "Golf", 1596, 76.4, "GOLF (1598 ccm, 77KW)", -1},
        WeightCase{"OtherCapacityFallsToTheModelRow", "VOLKSWAGEN", "Golf", 1400, 76.4, "GOLF (1598 ccm, 77KW)", 14},
        WeightCase{"PowerOffByThree", "VOLKSWAGEN", "Golf", 1598, 79.6, "GOLF (1598 ccm, 77KW)", 14},
        WeightCase{"LowerCaseKwTakesTheWholeRest", "VOLKSWAGEN", "Golf", 1598, 76.4, "GOLF (1598 ccm, 77kW 105KM)", 14},
        WeightCase{"CapacityTokenAfterTrimmedBlanks", "VOLKSWAGEN", "Golf", 1598, 76.4, "GOLF ( 1598 ccm, 77KW)", -1},
        WeightCase{"Litres", "VOLKSWAGEN", "Golf", 1598, 76.4, "GOLF 1.6", 9},
        WeightCase{"FirstWord", "VOLKSWAGEN", "Golf Plus", 1598, 76.4, "GOLF VI", 24},
        WeightCase{"UntrimmedModelMissesRowsOneToThree", "VOLKSWAGEN", "GOLF ", 1598, 76.4, "GOLF(1598 ccm, 77KW)", 24},
        WeightCase{"BmwSeriesDigit", "BMW", "320d", 1995, 120.0, "Seria 3", 25},
        WeightCase{"SeriesDigitOnlyForBmw", "AUDI", "320d", 1995, 120.0, "Seria 3", 100},
        WeightCase{"LeadingBlankReachesOnlyTheRowWithoutSpaces", "VOLKSWAGEN", " Golf", 1598, 76.4, "GOLF", 29},
        WeightCase{"MercedesFirstLetter", "MERCEDES-BENZ", "E220", 2143, 125.0, "E-KLASSE", 40},
        WeightCase{"FirstLetterOnlyForMercedes", "VOLKSWAGEN", "E220", 2143, 125.0, "E-KLASSE", 100},
        WeightCase{"EmptyModelFitsNothing", "MERCEDES-BENZ", "", 1598, 76.4, "GOLF", 100}),
    case_name<WeightCase>);

// The year must equal the option text exactly, so "2015 r." at 2 is passed over for "2015" at 3.
// With ile_rok set to 0, the entries still in the array are never read.
TEST(WienerYear, ExactOptionText) {
  aa_rec slot;
  slot.ile_rok = fill(slot.rok, {{"2016", "a"}, {"2015 r.", "b"}, {"2015", "c"}});
  EXPECT_EQ(pick_wiener_year(slot, 2015), 3);
  EXPECT_EQ(pick_wiener_year(slot, 2014), 0);
  slot.ile_rok = 0;
  EXPECT_EQ(pick_wiener_year(slot, 2016), 0);
}

struct FuelCase {
  const char* name;
  const char* paliwo;
  Entries fuels;
  const char* value;
};

class WienerFuel : public ::testing::TestWithParam<FuelCase> {};

TEST_P(WienerFuel, CodeThenOwnTextThenFirstEntry) {
  aa_rec slot;
  // fill overwrites this entry whenever the list has entries. With an empty list it stays in the
  // array behind a count of 0.
  slot.pal[1] = {"Benzyna", "STALE"};  // left from an earlier list
  slot.ile_pal = fill(slot.pal, GetParam().fuels);
  EXPECT_EQ(wiener_fuel_value(slot, QString::fromUtf8(GetParam().paliwo)), QString::fromUtf8(GetParam().value));
}

const Entries kFuels = {{"Benzyna", "2"}, {"Diesel", "8"}};

// Named fuels give fixed codes, not list values: "Benzyna/Gaz" yields 6 though no entry carries
// it, and "elektryczny" yields 10. An unknown fuel is passed on as its own text, and a missing
// fuel takes the first entry's value. With no entries the result is empty, so the stale "Benzyna"
// is never read.
INSTANTIATE_TEST_SUITE_P(Rows, WienerFuel,
                         ::testing::Values(FuelCase{"Diesel", "diesel", kFuels, "8"},
                                           FuelCase{"CaseIgnored", "Benzyna/Gaz", kFuels, "6"},
                                           FuelCase{"Electric", "elektryczny", kFuels, "10"},
                                           FuelCase{"OwnText", "LPG", kFuels, "LPG"},
                                           FuelCase{"NoFuelFirstEntry", "", {{"Olej", "8"}, {"Benzyna", "2"}}, "8"},
                                           FuelCase{"NoFuelNoList", "", {}, ""}),
                         case_name<FuelCase>);

// A range text "a - b" holds when a <= capacity <= b, and the first holding entry wins. So 1600
// picks "1401 - 1600" at 3, never reaching "1600" at 4.
TEST(WienerRange, BoundsIncludedAndTextsWithoutADash) {
  aa_rec slot;
  slot.ile_poj = fill(slot.poj, {{"0 - 1000", "a"}, {"1001 - 1400", "b"}, {"1401 - 1600", "c"}, {"1600", "d"}});
  EXPECT_EQ(pick_capacity_range(slot, 1401), 3);
  EXPECT_EQ(pick_capacity_range(slot, 1600), 3);
  EXPECT_EQ(pick_capacity_range(slot, 1000), 1);
  // "1600" alone reads 1600 to 0 and holds nothing; above every range nothing holds.
  EXPECT_EQ(pick_capacity_range(slot, 1700), 0);
}

}  // namespace
