// The Compensa and InterRisk matcher on a portal without a browser: lists in,
// page actions out, the vehicle description at the end.
#include <gtest/gtest.h>

#include "fake_portal.h"
#include "matching/match_text.h"

using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// Compensa keys; the "adres" line is no selector and is skipped.
const QString kCompensaParams = "adres=x\r\nmarka=#marka\r\nmodel=select[name=\"model\"]\r\nwersja_wyp=.wersja\r\nrodzaj_nad=#nadwozie";
// The same selectors under InterRisk's keys.
const QString kInterRiskParams = "fmarka=#marka\r\nfmodel=select[name=\"model\"]\r\nfwersja=.wersja\r\nfnad=#nadwozie";
// Chain of four lists: makes, models, versions, bodies.
const QStringList kLevels = {"#marka", "select[name=\"model\"]", ".wersja", "#nadwozie"};

// 1598 cm3, 77.2 kW and five doors; the tests expect this quote to pick a "5d - 1598 - 77" body.
VehicleQuote golf() {
  VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.pojemnosc = 1598;
  q.mockw = 77.2;
  q.drzwi = 5;
  return q;
}

Node versions_with(std::vector<Node> bodies) {
  // Version list with a placeholder and one version, Comfortline, holding the given bodies;
  // model() renames this root.
  return Node{"", "", {Node{"-- wybierz --", "", {}}, Node{"Comfortline", "v-comfort", std::move(bodies)}}};
}

// Makes around Volkswagen; the first VW make offers only what `vw_models` holds.
Node catalogue(std::vector<Node> vw_models, std::vector<Node> vw2_models = {}) {
  // ALFA ROMEO also has a model named Golf and is still blanked by the make filter. The VOLKSWAGEN
  // (VW) make only comes into play once the first make fails.
  return Node{"", "",
              {Node{"ALFA ROMEO", "alfa", {Node{"Golf", "alfa-golf", {}}}},
               Node{"VOLKSWAGEN", "vw", std::move(vw_models)},
               Node{"VOLKSWAGEN (VW)", "vw2", std::move(vw2_models)},
               Node{"VOLVO", "volvo", {}}}};
}

Node model(const char* text, const char* value, Node versions) {
  // The versions node becomes the model itself, so its children are the model's versions.
  versions.text = text;
  versions.value = value;
  return versions;
}

TEST(CompensaMatcher, HappyPathSetsEveryListAndWritesTheDescription) {
  // Polo's Comfortline has no bodies; Golf has three- and five-door bodies of the same capacity
  // and power.
  MatchingHarness h("Compensa", kCompensaParams, kLevels,
                    catalogue({model("Polo", "polo", versions_with({})),
                               model("Golf", "golf", versions_with({Node{"3d - 1598 - 77", "b3", {}},
                                                                    Node{"5d - 1598 - 77", "b5", {}}}))}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf Comfortline 5d - 1598 - 77");
  // One set per list, with the five-door body chosen.
  EXPECT_EQ(h.page.sets, QStringList({"#marka=vw", "select[name=\"model\"]=golf", ".wersja=v-comfort",
                                      "#nadwozie=b5"}));
  // The four requests carry steps 1 to 4 in chain order.
  ASSERT_EQ(h.page.requests.size(), 4u);
  EXPECT_EQ(h.page.requests[0].tag, "msg_1_mar_1");
  EXPECT_EQ(h.page.requests[0].delay, "500");
  EXPECT_EQ(h.page.requests[1].tag, "msg_1_mdl_2");
  EXPECT_EQ(h.page.requests[2].tag, "msg_1_wer_3");
  EXPECT_EQ(h.page.requests[3].tag, "msg_1_nad_4");
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_FALSE(h.engine.set_auto_wait());
  // The make filter blanked the makes that do not start with the key; their values stay.
  EXPECT_EQ(h.slot().mar[1].n, "");
  // mar is indexed from 1. Entry 1 is ALFA ROMEO, which keeps its value while its name is blanked,
  // and entry 4 is VOLVO.
  EXPECT_EQ(h.slot().mar[1].v, "alfa");
  EXPECT_EQ(h.slot().mar[4].n, "");
}

TEST(CompensaMatcher, FullBackOffChainEndsOnTheSecondMake) {
  // Every version of the first make has 1595 cm3 bodies only.
  auto failing = [] {
    return Node{"", "",
                {Node{"Trendline", "t", {Node{"5d - 1595 - 77", "x", {}}}},
                 Node{"Highline", "h", {Node{"5d - 1595 - 77", "y", {}}}}}};
  };
  // The first make offers four models, all with the same failing versions.
  MatchingHarness h("Compensa", kCompensaParams, kLevels,
                    catalogue({model("Polo", "polo", failing()), model("Golf", "golf", failing()),
                               model("Golf Plus 1,6", "plus", failing()), model("GOLF 1.6 TDI", "tdi", failing())},
                              {model("Golf", "golf2", versions_with({Node{"5d - 1598 - 77", "b5", {}}}))}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) Golf Comfortline 5d - 1598 - 77");
  // The Golf-like models are tried last-listed first, and Polo never. Each gets both versions set
  // without a body, then the second make is tried.
  const QStringList want = {"#marka=vw",
                            "select[name=\"model\"]=tdi", ".wersja=t", ".wersja=h",
                            "select[name=\"model\"]=plus", ".wersja=t", ".wersja=h",
                            "select[name=\"model\"]=golf", ".wersja=t", ".wersja=h",
                            "#marka=vw2", "select[name=\"model\"]=golf2", ".wersja=v-comfort", "#nadwozie=b5"};
  EXPECT_EQ(h.page.sets, want);
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);  // the makes are never read again
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 2);  // once per make
  EXPECT_EQ(h.timer_starts.size(), 1u);
}

TEST(CompensaMatcher, EverythingFailsStopsWithoutTimer) {
  // Polo's body fits, yet Polo is never set; Passat has no bodies.
  MatchingHarness h("Compensa", kCompensaParams, kLevels,
                    catalogue({model("Polo", "polo", versions_with({Node{"5d - 1598 - 77", "b", {}}}))},
                              {model("Passat", "passat", versions_with({}))}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_EQ(h.slot().pojazd, "");
  // Only the makes get set; the make index ends one past the number of makes.
  EXPECT_EQ(h.page.sets, QStringList({"#marka=vw", "#marka=vw2"}));
  EXPECT_EQ(h.slot().i_mar, h.slot().ile_mar + 1);
}

TEST(CompensaMatcher, EmptyMakeStopsAtOnce) {
  VehicleQuote q = golf();
  q.marka = "";
  MatchingHarness h("Compensa", kCompensaParams, kLevels, catalogue({}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  // With no make, nothing is set and only the make list is requested.
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

TEST(CompensaMatcher, InterRiskUsesItsOwnKeys) {
  // InterRisk reads the same page under its f-prefixed keys.
  MatchingHarness h("InterRisk", kInterRiskParams, kLevels,
                    catalogue({model("Golf", "golf", versions_with({Node{"5d - 1598 - 77", "b5", {}}}))}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf Comfortline 5d - 1598 - 77");
}

TEST(CompensaMatcher, OtherInsurersKeysLeaveTheSlotWaiting) {
  // No selector: the page code cannot run, so no answer ever comes.
  MatchingHarness h("Compensa", kInterRiskParams, kLevels, catalogue({}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_TRUE(h.engine.set_auto_wait());
  ASSERT_EQ(h.page.requests.size(), 1u);
  // The one request goes out with an empty target.
  EXPECT_EQ(h.page.requests[0].target, "");
}

TEST(CompensaMatcher, MissingListAnswersNoneAndTheMatcherIsNotCalledAgain) {
  QString params = kCompensaParams;
  // A version selector that matches none of the page's lists.
  params.replace("wersja_wyp=.wersja", "wersja_wyp=#brak");
  MatchingHarness h("Compensa", params, kLevels,
                    catalogue({model("Golf", "golf", versions_with({Node{"5d - 1598 - 77", "b5", {}}}))}), golf());
  ASSERT_TRUE(h.start());
  // The fake page answers that list with nothing. The match neither stops nor finishes, and the
  // wait flag is cleared.
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_FALSE(h.engine.set_auto_wait());
  // Makes, models and the missing versions: three requests, no more.
  EXPECT_EQ(h.page.requests.size(), 3u);
  EXPECT_TRUE(h.timer_starts.empty());
}

TEST(CompensaMatcher, StrayAnswerWithAnUnknownStepStops) {
  MatchingHarness h("Compensa", kCompensaParams, kLevels,
                    catalogue({model("Golf", "golf", versions_with({Node{"5d - 1598 - 77", "b5", {}}}))}), golf());
  h.engine.set_auto(1);  // the makes are requested; instead a list with step 9 arrives
  h.bridge.on_bridge_message(7, "msg_1_mar_9", "VOLKSWAGEN|vw|");
  // A list for a step that was never requested stops the match without setting anything.
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.slot().i_mar, 2);
}

TEST(CompensaMatcher, SecondSetAutoAfterTheFinishRunsTheLastStepAgain) {
  MatchingHarness h("Compensa", kCompensaParams, kLevels,
                    catalogue({model("Golf", "golf", versions_with({Node{"5d - 1598 - 77", "b5", {}}}))}), golf());
  ASSERT_TRUE(h.start());
  ASSERT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // A second set_auto after the finish repeats the body set without a new request and starts the
  // timer again.
  h.engine.set_auto(1);
  ASSERT_TRUE(h.page.run(h.bridge));
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.timer_starts.size(), 2u);
  EXPECT_EQ(h.page.sets.last(), "#nadwozie=b5");
  EXPECT_EQ(h.page.requests.size(), 4u);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf Comfortline 5d - 1598 - 77");
}

TEST(CompensaMatcher, DispatchNamesAreExact) {
  // Lower case, a trailing blank and the spelling "Interrisk" all miss the dispatch: no request
  // and NotStarted.
  for (const char* name : {"compensa", "Compensa ", "COMPENSA", "Interrisk"}) {
    MatchingHarness h(name, kCompensaParams, kLevels, catalogue({}), golf());
    ASSERT_TRUE(h.start());
    EXPECT_TRUE(h.page.requests.empty()) << name;
    EXPECT_EQ(h.engine.outcome(1), MatchOutcome::NotStarted);
  }
}

TEST(CompensaMatcher, ClosedTabRunsNothing) {
  MatchingHarness h("Compensa", kCompensaParams, kLevels, catalogue({}), golf());
  // With the tab closed, start() sends no request.
  h.page.browser_open = false;
  ASSERT_TRUE(h.start());
  EXPECT_TRUE(h.page.requests.empty());
}

TEST(CompensaMatcher, DefaultFinishSwitchesTheSlotTimerOn) {
  MatchingHarness h("Compensa", kCompensaParams, kLevels,
                    catalogue({model("Golf", "golf", versions_with({Node{"5d - 1598 - 77", "b5", {}}}))}), golf());
  // The slot gets a real SlotTimer with a 60000 ms interval.
  h.slot().t = std::make_shared<SlotTimer>(7);
  h.slot().t->set_interval(60000);
  // An engine built on the harness's table, page and quote, used to check its own finish handling.
  matching::MatchingEngine engine(h.table, h.page, h.quote);
  // This engine, not the harness's, takes the page's answers.
  QObject::disconnect(&h.bridge, &portal::BridgeMessages::matcher_answer, nullptr, nullptr);
  QObject::connect(&h.bridge, &portal::BridgeMessages::matcher_answer, [&](int n) { engine.set_auto(n); });
  engine.set_auto(1);
  ASSERT_TRUE(h.page.run(h.bridge));
  EXPECT_EQ(engine.outcome(1), MatchOutcome::Finished);
  // Finishing enabled the slot's timer.
  EXPECT_TRUE(h.slot().t->enabled());
  // The timer is switched off again before the test ends.
  h.slot().t->set_enabled(false);
}

// A matcher that always goes back would loop inside one call; the guard stops it.
class EndlessMatcher : public matching::Matcher {
 public:
  // Returns GoBack on every call and counts the calls; calls is mutable because run is const.
  matching::StepEnd run(matching::MatchContext&) const override {
    ++calls;
    return matching::StepEnd::GoBack;
  }
  mutable int calls = 0;
};

TEST(MatchingEngine, GoingBackForEverStops) {
  MatchingHarness h("Compensa", kCompensaParams, kLevels, catalogue({}), golf());
  EndlessMatcher endless;
  // find_matcher is replaced, so the engine runs the endless matcher whatever the insurer name.
  h.engine.find_matcher = [&](const QString&) { return &endless; };
  h.engine.set_auto(1);
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  // The first call plus kMaxGoBackRounds go-backs, then the engine stops.
  EXPECT_EQ(endless.calls, matching::MatchingEngine::kMaxGoBackRounds + 1);
}

}  // namespace
