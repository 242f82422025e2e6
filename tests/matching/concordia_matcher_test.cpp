// The Concordia matcher on a portal without a browser: five dependent select
// lists (make, model, capacity, seats, version) answered through the real
// bridge.
#include <gtest/gtest.h>

#include "fake_portal.h"

using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// The parameters use CR LF line ends and name the selector of each list. kLevels lists the same
// selectors from the make down to the version, the order in which one choice fills the next list.
const QString kParams =
    "adres=x\r\nfmarka=#c-make\r\nfmodel=#c-model\r\nfpojemnosc=#c-cap\r\nfdrzwi=#c-seats\r\nfwersja=#c-ver";
const QStringList kLevels = {"#c-make", "#c-model", "#c-cap", "#c-seats", "#c-ver"};

// 1598 cm3, 76 kW, 5 doors and 5 seats, so the kFits version passes both the door and the power
// test.
VehicleQuote golf() {
  VehicleQuote q;
  q.marka = "Volkswagen";
  q.model = "Golf";
  q.pojemnosc = 1598;
  q.mockw = 76.0;
  q.drzwi = 5;
  q.liczba_miejsc = 5;
  return q;
}

const char* kFits = "1.6 TDI, 5 d, 77 kW";

// Values are the prefix plus a 1-based counter: versions("1599", {a, b}) gives "1599-v1" and
// "1599-v2". Each set therefore names the capacity its version came from.
std::vector<Node> versions(const QString& prefix, std::vector<const char*> texts) {
  std::vector<Node> out;
  int i = 0;
  for (const char* t : texts)
    out.push_back(Node{QString::fromUtf8(t), QStringLiteral("%1-v%2").arg(prefix).arg(++i), {}});
  return out;
}

// The seat choices offered for a capacity, each leading to the same versions.
std::vector<Node> seats(const QString& prefix, std::vector<const char*> version_texts) {
  // Both seat counts lead to copies of the same versions. The placeholder has none, and its empty
  // value is what a seat fallback finds first.
  const std::vector<Node> v = versions(prefix, version_texts);
  return {Node{"-- wybierz --", "", {}}, Node{"5 miejsc", "5", v}, Node{"7 miejsc", "7", v}};
}

// The shown text gets " cm3" appended; the value keeps the bare number.
Node capacity_with_seats(const char* value, std::vector<Node> seat_nodes) {
  return Node{QString::fromUtf8(value) + " cm3", QString::fromUtf8(value), std::move(seat_nodes)};
}

Node capacity(const char* value, std::vector<const char*> version_texts) {
  return capacity_with_seats(value, seats(QString::fromUtf8(value), std::move(version_texts)));
}

Node model(const char* text, const char* value, std::vector<Node> capacities) {
  return Node{QString::fromUtf8(text), QString::fromUtf8(value), std::move(capacities)};
}

Node catalogue(std::vector<Node> vw_makes) {
  // An AUDI make with its own Golf comes first and VOLVO comes last, so a match on the model alone
  // would land under the wrong make.
  Node root{"", "", {Node{"AUDI", "audi", {model("Golf", "ag", {capacity("1598", {kFits})})}}}};
  for (Node& make : vw_makes) root.children.push_back(std::move(make));
  root.children.push_back(Node{"VOLVO", "volvo", {}});
  return root;
}

// "Golf Plus 1.6" carries the litres and is tried first; it has no capacity
// within 1 cm3. "Golf" has three, of which only the second has a fitting version.
Node volkswagen() {
  return Node{"VOLKSWAGEN",
              "vw",
              {model("Polo", "polo", {capacity("1598", {kFits})}),
               model("Golf Plus 1.6", "plus", {capacity("1390", {kFits}), capacity("1600", {kFits})}),
               model("Golf", "golf",
                     {capacity("1598", {"1.6 TDI 77 kW", "1.6 TDI, 3 d, 90 kW"}),
                      capacity("1599", {"1.6 TDI, 3 d, 77 kW", kFits}), capacity("1597", {kFits})})}};
}

// The 1598 versions fail: the first reads 1677 kW, the second 90 kW. At 1599, v1 has 3 doors, so
// v2 passes pass one.
TEST(ConcordiaMatcher, HappyPathWithEveryGoingBackOnTheWay) {
  MatchingHarness h("Concordia", kParams, kLevels, catalogue({volkswagen()}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // pojazd joins the chosen make, model and version texts with single blanks.
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN Golf 1.6 TDI, 5 d, 77 kW");
  // No capacity of "Golf Plus 1.6" is within 1 cm3: the next model in weight
  // order, not read again. The versions of 1598 fail: the capacity right after
  // it (1599), not the one after that.
  EXPECT_EQ(h.page.sets, QStringList({"#c-make=vw", "#c-model=plus", "#c-model=golf", "#c-cap=1598", "#c-seats=5",
                                      "#c-cap=1599", "#c-seats=5", "#c-ver=1599-v2"}));
  EXPECT_EQ(h.page.shown(), QStringList({"VOLKSWAGEN", "Golf", "1599 cm3", "5 miejsc", kFits}));
  // Each list is requested once per parent choice. The capacity list is read twice, for Golf Plus
  // 1.6 and for Golf, while going back from 1598 to 1599 reuses the list already read. The timer
  // starts once, for slot 1.
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 1);
  EXPECT_EQ(h.page.requests_per_kind["poj"], 2);
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_FALSE(h.engine.set_auto_wait());
}

// Tags read msg_<slot>_<kind>_<step>, the step counting the lists from 1. Each kind carries its
// own delay, and all five lists are read as plain options. The seat list travels under kind drz
// and key fdrzwi.
TEST(ConcordiaMatcher, RequestsCarryTheirKindsStepsAndDelays) {
  MatchingHarness h("Concordia", kParams, kLevels,
                    catalogue({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {capacity("1598", {kFits})})}}}),
                    golf());
  ASSERT_TRUE(h.start());
  ASSERT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  const std::vector<std::pair<QString, QString>> expected = {{"msg_1_mar_1", "1000"},
                                                             {"msg_1_mdl_2", "500"},
                                                             {"msg_1_poj_3", "1000"},
                                                             {"msg_1_drz_4", "2000"},
                                                             {"msg_1_wer_5", "2000"}};
  ASSERT_EQ(h.page.requests.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(h.page.requests[i].tag, expected[i].first);
    EXPECT_EQ(h.page.requests[i].delay, expected[i].second);
    EXPECT_EQ(h.page.requests[i].reader, matching::ListRequest::Reader::Options);
  }
  EXPECT_EQ(h.page.requests[3].target, "#c-seats");
}

TEST(ConcordiaMatcher, SeatsWithoutAValueGoToTheNextCapacity) {
  // Only the placeholder: its text is the first non-blank one, its value is empty.
  std::vector<Node> placeholder_only = {Node{"-- wybierz --", "", {}}};
  // At 1598 the seat pick falls back to the placeholder, whose empty value sends the matcher to
  // the next capacity; 1599 offers no seats at all. Capacities are tried in list order, 1598, 1599
  // and 1597, and no seat is set before 1597.
  MatchingHarness h("Concordia", kParams, kLevels,
                    catalogue({Node{"VOLKSWAGEN",
                                    "vw",
                                    {model("Golf", "golf",
                                           {capacity_with_seats("1598", placeholder_only),
                                            capacity_with_seats("1599", {}), capacity("1597", {kFits})})}}}),
                    golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.page.sets, QStringList({"#c-make=vw", "#c-model=golf", "#c-cap=1598", "#c-cap=1599", "#c-cap=1597",
                                      "#c-seats=5", "#c-ver=1597-v1"}));
}

TEST(ConcordiaMatcher, ZeroSeatsIsNoCountAndTakesTheFirstNamedEntry) {
  VehicleQuote q = golf();
  q.liczba_miejsc = 0;
  // A placeholder without a text would read as 0 seats and has no value.
  std::vector<Node> seat_nodes = {Node{"", "", {}}, Node{"7 miejsc", "7", versions("s", {kFits})}};
  MatchingHarness h(
      "Concordia", kParams, kLevels,
      catalogue({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {capacity_with_seats("1598", seat_nodes)})}}}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Count 0 takes the first named entry, and the nameless one at 1 is skipped, so 7 miejsc is set.
  EXPECT_TRUE(h.page.sets.contains("#c-seats=7"));
}

TEST(ConcordiaMatcher, ModelsUsedUpGoToTheNextMakeWithTheKey) {
  // The only VOLKSWAGEN Golf version has 90 kW and fails, so the matcher goes on to the next
  // fitting make, VOLKSWAGEN (VW). The make list is read once, the model list once per make.
  MatchingHarness h(
      "Concordia", kParams, kLevels,
      catalogue({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {capacity("1598", {"1.6 TDI, 5 d, 90 kW"})})}},
                 Node{"VOLKSWAGEN (VW)", "vw2", {model("Golf", "golf2", {capacity("1598", {kFits})})}}}),
      golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "VOLKSWAGEN (VW) Golf 1.6 TDI, 5 d, 77 kW");
  EXPECT_EQ(h.page.sets.mid(0, 6),
            QStringList({"#c-make=vw", "#c-model=golf", "#c-cap=1598", "#c-seats=5", "#c-make=vw2", "#c-model=golf2"}));
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 2);
}

TEST(ConcordiaMatcher, VersionFittingOnlyOnPowerIsTakenForOtherDoors) {
  VehicleQuote q = golf();
  q.drzwi = 3;
  // With 3 doors, pass one finds no 3-door entry fitting on power. Pass two takes the first power
  // fit, v2.
  MatchingHarness h(
      "Concordia", kParams, kLevels,
      catalogue({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {capacity("1598", {"x, 77 KW", kFits})})}}}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // "77 KW" is not "kW": its power reads 0.
  EXPECT_EQ(h.page.sets.last(), "#c-ver=1598-v2");
}

TEST(ConcordiaMatcher, EverythingFailsStopsWithoutTimer) {
  // The VOLKSWAGEN Golf version has no comma and reads 1677 kW, and the second VOLKSWAGEN make
  // offers only Passat. Once every make is used up, the make cursor stands at ile_mar + 1, pojazd
  // stays empty, no timer starts and the script is not resumed.
  MatchingHarness h(
      "Concordia", kParams, kLevels,
      catalogue({Node{"VOLKSWAGEN", "vw", {model("Golf", "golf", {capacity("1598", {"1.6 TDI 77 kW"})})}},
                 Node{"VOLKSWAGEN (VW)", "vw2", {model("Passat", "passat", {capacity("1598", {kFits})})}}}),
      golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_EQ(h.slot().pojazd, "");
  EXPECT_EQ(h.slot().i_mar, h.slot().ile_mar + 1);
  EXPECT_FALSE(h.engine.record(1).script_resumed);
}

TEST(ConcordiaMatcher, EmptyMakeStopsAtOnce) {
  VehicleQuote q = golf();
  q.marka = "";
  // An empty make fits no entry: only the make list is requested, and nothing is set.
  MatchingHarness h("Concordia", kParams, kLevels, catalogue({volkswagen()}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.page.requests.size(), 1u);
}

TEST(ConcordiaMatcher, MissingListAnswersNoneAndTheMatcherIsNotCalledAgain) {
  QString params = kParams;
  // fdrzwi now names a selector the fake portal lacks. The seat request goes there, the answer
  // reports the list missing, the wait ends, and no version list is requested.
  params.replace("fdrzwi=#c-seats", "fdrzwi=#c-miejsca");
  MatchingHarness h("Concordia", params, kLevels, catalogue({volkswagen()}), golf());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.page.requests.back().target, "#c-miejsca");
  EXPECT_EQ(h.page.requests_per_kind["drz"], 1);
  EXPECT_EQ(h.page.requests_per_kind["wer"], 0);
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.timer_starts.empty());
}

TEST(ConcordiaMatcher, StrayListWithAnUnknownStepStops) {
  MatchingHarness h("Concordia", kParams, kLevels, catalogue({volkswagen()}), golf());
  h.engine.set_auto(1);
  // Step 6 lies past Concordia's five lists, so the engine stops without setting anything or
  // waiting.
  h.bridge.on_bridge_message(7, "msg_1_mar_6", "VOLKSWAGEN|vw|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.timer_starts.empty());
}

TEST(ConcordiaMatcher, ClosedTabEndsNothingAndSetsNothing) {
  MatchingHarness h("Concordia", kParams, kLevels, catalogue({volkswagen()}), golf());
  h.engine.set_auto(1);
  // With the tab closed the make request is still recorded, but no answer comes back. The slot
  // stays Waiting and nothing is set.
  h.page.browser_open = false;
  ASSERT_TRUE(h.page.run(h.bridge));
  EXPECT_TRUE(h.page.sets.isEmpty());
  EXPECT_EQ(h.page.requests.size(), 1u);
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
