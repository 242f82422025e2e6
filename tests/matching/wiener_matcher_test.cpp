// The Wiener matcher on a portal without a browser: six dependent select
// lists (make, year, fuel, capacity range, model, version) answered through
// the real bridge.
#include <gtest/gtest.h>

#include "fake_portal.h"

using matching::ListRequest;
using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// Each key names the select id of one level. kLevels lists the same ids in request order.
const QString kParams =
    "fmarka=#w-make\r\nfrok_prod=#w-year\r\nfpaliwo=#w-fuel\r\nfpojemnosc=#w-range\r\nfmodel=#w-model\r\n"
    "fwersja=#w-ver";
const QStringList kLevels = {"#w-make", "#w-year", "#w-fuel", "#w-range", "#w-model", "#w-ver"};

// No drzwi is set here, unlike the other matchers' quotes.
VehicleQuote golf() {
  VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.rok_prod = 2015;
  q.paliwo = "benzyna";
  q.pojemnosc = 1598;
  q.mockw = 76.4;
  return q;
}

// Every model starts with an empty-valued placeholder. Its versions are numbered from 1 as
// "<value>-v<n>", for example "g16-v1" for the first version of "g16".
Node model(const char* text, const char* value, std::vector<const char*> versions) {
  Node m{text, value, {Node{"-- wybierz --", "", {}}}};
  int i = 0;
  for (const char* v : versions) m.children.push_back(Node{v, QStringLiteral("%1-v%2").arg(value).arg(++i), {}});
  return m;
}

// "GOLF (1598 ccm, 77KW)" fits on capacity and power (weight -1) but offers
// only the placeholder; "GOLF 1.6" carries the litres (weight 9).
std::vector<Node> golf_models() {
  // The first entry is a placeholder with an empty value.
  return {Node{"-- wybierz --", "", {}}, model("GOLF (1598 ccm, 77KW)", "g77", {}),
          model("GOLF 1.6", "g16", {"1.6 Comfortline", "1.6 Highline"})};
}

struct MakeRow {
  const char* text;
  const char* value;
  std::vector<Node> models = golf_models();
  std::vector<const char*> years = {"2016", "2015", "2014"};
  // Capacity 1598 falls in the third range, whose value make() numbers "r3".
  std::vector<const char*> ranges = {"0 - 1000", "1001 - 1400", "1401 - 1600"};
  std::vector<std::pair<const char*, const char*>> fuels = {
      {"Benzyna", "2"}, {"Benzyna + LPG", "6"}, {"Hybryda", "3"}, {"Diesel", "8"}, {"Elektryczny", "10"}};
};

// Ranges get the values r1, r2 and so on in list order, and years get "y" plus the year. Every
// year shares the same fuel nodes, and every range shares the same models.
Node make(const MakeRow& row) {
  std::vector<Node> range_nodes;
  int r = 0;
  for (const char* text : row.ranges)
    range_nodes.push_back(Node{QString::fromUtf8(text), QStringLiteral("r%1").arg(++r), row.models});
  std::vector<Node> fuel_nodes;
  for (const auto& [text, value] : row.fuels)
    fuel_nodes.push_back(Node{QString::fromUtf8(text), QString::fromUtf8(value), range_nodes});
  std::vector<Node> year_nodes;
  for (const char* y : row.years) year_nodes.push_back(Node{y, QStringLiteral("y%1").arg(y), fuel_nodes});
  return Node{row.text, row.value, year_nodes};
}

Node catalogue(std::vector<MakeRow> vw_makes) {
  // AUDI is listed before the VOLKSWAGEN rows and VOLVO after them. The tests never see either of
  // them set.
  Node root{"", "", {make({"AUDI", "audi"})}};
  for (const MakeRow& row : vw_makes) root.children.push_back(make(row));
  root.children.push_back(make({"VOLVO", "volvo"}));
  return root;
}

TEST(WienerMatcher, HappyPathTakesTheSecondVersionOfTheFirstModelOfferingTwo) {
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN GOLF 1.6 1.6 Comfortline");
  // The better model offers only its placeholder: the next model, not weighed
  // and not read again.
  EXPECT_EQ(h.page.sets, QStringList({"#w-make=vw", "#w-year=y2015", "#w-fuel=2", "#w-range=r3", "#w-model=g77",
                                      "#w-model=g16", "#w-ver=g16-v1"}));
  EXPECT_EQ(h.page.shown(),
            QStringList({"VOLKSWAGEN", "2015", "Benzyna", "1401 - 1600", "GOLF 1.6", "1.6 Comfortline"}));
  // The version step is asked for twice: once after g77, once after g16.
  const QStringList tags = {"msg_1_mar_1", "msg_1_rok_2", "msg_1_pal_3", "msg_1_poj_4",
                            "msg_1_mdl_5", "msg_1_wer_6", "msg_1_wer_6"};
  ASSERT_EQ(h.page.requests.size(), static_cast<size_t>(tags.size()));
  for (int i = 0; i < tags.size(); ++i) EXPECT_EQ(h.page.requests[i].tag, tags[i]);
  // The makes are on the page from the start: read at once, without a "none" answer.
  EXPECT_EQ(h.page.requests[0].reader, ListRequest::Reader::OptionsAtOnce);
  EXPECT_EQ(h.page.requests[0].target, "#w-make");
  // Every request after the make list waits "500".
  for (size_t i = 1; i < h.page.requests.size(); ++i) EXPECT_EQ(h.page.requests[i].delay, "500");
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(WienerMatcher, SecondVersionEntryEvenWhenThePlaceholderHasAValue) {
  MakeRow row{"VOLKSWAGEN", "vw"};
  row.models = {
      Node{"GOLF 1.6",
           "g16",
           {Node{"Wybierz wersję", "0", {}}, Node{"1.6 Comfortline", "c", {}}, Node{"1.6 Highline", "h", {}}}}};
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({row}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // The placeholder here carries the value "0", yet "c", the entry after it, is still set.
  EXPECT_EQ(h.page.sets.last(), "#w-ver=c");
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN GOLF 1.6 1.6 Comfortline");
}

TEST(WienerMatcher, MissingYearGoesToTheNextMakeWithoutReadingTheMakesAgain) {
  MakeRow first{"VOLKSWAGEN", "vw"};
  first.years = {"2016", "2014"};
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({first, {"VOLKSWAGEN (VW)", "vw2"}}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // The first make has no 2015, so vw2 is set from the make list already read ("mar" once).
  EXPECT_EQ(h.page.sets.mid(0, 3), QStringList({"#w-make=vw", "#w-make=vw2", "#w-year=y2015"}));
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) GOLF 1.6 1.6 Comfortline");
}

TEST(WienerMatcher, ModelsUsedUpGoToTheNextMakeInsteadOfReadingTheSameModelsAgain) {
  MakeRow first{"VOLKSWAGEN", "vw"};
  first.models = {model("GOLF (1598 ccm, 77KW)", "g77", {}), model("POLO", "polo", {"1.2"})};
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({first, {"VOLKSWAGEN (VW)", "vw2"}}), golf());
  h.engine.set_auto(1);
  ASSERT_TRUE(h.page.run(h.bridge, 50));
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // g77 offers only its placeholder and POLO does not fit. The next make is set instead of the
  // models being read again, giving two "mdl" and two "poj" requests, one per make.
  EXPECT_EQ(h.page.sets.mid(4, 3), QStringList({"#w-model=g77", "#w-make=vw2", "#w-year=y2015"}));
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 2);
  EXPECT_EQ(h.page.requests_per_kind["poj"], 2);
}

TEST(WienerMatcher, CapacityInNoRangeGoesToTheNextMake) {
  MakeRow first{"VOLKSWAGEN", "vw"};
  first.ranges = {"0 - 1000", "1001 - 1400", "do 2000"};
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({first, {"VOLKSWAGEN (VW)", "vw2"}}), golf());
  h.engine.set_auto(1);
  // The step count passed to run caps how many answers the page sends.
  ASSERT_TRUE(h.page.run(h.bridge, 50));
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // "do 2000" is not taken as a range holding 1598, so after the fuel the next make is set.
  EXPECT_EQ(h.page.sets.mid(0, 4), QStringList({"#w-make=vw", "#w-year=y2015", "#w-fuel=2", "#w-make=vw2"}));
}

TEST(WienerMatcher, NoMakeOfferingTwoVersionsEndsStopped) {
  MakeRow first{"VOLKSWAGEN", "vw"};
  // The first make's only model has no versions, and the second make's only range stops at 1000,
  // so neither can finish.
  first.models = {model("GOLF", "g", {})};
  MakeRow second{"VOLKSWAGEN (VW)", "vw2"};
  second.ranges = {"0 - 1000"};
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({first, second}), golf());
  // A few dozen answers at most: neither case repeats requests for ever.
  h.engine.set_auto(1);
  ASSERT_TRUE(h.page.run(h.bridge, 50));
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_EQ(h.slot().pojazd, "");
}

TEST(WienerMatcher, QuoteWithoutFuelSetsTheFirstFuelEntry) {
  VehicleQuote q = golf();
  q.paliwo = "";
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // With an empty paliwo the first fuel entry, value "2", is set.
  EXPECT_EQ(h.page.sets.value(2), "#w-fuel=2");
}

TEST(WienerMatcher, EmptyFuelListSetsNoValueLeftFromAnEarlierList) {
  VehicleQuote q = golf();
  q.paliwo = "";
  MakeRow first{"VOLKSWAGEN", "vw"};
  first.fuels = {};
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({first}), q);
  // A stale fuel and count of 1 are planted. The empty fuel list must set an empty value rather
  // than "STALE".
  h.slot().pal[1] = {"Benzyna", "STALE"};
  h.slot().ile_pal = 1;
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.page.sets.value(2), "#w-fuel=");
  EXPECT_FALSE(h.page.sets.contains("#w-fuel=STALE"));
}

TEST(WienerMatcher, FuelOutsideTheFiveNamesIsSetAsItsOwnText) {
  VehicleQuote q = golf();
  q.paliwo = "LPG";
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), q);
  ASSERT_TRUE(h.start());
  // "LPG" is not one of the five fuel names, so its own text is set as the value.
  EXPECT_EQ(h.page.sets.value(2), "#w-fuel=LPG");
}

TEST(WienerMatcher, EmptyMakeStopsAtOnce) {
  VehicleQuote q = golf();
  q.marka = "";
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

TEST(WienerMatcher, MissingMakeListNeverAnswersAndTheSlotWaits) {
  QString params = kParams;
  // The make list now targets an id the page lacks. The first request never answers and the slot
  // waits with auto-wait set.
  params.replace("fmarka=#w-make", "fmarka=#w-marka");
  MatchingHarness h("Wiener", params, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_TRUE(h.engine.set_auto_wait());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

TEST(WienerMatcher, MissingLaterListAnswersNoneAndTheMatcherIsNotCalledAgain) {
  QString params = kParams;
  params.replace("frok_prod=#w-year", "frok_prod=#w-rok");
  MatchingHarness h("Wiener", params, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), golf());
  ASSERT_TRUE(h.start());
  // Only the make is set. The year request answers none, and the test shows no further set, no
  // timer and auto-wait off.
  EXPECT_EQ(h.page.sets, QStringList({"#w-make=vw"}));
  EXPECT_EQ(h.page.requests.size(), 2u);
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.timer_starts.empty());
}

TEST(WienerMatcher, StrayAnswersAndClosedTab) {
  MatchingHarness h("Wiener", kParams, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), golf());
  h.engine.set_auto(1);
  h.bridge.on_bridge_message(7, "msg_1_oc_4", "999,00 zł");
  EXPECT_EQ(h.slot().match_step, 0);
  // A make answer tagged with step 7 ends matching with Stopped before anything is set.
  h.bridge.on_bridge_message(7, "msg_1_mar_7", "VOLKSWAGEN|vw|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());

  MatchingHarness closed("Wiener", kParams, kLevels, catalogue({{"VOLKSWAGEN", "vw"}}), golf());
  closed.engine.set_auto(1);
  closed.page.browser_open = false;
  ASSERT_TRUE(closed.page.run(closed.bridge));
  EXPECT_TRUE(closed.page.sets.isEmpty());
  EXPECT_EQ(closed.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
