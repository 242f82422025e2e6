// The TUW matcher on a portal without a browser: make and model typed into
// two fixed inputs, doors, fuel, capacity, power and version set in selects
// found by id, every list answered through the real bridge.
#include <gtest/gtest.h>

#include "fake_portal.h"
#include "matching/tuw_matcher.h"

using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

const QString kParams =
    "fmarka=t_marki\r\nfmodel=t_modele\r\nfdrzwi=t_drzwi\r\nfpaliwo=t_paliwo\r\nfpoj=t_poj\r\nfmoc=t_moc\r\n"
    "fwersja=t_wersja";
// The expected typed-input entries in page.sets are built from the matcher's own constants, so
// they name the same inputs the matcher writes to.
const QString kMakeInput = QString::fromLatin1(matching::tuw::kMakeInput);
const QString kModelInput = QString::fromLatin1(matching::tuw::kModelInput);
const QString kPetrol = "eurotax.txttabel.00100001";

// One entry per list level, in the order the tags in the happy path number them (1 to 7). Only the
// first two levels also carry their typed input; the rest hold the element id alone.
std::vector<QStringList> levels() {
  return {{"t_marki", kMakeInput},
          {"t_modele", kModelInput},
          {"t_drzwi"},
          {"t_paliwo"},
          {"t_poj"},
          {"t_moc"},
          {"t_wersja"}};
}

// The matching rows are capacity "1598" with power "77" (see kFits). In PowersUsedUp a power of
// "81" under the same capacity is passed over for mockw 76.4.
VehicleQuote golf() {
  VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.paliwo = "benzyna";
  q.pojemnosc = 1598;
  q.mockw = 76.4;
  q.drzwi = 5;
  return q;
}

// A capacity option (its value is the number) with its power options, each
// with the versions given.
struct Capacity {
  // Serves both as the option's value and, with " cm3" appended, as its shown text.
  const char* value;
  std::vector<std::pair<const char*, std::vector<Node>>> powers;
};

// Example: {"1598", {{"77", kVersions}}} gives "1598 cm3"/"1598" with one child, "77 kW"/"77",
// whose children are kVersions.
Node capacity_node(const Capacity& c) {
  Node n{QString::fromLatin1(c.value) + " cm3", c.value, {}};
  for (const auto& [power, versions] : c.powers)
    n.children.push_back(Node{QString::fromLatin1(power) + " kW", power, versions});
  return n;
}

// The empty-valued placeholder comes first, so "v-trend" is the entry a successful match sets. A
// list whose only entry is empty-valued counts as a failure
// (VersionListWithoutAValueGoesToTheNextMake).
const std::vector<Node> kVersions = {Node{"-- wybierz --", "", {}}, Node{"1.6 Trendline", "v-trend", {}}};

// A model with the doors "3 drzwi" and "5 drzwi", the fuels petrol and
// diesel, and `capacities` under every door and fuel.
Node model(const char* text, std::vector<Capacity> capacities,
           std::vector<std::pair<const char*, const char*>> doors = {{"3 drzwi", "3"}, {"5 drzwi", "5"}}) {
  // Every fuel gets its own copy of the same capacity nodes, and every door node gets both fuels.
  // Every door/fuel path therefore leads to the same capacities.
  std::vector<Node> caps;
  for (const Capacity& c : capacities) caps.push_back(capacity_node(c));
  const std::vector<Node> fuels = {Node{"Benzyna", kPetrol, caps}, Node{"Diesel", "eurotax.txttabel.00100003", caps}};
  // The option value is the lowercased text, for example "golf". The model set, however, records
  // the typed text, because the model input is typed.
  Node m{text, QString::fromLatin1(text).toLower(), {}};
  for (const auto& [t, v] : doors) m.children.push_back(Node{t, v, fuels});
  return m;
}

// The one capacity/power/version path that golf() is matched to in the happy path.
const Capacity kFits{"1598", {{"77", kVersions}}};

// The root node has empty text and value and only holds the makes. typed_inputs is why the make
// and model sets read "input=text", while the other levels read "id:<id>=value".
struct TuwHarness : MatchingHarness {
  TuwHarness(std::vector<Node> makes, VehicleQuote q = golf())
      : MatchingHarness("TUW", kParams, levels(), Node{"", "", std::move(makes)}, std::move(q)) {
    page.typed_inputs = {kMakeInput, kModelInput};
  }
};

TEST(TuwMatcher, HappyPathTypesTheNamesAndSetsTheSelectsById) {
  TuwHarness h({Node{"AUDI", "au", {model("A3", {kFits})}},
                Node{"VOLKSWAGEN", "vw", {model("Polo", {kFits}), model("Golf", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 Trendline");
  // AUDI is passed over and Golf is chosen although Polo comes first under VOLKSWAGEN. Door "5"
  // follows drzwi 5, and the version placeholder is skipped.
  EXPECT_EQ(h.page.sets,
            QStringList({kMakeInput + "=VOLKSWAGEN", kModelInput + "=Golf", "id:t_drzwi=5", "id:t_paliwo=" + kPetrol,
                         "id:t_poj=1598", "id:t_moc=77", "id:t_wersja=v-trend"}));
  EXPECT_EQ(h.page.shown(),
            QStringList({"VOLKSWAGEN", "Golf", "5 drzwi", "Benzyna", "1598 cm3", "77 kW", "1.6 Trendline"}));
  // Each tag holds a three-letter kind and the step number. The later tests count requests by that
  // kind through requests_per_kind.
  const QStringList tags = {"msg_1_mar_1", "msg_1_mdl_2", "msg_1_drz_3", "msg_1_pal_4",
                            "msg_1_poj_5", "msg_1_nad_6", "msg_1_wer_7"};
  const QStringList ids = {"t_marki", "t_modele", "t_drzwi", "t_paliwo", "t_poj", "t_moc", "t_wersja"};
  ASSERT_EQ(h.page.requests.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(h.page.requests[i].tag, tags[i]);
    EXPECT_EQ(h.page.requests[i].target, ids[i]);
    EXPECT_EQ(h.page.requests[i].finder, matching::ListRequest::Finder::ElementId);
    EXPECT_EQ(h.page.requests[i].delay, "500");
  }
  // A finished match starts the timer once, with 1, and leaves set_auto_wait false.
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(TuwMatcher, BmwSeriesDigitFindsTheSeries) {
  // "320d" names no catalogue model; its first digit finds "Seria 3".
  VehicleQuote q = golf();
  q.marka = "BMW";
  q.model = "320d";
  TuwHarness h({Node{"BMW", "bmw", {model("X5", {kFits}), model("Seria 3", {kFits}), model("Seria 5", {kFits})}}}, q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Index 1 is the model input, set right after the make.
  EXPECT_EQ(h.page.sets.value(1), kModelInput + "=Seria 3");
  EXPECT_EQ(h.slot().pojazd, "BMW Seria 3 1.6 Trendline");
}

TEST(TuwMatcher, PowersUsedUpTryTheNextCapacity) {
  TuwHarness h(
      {Node{"VOLKSWAGEN", "vw", {model("Golf", {{"1598", {{"81", kVersions}}}, {"1599", {{"77", kVersions}}}})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Capacity 1598 has only power 81, so 1599 is set next from the capacity list already read
  // ("poj" once). The power list is read again for 1599 ("nad" twice).
  EXPECT_EQ(h.page.sets.mid(4), QStringList({"id:t_poj=1598", "id:t_poj=1599", "id:t_moc=77", "id:t_wersja=v-trend"}));
  EXPECT_EQ(h.page.requests_per_kind["poj"], 1);
  EXPECT_EQ(h.page.requests_per_kind["nad"], 2);
}

TEST(TuwMatcher, CapacitiesUsedUpTypeTheNextModelWithoutReadingTheModelsAgain) {
  // "GOLF 1.6" carries the litres and is tried first; its capacities are all too far.
  TuwHarness h(
      {Node{"VOLKSWAGEN", "vw", {model("Golf", {kFits}), model("GOLF 1.6", {{"", {}}, {"1595", {}}, {"1390", {}}})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // No capacity of "GOLF 1.6" is set at all. After its doors and fuel, Golf is typed into the
  // model input from the model list already read ("mdl" once), and the doors are read again ("drz"
  // twice).
  EXPECT_EQ(h.page.sets.mid(1, 5), QStringList({kModelInput + "=GOLF 1.6", "id:t_drzwi=5", "id:t_paliwo=" + kPetrol,
                                                kModelInput + "=Golf", "id:t_drzwi=5"}));
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 1);
  EXPECT_EQ(h.page.requests_per_kind["drz"], 2);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 Trendline");
}

TEST(TuwMatcher, ModelsUsedUpTypeTheNextMakeAndReadItsModels) {
  TuwHarness h(
      {Node{"VOLKSWAGEN", "vw", {model("Polo", {kFits})}}, Node{"VOLKSWAGEN (VW)", "vw2", {model("Golf", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // The second make is typed from the make list read once. Its own models are read, giving two
  // "mdl" requests.
  EXPECT_EQ(h.page.sets.mid(0, 2), QStringList({kMakeInput + "=VOLKSWAGEN", kMakeInput + "=VOLKSWAGEN (VW)"}));
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 2);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) Golf 1.6 Trendline");
}

TEST(TuwMatcher, VersionListWithoutAValueGoesToTheNextMake) {
  TuwHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", {{"1598", {{"77", {Node{"-- brak --", "", {}}}}}}})}},
                Node{"VOLKSWAGEN (VW)", "vw2", {model("Golf", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Six sets on the first make (make, model, doors, fuel, capacity, power) come before this. The
  // empty-valued version list then sends matching to the second make, and i_mar ends at 2.
  EXPECT_EQ(h.page.sets.value(6), kMakeInput + "=VOLKSWAGEN (VW)");
  EXPECT_EQ(h.page.requests_per_kind["wer"], 2);
  EXPECT_EQ(h.slot().i_mar, 2);
}

// The first make fails at power 81 and the second has no Golf. VOLVO is never typed, so only two
// make sets appear. A stop starts no timer and leaves pojazd empty.
TEST(TuwMatcher, EverythingFailsStopsWithoutTimer) {
  TuwHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", {{"1598", {{"81", kVersions}}}})}},
                Node{"VOLKSWAGEN (VW)", "vw2", {model("Passat", {kFits})}},
                Node{"VOLVO", "vo", {model("Golf", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_EQ(h.slot().pojazd, "");
  EXPECT_EQ(h.page.sets.filter(kMakeInput).size(), 2);
}

// With an empty marka the first list is asked for, but nothing is ever set.
TEST(TuwMatcher, EmptyMakeStopsAtOnce) {
  VehicleQuote q = golf();
  q.marka = "";
  TuwHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", {kFits})}}}, q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

// With drzwi 0 the valued placeholder "x" is skipped and the first numbered door, "3", is set.
TEST(TuwMatcher, NoDoorsInTheQuoteTakeTheFirstNumberedDoorOption) {
  VehicleQuote q = golf();
  q.drzwi = 0;
  TuwHarness h(
      {Node{
          "VOLKSWAGEN", "vw", {model("Golf", {kFits}, {{"-- wybierz --", "x"}, {"3 drzwi", "3"}, {"5 drzwi", "5"}})}}},
      q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.value(2), "id:t_drzwi=3");
}

TEST(TuwMatcher, EmptyFuelListSetsNoValueLeftFromAnEarlierList) {
  VehicleQuote q = golf();
  q.paliwo = "";
  Node golf_model = model("Golf", {kFits});
  for (Node& doors : golf_model.children) doors.children.clear();  // no fuel offered
  TuwHarness h({Node{"VOLKSWAGEN", "vw", {golf_model}}}, q);
  // A stale fuel entry is planted in pal[1]. The test checks that it is not reused once the fuel
  // list comes back empty.
  h.slot().pal[1] = {"Benzyna", "STALE"};
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.page.sets.value(3), "id:t_paliwo=");
  // Nothing follows an empty fuel: no capacities, so the next make; none is left.
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
}

TEST(TuwMatcher, MissingListAnswersNoneAndTheSlotWaits) {
  QString params = kParams;
  // The doors level now targets an id the page lacks, so its request never finds a list.
  params.replace("fdrzwi=t_drzwi", "fdrzwi=t_brak");
  MatchingHarness h("TUW", params, levels(), Node{"", "", {Node{"VOLKSWAGEN", "vw", {model("Golf", {kFits})}}}},
                    golf());
  h.page.typed_inputs = {kMakeInput, kModelInput};
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.page.requests.back().target, "t_brak");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_FALSE(h.engine.set_auto_wait());
  // Only the make and model inputs were set before the doors request went unanswered. The slot
  // stays Waiting without auto-wait or a timer.
  EXPECT_EQ(h.page.sets.size(), 2);
  EXPECT_TRUE(h.timer_starts.empty());
}

TEST(TuwMatcher, StrayAnswerAndClosedTab) {
  TuwHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", {kFits})}}});
  h.engine.set_auto(1);
  // A premium answer ("oc" kind) arriving before any list leaves match_step at 0.
  h.bridge.on_bridge_message(7, "msg_1_oc_7", "999,00 zł");
  EXPECT_EQ(h.slot().match_step, 0);
  // A list under a step this matcher never asks for ends matching.
  h.bridge.on_bridge_message(7, "msg_1_mar_9", "VOLKSWAGEN|vw|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());

  TuwHarness closed({Node{"VOLKSWAGEN", "vw", {model("Golf", {kFits})}}});
  closed.engine.set_auto(1);
  closed.page.browser_open = false;
  // With the browser closed, run still returns true. Only the first request is made, nothing is
  // set, and the slot stays Waiting.
  ASSERT_TRUE(closed.page.run(closed.bridge));
  EXPECT_TRUE(closed.page.sets.isEmpty());
  EXPECT_EQ(closed.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_EQ(closed.page.requests.size(), 1u);
}

}  // namespace
