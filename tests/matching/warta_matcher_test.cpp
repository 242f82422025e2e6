// The Warta matcher on a portal without a browser: searchable drop-downs
// whose items come back as names and paths, picked through their search box.
#include <gtest/gtest.h>

#include "fake_portal.h"
#include "matching/warta_matcher.h"

using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;
namespace warta = matching::warta;

namespace {

const QString kParams = "fmarka=#nieuzywane\r\nfmodel=#nieuzywane2";

// One level per drop-down, each as its items id followed by its search box. The order is make,
// year, fuel, model, type, which is also the order of the picks in the happy path.
std::vector<QStringList> levels() {
  std::vector<QStringList> out;
  for (const warta::DropDown& d : {warta::kMakes, warta::kYears, warta::kFuels, warta::kModels, warta::kTypes})
    out.push_back({QString::fromLatin1(d.items), QString::fromLatin1(d.box)});
  return out;
}

// Expected "pick:" entries name the drop-down's search box, not its items.
QString box(const warta::DropDown& d) { return QString::fromLatin1(d.box); }

// paliwo "diesel" and rok_prod 2015 are what lead to the picks "Olej napędowy" and "2015" in the
// happy path.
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

// A type text holding capacity 1598 and 77 kW, which golf() accepts. Types with 1968/110 kW, 1593
// or 81 kW are rejected in the tests below.
const char* kFits = "1.6 TDI j.: 1598 moc: 77 kW";

// Models and types carry empty values. That is why their picks end in "=" with nothing after it,
// while page.shown() still lists their texts.
Node model(const char* name, std::vector<const char*> types) {
  Node m{name, "", {}};
  for (const char* t : types) m.children.push_back(Node{t, "", {}});
  return m;
}

// A make with the years 2016 and 2015, the three fuels and `models` under each.
Node make(const char* name, std::vector<Node> models, std::vector<const char*> years = {"2016", "2015"},
          std::vector<const char*> fuels = {"Benzyna", "Olej napędowy", "Hybryda benzyna-elektr."}) {
  // Each fuel holds its own copy of the same models, and each year holds the same fuels. Because
  // 2016 comes first, the year 2015 has to be looked for rather than taken first.
  std::vector<Node> fuel_nodes;
  for (const char* f : fuels) fuel_nodes.push_back(Node{QString::fromUtf8(f), "", models});
  Node m{name, "", {}};
  for (const char* y : years) m.children.push_back(Node{y, "", fuel_nodes});
  return m;
}

struct WartaHarness : MatchingHarness {
  explicit WartaHarness(Node makes, VehicleQuote q = golf(), const QString& make_select_value = "")
      : MatchingHarness("Warta", kParams, levels(), std::move(makes), std::move(q)) {
    // An empty value for the make select means nothing is filled yet. A value such as "VOLKSWAGEN"
    // ends matching at once (FilledMake...). Clearing the map leaves the first question unanswered
    // (MissingMakeSelect...).
    page.element_values[QString::fromLatin1(warta::kMakeSelect)] = make_select_value;
  }
};

TEST(WartaMatcher, HappyPathPicksEveryDropDownAndWritesTheDescription) {
  WartaHarness h(
      Node{"",
           "",
           {make("AUDI", {}),
            make("VOLKSWAGEN", {model("POLO", {kFits}), model("GOLF", {"2.0 TDI j.: 1968 moc: 110 kW", kFits})})}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN GOLF 1.6 TDI j.: 1598 moc: 77 kW");
  // Every run opens with "focus" and a mousedown on the registration place. Only then is a
  // drop-down picked.
  EXPECT_EQ(h.page.sets,
            QStringList({"focus", "mousedown:#calculation-vehicle-first-registration-place-select-PL",
                         "pick:" + box(warta::kMakes) + "=VOLKSWAGEN", "pick:" + box(warta::kYears) + "=2015",
                         "pick:" + box(warta::kFuels) + "=Olej napędowy", "pick:" + box(warta::kModels) + "=",
                         "pick:" + box(warta::kTypes) + "="}));
  EXPECT_EQ(h.page.shown(), QStringList({"VOLKSWAGEN", "2015", "Olej napędowy", "GOLF", kFits}));
  // The first request ("spr") is the question about the make select. The other five ask for one
  // drop-down each, and the second of them waits "1000".
  const QStringList tags = {"msg_1_spr_1", "msg_1_mar_2", "msg_1_rok_3", "msg_1_pal_4", "msg_1_mdl_5", "msg_1_wer_6"};
  ASSERT_EQ(h.page.requests.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h.page.requests[i].tag, tags[i]);
  EXPECT_EQ(h.page.requests[0].target, "#calculation-vehicle-ie-make-select");
  EXPECT_EQ(h.page.requests[1].delay, "1000");
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(WartaMatcher, FilledMakeFinishesAtOnceWithTheClientsOwnTexts) {
  WartaHarness h(Node{"", "", {make("VOLKSWAGEN", {model("GOLF", {kFits})})}}, golf(), "VOLKSWAGEN");
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // pojazd is built from the quote's own marka and model, and kom from the select's value. Only
  // the question is asked, nothing is picked, and the timer still starts once.
  EXPECT_EQ(h.slot().pojazd, "Volkswagen Golf");
  EXPECT_EQ(h.slot().kom, "VOLKSWAGEN");
  EXPECT_EQ(h.page.requests.size(), 1u);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.timer_starts.size(), 1u);
}

TEST(WartaMatcher, ImportedVehiclePressesTheForeignRegistrationPlace) {
  VehicleQuote q = golf();
  q.zzagranicy = true;
  WartaHarness h(Node{"", "", {make("VOLKSWAGEN", {model("GOLF", {kFits})})}}, q);
  ASSERT_TRUE(h.start());
  // zzagranicy switches the mousedown target from the "-PL" place to the "-EX" place. Index 1
  // follows "focus".
  EXPECT_EQ(h.page.sets.value(1), "mousedown:#calculation-vehicle-first-registration-place-select-EX");
}

TEST(WartaMatcher, ExactMakeBeatsAnEarlierOneWithTheKey) {
  WartaHarness h(
      Node{"", "", {make("VOLKSWAGEN (VW)", {model("GOLF", {kFits})}), make("VOLKSWAGEN", {model("GOLF", {kFits})})}});
  ASSERT_TRUE(h.start());
  // "VOLKSWAGEN" is picked although "VOLKSWAGEN (VW)" comes first in the list, and i_mar records
  // position 2.
  EXPECT_EQ(h.page.sets.value(2), "pick:" + box(warta::kMakes) + "=VOLKSWAGEN");
  EXPECT_EQ(h.slot().i_mar, 2);
}

struct BackCase {
  // Also names the generated test through the lambda passed to INSTANTIATE_TEST_SUITE_P.
  const char* name;
  Node first_make;  // VOLKSWAGEN, failing at one step
  // Compared from index 2, after "focus" and the mousedown. The pick of the second make comes
  // right after.
  QStringList sets_before_second_make;
};

class WartaGoingBack : public ::testing::TestWithParam<BackCase> {};

TEST_P(WartaGoingBack, FailureOnTheFirstMakeGoesToTheNextMakeWithTheKey) {
  const BackCase& c = GetParam();
  WartaHarness h(Node{"", "", {c.first_make, make("VOLKSWAGEN (VW)", {model("GOLF", {kFits})})}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) GOLF 1.6 TDI j.: 1598 moc: 77 kW");
  EXPECT_EQ(h.page.sets.mid(2, c.sets_before_second_make.size()), c.sets_before_second_make);
  EXPECT_EQ(h.page.sets.value(2 + c.sets_before_second_make.size()), "pick:" + box(warta::kMakes) + "=VOLKSWAGEN (VW)");
  // In every case the make list is read only once, and the second make is picked from that same
  // list.
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
}

// In order, the failure points are: no 2015, no diesel-named fuel, a fuel named in another case,
// no GOLF model, and a type with capacity 1593.
INSTANTIATE_TEST_SUITE_P(
    Steps, WartaGoingBack,
    ::testing::Values(BackCase{"YearMissing",
                               make("VOLKSWAGEN", {model("GOLF", {kFits})}, {"2016"}),
                               {"pick:" + box(warta::kMakes) + "=VOLKSWAGEN"}},
                      BackCase{"FuelMissing",
                               make("VOLKSWAGEN", {model("GOLF", {kFits})}, {"2015"}, {"Benzyna"}),
                               {"pick:" + box(warta::kMakes) + "=VOLKSWAGEN", "pick:" + box(warta::kYears) + "=2015"}},
                      // The fuel's name is compared as written: another case is another name.
                      BackCase{"FuelInAnotherCase",
                               make("VOLKSWAGEN", {model("GOLF", {kFits})}, {"2015"}, {"Benzyna", "olej napędowy"}),
                               {"pick:" + box(warta::kMakes) + "=VOLKSWAGEN", "pick:" + box(warta::kYears) + "=2015"}},
                      BackCase{"ModelsUsedUp",
                               make("VOLKSWAGEN", {model("POLO", {kFits})}),
                               {"pick:" + box(warta::kMakes) + "=VOLKSWAGEN", "pick:" + box(warta::kYears) + "=2015",
                                "pick:" + box(warta::kFuels) + "=Olej napędowy"}},
                      BackCase{"TypesOfEveryModelFail",
                               make("VOLKSWAGEN", {model("GOLF", {"1.6 TDI j.: 1593 moc: 77 kW"})}),
                               {"pick:" + box(warta::kMakes) + "=VOLKSWAGEN", "pick:" + box(warta::kYears) + "=2015",
                                "pick:" + box(warta::kFuels) + "=Olej napędowy", "pick:" + box(warta::kModels) + "="}}),
    [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

TEST(WartaMatcher, FailedTypesTryTheNextModelWithoutReadingTheModelsAgain) {
  WartaHarness h(Node{
      "", "", {make("VOLKSWAGEN", {model("GOLF PLUS", {kFits}), model("GOLF", {"1.6 TDI j.: 1598 moc: 81 kW"})})}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN GOLF PLUS 1.6 TDI j.: 1598 moc: 77 kW");
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 1);
  EXPECT_EQ(h.page.requests_per_kind["wer"], 2);
}

TEST(WartaMatcher, GoingBackPastTheLastCandidateStops) {
  // Both makes carry the key and both fail: the search never returns to a make that has failed.
  WartaHarness h(Node{"",
                      "",
                      {make("VOLKSWAGEN", {model("GOLF", {kFits})}, {"2016"}),
                       make("VOLKSWAGEN (VW)", {model("GOLF", {kFits})}, {"2016"})}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.timer_starts.empty());
  // Each make is picked and its years are read, but neither offers 2015. Only two picks happen
  // before the stop.
  EXPECT_EQ(h.page.requests_per_kind["rok"], 2);
  EXPECT_EQ(h.page.sets.filter("pick:").size(), 2);
}

TEST(WartaMatcher, UnknownFuelIsLookedForUnderItsOwnName) {
  VehicleQuote q = golf();
  // "benzyna/gaz" is looked for under its own text and picked as written.
  q.paliwo = "benzyna/gaz";
  WartaHarness h(Node{"", "", {make("VOLKSWAGEN", {model("GOLF", {kFits})}, {"2015"}, {"Benzyna", "benzyna/gaz"})}}, q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_TRUE(h.page.sets.contains("pick:" + box(warta::kFuels) + "=benzyna/gaz"));
}

TEST(WartaMatcher, NoMakeStops) {
  WartaHarness h(Node{"", "", {make("AUDI", {})}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  // No make fits, so only the opening focus and mousedown are recorded.
  EXPECT_EQ(h.page.sets, QStringList({"focus", "mousedown:#calculation-vehicle-first-registration-place-select-PL"}));
}

TEST(WartaMatcher, MissingMakeSelectLeavesTheSlotWaiting) {
  WartaHarness h(Node{"", "", {make("VOLKSWAGEN", {model("GOLF", {kFits})})}});
  h.page.element_values.clear();  // the question's page code throws: no answer
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_TRUE(h.engine.set_auto_wait());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

TEST(WartaMatcher, StrayAnswerAndClosedTab) {
  WartaHarness h(Node{"", "", {make("VOLKSWAGEN", {model("GOLF", {kFits})})}});
  h.engine.set_auto(1);
  // A premium answer before the question's answer changes nothing for the matcher.
  h.bridge.on_bridge_message(7, "msg_1_oc_7", "999,00 zł");
  EXPECT_EQ(h.slot().match_step, 0);
  EXPECT_TRUE(h.page.sets.isEmpty());
  h.page.browser_open = false;
  // With the browser closed, run returns true, but only the question is asked and the slot stays
  // Waiting.
  ASSERT_TRUE(h.page.run(h.bridge));
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_EQ(h.page.requests.size(), 1u);
}

}  // namespace
