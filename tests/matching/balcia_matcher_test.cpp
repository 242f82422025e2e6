// The Balcia matcher on a portal without a browser.
#include <gtest/gtest.h>

#include "fake_portal.h"

using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// Only make and model selectors, so a match ends after two lists.
const QString kParams = "fmarka=#marka\r\nfmodel=#model";
const QStringList kLevels = {"#marka", "#model"};

VehicleQuote vehicle(const char* marka, const char* model) {
  VehicleQuote q;
  q.marka = QString::fromUtf8(marka);
  q.model = QString::fromUtf8(model);
  return q;
}

// The placeholder comes first, "BMW I" sits before "BMW", VOLKSWAGEN and VW sit side by side, and
// Śkoda carries an accent; each scenario checks one way a make name is compared.
Node makes() {
  return Node{"", "",
              {Node{"-- wybierz --", "", {}},
               Node{"BMW I", "bmwi", {Node{"i3", "i3", {}}}},
               Node{"BMW", "bmw", {Node{"Seria 3", "s3", {}}, Node{"X5", "x5", {}}}},
               Node{"Mercedes-Benz", "mb", {Node{"CLA", "cla", {}}, Node{"C-Klasa", "c", {}}}},
               Node{"VOLKSWAGEN", "volkswagen", {Node{"Golf", "golf-long", {}}}},
               Node{"VW", "vw", {Node{"Golf Plus", "golfplus", {}}, Node{"Golf", "golf", {}}}},
               Node{"Śkoda", "skoda", {Node{"Octavia", "octavia", {}}}}}};
}

// One row: the quote's make and model, the expected outcome and description, and every set in
// order.
struct Scenario {
  const char* name;
  const char* marka;
  const char* model;
  MatchOutcome outcome;
  const char* pojazd;
  QStringList sets;
};

class BalciaScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(BalciaScenario, PicksAndDescription) {
  const Scenario& s = GetParam();
  MatchingHarness h("Balcia", kParams, kLevels, makes(), vehicle(s.marka, s.model));
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), s.outcome);
  EXPECT_EQ(h.slot().pojazd, QString::fromUtf8(s.pojazd));
  EXPECT_EQ(h.page.sets, s.sets);
  EXPECT_FALSE(h.engine.set_auto_wait());
  // The timer starts once on a finish and never on a stop.
  EXPECT_EQ(h.timer_starts.size(), s.outcome == MatchOutcome::Finished ? 1u : 0u);
}

// Volkswagen ends on VW rather than VOLKSWAGEN, and Skoda finds Śkoda. "C 200" ends on CLA, the
// first model listed. A missing model still leaves the make set.
INSTANTIATE_TEST_SUITE_P(
    Rows, BalciaScenario,
    ::testing::Values(
        Scenario{"VolkswagenIsVw", "Volkswagen", "Golf", MatchOutcome::Finished, "VW Golf",
                 {"#marka=vw", "#model=golf"}},
        Scenario{"SkodaWithAcute", "Skoda", "Octavia", MatchOutcome::Finished, "Śkoda Octavia",
                 {"#marka=skoda", "#model=octavia"}},
        Scenario{"ExactBmw", "BMW", "X5", MatchOutcome::Finished, "BMW X5", {"#marka=bmw", "#model=x5"}},
        Scenario{"MercedesFirstWord", "Mercedes-Benz", "C 200", MatchOutcome::Finished, "Mercedes-Benz CLA",
                 {"#marka=mb", "#model=cla"}},
        Scenario{"NoMake", "Lada", "Niva", MatchOutcome::Stopped, "", {}},
        Scenario{"NoModel", "BMW", "Z4", MatchOutcome::Stopped, "", {"#marka=bmw"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(BalciaMatcher, ModelsAreReadAfterALongerDelay) {
  MatchingHarness h("Balcia", kParams, kLevels, makes(), vehicle("BMW", "X5"));
  ASSERT_TRUE(h.start());
  ASSERT_EQ(h.page.requests.size(), 2u);
  EXPECT_EQ(h.page.requests[0].tag, "msg_1_mar_1");
  EXPECT_EQ(h.page.requests[0].delay, "500");
  EXPECT_EQ(h.page.requests[1].tag, "msg_1_mdl_2");
  // Models are read after 1000 ms, makes after 500.
  EXPECT_EQ(h.page.requests[1].delay, "1000");
  // 3 is BMW's place in makes(), counting the placeholder as 1.
  EXPECT_EQ(h.slot().i_mar, 3);
}

TEST(BalciaMatcher, EmptyModelListStops) {
  // A make with no models: the model list comes back empty and the match stops.
  Node catalogue{"", "", {Node{"BMW", "bmw", {}}}};
  MatchingHarness h("Balcia", kParams, kLevels, catalogue, vehicle("BMW", "X5"));
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
}

TEST(BalciaMatcher, AnotherStepOnlyClearsTheWaitFlag) {
  MatchingHarness h("Balcia", kParams, kLevels, makes(), vehicle("BMW", "X5"));
  h.engine.set_auto(1);
  // After set_auto the engine waits for the make list.
  ASSERT_TRUE(h.engine.set_auto_wait());
  // An answer for step 5, which was never requested, clears the wait flag. Unlike on AXA, it
  // neither sets anything nor stops.
  h.bridge.on_bridge_message(7, "msg_1_mar_5", "BMW|bmw|");
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
