// The Allianz matcher on a portal without a browser: custom drop-downs read
// as item texts and keys (the models "@"-separated), the choice written into
// the selects of the parameters; the script runs on from the first model.
#include <gtest/gtest.h>

#include "fake_portal.h"
#include "matching/allianz_matcher.h"

using matching::ListRequest;
using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// CRLF parameter lines naming the make, model, version and fuel selectors. Each time a make is
// set, the fuel selector is written as "#a_paliwo=BG" right after it.
const QString kParams = "fmarka=#a_marka\r\nfmodel=#a_model\r\nfwersja=#a_wersja\r\nfpaliwo=#a_paliwo";

// Each list level pairs the attribute value that the list request sends with the selector it
// fills. Fuel has no list level.
std::vector<QStringList> levels() {
  return {{"vehicle.make", "#a_marka"}, {"vehicle.model", "#a_model"}, {"vehicle.version", "#a_wersja"}};
}

// The standard quote. Versions with the kFits text fit it, while the same text with 81 in place of
// 77 does not, as the tests show.
VehicleQuote golf() {
  VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.paliwo = "benzyna";
  q.pojemnosc = 1598;
  q.mockw = 76.4;
  q.drzwi = 5;
  q.liczba_miejsc = 5;
  return q;
}

const char* kFits = "GOLF - 1.6 MPI - 5D - 1598 - 77 - 5";

// Version keys are "<model key>-v1", "-v2" and so on in order, so the first fitting version is
// written with the "-v1" key.
Node model(const char* text, const char* key, std::vector<const char*> versions) {
  Node m{text, key, {}};
  int i = 0;
  for (const char* v : versions) m.children.push_back(Node{v, QStringLiteral("%1-v%2").arg(key).arg(++i), {}});
  return m;
}

// Records what the engine does after matching: each vehicle description shown and each timer
// start. It also copies the page's sets at the moment the script is released.
struct AllianzHarness : MatchingHarness {
  explicit AllianzHarness(std::vector<Node> makes, VehicleQuote q = golf())
      : MatchingHarness("Allianz", kParams, levels(), Node{"", "", std::move(makes)}, std::move(q)) {
    engine.show_vehicle = [this](int n) { shown_late.push_back(table.aa[n].pojazd); };
    // What the page shows when the script is let go.
    engine.switch_timer_on = [this](int n) {
      timer_starts.push_back(n);
      sets_at_release = page.sets;
    };
  }
  QStringList shown_late;
  QStringList sets_at_release;
};

// The script timer starts once, right after the model is set (the first three sets). The
// description is shown only after the version is chosen. The model list uses "@" as separator and
// the others use "|", and every request carries the delay "1000".
TEST(AllianzMatcher, HappyPathReleasesTheScriptAtTheModelAndDescribesTheVehicleLater) {
  AllianzHarness h({Node{"AUDI", "au", {model("A3", "a3", {kFits})}},
                    Node{"VOLKSWAGEN", "vw", {model("Polo", "polo", {kFits}), model("Golf", "golf", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, QString("VOLKSWAGEN Golf ") + kFits);
  // The make by its name, model and version by their keys.
  EXPECT_EQ(h.page.sets, QStringList({"option:#a_marka=VOLKSWAGEN", "#a_paliwo=BG", "option:#a_model=golf",
                                      "option:#a_wersja=golf-v1"}));
  EXPECT_EQ(h.page.shown(), QStringList({"VOLKSWAGEN", "Golf", kFits}));
  // The script went on when the model was set, before any version.
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_EQ(h.sets_at_release, h.page.sets.mid(0, 3));
  EXPECT_EQ(h.shown_late, QStringList({h.slot().pojazd}));
  ASSERT_EQ(h.page.requests.size(), 3u);
  const auto& r = h.page.requests;
  EXPECT_EQ(r[0].tag, "msg_1_mar_1");
  EXPECT_EQ(r[0].reader, ListRequest::Reader::OptionItems);
  EXPECT_EQ(r[0].attribute_value, "vehicle.make");
  EXPECT_EQ(r[0].separator, u'|');
  EXPECT_EQ(r[1].tag, "msg_1_mdlallianz_2");
  EXPECT_EQ(r[1].separator, u'@');
  EXPECT_EQ(r[2].tag, "msg_1_wer_3");
  EXPECT_EQ(r[2].attribute_value, "vehicle.version");
  for (const ListRequest& request : r) EXPECT_EQ(request.delay, "1000");
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(AllianzMatcher, BmwSeriesDigitFindsTheSeries) {
  // "320d" names no catalogue model; its first digit finds "Seria 3".
  VehicleQuote q = golf();
  q.marka = "BMW";
  q.model = "320d";
  AllianzHarness h(
      {Node{"BMW",
            "bmw",
            {model("X5", "x5", {kFits}), model("Seria 3", "s3", {kFits}), model("Seria 5", "s5", {kFits})}}},
      q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.value(2), "option:#a_model=s3");
  EXPECT_EQ(h.slot().pojazd, QString("BMW Seria 3 ") + kFits);
}

// The "GOLF 1.6" model is set first. When none of its versions fits, the next model is set from
// the list already read, so versions are requested twice but models once. The timer is not started
// again.
TEST(AllianzMatcher, NoVersionFitsSetsTheNextModelWithoutReadingTheModelsOrResumingAgain) {
  AllianzHarness h(
      {Node{"VOLKSWAGEN",
            "vw",
            {model("Golf", "golf", {kFits}), model("GOLF 1.6", "g16", {"GOLF - 1.6 - 5D - 1598 - 81 - 5"})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.mid(2),
            QStringList({"option:#a_model=g16", "option:#a_model=golf", "option:#a_wersja=golf-v1"}));
  EXPECT_EQ(h.page.requests_per_kind["mdlallianz"], 1);
  EXPECT_EQ(h.page.requests_per_kind["wer"], 2);
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_EQ(h.shown_late.size(), 1);
}

// When no model of the first make fits, the next make is set. Setting a make writes the fuel again
// and requests its models again.
TEST(AllianzMatcher, ModelsUsedUpSetTheNextMakeAndItsFuelAgain) {
  AllianzHarness h({Node{"VOLKSWAGEN", "vw", {model("Polo", "polo", {kFits})}},
                    Node{"VOLKSWAGEN (VW)", "vw2", {model("Golf", "golf2", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets.mid(0, 4), QStringList({"option:#a_marka=VOLKSWAGEN", "#a_paliwo=BG",
                                                "option:#a_marka=VOLKSWAGEN (VW)", "#a_paliwo=BG"}));
  EXPECT_EQ(h.page.requests_per_kind["mdlallianz"], 2);
  EXPECT_EQ(h.slot().pojazd, QString("VOLKSWAGEN (VW) Golf ") + kFits);
}

// The first make fails at the version and the second at the model. The timer started when the
// first model was set, no vehicle is written and nothing is described.
TEST(AllianzMatcher, EverythingFailsStopsWithTheScriptAlreadyRunning) {
  AllianzHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {"GOLF - 1.6 - 5D - 1598 - 81 - 5"})}},
                    Node{"VOLKSWAGEN (VW)", "vw2", {model("Passat", "passat", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));  // from the model choice; not again at the stop
  EXPECT_FALSE(h.engine.record(1).vehicle_written);
  EXPECT_TRUE(h.shown_late.isEmpty());
  EXPECT_FALSE(h.engine.set_auto_wait());
}

// No model is ever set, so the script is never released and the stop leaves it halted.
TEST(AllianzMatcher, NoModelAnywhereStopsWithTheScriptHalted) {
  AllianzHarness h({Node{"VOLKSWAGEN", "vw", {model("Passat", "passat", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
}

// An empty make ends matching before anything is written to the page.
TEST(AllianzMatcher, EmptyMakeStopsAtOnce) {
  VehicleQuote q = golf();
  q.marka = "";
  AllianzHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {kFits})}}}, q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_TRUE(h.timer_starts.empty());
}

// After the finish, a repeated handover starts the timer a second time without describing the
// vehicle again.
TEST(AllianzMatcher, ScriptThatHandsTheTabOverAgainIsResumedByTheFinish) {
  AllianzHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {kFits})}}});
  ASSERT_TRUE(h.start());
  ASSERT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // A second "set_auto" in the script halts it and runs the last step again.
  h.engine.set_auto_command(1);
  ASSERT_TRUE(h.page.run(h.bridge));
  EXPECT_EQ(h.timer_starts, std::vector<int>({1, 1}));
  EXPECT_EQ(h.shown_late.size(), 1);
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
}

// An answer with another tag kind is ignored and leaves match_step at 0. The make list under tag
// msg_1_mar_4 stops the match with nothing set.
TEST(AllianzMatcher, StrayAnswerAndClosedTab) {
  AllianzHarness h({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {kFits})}}});
  h.engine.set_auto(1);
  h.bridge.on_bridge_message(7, "msg_1_oc_3", "999,00 zł");
  EXPECT_EQ(h.slot().match_step, 0);
  h.bridge.on_bridge_message(7, "msg_1_mar_4", "VOLKSWAGEN|vw|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());

  // With the browser closed, running the page sets nothing and starts no timer, and the outcome
  // stays Waiting.
  AllianzHarness closed({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {kFits})}}});
  closed.engine.set_auto(1);
  closed.page.browser_open = false;
  ASSERT_TRUE(closed.page.run(closed.bridge));
  EXPECT_TRUE(closed.page.sets.isEmpty());
  EXPECT_TRUE(closed.timer_starts.empty());
  EXPECT_EQ(closed.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
