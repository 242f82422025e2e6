// The portals whose matcher lets the script run on from the first model
// (Allianz, ErgoHestia), with the real script runner and wait rules on a
// fake browser: a script that reaches an address wait, or ends with "exit",
// before the vehicle is chosen is not let go again by the late finish.
#include <gtest/gtest.h>

#include "fake_portal.h"
#include "matching/ergohestia_matcher.h"
#include "portal/script/fake_runner_host.h"
#include "portal/script/script_runner.h"
#include "portal/script/wait_rules.h"

using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::FakePortal;
using matching_tests::Node;

namespace {

constexpr int kId = 7;
constexpr int kSlot = 1;

// The runner's host that hands the tab to the matcher at "set_auto".
struct HandingHost : test_support::FakeRunnerHost {
  std::function<void(int slot)> hand_over;
  void set_auto(int slot) override {
    FakeRunnerHost::set_auto(slot);
    if (hand_over) hand_over(slot);
  }
};

struct Portal {
  QString ozn;
  QString params;
  std::vector<QStringList> levels;
  Node catalogue;
  QString pojazd;  // expected, through a model that fails first
};

VehicleQuote quote() {
  VehicleQuote q;
  q.marka = "Opel";
  q.model = "Astra";
  q.rok_prod = 2015;
  q.paliwo = "benzyna";
  q.pojemnosc = 1598;
  q.mockw = 76.4;
  q.drzwi = 5;
  q.liczba_miejsc = 5;
  return q;
}

// Both portals offer "ASTRA 1.6" first (it carries the litres), whose
// versions have too much power, then "Astra".
Portal allianz() {
  const char* fits = "ASTRA - 1.6 16V - 5D - 1598 - 77 - 5";
  Node makes{"",
             "",
             {Node{"OPEL",
                   "op",
                   {Node{"Astra", "astra", {Node{fits, "v-fits", {}}}},
                    Node{"ASTRA 1.6", "a16", {Node{"ASTRA - 1.6 - 5D - 1598 - 81 - 5", "v-81", {}}}}}}}};
  return {"Allianz",
          "fmarka=#a_marka\r\nfmodel=#a_model\r\nfwersja=#a_wersja\r\nfpaliwo=#a_paliwo",
          {{"vehicle.make", "#a_marka"}, {"vehicle.model", "#a_model"}, {"vehicle.version", "#a_wersja"}},
          makes,
          QString("OPEL Astra ") + fits};
}

Portal ergohestia() {
  const auto model = [](const char* text, const char* row) {
    const std::vector<Node> rows = {Node{row, "", {}}};
    return Node{text, "", {Node{"-- wybierz --", "", rows}, Node{"Benzyna", "B", rows}, Node{"Diesel", "D", rows}}};
  };
  Node opel{
      "OPEL",
      "op",
      {model("Astra", "OPEL#ASTRA#1.6 16V#Z#1598#77#A#B#5#"), model("ASTRA 1.6", "OPEL#ASTRA#1.6#Z#1598#81#A#B#5#")}};
  Node root{"", "", {Node{"Samochód osobowy", "os", {Node{"2015", "2015", {opel}}}}}};
  namespace eh = matching::ergohestia;
  return {"ErgoHestia/MTU",
          "",
          {{eh::kCategory}, {eh::kYear}, {eh::kMake}, {eh::kModel}, {eh::kFuel}, {eh::kRows}},
          root,
          "OPEL Astra 1.6 16V"};
}

struct ReleaseRig {
  ReleaseRig(const Portal& portal, const QString& script)
      : runner(host, host), rules(host, host, runner), page(kId, portal.levels, portal.catalogue), engine(host.table, page, quote) {
    host.browsers.insert(kId);
    aa_rec& s = host.add_slot(kSlot, kId, script, portal.ozn);
    s.params = portal.params;
    s.t->set_interval(3600 * 1000);  // ticks are driven by hand
    quote.quote = ::quote();
    quote.kind_value = QStringLiteral("Samochód osobowy");
    host.hand_over = [this](int n) { engine.set_auto_command(n); };
    QObject::connect(&bridge, &portal::BridgeMessages::matcher_answer, [this](int n) { engine.set_auto(n); });
    QObject::connect(&bridge, &portal::BridgeMessages::list_not_found, [this] { engine.clear_set_auto_wait(); });
    engine.show_vehicle = [this](int n) { shown << host.table.aa[n].pojazd; };
  }
  ~ReleaseRig() { slot().t->set_enabled(false); }

  aa_rec& slot() { return host.table.aa[kSlot]; }
  int premiums_inserted() const { return host.actions.count(QStringLiteral("wstaw_kwota_oc 1")); }

  // The first load starts the script, which hands the tab over; the
  // portal's answers follow one by one until the matcher lets the script go.
  bool run_until_released() {
    rules.BrowserLoadEnd(kId, 200);
    rules.T_onTimer(kId);
    for (int answers = 0; answers < 20 && !slot().t->enabled(); ++answers) page.run(bridge, 1);
    return slot().t->enabled();
  }

  HandingHost host;
  ScriptRunner runner;
  WaitRules rules;
  matching::FixedQuoteSource quote;
  FakePortal page;
  matching::MatchingEngine engine;
  portal::BridgeMessages bridge{host.table};
  QStringList shown;
};

struct ReleaseCase {
  const char* name;
  Portal (*portal)();
};

class ScriptRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ScriptRelease, AddressWaitReachedBeforeTheVehicleIsReleasedOnlyByItsAddress) {
  const Portal portal = GetParam().portal();
  ReleaseRig rig(portal, "set_auto\r\npagewait[wynik]\r\nclick[#oblicz]");
  ASSERT_TRUE(rig.run_until_released());
  ASSERT_EQ(rig.engine.outcome(kSlot), MatchOutcome::Waiting);
  rig.rules.T_onTimer(kId);  // the script runs on up to its address wait
  ASSERT_EQ(rig.slot().pagewait, "wynik");
  ASSERT_FALSE(rig.slot().t->enabled());

  // The first model fails, the next one is set, its vehicle is chosen.
  ASSERT_TRUE(rig.page.run(rig.bridge));
  EXPECT_EQ(rig.engine.outcome(kSlot), MatchOutcome::Finished);
  EXPECT_EQ(rig.slot().pojazd, portal.pojazd);
  EXPECT_EQ(rig.shown, QStringList({portal.pojazd}));
  // The wait still holds the script.
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_EQ(rig.slot().pagewait, "wynik");
  EXPECT_EQ(rig.premiums_inserted(), 0);

  rig.rules.BrowserAddressChange(kId, QStringLiteral("http://127.0.0.1/wynik.html"));
  ASSERT_TRUE(rig.slot().t->enabled());
  rig.rules.T_onTimer(kId);
  EXPECT_EQ(rig.premiums_inserted(), 1);
  EXPECT_EQ(rig.host.actions.filter("#oblicz").size(), 1);
}

TEST_P(ScriptRelease, ScriptEndedByExitIsNotEndedAgain) {
  const Portal portal = GetParam().portal();
  ReleaseRig rig(portal, "set_auto\r\nexit");
  ASSERT_TRUE(rig.run_until_released());
  rig.rules.T_onTimer(kId);  // "exit": the script ends without its premium
  ASSERT_TRUE(rig.slot().s.isEmpty());
  ASSERT_FALSE(rig.slot().working);

  ASSERT_TRUE(rig.page.run(rig.bridge));
  EXPECT_EQ(rig.engine.outcome(kSlot), MatchOutcome::Finished);
  EXPECT_EQ(rig.shown, QStringList({portal.pojazd}));
  // Switched on, the timer's next tick would run the end of the script: the premium after all.
  EXPECT_FALSE(rig.slot().t->enabled());
  EXPECT_EQ(rig.premiums_inserted(), 0);
}

INSTANTIATE_TEST_SUITE_P(Portals, ScriptRelease,
                         ::testing::Values(ReleaseCase{"Allianz", allianz}, ReleaseCase{"ErgoHestia", ergohestia}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
