// The per-step choices of the Compensa/InterRisk and Balcia matchers.
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "matching/balcia_matcher.h"
#include "matching/compensa_matcher.h"
#include "matching/list_fill.h"

using namespace matching;

namespace {

using matching_test::Entries;
using matching_test::fill;

// Refills the body list from 1, after resetting the count to 0, so each call replaces what an
// earlier fill left.
void fill_bodies(aa_rec& slot, const Entries& entries) {
  slot.ile_nad = 0;
  for (const auto& [text, value] : entries) {
    ++slot.ile_nad;
    slot.nad[slot.ile_nad] = {QString::fromUtf8(text), QString::fromUtf8(value)};
  }
}


// The text is cut at its first two dashes. Each piece after a dash loses its leading space but
// keeps its trailing one, and everything after the second dash, dashes included, is the power
// part. Without any dash, the whole text is taken as the doors part.
TEST(CompensaBody, SplitsAtTheFirstTwoDashes) {
  const BodyParts parts = split_body("5d - 1598 - 77 - x");
  EXPECT_EQ(parts.doors, "5d ");
  EXPECT_EQ(parts.capacity, "1598 ");
  EXPECT_EQ(parts.power, "77 - x");
  const BodyParts none = split_body("kombi");
  EXPECT_EQ(none.doors, "kombi");
  EXPECT_EQ(none.capacity, "");
  EXPECT_EQ(none.power, "");
}

// picked is the 1-based row the picker should return, with 0 meaning no row fits.
struct BodyCase {
  const char* name;
  Entries bodies;
  qint64 drzwi;
  qint64 pojemnosc;
  double mockw;
  int picked;
};

class CompensaBodyPick : public ::testing::TestWithParam<BodyCase> {};

TEST_P(CompensaBodyPick, DoorsCapacityPowerThenWithoutDoors) {
  aa_rec slot;
  fill_bodies(slot, GetParam().bodies);
  VehicleQuote q;
  q.drzwi = GetParam().drzwi;
  q.pojemnosc = GetParam().pojemnosc;
  q.mockw = GetParam().mockw;
  EXPECT_EQ(pick_body(slot, q), GetParam().picked);
}

// Rows with matching doors are tried first; if none fits, a second pass drops the doors. A "kombi"
// row has no capacity or power part, so it fits only a quote of capacity 0 and power 2.0, whose
// power is within 3 of zero. Power 80 is 3 away from 77.2 rounded to 77, so "PowerOffByThree"
// takes row 2. Capacity must match the number exactly, and a unit after it ("1598 cm3") makes it
// fail.
INSTANTIATE_TEST_SUITE_P(
    Rows, CompensaBodyPick,
    ::testing::Values(
        BodyCase{"DoorsPickTheSecond", {{"3d - 1598 - 77", "a"}, {"5d - 1598 - 77", "b"}}, 5, 1598, 77.2, 2},
        BodyCase{"SecondPassWithoutDoors", {{"3d - 1598 - 77", "a"}, {"3d - 1598 - 90", "b"}}, 5, 1598, 77.2, 1},
        BodyCase{"CapacityIsExact", {{"5d - 1595 - 77", "a"}}, 5, 1598, 77.2, 0},
        BodyCase{"UnitDigitsCount", {{"5d - 1598 cm3 - 77 kW", "a"}}, 5, 1598, 77.2, 0},
        BodyCase{"NoDashFitsOnlyZeroes", {{"kombi", "a"}}, 5, 0, 2.0, 1},
        BodyCase{"NoDashOtherwiseNever", {{"kombi", "a"}}, 5, 1598, 77.2, 0},
        BodyCase{"PowerOffByThree", {{"5d - 1598 - 80", "a"}, {"5d - 1598 - 79", "b"}}, 5, 1598, 77.2, 2},
        BodyCase{"EmptyList", {}, 5, 1598, 77.2, 0}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

struct MakeCase {
  const char* name;
  const char* marka;
  Entries makes;
  int picked;
};

class BalciaMake : public ::testing::TestWithParam<MakeCase> {};

TEST_P(BalciaMake, ExactThenMakeKeyAnywhere) {
  aa_rec slot;
  // fill writes the entries from index 1 and returns their count, which becomes the list size.
  slot.ile_mar = fill(slot.mar, GetParam().makes);
  EXPECT_EQ(pick_balcia_make(slot, QString::fromUtf8(GetParam().marka)), GetParam().picked);
}

// "Volkswagen" matches the "VW" row exactly, and "Skoda" matches "Śkoda", while a given "Škoda" is
// kept and found by its key in "ŠKODA". An exact hit beats an earlier row that only contains the
// make. Each pass takes only its first hit, and a hit with an empty value gives nothing from that
// pass. So a first "BMW" row with no value ends at 0, because the contains pass also stops on that
// row. An empty make finds nothing, since an empty key is never found.
INSTANTIATE_TEST_SUITE_P(
    Rows, BalciaMake,
    ::testing::Values(MakeCase{"VwExact", "Volkswagen", {{"VOLKSWAGEN", "1"}, {"VW", "2"}}, 2},
                      MakeCase{"VwByKey", "Volkswagen", {{"Volkswagen", "1"}}, 1},
                      MakeCase{"SkodaRewritten", "Skoda", {{"Škoda", "1"}, {"Śkoda", "2"}}, 2},
                      MakeCase{"SkodaByKey", "Skoda", {{"Skoda", "1"}}, 1},
                      MakeCase{"CaronNotRewritten", "Škoda", {{"Śkoda", "1"}, {"ŠKODA", "2"}}, 2},
                      MakeCase{"ExactBeatsEarlierContains", "BMW", {{"BMW I", "1"}, {"BMW", "2"}}, 2},
                      MakeCase{"EmptyValuesNeverFit", "BMW", {{"BMW", ""}, {"BMW I", "7"}}, 0},
                      MakeCase{"EmptyExactFallsToContains", "BMW", {{"BMW I", "7"}, {"BMW", ""}}, 1},
                      MakeCase{"Nothing", "Lada", {{"BMW", "1"}}, 0},
                      MakeCase{"EmptyMake", "", {{"BMW", "1"}}, 0}),
    [](const ::testing::TestParamInfo<MakeCase>& info) { return std::string(info.param.name); });

struct ModelCase {
  const char* name;
  const char* model;
  const char* make;
  Entries models;
  int picked;
};

class BalciaModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(BalciaModel, FivePassesFirstHitWithAValue) {
  aa_rec slot;
  slot.ile_mdl = fill(slot.mdl, GetParam().models);
  EXPECT_EQ(pick_balcia_model(slot, QString::fromUtf8(GetParam().model), QString::fromUtf8(GetParam().make)),
            GetParam().picked);
}

// The passes are: equal text; row contains the model; a first-word test ("C 200" takes "CLA", the
// first row); spaces removed ("CX5" equals "CX 5"); and, only for Mercedes-Benz, the model's
// initial ("E220" takes "E-Klasa"). As with makes, each pass stops at its first hit, and an empty
// value passes control to the next pass. So "Golf" with an empty first "Golf" row gives 0, because
// every pass hits that row first.
INSTANTIATE_TEST_SUITE_P(
    Rows, BalciaModel,
    ::testing::Values(
        ModelCase{"Equal", "Golf", "VW", {{"Golf Plus", "1"}, {"Golf", "2"}}, 2},
        ModelCase{"Contains", "Golf Plus", "VW", {{"Polo", "1"}, {"New Golf Plus", "2"}}, 2},
        ModelCase{"FirstWord", "C 200", "Mercedes-Benz", {{"CLA", "1"}, {"C-Klasa", "2"}}, 1},
        ModelCase{"WithoutSpaces", "CX5", "Mazda", {{"CX 3", "1"}, {"CX 5", "2"}}, 2},
        ModelCase{"MercedesInitial", "E220", "Mercedes-Benz", {{"Sprinter", "1"}, {"E-Klasa", "2"}}, 2},
        ModelCase{"InitialOnlyForMercedes", "E220", "Opel", {{"E-Klasa", "2"}}, 0},
        ModelCase{"EmptyValueRunsTheNextPass", "Golf Plus", "VW", {{"Golf Plus 1.6", "5"}, {"Golf Plus", ""}}, 1},
        ModelCase{"FirstHitEmptyInEveryPass", "Golf", "VW", {{"Golf", ""}, {"Golf Plus", "3"}}, 0},
        ModelCase{"EmptyList", "Golf", "VW", {}, 0}),
    [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace
