// The Link4 matcher on a portal without a browser: radio lists of makes,
// models and versions read as labels and input paths and clicked by path,
// one fuel select; no going back.
#include <gtest/gtest.h>

#include "fake_portal.h"
#include "matching/link4_matcher.h"

using matching::ListRequest;
using matching::MatchOutcome;
using matching::VehicleQuote;
using matching_tests::MatchingHarness;
using matching_tests::Node;

namespace {

// The two settings are joined by CRLF. fpaliwo names the fuel select "#l4_paliwo", which is also
// the third level of levels(). The missing-select test swaps it for "#brak".
const QString kParams = "fmarka=#nieuzywane\r\nfpaliwo=#l4_paliwo";

// The fake portal's list levels, in the order the matcher asks for them: makes, models, fuels,
// versions. The happy path checks them as the targets of requests r[0] to r[3].
std::vector<QStringList> levels() {
  return {{"brands-list dynamic-list-children"}, {"modelPanel"}, {"#l4_paliwo"}, {"variantPanel"}};
}

// The quote every test starts from. Its power of 76.4 kW is checked against the "77 kW" in the
// version rows.
VehicleQuote octavia() {
  VehicleQuote q;
  q.marka = "Skoda";
  q.model = "Octavia";
  q.paliwo = "diesel";
  q.pojemnosc = 1598;
  q.mockw = 76.4;
  q.drzwi = 5;
  return q;
}

// A version row as the labelled-rows reader gives it: name, capacity, power and doors, each ended
// by ";". The browser test shows the same shape.
const char* kFits = "1.6 TDI;1598 ccm;77 kW / 105 KM;5 drzwi;";

// A model whose versions are offered under the fuels petrol ("1") and diesel ("2").
Node model(const char* text, std::vector<const char*> versions) {
  // Version nodes carry no value. The fuel nodes carry the option values that the select is set
  // to, so diesel shows up as "#l4_paliwo=2".
  std::vector<Node> rows;
  for (const char* v : versions) rows.push_back(Node{v, "", {}});
  return Node{text, "", {Node{"Benzyna", "1", rows}, Node{"Diesel", "2", rows}}};
}

// The makes hang under an unnamed root node, so they form level 0 of the fake portal.
struct Link4Harness : MatchingHarness {
  explicit Link4Harness(std::vector<Node> makes, VehicleQuote q = octavia())
      : MatchingHarness("Link4", kParams, levels(), Node{"", "", std::move(makes)}, std::move(q)) {}
};

// AUDI comes before SKODA, and the first Octavia version says "3 drzwi" against a 5-door quote.
// Each click therefore names the item at index 1 of its level: SKODA, Octavia and the second
// version.
TEST(Link4Matcher, HappyPathClicksThePathsAndWritesMakeAndVersion) {
  Link4Harness h(
      {Node{"AUDI", "", {model("A3", {kFits})}},
       Node{"SKODA",
            "",
            {model("Fabia", {kFits}), model("Octavia", {"1.6 TDI;1598 ccm;77 kW / 105 KM;3 drzwi;", kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "SKODA 1.6 TDI");
  // Makes, models and versions are clicked by their path. The fuel is set by its option value, so
  // there is one click fewer than there are requests.
  EXPECT_EQ(h.page.sets, QStringList({"click:" + h.page.path_of(0, 1), "click:" + h.page.path_of(1, 1), "#l4_paliwo=2",
                                      "click:" + h.page.path_of(3, 1)}));
  EXPECT_EQ(h.page.shown(), QStringList({"SKODA", "Octavia", "Diesel", kFits}));
  ASSERT_EQ(h.page.requests.size(), 4u);
  const auto& r = h.page.requests;
  // Each tag reads slot 1, then the list kind, then the step, counting up from 1 to 4.
  EXPECT_EQ(r[0].tag, "msg_1_mar_1");
  EXPECT_EQ(r[0].reader, ListRequest::Reader::LabelledInputs);
  EXPECT_EQ(r[0].finder, ListRequest::Finder::ClassName);
  EXPECT_EQ(r[0].delay, "1000");
  EXPECT_EQ(r[1].tag, "msg_1_mdl_2");
  EXPECT_EQ(r[1].target, "modelPanel");
  EXPECT_EQ(r[1].finder, ListRequest::Finder::ElementId);
  EXPECT_EQ(r[2].tag, "msg_1_pal_3");
  EXPECT_EQ(r[2].reader, ListRequest::Reader::Options);
  EXPECT_EQ(r[2].target, "#l4_paliwo");
  EXPECT_EQ(r[2].delay, "3000");
  EXPECT_EQ(r[3].tag, "msg_1_wer_4");
  EXPECT_EQ(r[3].reader, ListRequest::Reader::LabelledRows);
  EXPECT_EQ(r[3].delay, "3000");
  // A single timer start for slot 1 is how the script gets resumed after the last step.
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_TRUE(h.engine.record(1).vehicle_written);
}

TEST(Link4Matcher, BmwSeriesDigitFindsTheSeries) {
  // "320d" names no catalogue model; its first digit finds "Seria 3".
  VehicleQuote q = octavia();
  q.marka = "BMW";
  q.model = "320d";
  Link4Harness h({Node{"BMW", "", {model("X5", {kFits}), model("Seria 3", {kFits}), model("Seria 5", {kFits})}}}, q);
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  // sets.value(1) is the model click. It names model index 1, "Seria 3", and not "X5" at index 0.
  EXPECT_EQ(h.page.sets.value(1), "click:" + h.page.path_of(1, 1));
  EXPECT_EQ(h.page.shown().value(1), "Seria 3");
  EXPECT_EQ(h.slot().pojazd, "BMW 1.6 TDI");
}

TEST(Link4Matcher, NoVersionFitsResumesTheScriptWithoutADescriptionAndTriesNothingElse) {
  // The model carrying the litres comes first; a second model and a second
  // make would fit, but the matcher never goes back.
  // The capacity "1598 cm3" reads as 15983: every digit of the field counts.
  Link4Harness h(
      {Node{"SKODA", "", {model("Octavia", {kFits}), model("OCTAVIA 1.6", {"1.6 TDI;1598 cm3;77 kW;5 drzwi;"})}},
       Node{"SKODA (CZ)", "", {model("Octavia", {kFits})}}});
  // The description is set beforehand, so the later check shows that nothing overwrote it.
  h.slot().pojazd = "left alone";
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_EQ(h.slot().pojazd, "left alone");
  EXPECT_FALSE(h.engine.record(1).vehicle_written);
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_EQ(h.page.requests.size(), 4u);
  EXPECT_EQ(h.page.sets.size(), 3);  // make, model, fuel; no version
}

TEST(Link4Matcher, NoModelFitsResumesTheScriptAtOnce) {
  // Neither Fabia nor Superb fits "Octavia". Only the single make is clicked, the fuel list is
  // never asked for, and the script still resumes once.
  Link4Harness h({Node{"SKODA", "", {model("Fabia", {kFits}), model("Superb", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_FALSE(h.engine.record(1).vehicle_written);
  EXPECT_EQ(h.timer_starts, std::vector<int>({1}));
  EXPECT_EQ(h.page.requests_per_kind["pal"], 0);
  EXPECT_EQ(h.page.sets, QStringList({"click:" + h.page.path_of(0, 0)}));
}

TEST(Link4Matcher, LaterVersionThatAlsoFitsTheDoorsBeatsAnEarlierOne) {
  // The "Active" version fails on its 3 doors. "Style" fits even at 1599 ccm and 78 kW, and it is
  // the one written and clicked.
  Link4Harness h({Node{"SKODA",
                       "",
                       {model("Octavia", {"1.6 TDI Active;1598 ccm;77 kW;3 drzwi;",
                                          "1.6 TDI Style;1599 ccm;78 kW / 106 KM;5 drzwi;"})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.slot().pojazd, "SKODA 1.6 TDI Style");
  EXPECT_EQ(h.page.sets.last(), "click:" + h.page.path_of(3, 1));
}

TEST(Link4Matcher, MakesUsedUpStopWithoutResumingTheScript) {
  // No make in the list fits "Skoda". The slot stops with no click and no resumed script.
  Link4Harness h({Node{"SEAT", "", {model("Octavia", {kFits})}}});
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_TRUE(h.page.sets.isEmpty());
}

TEST(Link4Matcher, EmptyFuelSetsTheEmptyValue) {
  VehicleQuote q = octavia();
  q.paliwo = "";
  Link4Harness h({Node{"SKODA", "", {model("Octavia", {kFits})}}}, q);
  ASSERT_TRUE(h.start());
  // The third set is the fuel. An empty quote fuel is written as an empty value, not skipped.
  EXPECT_EQ(h.page.sets.value(2), "#l4_paliwo=");
  // No fuel chosen, no versions shown: the script goes on without a description.
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Finished);
  EXPECT_FALSE(h.engine.record(1).vehicle_written);
}

TEST(Link4Matcher, MissingFuelSelectAnswersNoneAndTheSlotWaits) {
  // "#brak" is not one of the fake's levels, so the fuel request gets "none". The slot is left
  // Waiting with no timer.
  MatchingHarness h("Link4", "fpaliwo=#brak", levels(), Node{"", "", {Node{"SKODA", "", {model("Octavia", {kFits})}}}},
                    octavia());
  ASSERT_TRUE(h.start());
  EXPECT_EQ(h.page.requests.back().kind, "pal");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Waiting);
  EXPECT_FALSE(h.engine.set_auto_wait());
  EXPECT_TRUE(h.timer_starts.empty());
}

TEST(Link4Matcher, StrayAnswerAndClosedTab) {
  Link4Harness h({Node{"SKODA", "", {model("Octavia", {kFits})}}});
  h.engine.set_auto(1);
  // The "oc" kind is not a matching list, so this answer leaves match_step at 0.
  h.bridge.on_bridge_message(7, "msg_1_oc_4", "999,00 zł");
  EXPECT_EQ(h.slot().match_step, 0);
  // A make answer tagged with step 5 stops the match, even though it holds a fitting make, and
  // nothing is clicked.
  h.bridge.on_bridge_message(7, "msg_1_mar_5", "SKODA|#brand-skoda|");
  EXPECT_EQ(h.engine.outcome(1), MatchOutcome::Stopped);
  EXPECT_TRUE(h.timer_starts.empty());
  EXPECT_TRUE(h.page.sets.isEmpty());

  Link4Harness closed({Node{"SKODA", "", {model("Octavia", {kFits})}}});
  closed.engine.set_auto(1);
  // With the browser closed, run still returns true, but nothing is set and the slot waits.
  closed.page.browser_open = false;
  ASSERT_TRUE(closed.page.run(closed.bridge));
  EXPECT_TRUE(closed.page.sets.isEmpty());
  EXPECT_EQ(closed.engine.outcome(1), MatchOutcome::Waiting);
}

}  // namespace
