// The ErgoHestia matcher on a portal without a browser: selects found by
// their "ng-model", chosen by index; category and year before the makes; a
// scrolled table of vehicle rows at the end. The script runs on from the
// first model.
#include <gtest/gtest.h>

#include "fake_portal.h"
#include "matching/ergohestia_matcher.h"

using matching::ListRequest;
using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;
namespace eh = matching::ergohestia;

namespace {

// These names come from the matcher itself, so the fake portal finds each list under exactly the
// ng-model the matcher asks for.
const QString kCategory = eh::kCategory;
const QString kYear = eh::kYear;
const QString kMake = eh::kMake;
const QString kModel = eh::kModel;
const QString kFuel = eh::kFuel;
const QString kRows = eh::kRows;

// Depth 0 is the category list here, not the makes, and each depth has one name;
// FakePortal::level_of maps an attribute_value (or, for the table reader, items) to this depth.
std::vector<QStringList> levels() { return {{kCategory}, {kYear}, {kMake}, {kModel}, {kFuel}, {kRows}}; }

// Rebuilds the entry FakePortal::select_index writes to `sets`; for example, index(kModel, 1) is
// "index:ng-model:" + kModel + "=1" and stands for a selection by read place 1.
QString index(const QString& ng_model, int k) { return "index:ng-model:" + ng_model + "=" + QString::number(k); }

// The quote every test starts from: a 2015 petrol car of 1598 cm3, 76.4 kW and 5 seats.
VehicleQuote astra() {
  VehicleQuote q;
  q.marka = "Opel";
  q.model = "Astra";
  q.rok_prod = 2015;
  q.paliwo = "benzyna";
  q.pojemnosc = 1598;
  q.mockw = 76.4;
  q.liczba_miejsc = 5;
  return q;
}

// A "#"-separated row with 1598 and 77 in its capacity and power places, "Benzyna" and 5 seats;
// its third field "1.6 16V" is what the tests expect to end the vehicle description.
const char* kFits = "OPEL#ASTRA#1.6 16V#Hatchback#1598#77#2010-2015#Benzyna#5#";

// Every fuel child carries the same rows, so the rows follow whichever fuel is selected; with the
// default fuels, "Benzyna" sits at read place 2, hence index(kFuel, 2).
Node model(const char* text, std::vector<const char*> rows,
           std::vector<const char*> fuels = {"-- wybierz --", "Diesel", "Benzyna"}) {
  std::vector<Node> row_nodes;
  // Rows keep an empty value because the table reader answers with item paths, not values.
  for (const char* r : rows) row_nodes.push_back(Node{r, "", {}});
  // The model's value is its lowered text; selection goes by index, so the value only has to
  // exist.
  Node m{text, QString::fromLatin1(text).toLower(), {}};
  for (const char* f : fuels) m.children.push_back(Node{f, f, row_nodes});
  return m;
}

// The categories and years of the portal, with `makes` under the year 2015
// of passenger cars.
Node catalogue(std::vector<Node> makes, std::vector<const char*> years = {"2016", "2015", "2014"},
               std::vector<const char*> categories = {"Motocykl", "Samochód osobowy", "Ciężarowy"}) {
  // Every year of every category carries the same makes; with the defaults, "Samochód osobowy" and
  // "2015" both sit at place 1.
  Node root{"", "", {}};
  for (const char* c : categories) {
    // UTF-8 keeps the Polish letters of the category texts; the value is the first three
    // characters.
    Node category{QString::fromUtf8(c), QString::fromUtf8(c).left(3), {}};
    for (const char* y : years) category.children.push_back(Node{y, y, makes});
    root.children.push_back(category);
  }
  return root;
}

// The constructor body runs after MatchingHarness's, so this switch_timer_on replaces the base one
// and must itself push to timer_starts.
struct ErgoHestiaHarness : MatchingHarness {
  explicit ErgoHestiaHarness(Node root, VehicleQuote q = astra())
      : MatchingHarness("ErgoHestia/MTU", "fmarka=#nieuzywane", levels(), std::move(root), std::move(q)) {
    // This must equal a category text for the category to be found; the default catalogue has it
    // at place 1.
    quote.kind_value = QStringLiteral("Samochód osobowy");
    // Records the slot's description at the moment the engine asks for it to be shown.
    engine.show_vehicle = [this](int n) { shown_late.push_back(table.aa[n].pojazd); };
    engine.switch_timer_on = [this](int n) {
      timer_starts.push_back(n);
      // Counts the list requests made before the timer started, to show which step released it.
      requests_at_release = static_cast<int>(page.requests.size());
    };
  }
  QStringList shown_late;
  int requests_at_release = 0;
};

TEST(ErgoHestiaMatcher, HappyPathSelectsByIndexScrollsAndClicksTheRow) {
  ErgoHestiaHarness h(catalogue(
      {Node{"FIAT", "fi", {model("Panda", {kFits})}},
       Node{"OPEL", "op", {model("Corsa", {kFits}), model("Astra", {"OPEL#ASTRA#1.4#Z#1398#74#A#B#5#", kFits})}}}));
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "OPEL Astra 1.6 16V");
  EXPECT_EQ(h.page.sets,
            QStringList({index(kCategory, 1), index(kYear, 1), index(kMake, 1), index(kModel, 1), index(kFuel, 2),
                         "scroll:" + QString::fromLatin1(eh::kTableScroller), "click:" + h.page.path_of(5, 1)}));
  // One text per depth from the fake's current choices; the last is the clicked row.
  EXPECT_EQ(h.page.shown(), QStringList({"Samochód osobowy", "2015", "OPEL", "Astra", "Benzyna", kFits}));
  // Each tag is msg_<slot>_<kind>_<step>, with steps 1 to 6 in order; the category request goes
  // under kind "drz".
  const QStringList tags = {"msg_1_drz_1", "msg_1_rok_2", "msg_1_mar_3", "msg_1_mdl_4", "msg_1_pal_5", "msg_1_wer_6"};
  const QStringList targets = {kCategory, kYear, kMake, kModel, kFuel};
  // Exactly six requests: no list was read twice.
  ASSERT_EQ(h.page.requests.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h.page.requests[i].tag, tags[i]);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(h.page.requests[i].attribute_value, targets[i]);
    EXPECT_EQ(h.page.requests[i].target, "ng-model");
    EXPECT_EQ(h.page.requests[i].delay, "500");
  }
  EXPECT_EQ(h.page.requests[5].reader, ListRequest::Reader::TableRows);
  EXPECT_EQ(h.page.requests[5].items, kRows);
  EXPECT_EQ(h.page.requests[5].delay, "1000");
  // Released with the model choice, when the fuels were asked for; the description came later.
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  // Five means the rows request (the sixth) had not yet been made when the timer started.
  EXPECT_EQ(h.requests_at_release, 5);
  EXPECT_EQ(h.shown_late, QStringList({"OPEL Astra 1.6 16V"}));
}

TEST(ErgoHestiaMatcher, BestModelIsSelectedByItsPlaceAsRead) {
  ErgoHestiaHarness h(
      catalogue({Node{"OPEL", "op", {model("Corsa", {}), model("Zafira", {}), model("Astra", {kFits})}}}));
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // The selection uses Astra's read place 2, even though the matcher's own list holds it at 1.
  EXPECT_TRUE(h.page.sets.contains(index(kModel, 2)));
  EXPECT_EQ(h.slot().i_mdl, 1);  // sorted first, and the cursor stays on it
}

TEST(ErgoHestiaMatcher, BmwSeriesDigitFindsTheSeries) {
  // "320d" names no catalogue model; its first digit finds "Seria 3".
  VehicleQuote q = astra();
  q.marka = "BMW";
  q.model = "320d";
  ErgoHestiaHarness h(
      catalogue({Node{"BMW", "bmw", {model("X5", {kFits}), model("Seria 3", {kFits}), model("Seria 5", {kFits})}}}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // A single model selection: read place 1, "Seria 3"; "X5" at place 0 is never set.
  EXPECT_EQ(h.page.sets.filter(kModel), QStringList({index(kModel, 1)}));
  EXPECT_EQ(h.slot().pojazd, "BMW Seria 3 1.6 16V");
}

TEST(ErgoHestiaMatcher, MissingCategoryAndYearAreLeftAsThePageHasThem) {
  // The fake page then shows no category, so nothing follows: the point is what is asked and set.
  ErgoHestiaHarness h(catalogue({Node{"OPEL", "op", {model("Astra", {kFits})}}}, {"2016"}, {"Motocykl"}));
  ASSERT_TRUE(h.start());
  // With no category chosen, FakePortal::answer_for finds no parent and answers the year and make
  // requests with empty text, so each list kind is asked once.
  EXPECT_EQ(h.page.requests_per_kind["drz"], 1);
  EXPECT_EQ(h.page.requests_per_kind["rok"], 1);
  EXPECT_EQ(h.page.requests_per_kind["mar"], 1);
  EXPECT_TRUE(h.page.sets.isEmpty());
  // Steps 1 and 2 ran with no makes read and did not stop; the empty make list then did.
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
}

TEST(ErgoHestiaMatcher, FuelListOfTwoEntriesSelectsNothing) {
  // The fuel list is the placeholder and "Benzyna" only.
  ErgoHestiaHarness h(catalogue({Node{"OPEL", "op", {model("Astra", {kFits}, {"-- wybierz --", "Benzyna"})}}}));
  ASSERT_TRUE(h.start());
  // No fuel is chosen, so the rows request that still follows gets an empty answer from the fake.
  EXPECT_TRUE(h.page.sets.filter(kFuel).isEmpty());
  EXPECT_EQ(h.page.requests_per_kind["wer"], 1);
}

TEST(ErgoHestiaMatcher, NoRowFitsSelectsTheNextModelWithoutWeighingAgain) {
  ErgoHestiaHarness h(catalogue(
      {Node{"OPEL", "op", {model("Astra", {kFits}), model("ASTRA 1.6", {"OPEL#ASTRA#1.6#Z#1598#81#A#B#5#"})}}}));
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Place 1, then place 0, from the model list read once; fuels and rows are read again for each.
  EXPECT_EQ(h.page.sets.filter(kModel), QStringList({index(kModel, 1), index(kModel, 0)}));
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 1);
  EXPECT_EQ(h.page.requests_per_kind["pal"], 2);
  EXPECT_EQ(h.page.requests_per_kind["wer"], 2);
  EXPECT_EQ(h.slot().pojazd, "OPEL Astra 1.6 16V");
  // Only the first model selection starts the timer; the second does not start it again.
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
}

TEST(ErgoHestiaMatcher, ModelsUsedUpSelectTheNextMakeAndWeighItsModels) {
  ErgoHestiaHarness h(catalogue({Node{"OPEL", "op", {model("Corsa", {kFits})}},
                                 Node{"OPEL (GM)", "op2", {model("Vectra", {}), model("Astra", {kFits})}}}));
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // Makes are set by place 0, then place 1, and Corsa is never set; the model list is read once
  // per make.
  EXPECT_EQ(h.page.sets.filter(kMake), QStringList({index(kMake, 0), index(kMake, 1)}));
  EXPECT_EQ(h.page.sets.filter(kModel), QStringList({index(kModel, 1)}));
  EXPECT_EQ(h.page.requests_per_kind["mdl"], 2);
  EXPECT_EQ(h.slot().pojazd, "OPEL (GM) Astra 1.6 16V");
}

TEST(ErgoHestiaMatcher, SeatsDecideOnlyTheFirstPass) {
  VehicleQuote q = astra();
  // Both rows fit capacity and power to within one unit; only their seat counts, 5 and 7, tell
  // them apart.
  q.liczba_miejsc = 7;
  ErgoHestiaHarness h(
      catalogue({Node{
          "OPEL", "op", {model("Astra", {"OPEL#ASTRA#1.6 A#Z#1598#77#A#B#5#", "OPEL#ASTRA#1.6 B#Z#1597#78#A#B#7#"})}}}),
      q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.slot().pojazd, "OPEL Astra 1.6 B");
  // The second harness takes its own copy of q; with 9 seats neither row matches the seat count,
  // and row A is expected.
  q.liczba_miejsc = 9;
  ErgoHestiaHarness second(
      catalogue({Node{
          "OPEL", "op", {model("Astra", {"OPEL#ASTRA#1.6 A#Z#1598#77#A#B#5#", "OPEL#ASTRA#1.6 B#Z#1597#78#A#B#7#"})}}}),
      q);
  ASSERT_TRUE(second.start());
  EXPECT_EQ(second.slot().pojazd, "OPEL Astra 1.6 A");
}

TEST(ErgoHestiaMatcher, EverythingFailsStopsWithTheScriptAlreadyRunning) {
  ErgoHestiaHarness h(catalogue(
      {Node{"OPEL", "op", {model("Astra", {"OPEL#ASTRA#1.6#Z#<span class=\"w-100\">1598</span>#77#A#B#5#"})}}}));
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_TRUE(h.shown_late.isEmpty());
  // Stopping leaves no wait pending for the script.
  EXPECT_FALSE(h.engine.set_auto_wait());
}

TEST(ErgoHestiaMatcher, EmptyMakeStopsAfterCategoryAndYear) {
  VehicleQuote q = astra();
  q.marka = "";
  // Only the make is empty; category and year are still found.
  ErgoHestiaHarness h(catalogue({Node{"OPEL", "op", {model("Astra", {kFits})}}}), q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  // Category and year are set at place 1 each, and no make selection follows.
  EXPECT_EQ(h.page.sets, QStringList({index(kCategory, 1), index(kYear, 1)}));
  EXPECT_TRUE(h.timer_starts.empty());
}

TEST(ErgoHestiaMatcher, StrayAnswerAndClosedTab) {
  ErgoHestiaHarness h(catalogue({Node{"OPEL", "op", {model("Astra", {kFits})}}}));
  // Only the category request is pending; it is never delivered here, so only the messages below
  // reach the bridge.
  h.engine.set_auto(1);
  // The id 7 is kInsurerId; a premium tag leaves match_step at 0.
  h.bridge.on_bridge_message(7, "msg_1_oc_3", "999,00 zł");
  EXPECT_EQ(h.slot().match_step, 0);
  // A make list at step 8, which the slot never asked for, stops the slot without setting
  // anything.
  h.bridge.on_bridge_message(7, "msg_1_mar_8", "OPEL|op|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.page.sets.isEmpty());

  ErgoHestiaHarness closed(catalogue({Node{"OPEL", "op", {model("Astra", {kFits})}}}));
  closed.engine.set_auto(1);
  closed.page.browser_open = false;
  // The fake still delivers the category answer through the bridge, but has_browser now returns
  // false; nothing is set and the slot keeps waiting.
  ASSERT_TRUE(closed.page.run(closed.bridge));
  EXPECT_TRUE(closed.page.sets.isEmpty());
  EXPECT_EQ(closed.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
