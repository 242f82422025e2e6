// The AXA matcher on a portal without a browser: select lists named by the
// parameters (make, model, capacity, power, body), fixed fields (year,
// steering, fuel, doors), a pause and the version radios, answered through
// the real bridge.
#include <gtest/gtest.h>

#include "fake_portal.h"

using matching::ListRequest;
using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// Parameter text of CRLF-separated key=selector lines; here the keys name the make, model,
// capacity, power and body lists. fdrzwi points at the power list. fwersja points at a selector
// that is none of the page's lists, while the version step reads radios named "version".
const QString kParams =
    "fmarka=#a-make\r\nfmodel=#a-model\r\nfpojemnosc=#a-cap\r\nfdrzwi=#a-power\r\nfnad=#a-body\r\nfwersja=#nieuzywane";
// Chain order of the fake page's lists, one per depth of the catalogue tree: makes, models,
// capacities, powers, bodies, doors, then the version radios. Year, steering and fuel are not in
// the chain; they are only set.
const QStringList kLevels = {"#a-make", "#a-model", "#a-cap", "#a-power", "#a-body", "#doorsCount", "version"};

// Sixteen characters before the version text the description shows.
const char* kRadioId = "version-radio-0-1.6 TDI 105KM";

// Quote used by most tests. The tests expect 2015 to go to #productionYear and diesel to
// #carInfoFuel as "O". They expect 1598 cm3 and 76.4 kW to pick the 1598 and 77 kW entries rather
// than 70, 80 or 90, and five doors to pick "5".
VehicleQuote golf() {
  VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.rok_prod = 2015;
  q.paliwo = "diesel";
  q.pojemnosc = 1598;
  q.mockw = 76.4;
  q.drzwi = 5;
  return q;
}

using Pairs = std::vector<std::pair<const char*, const char*>>;

// Radios are read as id (text) and value; a radio without an id reads "null".
std::vector<Node> radios(const Pairs& ids_and_values = {{"null", "r0"}, {kRadioId, "r1"}}) {
  // Each pair becomes a leaf whose text is the id. By default the first radio reads "null" and the
  // second carries kRadioId, so the happy path has to pass over the first to click the second.
  std::vector<Node> out;
  for (const auto& [id, value] : ids_and_values)
    out.push_back(Node{QString::fromUtf8(id), QString::fromUtf8(value), {}});
  return out;
}

// Doors list: a placeholder with an empty value first, then 2 to 5 with value equal to text, each
// leading to the same radios. The default radios() is built anew on every call.
std::vector<Node> doors(const std::vector<Node>& radio_nodes = radios()) {
  std::vector<Node> out = {Node{"wybierz", "", {}}};
  for (const char* d : {"2", "3", "4", "5"})
    out.push_back(Node{QString::fromUtf8(d), QString::fromUtf8(d), radio_nodes});
  return out;
}

// Body list whose entries each lead to the default doors; the tests expect Hatchback for five
// doors and Sedan, the first entry, for three.
std::vector<Node> bodies(const Pairs& texts_and_values = {{"Sedan", "sed"}, {"Hatchback", "hb"}, {"Kombi", "kb"}}) {
  std::vector<Node> out;
  for (const auto& [text, value] : texts_and_values)
    out.push_back(Node{QString::fromUtf8(text), QString::fromUtf8(value), doors()});
  return out;
}

// A power list: each value leads to the usual bodies.
std::vector<Node> powers(std::vector<const char*> values) {
  std::vector<Node> out;
  // The text is the value with " kW" appended, which is what shown() reports, e.g. "77 kW".
  for (const char* v : values) out.push_back(Node{QString::fromUtf8(v) + " kW", QString::fromUtf8(v), bodies()});
  return out;
}

Node capacity(const char* value, std::vector<Node> power_nodes) {
  // The text gets " cm3", so capacity("1598", ...) shows as "1598 cm3" while "#a-cap=1598" is what
  // gets set.
  return Node{QString::fromUtf8(value) + " cm3", QString::fromUtf8(value), std::move(power_nodes)};
}

Node model(const char* text, const char* value, std::vector<Node> capacities) {
  return Node{QString::fromUtf8(text), QString::fromUtf8(value), std::move(capacities)};
}

Node catalogue(std::vector<Node> vw_makes) {
  // Root of the make list. AUDI comes first with a model also named Golf, so the make has to be
  // found by its own name. The given makes follow in order.
  Node root{"", "", {Node{"AUDI", "audi", {model("Golf", "ag", {capacity("1598", powers({"77"}))})}}}};
  for (Node& make : vw_makes) root.children.push_back(std::move(make));
  return root;
}

// VOLKSWAGEN make, set as "vw".
Node volkswagen(std::vector<Node> models) { return Node{"VOLKSWAGEN", "vw", std::move(models)}; }

TEST(AxaMatcher, HappyPathSetsEveryFieldAndClicksTheFirstRadioWithAnId) {
  // Polo comes before Golf, and Golf's only capacity offers 70 and 77 kW, so the match has to pass
  // over one model and one power.
  MatchingHarness h("AXA", kParams, kLevels,
                    catalogue({volkswagen({model("Polo", "polo", {capacity("1598", powers({"77"}))}),
                                           model("Golf", "golf", {capacity("1598", powers({"70", "77"}))})})}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 TDI 105KM");
  // Year and steering are set right after the make, and fuel right after the model, before the
  // lists that follow. The run ends with a click on the radio by id, not a set.
  EXPECT_EQ(h.page.sets, QStringList({"#a-make=vw", "#productionYear=2015", "#steering=LEFT", "#a-model=golf",
                                      "#carInfoFuel=O", "#a-cap=1598", "#a-power=77", "#a-body=hb", "#doorsCount=5",
                                      QStringLiteral("clickid:") + kRadioId}));
  // shown() lists the text of each chosen entry in chain order, with the clicked radio's id last.
  EXPECT_EQ(h.page.shown(), QStringList({"VOLKSWAGEN", "Golf", "1598 cm3", "77 kW", "Hatchback", "5", kRadioId}));
  struct Expected {
    const char* tag;
    const char* delay;
    ListRequest::Reader reader;
    const char* target;
  };
  // Tags read msg_1_<kind>_<step>, with steps counted from 1 in request order. The doors step
  // shares the kind "nad" with the body and has a 500 ms delay like the makes. The pause after the
  // model step has no target.
  const Expected expected[] = {{"msg_1_mar_1", "500", ListRequest::Reader::Options, "#a-make"},
                               {"msg_1_mdl_2", "1000", ListRequest::Reader::Options, "#a-model"},
                               {"msg_1_wait_3", "1000", ListRequest::Reader::Pause, ""},
                               {"msg_1_poj_4", "1000", ListRequest::Reader::Options, "#a-cap"},
                               {"msg_1_drz_5", "1000", ListRequest::Reader::Options, "#a-power"},
                               {"msg_1_nad_6", "1000", ListRequest::Reader::Options, "#a-body"},
                               {"msg_1_nad_7", "500", ListRequest::Reader::Options, "#doorsCount"},
                               {"msg_1_wer_8", "1000", ListRequest::Reader::RadiosByName, "version"}};
  ASSERT_EQ(h.page.requests.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(h.page.requests[i].tag, expected[i].tag);
    EXPECT_EQ(h.page.requests[i].delay, expected[i].delay) << expected[i].tag;
    EXPECT_EQ(h.page.requests[i].reader, expected[i].reader) << expected[i].tag;
    EXPECT_EQ(h.page.requests[i].target, expected[i].target) << expected[i].tag;
  }
  // The timer is started once, on the finish.
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  // Once the match has finished, nothing is left waiting for an answer.
  EXPECT_FALSE(h.engine.set_auto_wait());
}

// GOLF 1.6 is tried first. Its first capacity, 1598, offers only 90 kW, and its second, 1599, is
// never set, so a failed power moves on to the next model rather than the next capacity.
TEST(AxaMatcher, PowerUsedUpGoesToTheNextModelEvenWhenAnotherCapacityWouldFit) {
  MatchingHarness h("AXA", kParams, kLevels,
                    catalogue({volkswagen(
                        {model("GOLF 1.6", "g16", {capacity("1598", powers({"90"})), capacity("1599", powers({"77"}))}),
                         model("Golf", "golf", {capacity("1597", powers({"77"}))})})}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // mid(3, ...) skips make, year and steering; each model tried gets its fuel set again.
  EXPECT_EQ(h.page.sets.mid(3, 6), QStringList({"#a-model=g16", "#carInfoFuel=O", "#a-cap=1598", "#a-model=golf",
                                                "#carInfoFuel=O", "#a-cap=1597"}));
  EXPECT_FALSE(h.page.sets.contains("#a-cap=1599"));
  // The model list is read once for both models, while the pause runs once per model tried.
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 1);
  EXPECT_EQ(h.page.requests_per_kind["wait"], 2);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 TDI 105KM");
}

TEST(AxaMatcher, CapacityUsedUpGoesToTheNextModel) {
  // GOLF 1.6's capacities, 1600 and an empty one, are both passed over without a set, and the next
  // model's 1599 is accepted for a 1598 cm3 quote.
  MatchingHarness h(
      "AXA", kParams, kLevels,
      catalogue({volkswagen({model("GOLF 1.6", "g16", {capacity("1600", powers({"77"})), capacity("", powers({"77"}))}),
                             model("Golf", "golf", {capacity("1599", powers({"77"}))})})}),
      golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.mid(3, 4), QStringList({"#a-model=g16", "#carInfoFuel=O", "#a-model=golf", "#carInfoFuel=O"}));
  EXPECT_TRUE(h.page.sets.contains("#a-cap=1599"));
}

TEST(AxaMatcher, ModelsUsedUpGoToTheNextMakeWithYearAndSteeringAgain) {
  VehicleQuote q = golf();
  // kier_prawa gives RIGHT steering; the first VW make's only power is 90 kW, so the match has to
  // reach the second make.
  q.kier_prawa = true;
  MatchingHarness h(
      "AXA", kParams, kLevels,
      catalogue({volkswagen({model("Golf", "golf", {capacity("1598", powers({"90"}))})}),
                 Node{"VOLKSWAGEN (VW)", "vw2", {model("Golf", "golf2", {capacity("1598", powers({"77"}))})}}}),
      q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Year and steering are set again for the second make, yet the make list is still read only
  // once.
  EXPECT_EQ(h.page.sets.filter("#productionYear=2015").size(), 2);
  EXPECT_EQ(h.page.sets.filter("#steering=RIGHT").size(), 2);
  EXPECT_EQ(h.page.sets.filter("#a-make=").size(), 2);
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) Golf 1.6 TDI 105KM");
}

TEST(AxaMatcher, BodyAndDoorsFallBackToTheFirstNamedEntryAndNeverGoBack) {
  VehicleQuote q = golf();
  // With three doors, the body falls to Sedan and the doors to "3".
  q.drzwi = 3;
  MatchingHarness h("AXA", kParams, kLevels,
                    catalogue({volkswagen({model("Golf", "golf", {capacity("1598", powers({"77"}))})})}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_TRUE(h.page.sets.contains("#a-body=sed"));
  EXPECT_TRUE(h.page.sets.contains("#doorsCount=3"));
}

TEST(AxaMatcher, EmptyBodyAndDoorListsSetNothingAndReadTheVersions) {
  // The power has no children, so both the body and the doors lists come back empty.
  Node golf_model = model("Golf", "golf", {capacity("1598", {Node{"77 kW", "77", {}}})});
  MatchingHarness h("AXA", kParams, kLevels, catalogue({volkswagen({golf_model})}), golf());
  ASSERT_TRUE(h.start());
  // Body and doors are both read under the kind "nad", hence two requests.
  EXPECT_EQ(h.page.requests_per_kind["nad"], 2);
  EXPECT_EQ(h.page.requests_per_kind["wer"], 1);
  EXPECT_EQ(h.page.sets.filter("#a-body").size(), 0);
  EXPECT_EQ(h.page.sets.filter("#doorsCount").size(), 0);
  // No radio at all: matching stops, the script stays halted.
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  // Without a finish, no timer starts.
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(AxaMatcher, RadiosWithoutAnIdStopWithoutAClick) {
  // Two radios, one reading "null" and one with an empty id; neither counts as having an id.
  Node golf_model = model(
      "Golf", "golf",
      {capacity("1598", {Node{"77 kW", "77", {Node{"Hatchback", "hb", doors(radios({{"null", "a"}, {"", "b"}}))}}}})});
  MatchingHarness h("AXA", kParams, kLevels, catalogue({volkswagen({golf_model})}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.filter("clickid:").isEmpty());
  EXPECT_TRUE(h.timer_starts.empty());
  // With no click, no description is written.
  EXPECT_EQ(h.slot().pojazd, "");
}

TEST(AxaMatcher, ShortRadioIdLeavesTheDescriptionEndingInASpace) {
  // A three-character radio id, shorter than the sixteen characters skipped before the version
  // text.
  Node golf_model =
      model("Golf", "golf",
            {capacity("1598", {Node{"77 kW", "77", {Node{"Hatchback", "hb", doors(radios({{"v-1", "a"}}))}}}})});
  MatchingHarness h("AXA", kParams, kLevels, catalogue({volkswagen({golf_model})}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // The version part is empty, so the description is make, model and a trailing space; the click
  // still goes to "v-1".
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf ");
  EXPECT_EQ(h.page.sets.last(), "clickid:v-1");
}

TEST(AxaMatcher, UnknownFuelIsSetUnderItsOwnName) {
  VehicleQuote q = golf();
  // A fuel with no mapping of its own is set as written.
  q.paliwo = "LPG";
  MatchingHarness h("AXA", kParams, kLevels,
                    catalogue({volkswagen({model("Golf", "golf", {capacity("1598", powers({"77"}))})})}), q);
  ASSERT_TRUE(h.start());
  EXPECT_TRUE(h.page.sets.contains("#carInfoFuel=LPG"));
}

TEST(AxaMatcher, EverythingFailsStopsWithoutTimer) {
  // 80 kW is the only power and does not fit 76.4 kW, so every model and make is used up.
  MatchingHarness h("AXA", kParams, kLevels,
                    catalogue({volkswagen({model("Golf", "golf", {capacity("1598", powers({"80"}))})})}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_FALSE(h.engine.set_auto_wait());
  // The make index ends one past the number of makes, and no body list is ever read.
  EXPECT_EQ(h.slot().i_mar, h.slot().ile_mar + 1);
  EXPECT_EQ(h.page.requests_per_kind["nad"], 0);
}

TEST(AxaMatcher, EmptyMakeStopsAtOnce) {
  VehicleQuote q = golf();
  q.marka = "";
  // With no make name, only the make list is requested and nothing is set.
  MatchingHarness h("AXA", kParams, kLevels, catalogue({}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

TEST(AxaMatcher, StrayAnswersAndClosedTab) {
  MatchingHarness h("AXA", kParams, kLevels,
                    catalogue({volkswagen({model("Golf", "golf", {capacity("1598", powers({"77"}))})})}), golf());
  // set_auto(1) only sends the make request; the answers below are fed to the bridge by hand
  // rather than by page.run.
  h.engine.set_auto(1);
  // A premium answer moves nothing; a list for a step never asked for stops.
  h.bridge.on_bridge_message(7, "msg_1_oc_3", "999,00 zł");
  // The "oc" answer leaves match_step at 0.
  EXPECT_EQ(h.slot().match_step, 0);
  EXPECT_TRUE(h.page.sets.isEmpty());
  // Step 9 was never requested, so the match stops without setting the make.
  h.bridge.on_bridge_message(7, "msg_1_mar_9", "VOLKSWAGEN|vw|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());

  MatchingHarness closed("AXA", kParams, kLevels,
                         catalogue({volkswagen({model("Golf", "golf", {capacity("1598", powers({"77"}))})})}), golf());
  closed.engine.set_auto(1);
  // With the tab closed, run() still succeeds but no list is answered, so nothing is set and the
  // slot keeps waiting.
  closed.page.browser_open = false;
  ASSERT_TRUE(closed.page.run(closed.bridge));
  EXPECT_TRUE(closed.page.sets.isEmpty());
  EXPECT_EQ(closed.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
