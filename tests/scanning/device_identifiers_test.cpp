// The identifiers' error mark and their round trip through the options.
#include <gtest/gtest.h>

#include "scanning/device_identifiers.h"
#include "support/memory_options_store.h"

using namespace scanning;

namespace {
// A slot number from one to six, the typed identifier and whether the error icon is expected.
struct IconCase {
  int slot;
  const char* text;
  bool icon;
};

class IdentifierIcon : public ::testing::TestWithParam<IconCase> {};
}  // namespace

TEST_P(IdentifierIcon, FollowsTheLengthAndCharacterRules) {
  const IconCase& c = GetParam();
  EXPECT_EQ(id_shows_error_icon(c.slot, QString::fromUtf8(c.text)), c.icon) << c.slot << " " << c.text;
}

// In slots 1, 2 and 5, nine or eleven characters show the icon and ten do not; slot 3 has no
// length check. Empty text never shows it. A national letter, an apostrophe, a bar or a blank
// shows it in any slot.
INSTANTIATE_TEST_SUITE_P(
    Fields, IdentifierIcon,
    ::testing::Values(IconCase{1, "AB12CD34E", true},                                   // nine in a checked slot
                      IconCase{2, "AB12CD34EF1", true},                                 // eleven
                      IconCase{5, "AB12CD34E", true}, IconCase{3, "AB12CD34E", false},  // slot 3 has no length rule
                      IconCase{4, "X", false}, IconCase{6, "AB", false}, IconCase{1, "AB12CD34EF", false},
                      IconCase{1, "", false}, IconCase{3, "", false},
                      IconCase{1, "AB12CD34EĄ", true},  // a national letter
                      IconCase{3, "AB'OR'1=1", true},   // apostrophes
                      IconCase{4, "AB12|CD", true}, IconCase{6, "AB 12", true}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return "Case" + std::to_string(info.index); });

// Six identifiers, some empty and one with Polish letters, are stored under keys aztec1_ to
// aztec6_ exactly as typed. Reloading into fresh Options gives back the same six.
TEST(DeviceIdentifiers, AllSixAreStoredAsTypedAndSaved) {
  test_support::MemoryOptionsStore store;
  Options opc;
  store.load(opc);
  const DeviceIdentifiers ids{"AB12CD34E", "", "XY98ZW76VU", "", "", "ŁÓDŹ"};
  store_device_identifiers(opc, ids);
  EXPECT_EQ(store.stored("aztec1_"), "AB12CD34E");
  EXPECT_EQ(store.stored("aztec3_"), "XY98ZW76VU");
  EXPECT_EQ(store.stored("aztec6_"), "ŁÓDŹ");
  Options again;
  store.load(again);
  EXPECT_EQ(load_device_identifiers(again), ids);
}
