// The engine around the matchers: which insurer name runs which matcher, the
// parts of ending and the record they leave, and the test portal that every
// setter drives.
#include <gtest/gtest.h>

#include <functional>

#include "fake_portal.h"
#include "matching/allianz_matcher.h"
#include "matching/axa_matcher.h"
#include "matching/balcia_matcher.h"
#include "matching/compensa_matcher.h"
#include "matching/concordia_matcher.h"
#include "matching/ergohestia_matcher.h"
#include "matching/generali_matcher.h"
#include "matching/link4_matcher.h"
#include "matching/tuw_matcher.h"
#include "matching/warta_matcher.h"
#include "matching/wiener_matcher.h"

using matching::ListRequest;
using matching::MatchContext;
using matching::Matcher;
using matching::MatchOutcome;
using matching::StepEnd;
using matching_tests::FakePortal;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// Names are matched exactly and by case: lower case, a trailing space, a suffix or half of
// "ErgoHestia/MTU" all give null. Compensa and InterRisk get two distinct instances of one matcher
// class, while Generali and Proama share a single instance.
TEST(MatcherDispatch, ThirteenExactNames) {
  struct Row {
    const char* ozn;
    const Matcher* matcher;
  };
  const Row rows[] = {
      {"Compensa", &matching::CompensaMatcher::compensa()},
      {"InterRisk", &matching::CompensaMatcher::interrisk()},
      {"Balcia", &matching::BalciaMatcher::instance()},
      {"Generali", &matching::GeneraliMatcher::instance()},
      {"Proama", &matching::GeneraliMatcher::instance()},
      {"Warta", &matching::WartaMatcher::instance()},
      {"Concordia", &matching::ConcordiaMatcher::instance()},
      {"AXA", &matching::AxaMatcher::instance()},
      {"Wiener", &matching::WienerMatcher::instance()},
      {"ErgoHestia/MTU", &matching::ErgoHestiaMatcher::instance()},
      {"Allianz", &matching::AllianzMatcher::instance()},
      {"TUW", &matching::TuwMatcher::instance()},
      {"Link4", &matching::Link4Matcher::instance()},
      // Not names at all.
      {"generali", nullptr},
      {"Proama ", nullptr},
      {"Warta1", nullptr},
      {"ErgoHestia", nullptr},
      {"axa", nullptr},
      {"", nullptr},
  };
  for (const Row& row : rows) EXPECT_EQ(matching::matcher_for(QString::fromUtf8(row.ozn)), row.matcher) << row.ozn;
}

// A matcher whose single step is given by the test.
class ScriptedMatcher : public Matcher {
 public:
  explicit ScriptedMatcher(std::function<void(MatchContext&)> step) : step_(std::move(step)) {}
  // Every call reports Done whatever the step did, so each run_step drives exactly one step.
  StepEnd run(MatchContext& ctx) const override {
    step_(ctx);
    return StepEnd::Done;
  }

 private:
  std::function<void(MatchContext&)> step_;
};

struct EndingHarness : MatchingHarness {
  // The harness has one list, "#a", and an empty catalogue, so only what the scripted step does
  // matters.
  EndingHarness() : MatchingHarness("Compensa", "", QStringList{"#a"}, Node{}, {}) {}
  void run_step(const std::function<void(MatchContext&)>& step) {
    // The matcher is local to this call, so find_matcher refers to it only while set_auto runs.
    // Any later engine call that could reach find_matcher needs it replaced first, as the
    // released-script test does.
    ScriptedMatcher m(step);
    engine.find_matcher = [&](const QString&) { return &m; };
    engine.set_auto(kSlot);
  }
};

TEST(MatchingEnding, ScriptResumesBeforeTheVehicleIsKnown) {
  EndingHarness h;
  h.run_step([](MatchContext& ctx) {
    ctx.resume_script();
    ctx.request(matching::read_options("#a", "wer", 3));
  });
  // resume_script starts the script's timer at once, even though the step then waits on a list and
  // no vehicle is written yet.
  EXPECT_EQ(h.timer_starts.size(), 1u);
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_TRUE(h.engine.record(1).script_resumed);
  EXPECT_FALSE(h.engine.record(1).vehicle_written);
  EXPECT_TRUE(h.engine.set_auto_wait());

  // Setting a step past the start makes the engine treat the next call as a continuation of the
  // same run, so the record keeps script_resumed.
  h.slot().match_step = 3;
  h.run_step([](MatchContext& ctx) {
    ctx.write_vehicle("OPEL ASTRA 1.6 16V");
    ctx.end(MatchOutcome::Finished, "row chosen");
  });
  EXPECT_EQ(h.timer_starts.size(), 1u);  // the script was already running
  EXPECT_EQ(h.slot().pojazd, "OPEL ASTRA 1.6 16V");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_TRUE(h.engine.record(1).vehicle_written);
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(MatchingEnding, ReleasedScriptIsLetGoOnceAndTheLateVehicleIsShown) {
  EndingHarness h;
  std::vector<int> shown;
  h.engine.show_vehicle = [&](int n) { shown.push_back(n); };
  h.run_step([](MatchContext& ctx) {
    // Two releases in one run still start the timer only once.
    ctx.release_script();
    ctx.release_script();  // a second model tried
  });
  EXPECT_EQ(h.timer_starts.size(), 1u);
  h.slot().match_step = 3;
  // finish_after_release after an earlier release shows the vehicle for slot 1 instead of starting
  // the timer again.
  h.run_step([](MatchContext& ctx) { ctx.finish_after_release("OPEL ASTRA 1.6 16V"); });
  EXPECT_EQ(h.timer_starts.size(), 1u);
  EXPECT_EQ(shown, std::vector<int>({1}));
  EXPECT_EQ(h.slot().pojazd, "OPEL ASTRA 1.6 16V");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);

  // The script's own "set_auto" takes the tab back: the next finish lets it go again.
  h.engine.find_matcher = [](const QString&) { return nullptr; };
  // set_auto_command takes the tab back. The finish that follows then starts the timer itself,
  // making two starts, and shows nothing, just as a finish without any release does.
  h.engine.set_auto_command(1);
  h.run_step([](MatchContext& ctx) { ctx.finish_after_release("OPEL ASTRA 1.6 16V"); });
  EXPECT_EQ(h.timer_starts.size(), 2u);
  EXPECT_EQ(shown.size(), 1u);
}

TEST(MatchingEnding, FinishWithoutARelease) {
  EndingHarness h;
  std::vector<int> shown;
  h.engine.show_vehicle = [&](int n) { shown.push_back(n); };
  h.run_step([](MatchContext& ctx) { ctx.finish_after_release("X"); });
  EXPECT_EQ(h.timer_starts.size(), 1u);
  EXPECT_TRUE(shown.empty());
}

TEST(MatchingEnding, FinishWithoutAVehicleLeavesTheDescriptionAlone) {
  EndingHarness h;
  // With an empty description and no write_vehicle, a Finished end leaves vehicle_written false;
  // resume_script still starts the timer once.
  h.slot().pojazd = "";
  h.run_step([](MatchContext& ctx) {
    ctx.end(MatchOutcome::Finished, "no version fits");
    ctx.resume_script();
  });
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_FALSE(h.engine.record(1).vehicle_written);
  EXPECT_TRUE(h.engine.record(1).script_resumed);
  EXPECT_EQ(h.timer_starts.size(), 1u);
}

TEST(MatchingEnding, ANewRunStartsWithAFreshRecord) {
  EndingHarness h;
  h.run_step([](MatchContext& ctx) { ctx.finish("X"); });
  ASSERT_TRUE(h.engine.record(1).vehicle_written);
  // After reset, the id is set again and match_step is left at its start. The next set_auto
  // therefore begins a new run whose record has both flags cleared.
  h.slot().reset();
  h.slot().id = MatchingHarness::kInsurerId;
  h.run_step([](MatchContext& ctx) { ctx.request(matching::read_options("#a", "mar", 1)); });
  EXPECT_FALSE(h.engine.record(1).vehicle_written);
  EXPECT_FALSE(h.engine.record(1).script_resumed);
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
}

// The test portal follows every setter, so that matchers of every portal kind can run on it.
TEST(FakePortal, EverySetterPicksAnEntryAndTheNextListFollows) {
  // Two makes, AUDI and OPEL, each with models. OPEL is index 1 at level 0, which is what
  // path_of(0, 1) and select_index(..., 1) point at.
  const Node root{"",
                  "",
                  {Node{"AUDI", "au", {Node{"A3", "a3", {}}}},
                   Node{"OPEL", "op", {Node{"Astra", "as", {}}, Node{"Corsa", "co", {}}}}}};
  // Each level lists every name a setter or reader may use for that list: a CSS selector, an
  // element id, an ng-model value and, for makes, a container name.
  const std::vector<QStringList> levels = {{"#marka", "marka", "m.make", "brands"}, {"#model", "model", "m.model"}};
  // Every request is sent under the tag "t". An empty optional, meaning the portal gave no answer,
  // becomes "<no answer>", so it differs from an empty answer.
  const auto answer = [](FakePortal& p, ListRequest r) {
    r.tag = "t";
    return p.answer_for(r).value_or("<no answer>");
  };
  const std::vector<std::pair<const char*, std::function<void(FakePortal&)>>> pick_opel = {
      {"value", [](FakePortal& p) { p.set_value(7, "#marka", "op"); }},
      {"value by id", [](FakePortal& p) { p.set_value_id(7, "marka", "op"); }},
      {"option text", [](FakePortal& p) { p.set_option(7, "#marka", "OPEL"); }},
      {"index", [](FakePortal& p) { p.select_index(7, "ng-model", "m.make", 1); }},
      {"click on path", [&](FakePortal& p) { p.click(7, p.path_of(0, 1)); }},
      {"search pick", [&](FakePortal& p) { p.search_pick(7, "#marka", p.path_of(0, 1), "OPEL"); }},
      {"click by id", [](FakePortal& p) { p.click_id(7, "OPEL"); }},
  };
  for (const auto& [name, pick] : pick_opel) {
    FakePortal p(7, levels, root);
    pick(p);
    // After OPEL is picked, the model list is not yet chosen, so it shows an empty text. The model
    // list then holds OPEL's two models as text|value pairs.
    EXPECT_EQ(p.shown(), QStringList({"OPEL", ""})) << name;
    EXPECT_EQ(answer(p, matching::read_options("#model", "mdl", 2)), "Astra|as|Corsa|co|") << name;
  }
  FakePortal p(7, levels, root);
  EXPECT_EQ(answer(p, matching::read_item_paths("brands", "li", "data-n", "mar", 1)),
            "AUDI|" + p.path_of(0, 0) + "|OPEL|" + p.path_of(0, 1) + "|");
  // A missing option list answers "none", but a missing item-path container gives no answer at
  // all. A pause answers with an empty text.
  EXPECT_EQ(answer(p, matching::read_options("#brak", "mar", 1)), "none");
  EXPECT_EQ(answer(p, matching::read_item_paths("#brak", "li", "data-n", "mar", 1)), "<no answer>");
  EXPECT_EQ(answer(p, matching::pause("wait", 3)), "");
  EXPECT_EQ(answer(p, matching::read_option_items("field", "m.make", "mdlallianz", 2, u'@')), "AUDI@au@OPEL@op@");
}

}  // namespace
