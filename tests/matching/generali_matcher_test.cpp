// The Generali/Proama matcher on a portal without a browser: seven dependent
// select lists (make, year, fuel, capacity range, doors, model, version)
// answered through the real bridge.
#include <gtest/gtest.h>

#include "fake_portal.h"

using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// Each f-key names the selector of one list, with entries split by "\r\n"; the matcher reads its
// selectors from here, and kLevels repeats them in the same order for the fake.
const QString kParams =
    "adres=x\r\nfmarka=#marka\r\nfrok_prod=#rok\r\nfpaliwo=#paliwo\r\nfpojemnosc=#pojemnosc\r\n"
    "fdrzwi=#drzwi\r\nfmodel=#model\r\nfwersja=#wersja";
// Depth 0 is the make list, so the depths follow the order in which the lists depend on one
// another.
const QStringList kLevels = {"#marka", "#rok", "#paliwo", "#pojemnosc", "#drzwi", "#model", "#wersja"};

// Five doors and 1598 cm3: these pick the "4/5" door option and the "1401 - 1600" range.
VehicleQuote golf() {
  VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.rok_prod = 2015;
  q.paliwo = "benzyna";
  q.pojemnosc = 1598;
  q.mockw = 77.2;
  q.drzwi = 5;
  return q;
}

// Version values are "<model value>-v<n>" counted from 1, so "golf-v2" is a model's second
// version.
Node model(const char* text, const char* value, std::vector<const char*> versions) {
  Node m{text, value, {}};
  int i = 0;
  for (const char* v : versions) m.children.push_back(Node{v, QStringLiteral("%1-v%2").arg(value).arg(++i), {}});
  return m;
}

// One make with its subtree; every year, fuel, range and door option under it shares the same
// children.
struct MakeRow {
  const char* text;
  const char* value;
  std::vector<Node> models_3d;  // models offered for the door option "2/3"
  std::vector<Node> models_5d;  // and for "4/5"
  // Years are both text and value unless year_options is given.
  std::vector<const char*> years = {"2016", "2015"};
  // Year options whose text is not their value; used instead of `years` when given.
  std::vector<std::pair<const char*, const char*>> year_options = {};
  // Each pair is (text, value); petrol is "Benzyna" with value "P", which the happy path sets.
  std::vector<std::pair<const char*, const char*>> fuels = {
      {"Benzyna", "P"}, {"Olej napędowy", "D"}, {"Benzyna + LPG", "PG"}, {"Hybryda", "10"}};
  // Values are r1, r2 and so on by position, so 1598 in "1401 - 1600" is set as "r3".
  std::vector<const char*> ranges = {"do 900", "901 - 1400", "1401 - 1600", "powyżej 1600"};
  std::vector<std::pair<const char*, const char*>> doors = {{"2/3", "d3"}, {"4/5", "d5"}};
};

// Builds the subtree from the bottom up: doors, then ranges, fuels and years, each level copying
// the one below.
Node make(const MakeRow& row) {
  std::vector<Node> door_nodes;
  for (const auto& [text, value] : row.doors) {
    const QString v = QString::fromUtf8(value);
    // A placeholder (no value) offers no models.
    door_nodes.push_back(Node{QString::fromUtf8(text), v,
                              v.isEmpty() ? std::vector<Node>{}
                              : v == "d3" ? row.models_3d
                                          : row.models_5d});
  }
  // The values count from 1 in list order, whatever the range texts say.
  std::vector<Node> range_nodes;
  int r = 0;
  for (const char* text : row.ranges)
    range_nodes.push_back(Node{QString::fromUtf8(text), QStringLiteral("r%1").arg(++r), door_nodes});
  std::vector<Node> fuel_nodes;
  for (const auto& [text, value] : row.fuels)
    fuel_nodes.push_back(Node{QString::fromUtf8(text), QString::fromUtf8(value), range_nodes});
  std::vector<Node> year_nodes;
  for (const char* y : row.years) year_nodes.push_back(Node{y, y, fuel_nodes});
  // Non-empty year_options replace the plain years entirely.
  if (!row.year_options.empty()) year_nodes.clear();
  for (const auto& [text, value] : row.year_options)
    year_nodes.push_back(Node{QString::fromUtf8(text), QString::fromUtf8(value), fuel_nodes});
  return Node{row.text, row.value, year_nodes};
}

Node catalogue(std::vector<MakeRow> vw_makes) {
  // "ALFA ROMEO" comes first and also has a Golf, and "VOLVO" comes last; the tests expect the
  // first make set to be "vw", not the first make read.
  Node root{"", "", {make({"ALFA ROMEO", "alfa", {}, {model("Golf", "ag", {"1.6 (5D, 1598, 77KW)"})}})}};
  for (const MakeRow& row : vw_makes) root.children.push_back(make(row));
  root.children.push_back(make({"VOLVO", "volvo", {}, {}}));
  return root;
}

// 5D, 1598 and 77KW fit golf(); the 3D version next to it in the happy path does not.
const char* kFits = "1.6 MPI (5D, 1598, 77KW)";

TEST(GeneraliMatcher, HappyPathSetsSevenListsAndWritesTheDescription) {
  MatchingHarness h(
      "Generali", kParams, kLevels,
      catalogue({{"VOLKSWAGEN",
                  "vw",
                  {},
                  {model("Polo", "polo", {}), model("Golf", "golf", {"1.6 MPI (3D, 1598, 77KW)", kFits})}}}),
      golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 MPI (5D, 1598, 77KW)");
  // Every list is set by value; "golf-v2" because the first version is the 3-door one.
  EXPECT_EQ(h.page.sets, QStringList({"#marka=vw", "#rok=2015", "#paliwo=P", "#pojemnosc=r3", "#drzwi=d5",
                                      "#model=golf", "#wersja=golf-v2"}));
  // Unlike ErgoHestia, the make is step 1 here.
  const QStringList tags = {"msg_1_mar_1", "msg_1_rok_2", "msg_1_pal_3", "msg_1_poj_4",
                            "msg_1_drz_5", "msg_1_mdl_6", "msg_1_wer_7"};
  ASSERT_EQ(h.page.requests.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(h.page.requests[i].tag, tags[i]);
    EXPECT_EQ(h.page.requests[i].delay, "500");
  }
  // The timer starts once, and the description is written to the record.
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.engine.record(1).vehicle_written);
}

TEST(GeneraliMatcher, ProamaIsTheSameMatcherWithItsOwnSelectors) {
  QString params = kParams;
  // Both the params and the fake's level names get the same prefix, so the selectors the matcher
  // reads still name the fake's lists.
  params.replace("#", "#pr_");
  QStringList levels = kLevels;
  levels.replaceInStrings("#", "#pr_");
  MatchingHarness h("Proama", params, levels, catalogue({{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}}}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.first(), "#pr_marka=vw");
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 MPI (5D, 1598, 77KW)");
}

TEST(GeneraliMatcher, MissingYearGoesToTheNextMakeWithoutReadingTheMakesAgain) {
  MakeRow first{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}};
  // Only 2016 is offered, so this make fails at the year list.
  first.years = {"2016"};
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({first, {"VOLKSWAGEN (VW)", "vw2", {}, {model("Golf", "golf2", {kFits})}}}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.mid(0, 3), QStringList({"#marka=vw", "#marka=vw2", "#rok=2015"}));
  // The make list is read once; the next make is set from what was already read.
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) Golf 1.6 MPI (5D, 1598, 77KW)");
}

TEST(GeneraliMatcher, YearIsLookedForAmongTheOptionValuesNotTheirTexts) {
  // The first make shows the year as a text only (its value is another
  // text, though of the same number); the second has it as a value.
  MakeRow first{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}};
  // "02015" stands for the same number as 2015, but the values are compared as text, so this make
  // fails.
  first.year_options = {{"2016", "16"}, {"2015", "02015"}};
  MakeRow second{"VOLKSWAGEN (VW)", "vw2", {}, {model("Golf", "golf2", {kFits})}};
  second.year_options = {{"rok 2016", "2016"}, {"rok 2015", "2015"}};
  MatchingHarness h("Generali", kParams, kLevels, catalogue({first, second}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.mid(0, 4), QStringList({"#marka=vw", "#marka=vw2", "#rok=2015", "#paliwo=P"}));
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) Golf 1.6 MPI (5D, 1598, 77KW)");
}

TEST(GeneraliMatcher, DoorOptionsUsedUpGoToTheNextMake) {
  MakeRow first{"VOLKSWAGEN", "vw", {model("Golf", "golf", {kFits})}, {}};
  // The only door option is "2/3", which 5 doors do not fit, so this make fails after the capacity
  // range.
  first.doors = {{"2/3", "d3"}};
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({first, {"VOLKSWAGEN (VW)", "vw2", {}, {model("Golf", "golf2", {kFits})}}}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.mid(0, 5), QStringList({"#marka=vw", "#rok=2015", "#paliwo=P", "#pojemnosc=r3", "#marka=vw2"}));
}

TEST(GeneraliMatcher, ModelsUsedUpTryTheNextDoorOptionWithAFreshModelList) {
  VehicleQuote q = golf();
  q.drzwi = 0;  // every door option fits; the versions then carry no doors
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({{"VOLKSWAGEN",
                                "vw",
                                {model("Polo", "polo", {"(1598, 77KW)"})},
                                {model("Golf", "golf", {"1.6 (1598, 77KW)"})}}}),
                    q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // No model is set under "d3"; the model list is read again after "d5".
  EXPECT_EQ(h.page.sets.mid(4), QStringList({"#drzwi=d3", "#drzwi=d5", "#model=golf", "#wersja=golf-v1"}));
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 2);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 (1598, 77KW)");
}

TEST(GeneraliMatcher, VersionsUsedUpTryTheNextModelWithoutReadingTheModelsAgain) {
  MatchingHarness h(
      "Generali", kParams, kLevels,
      catalogue({{"VOLKSWAGEN",
                  "vw",
                  {},
                  {model("GOLF 1.6 MPI", "g16", {"1.6 (5D, 1595, 77KW)", "1.6 (5D, 1598 cm3, 77KW)"}),
                   model("Golf", "golf", {"1.6 (3D, 1598, 77KW)", "1.6"}), model("Golf Plus", "plus", {kFits})}}}),
      golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // "GOLF 1.6 MPI" carries the litres and comes first; the equal weights of
  // the two others come out of the quicksort as "Golf Plus", "Golf".
  EXPECT_EQ(h.page.sets.mid(5), QStringList({"#model=g16", "#model=plus", "#wersja=plus-v1"}));
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 1);
  // Versions are read once for each model tried, while the models are read only once.
  EXPECT_EQ(h.page.requests_per_kind["wer"], 2);
}

TEST(GeneraliMatcher, EverythingFailsStopsWithoutTimer) {
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {"1.6 (5D, 1595, 77KW)"})}},
                               {"VOLKSWAGEN (VW)", "vw2", {}, {model("Passat", "passat", {kFits})}}}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_EQ(h.slot().pojazd, "");
  // The make cursor ends one place past the last make read.
  EXPECT_EQ(h.slot().i_mar, h.slot().ile_mar + 1);
  // Neither the timer nor the script's resumption follows a full failure.
  EXPECT_FALSE(h.engine.record(1).script_resumed);
}

TEST(GeneraliMatcher, EmptyMakeStopsAtOnce) {
  VehicleQuote q = golf();
  q.marka = "";
  // The catalogue still holds ALFA ROMEO and VOLVO; only the make request is made before the stop.
  MatchingHarness h("Generali", kParams, kLevels, catalogue({}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

TEST(GeneraliMatcher, CapacityInNoRangeGoesToTheNextMakeAndEnds) {
  MakeRow first{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}};
  // 1598 falls in no range of either make, so each make stops after its fuel, with no "#pojemnosc"
  // set.
  first.ranges = {"do 900", "901 - 1400"};
  MakeRow second{"VOLKSWAGEN (VW)", "vw2", {}, {model("Golf", "golf2", {kFits})}};
  second.ranges = {"1601 - 2000"};
  MatchingHarness h("Generali", kParams, kLevels, catalogue({first, second}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_EQ(h.page.sets, QStringList({"#marka=vw", "#rok=2015", "#paliwo=P", "#marka=vw2", "#rok=2015", "#paliwo=P"}));
}

TEST(GeneraliMatcher, EmptyFuelListIsAFailureNotALeftOverValue) {
  MakeRow first{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}};
  first.fuels = {};
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({first, {"VOLKSWAGEN (VW)", "vw2", {}, {model("Golf", "golf2", {kFits})}}}), golf());
  // A fuel list of an earlier run of this slot index.
  h.slot().pal[1] = {"Benzyna", "STALE"};
  // ile_pal 1 makes the stale entry look like a read list of one.
  h.slot().ile_pal = 1;
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_FALSE(h.page.sets.contains("#paliwo=STALE"));
  // The empty fuel list sends the matcher straight to the next make.
  EXPECT_EQ(h.page.sets.mid(0, 4), QStringList({"#marka=vw", "#rok=2015", "#marka=vw2", "#rok=2015"}));
}

TEST(GeneraliMatcher, DoorPlaceholderFitsEveryCountAndIsTriedFirst) {
  MakeRow row{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}};
  // The placeholder's empty value makes FakePortal::make give it no models.
  row.doors = {{"-- wybierz --", ""}, {"2/3", "d3"}, {"4/5", "d5"}};
  MatchingHarness h("Generali", kParams, kLevels, catalogue({row}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Its "-" and " " are no digits: 0 to 99 doors. It offers no models, so the next fitting option follows.
  EXPECT_EQ(h.page.sets.mid(4, 2), QStringList({"#drzwi=", "#drzwi=d5"}));
}

TEST(GeneraliMatcher, AbsentKeyClearsASelectorOfAnEarlierRun) {
  QString params = kParams;
  // Removes the door key, so the door selector is absent from the params.
  params.remove("\r\nfdrzwi=#drzwi");
  MatchingHarness h("Generali", params, kLevels,
                    catalogue({{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}}}), golf());
  // The slot's f_drz is cleared as the params are read.
  h.slot().f_drz = "#drzwi";  // what this slot index held before
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.slot().f_drz, "");
  // The door list cannot be named, so no answer comes: the slot waits.
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_EQ(h.page.requests.back().kind, "drz");
  // An empty target makes FakePortal::answer_for return no answer, so the door request is never
  // delivered.
  EXPECT_EQ(h.page.requests.back().target, "");
}

TEST(GeneraliMatcher, PremiumAnswerDoesNotMoveTheMatcher) {
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}}}), golf());
  ASSERT_TRUE(h.start());
  ASSERT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  const auto requests_before = h.page.requests.size();
  // A premium tag carries an insurer id where a list tag carries the step.
  h.bridge.on_bridge_message(7, "msg_1_oc_2", "1 000,00 zł");
  // The premium tag takes the step to 2, while match_step stays at 7, the last list.
  EXPECT_EQ(h.slot().step, 2);
  EXPECT_EQ(h.slot().match_step, 7);
  // The script's second "set_auto" finds the matcher where it ended.
  h.engine.set_auto(1);
  ASSERT_TRUE(h.page.run(h.bridge));
  // No new list is requested, and the last set is still the version.
  EXPECT_EQ(h.page.requests.size(), requests_before);
  EXPECT_EQ(h.page.sets.last(), "#wersja=golf-v1");
  // The timer is started a second time by the repeated set_auto.
  EXPECT_EQ(h.timer_starts.size(), 2u);
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
}

TEST(GeneraliMatcher, StrayListWithAnUnknownStepStops) {
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}}}), golf());
  h.engine.set_auto(1);
  // Step 9 does not match any list step, so the slot stops before anything is set.
  h.bridge.on_bridge_message(7, "msg_1_mar_9", "VOLKSWAGEN|vw|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(GeneraliMatcher, ClosedTabEndsNothingAndSetsNothing) {
  MatchingHarness h("Generali", kParams, kLevels,
                    catalogue({{"VOLKSWAGEN", "vw", {}, {model("Golf", "golf", {kFits})}}}), golf());
  h.engine.set_auto(1);
  // The make answer is still delivered, but has_browser now returns false.
  h.page.browser_open = false;
  ASSERT_TRUE(h.page.run(h.bridge));
  EXPECT_TRUE(h.page.sets.isEmpty());
  // Only the make request was made, and the slot is left waiting.
  EXPECT_EQ(h.page.requests.size(), 1u);
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
