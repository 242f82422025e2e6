// The per-step choices of the TUW, Link4, Allianz and ErgoHestia matchers.
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "matching/allianz_matcher.h"
#include "matching/ergohestia_matcher.h"
#include "matching/link4_matcher.h"
#include "matching/tuw_matcher.h"
#include "matching/list_fill.h"

using namespace matching;

namespace {

using matching_test::Entries;
using matching_test::fill;


// Versions (or rows) by text only.
int fill_texts(aa_rec& slot, const std::vector<const char*>& texts) {
  // Every entry gets the same value "v", so only the texts can decide a pick. The count is stored
  // in ile_Wer and also returned.
  Entries entries;
  for (const char* t : texts) entries.push_back({t, "v"});
  return slot.ile_Wer = fill(slot.wer, entries);
}

// Only capacity, power, doors and seats are set; doors and seats default to 5.
VehicleQuote vehicle(qint64 pojemnosc, double mockw, qint64 drzwi = 5, qint64 seats = 5) {
  VehicleQuote q;
  q.pojemnosc = pojemnosc;
  q.mockw = mockw;
  q.drzwi = drzwi;
  q.liczba_miejsc = seats;
  return q;
}

// Door entries as text and value, the quote's door count, and the value tuw_door_value must
// return.
struct DoorCase {
  const char* name;
  Entries doors;
  qint64 drzwi;
  const char* value;
};

class TuwDoors : public ::testing::TestWithParam<DoorCase> {};

// The count is read from each entry's text, not its value. An exact count wins, otherwise the
// first text holding a number, otherwise the empty value. A count of 0 falls back the same way as
// a missing one.
TEST_P(TuwDoors, QuotesDoorsThenFirstNumberedThenNothing) {
  aa_rec slot;
  slot.ile_drz = fill(slot.drz, GetParam().doors);
  EXPECT_EQ(tuw_door_value(slot, GetParam().drzwi), QString::fromUtf8(GetParam().value));
}

// The placeholder has no number in its text and is passed over, and " 5 drzwi" still reads as 5
// despite its leading space.
const Entries kDoors = {{"-- wybierz --", "x"}, {"3 drzwi", "3"}, {" 5 drzwi", "5"}};

// "-3" counts as no number, so the row holding it returns the empty value rather than "m".
INSTANTIATE_TEST_SUITE_P(
    Rows, TuwDoors,
    ::testing::Values(DoorCase{"QuotesDoors", kDoors, 5, "5"},
                      DoorCase{"MissingCountTakesTheFirstNumbered", kDoors, 4, "3"},
                      DoorCase{"NoDoorsIsNoValueNotThePlaceholder", kDoors, 0, "3"},
                      DoorCase{"NoNumbersGiveTheEmptyValue", {{"dowolne", "d"}, {"-3", "m"}}, 5, ""},
                      DoorCase{"EmptyList", {}, 5, ""},
                      // The texts carry the counts; the values are the portal's codes.
                      DoorCase{"CountsAreReadFromTheTexts", {{"5 drzwi", "3"}, {"3 drzwi", "5"}}, 5, "3"},
                      DoorCase{"CodesWithoutANumber", {{"3 drzwi", "d3"}, {"5 drzwi", "d5"}}, 5, "d5"},
                      // The fallback reads the texts too: a placeholder whose code is a
                      // number is no door option, and codes without numbers still count.
                      DoorCase{"FallbackReadsTheTexts", {{"-- wybierz --", "1"}, {"3 drzwi", "d3"}, {"5 drzwi", "d5"}},
                               4, "d3"},
                      DoorCase{"NoDoorsFallbackReadsTheTexts", {{"dowolne", "9"}, {"5 drzwi", "d5"}}, 0, "d5"}),
    [](const ::testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

// A known fuel name maps to a fixed code whatever the list holds. An unknown name is returned
// unchanged, and an empty name takes the first entry's value.
TEST(TuwFuel, CodeThenFirstEntryButNeverALeftOver) {
  aa_rec slot;
  slot.ile_pal = fill(slot.pal, {{"Benzyna", "b1"}, {"Diesel", "d1"}});
  EXPECT_EQ(tuw_fuel_value(slot, "Diesel"), "eurotax.txttabel.00100003");
  EXPECT_EQ(tuw_fuel_value(slot, "LPG"), "LPG");
  EXPECT_EQ(tuw_fuel_value(slot, ""), "b1");
  slot.ile_pal = 0;  // the entries stay from the earlier list
  // The read is bounded by ile_pal, not by what pal still holds, so a zero count gives the empty
  // value.
  EXPECT_EQ(tuw_fuel_value(slot, ""), "");
}

// The same options feed both the capacity list and the power list. Picks are checked only for
// whichever of pojemnosc and mockw is above 0.
struct ScanCase {
  const char* name;
  Entries options;
  qint64 pojemnosc;
  double mockw;
  std::vector<int> picks;  // the successive picks until none is left
};

class TuwScan : public ::testing::TestWithParam<ScanCase> {};

// Each call resumes after its last pick and returns the next fitting one-based index, or 0 once
// the list is used up. The loops collect every pick.
TEST_P(TuwScan, CapacityAndPowerByTheSignedValue) {
  const ScanCase& c = GetParam();
  aa_rec slot;
  slot.ile_poj = fill(slot.poj, c.options);
  slot.ile_nad = fill(slot.nad, c.options);
  std::vector<int> capacities, powers;
  for (int i = next_tuw_capacity(slot, c.pojemnosc); i != 0; i = next_tuw_capacity(slot, c.pojemnosc))
    capacities.push_back(i);
  for (int i = next_tuw_power(slot, c.mockw); i != 0; i = next_tuw_power(slot, c.mockw)) powers.push_back(i);
  if (c.pojemnosc > 0) {
    EXPECT_EQ(capacities, c.picks);
  }
  if (c.mockw > 0) {
    EXPECT_EQ(powers, c.picks);
  }
  // The capacity cursor ends one past the last entry whether or not anything was picked, as in the
  // row with no picks.
  EXPECT_EQ(slot.i_poj, slot.ile_poj + 1);
}

// Capacity fits within 2 either way of pojemnosc and is read with its sign: "-1598" is passed
// over, while "+1598" and " 1599 cm3" fit, and empty values are skipped. Power is mockw rounded
// half to even, then also within 2. For example, 76.5 becomes 76, so 78 and 74 fit and 79 does
// not.
INSTANTIATE_TEST_SUITE_P(
    Rows, TuwScan,
    ::testing::Values(ScanCase{"CapacityBelow", {{"a", "1598"}, {"b", "1600"}, {"c", ""}}, 1596, 0, {1}},
                      ScanCase{"CapacityAbove", {{"a", "1598"}, {"b", ""}, {"c", "1601"}}, 1600, 0, {1, 3}},
                      ScanCase{"CapacityThreeAwayFails", {{"a", "1600"}}, 1597, 0, {}},
                      ScanCase{"CapacitySigns", {{"a", "-1598"}, {"b", "+1598"}, {"c", " 1599 cm3"}}, 1598, 0, {2, 3}},
                      ScanCase{"PowerRoundsHalfToEven", {{"a", "79"}, {"b", "78"}, {"c", "74"}}, 0, 76.5, {2, 3}},
                      ScanCase{"PowerHalfUpToEven", {{"a", "75"}, {"b", "80"}, {"c", "+76"}}, 0, 77.5, {2, 3}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// Fields are split at every ";" and are not trimmed. The power field stops before the "/" and
// keeps its trailing space.
TEST(Link4Version, FieldsAtSemicolonsPowerBeforeTheSlash) {
  const Link4Version v = link4_version("1.6 TDI;1598 ccm;77 kW / 105 KM;5 drzwi;");
  EXPECT_EQ(v.name, "1.6 TDI");
  EXPECT_EQ(v.capacity, "1598 ccm");
  EXPECT_EQ(v.power, "77 kW ");
  EXPECT_EQ(v.doors, "5 drzwi");
  // A paragraph "1598&nbsp;ccm" splits in two at the entity's ";" and shifts the later fields.
  const Link4Version shifted = link4_version("1.6 TDI;1598&nbsp;ccm;77 kW / 105 KM;5 drzwi;");
  EXPECT_EQ(shifted.capacity, "1598&nbsp");
  EXPECT_EQ(shifted.power, "ccm");
  EXPECT_EQ(shifted.doors, "77 kW / 105 KM");
}

// Entry texts, the quote, and the one-based entry expected, or 0 for none. Three pickers share
// this row type.
struct PassCase {
  const char* name;
  std::vector<const char*> texts;
  VehicleQuote quote;
  int picked;
};

class Link4Pick : public ::testing::TestWithParam<PassCase> {};

// There are three passes: doors, power and capacity; then power and capacity; then capacity alone.
// An earlier pass wins over list position: in the row expecting 3, entries 1 and 2 fit only later
// passes.
TEST_P(Link4Pick, DoorsThenPowerThenCapacityAlone) {
  aa_rec slot;
  fill_texts(slot, GetParam().texts);
  EXPECT_EQ(pick_link4_version(slot, GetParam().quote), GetParam().picked);
}

const char* kLink4 = "1.6 TDI;1598 ccm;77 kW / 105 KM;5 drzwi;";

// Capacity fits within 2 either side: 1596 and 1600 pick, while 1595 and 1601 do not. A capacity
// text "1598 cm3" gives no pick in any pass.
INSTANTIATE_TEST_SUITE_P(
    Rows, Link4Pick,
    ::testing::Values(PassCase{"AllThree", {kLink4}, vehicle(1598, 76.4, 5), 1},
                      PassCase{"OtherDoorsInPassTwo", {kLink4}, vehicle(1598, 76.4, 3), 1},
                      PassCase{"OtherPowerInPassThree", {kLink4}, vehicle(1598, 95, 5), 1},
                      PassCase{"LaterEntryOfAnEarlierPassWins",
                               {"1.6;1598 ccm;77 kW;3 drzwi;", "1.6;1597 ccm;99 kW;5 drzwi;", kLink4},
                               vehicle(1598, 76.4, 5),
                               3},
                      PassCase{
                          "UnitWithADigitNeverFits", {"1.6 TDI;1598 cm3;77 kW;5 drzwi;"}, vehicle(1598, 76.4, 5), 0},
                      PassCase{"CapacityOutside", {kLink4}, vehicle(1601, 76.4, 5), 0},
                      PassCase{"CapacityTwoAbove", {kLink4}, vehicle(1596, 76.4, 5), 1},
                      PassCase{"CapacityTwoBelow", {kLink4}, vehicle(1600, 76.4, 5), 1},
                      PassCase{"CapacityThreeBelow", {kLink4}, vehicle(1595, 76.4, 5), 0},
                      // The power decides between the second pass and the third: 76.5 rounds
                      // to 76, so 79 kW is out; 77.5 rounds to 78, so 80 kW is in.
                      PassCase{"PowerHalfRoundsDownToEven",
                               {"A;1598 ccm;99 kW;5 drzwi;", "B;1598 ccm;79 kW;3 drzwi;"},
                               vehicle(1598, 76.5, 5),
                               1},
                      PassCase{"PowerHalfRoundsUpToEven",
                               {"A;1598 ccm;99 kW;5 drzwi;", "B;1598 ccm;80 kW;3 drzwi;"},
                               vehicle(1598, 77.5, 5),
                               2},
                      PassCase{"EmptyList", {}, vehicle(1598, 76.4, 5), 0}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// Fields are split at "-", and fields three to six are taken trimmed as doors, capacity, power and
// seats.
TEST(AllianzVersion, FieldsThreeToSixTrimmed) {
  const AllianzVersion v = allianz_version("XX - YY - 5D - 1598 - 77 - 5");
  EXPECT_EQ(v.doors, "5D");
  EXPECT_EQ(v.capacity, "1598");
  EXPECT_EQ(v.power, "77");
  EXPECT_EQ(v.seats, "5");
  // A name holding "-" moves every field one place.
  const AllianzVersion shifted = allianz_version("GOLF - 1.6 - TDI - 5D - 1598 - 77 - 5");
  EXPECT_EQ(shifted.doors, "TDI");
  EXPECT_EQ(shifted.capacity, "5D");
  EXPECT_EQ(shifted.power, "1598");
}

// Empty gives "BG" and listed names map to codes. Any other name is returned unchanged, even one
// close to a listed one such as "benzyna/elektryczny".
TEST(AllianzFuel, CodesPlainNamesAndTheDefault) {
  EXPECT_EQ(allianz_fuel(""), "BG");
  EXPECT_EQ(allianz_fuel("Diesel"), "DIESEL");
  EXPECT_EQ(allianz_fuel("benzyna/gaz"), "BG_LPG");
  EXPECT_EQ(allianz_fuel("benzyna/elektryczny"), "benzyna/elektryczny");
  EXPECT_EQ(allianz_fuel("wodór"), "wodór");
}

class AllianzPick : public ::testing::TestWithParam<PassCase> {};

// Power and capacity count in every pass; seats and doors count in the first pass, doors in the
// second, neither in the third. In the row expecting 2, entry 1 has the wrong doors and entry 2
// the wrong seats, so entry 2 wins in pass two.
TEST_P(AllianzPick, SeatsThenDoorsThenPowerAndCapacity) {
  aa_rec slot;
  fill_texts(slot, GetParam().texts);
  EXPECT_EQ(pick_allianz_version(slot, GetParam().quote), GetParam().picked);
}

const char* kAllianz = "XX - YY - 5D - 1598 - 77 - 5";

// The seats field need only contain the count: "4/5" fits 5 seats while "7" does not. mockw 80 is
// 3 away from the field's 77, so no pass picks it. A name with an extra dash reads "TDI" as the
// doors, so nothing fits.
INSTANTIATE_TEST_SUITE_P(
    Rows, AllianzPick,
    ::testing::Values(
        PassCase{"AllFour", {kAllianz}, vehicle(1598, 76.4, 5, 5), 1},
        PassCase{"OtherSeatsInPassTwo", {kAllianz}, vehicle(1598, 76.4, 5, 7), 1},
        PassCase{"OtherDoorsInPassThree", {kAllianz}, vehicle(1598, 76.4, 3, 5), 1},
        PassCase{"PowerAlwaysCounts", {kAllianz}, vehicle(1598, 80, 5, 5), 0},
        PassCase{"CapacityTwoAbove", {kAllianz}, vehicle(1596, 76.4, 5, 5), 1},
        PassCase{"CapacityTwoBelow", {kAllianz}, vehicle(1600, 76.4, 5, 5), 1},
        PassCase{"CapacityThreeAbove", {kAllianz}, vehicle(1595, 76.4, 5, 5), 0},
        PassCase{"CapacityThreeBelow", {kAllianz}, vehicle(1601, 76.4, 5, 5), 0},
        // 76.5 rounds to 76 and 77.5 to 78: halves go to the even neighbour.
        PassCase{"PowerHalfRoundsDownToEven", {"A - B - 5D - 1598 - 79 - 5"}, vehicle(1598, 76.5, 5, 5), 0},
        PassCase{"PowerHalfRoundsUpToEven", {"A - B - 5D - 1598 - 80 - 5"}, vehicle(1598, 77.5, 5, 5), 1},
        // The seats field holds the count: it need not be only the count.
        PassCase{"SeatsFieldContainsTheCount",
                 {"A - B - 5D - 1598 - 77 - 7", "A - B - 5D - 1598 - 77 - 4/5"},
                 vehicle(1598, 76.4, 5, 5),
                 2},
        PassCase{"SeatsBeatAnEarlierEntry",
                 {"A - B - 5D - 1598 - 77 - 7", "A - B - 3D - 1598 - 77 - 5", kAllianz},
                 vehicle(1598, 76.4, 5, 5),
                 3},
        PassCase{"DoorsBeforePowerAndCapacityAlone",
                 {"A - B - 3D - 1598 - 77 - 5", "A - B - 5D - 1599 - 78 - 7"},
                 vehicle(1598, 76.4, 5, 5),
                 2},
        PassCase{
            "NameWithADashShiftsTheFields", {"GOLF - 1.6 - TDI - 5D - 1598 - 77 - 5"}, vehicle(1598, 76.4, 5, 5), 0}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// The text is split at "#": the name is field three, capacity five, power six and seats nine. A
// text with fewer fields gives an empty name.
TEST(ErgoHestiaRow, FieldsAtHashes) {
  const ErgoHestiaRow r = ergohestia_row("X#Y#1.6 16V#Z#1598#77#A#B#5#");
  EXPECT_EQ(r.name, "1.6 16V");
  EXPECT_EQ(r.capacity, "1598");
  EXPECT_EQ(r.power, "77");
  EXPECT_EQ(r.seats, "5");
  EXPECT_EQ(ergohestia_row("X#Y").name, "");
}

class ErgoHestiaPick : public ::testing::TestWithParam<PassCase> {};

// There are two passes: seats, power and capacity, then power and capacity alone. Capacity fits
// within 2, and power fits within 2 after mockw is rounded half to even.
TEST_P(ErgoHestiaPick, SeatsThenPowerAndCapacity) {
  aa_rec slot;
  fill_texts(slot, GetParam().texts);
  EXPECT_EQ(pick_ergohestia_row(slot, GetParam().quote), GetParam().picked);
}

const char* kRow = "X#Y#1.6 16V#Z#1598#77#A#B#5#";

// A capacity cell wrapped in markup gives no pick, because the markup's own digits are read along
// with the count.
INSTANTIATE_TEST_SUITE_P(
    Rows, ErgoHestiaPick,
    ::testing::Values(PassCase{"AllThree", {kRow}, vehicle(1598, 76.4, 5, 5), 1},
                      PassCase{"OtherSeatsInPassTwo", {kRow}, vehicle(1598, 76.4, 5, 7), 1},
                      PassCase{"SeatsBeatAnEarlierRow", {"X#Y#a#Z#1598#77#A#B#7#", kRow}, vehicle(1598, 76.4, 5, 5), 2},
                      PassCase{"MarkupDigitsCount",
                               {"X#Y#a#Z#<span class=\"w-100\">1598</span>#77#A#B#5#"},
                               vehicle(1598, 76.4, 5, 5),
                               0},
                      PassCase{"PowerOutside", {kRow}, vehicle(1598, 80, 5, 5), 0},
                      PassCase{"CapacityTwoAbove", {kRow}, vehicle(1596, 76.4, 5, 5), 1},
                      PassCase{"CapacityTwoBelow", {kRow}, vehicle(1600, 76.4, 5, 5), 1},
                      PassCase{"CapacityThreeAbove", {kRow}, vehicle(1595, 76.4, 5, 5), 0},
                      PassCase{"CapacityThreeBelow", {kRow}, vehicle(1601, 76.4, 5, 5), 0},
                      // 76.5 rounds to 76 and 77.5 to 78: halves go to the even neighbour.
                      PassCase{"PowerHalfRoundsDownToEven", {"X#Y#a#Z#1598#79#A#B#5#"}, vehicle(1598, 76.5, 5, 5), 0},
                      PassCase{"PowerHalfRoundsUpToEven", {"X#Y#a#Z#1598#80#A#B#5#"}, vehicle(1598, 77.5, 5, 5), 1},
                      // The seats cell holds the count: it need not be only the count.
                      PassCase{"SeatsCellContainsTheCount",
                               {"X#Y#a#Z#1598#77#A#B#7#", "X#Y#b#Z#1598#77#A#B#4/5#"},
                               vehicle(1598, 76.4, 5, 5),
                               2}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// Only entries from the second on are searched, and a two-entry list gives no pick at all. The
// result is the one-based entry or 0; for example, "benzyna/gaz" finds "Gaz" at 3.
TEST(ErgoHestiaFuel, FromTheSecondEntryInALongerList) {
  aa_rec slot;
  slot.ile_pal = fill(slot.pal, {{"-- wybierz --", ""}, {"Benzyna", "B"}});
  EXPECT_EQ(pick_ergohestia_fuel(slot, "benzyna"), 0);
  slot.ile_pal = fill(slot.pal, {{"Benzyna", ""}, {"Diesel", "D"}, {"Gaz", "G"}});
  EXPECT_EQ(pick_ergohestia_fuel(slot, "benzyna"), 0);  // the first entry is never chosen
  EXPECT_EQ(pick_ergohestia_fuel(slot, "benzyna/gaz"), 3);
  EXPECT_EQ(pick_ergohestia_fuel(slot, "Diesel"), 2);
  EXPECT_EQ(pick_ergohestia_fuel(slot, "LPG"), 0);
}

}  // namespace
